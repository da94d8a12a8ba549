#pragma once
// path rules that need no operating-system service.

#include <QString>

namespace qm
{

// True when the path names anything that exists, a file or a folder (as the
// settings, history and series rules have always asked); false for "".
bool pathExists(const QString &path);

// Folder part of a path: everything up to and including the last "/"; empty
// when there is none.
QString folderOf(const QString &path);

} // namespace qm
