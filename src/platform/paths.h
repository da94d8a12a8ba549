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

} // namespace qm
