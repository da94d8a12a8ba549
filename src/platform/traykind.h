#pragma once
// What kind of tray the desktop offers.

namespace qm
{

// True when the tray is a StatusNotifierItem host (KDE, GNOME with the
// AppIndicator extension). Those report one click as "activate" and never a
// double click, so a click there is the only way the icon can be used.
bool trayIsStatusNotifierHost();

} // namespace qm
