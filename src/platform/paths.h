#pragma once
// Program folder, documents folder and the existence test.

#include <QString>

namespace qm
{

// -1 when the path names an existing file or folder, else 0.
short FileExists(const QString &path);

// csidl 5 (the user's documents) is the only folder the program asks for:
// the desktop's documents folder, else the home folder. Other numbers give "".
QString SpecialFolderPath(int csidl);

// Where Options.ini, Lishi.ly and the custom icon live: the executable's
// folder when writable, else $XDG_CONFIG_HOME/quillmere. Ends in "/".
// setProgramFolderOverride() points it elsewhere (tests, portable runs).
QString programFolder();
void setProgramFolderOverride(const QString &folder);

// Folder part of a path: everything up to and including the last "/"; empty
// when there is none.
QString folderOf(const QString &path);

} // namespace qm
