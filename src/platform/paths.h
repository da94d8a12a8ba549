#pragma once
// Program folder, history folder and documents folder.

#include "core/filepaths.h"

#include <QString>

namespace qm
{

// csidl 5 (the user's documents) is the only folder the program asks for:
// the desktop's documents folder, else the home folder. Other numbers give "".
QString specialFolderPath(int csidl);

// Where the reader keeps its own files. The one rule:
//
// - an executable in a folder named "bin" is an installed reader (the .deb's
//   /usr/bin, `cmake --install`'s <prefix>/bin), even when that folder holds
//   an Options.ini or may be written (as root);
// - any other folder that already holds an Options.ini, or that the reader
//   may write into, is a portable copy: its files live beside the executable;
// - anything else (a read-only folder of its own) is installed.
//
// An installed reader keeps Options.ini and the custom icon in
// $XDG_CONFIG_HOME/quillmere/ and Lishi.ly with its companion files in
// $XDG_DATA_HOME/quillmere/; a portable copy keeps all of them in its folder.
enum class FolderKind { Portable, Installed };
FolderKind folderKind(const QString &exeFolder, bool holdsOptions, bool writable);

struct ProgramFolders {
    QString settings; // Options.ini, the custom icon; ends in "/"
    QString history;  // Lishi.ly, Lishi.ly.paths, Lishi.ly.bak; ends in "/"
    FolderKind kind = FolderKind::Portable;
};
// The rule applied to a real executable folder; configHome and dataHome are
// the user's XDG bases (~/.config, ~/.local/share). Creates nothing.
ProgramFolders programFoldersFor(const QString &exeFolder, const QString &configHome,
                                 const QString &dataHome);

// An installed reader that finds no settings or no history of its own takes
// a copy of those an earlier version left: Options.ini from beside the
// executable, Lishi.ly (with its Lishi.ly.paths) from beside the executable
// or from the settings folder, where earlier versions kept both. Nothing is
// moved or removed. Does nothing for a portable copy.
void adoptEarlierFiles(const ProgramFolders &folders, const QString &exeFolder);

// The folders of this run: decided once from the executable's folder and the
// user's XDG folders, which are created when the reader is installed.
// programFolder() is the settings folder; one reader runs per program folder.
QString programFolder();
QString historyFolder();
// Points both folders at one folder (tests); "" goes back to the rule.
void setProgramFolderOverride(const QString &folder);

// The help text read.txt: the one in the program folder, else the one beside
// the executable, else the installed one (<prefix>/share/quillmere, found from
// the executable's folder). When none exists, the program folder's path, which
// the caller finds missing.
QString helpTextPath();
// The same lookup for a given program folder and executable folder.
QString helpTextPath(const QString &programFolder, const QString &exeFolder);

} // namespace qm
