#pragma once
// The program's icons.

#include <QIcon>

namespace qm
{
// The installed application icon (data/icons, built into the program): the
// window's, the tray's and the floating bar's icon unless the settings choose
// the other one.
QIcon applicationIcon();
// The built-in picture of `appIcon`, the icon "使用透明图标" chooses when no
// custom icon file replaced it; drawn at run time.
QIcon builtInIcon();
} // namespace qm
