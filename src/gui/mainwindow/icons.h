#pragma once
// The program's built-in pictures, drawn at run time.

#include <QIcon>

namespace qm
{
QIcon builtInIcon(); // `appIcon`'s picture
QIcon hiddenIcon();  // `hiddenStateIcon`'s picture, the usual window icon
} // namespace qm
