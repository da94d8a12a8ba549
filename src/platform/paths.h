#pragma once
// Program folder and documents folder.

#include "core/filepaths.h"

#include <QString>

namespace qm
{

// csidl 5 (the user's documents) is the only folder the program asks for:
// the desktop's documents folder, else the home folder. Other numbers give "".
QString specialFolderPath(int csidl);

// Where Options.ini, historyMenu.ly and the custom icon live: the executable's
// folder when writable, else $XDG_CONFIG_HOME/quillmere. Ends in "/".
// setProgramFolderOverride() points it elsewhere (tests, portable runs).
QString programFolder();
void setProgramFolderOverride(const QString &folder);

// The help text read.txt: the one in the program folder, else the one beside
// the executable, else the installed one (<prefix>/share/quillmere, found from
// the executable's folder). When none exists, the program folder's path, which
// the caller finds missing.
QString helpTextPath();
// The same lookup for a given program folder and executable folder.
QString helpTextPath(const QString &programFolder, const QString &exeFolder);

} // namespace qm
