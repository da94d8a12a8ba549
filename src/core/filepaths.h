#pragma once
// path rules that need no operating-system service.

#include <QString>

namespace qm
{

// -1 when the path names an existing file or folder, else 0.
short FileExists(const QString &path);

// Folder part of a path: everything up to and including the last "/"; empty
// when there is none.
QString folderOf(const QString &path);

} // namespace qm
