#pragma once
// Deleting a file to the desktop's trash (the freedesktop trash), from where
// the user can take it back.

#include <QString>

namespace qm
{

// Moves the file (or folder; a link itself, not what it leads to) into the
// trash of its file system: the user's own trash when the file lies on the
// same file system as the user's data folder, else the trash at the top of
// the file's mount ("/.Trash/<uid>" when the system made one, else
// "/.Trash-<uid>"). The restore information (".trashinfo") is written and
// checked first, and the file moves only after that worked, so nothing ever
// stands in the trash without it.
//
// False when the file could not be moved (a full or read-only file system,
// no trash on its file system, the file gone): it then stays where it is,
// nothing is left in the trash, and `whyNot` (when given) says why.
bool recycleFile(const QString &path, QString *whyNot = nullptr);

} // namespace qm
