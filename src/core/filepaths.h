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

// `path` as an absolute path: a relative one is taken in `workingFolder`
// (itself absolute). "." parts and doubled "/" go; ".." stays, as a link
// may stand before it. "" when `path` is relative and `workingFolder` is not
// absolute (there is nowhere to take it), and for an empty `path`.
QString absolutePathIn(const QString &path, const QString &workingFolder);

// The document a command line names: the text with one leading and then one
// trailing double quote dropped, whatever its extension. Made absolute in `workingFolder`, the
// folder of the start that was given the command line; a relative path with no working folder names
// nothing.
QString commandLineDocument(const QString &commandLine, const QString &workingFolder);

// Whether a part of the absolute `path` (a folder's) starts with "." (a
// hidden folder on Linux, such as ~/.cache).
bool insideHiddenFolder(const QString &path);

} // namespace qm
