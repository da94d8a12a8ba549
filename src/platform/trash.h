#pragma once
// Deleting a file to the desktop's trash (the freedesktop trash), from where
// the user can take it back.

#include <QString>

namespace qm
{

// Moves the file into the trash; false when it could not be moved (it then
// stays where it is).
bool recycleFile(const QString &path);

} // namespace qm
