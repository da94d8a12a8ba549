#pragma once
// Switching the monitor off: X11 DPMS force-off of the display the program
// runs on.

#include <memory>

namespace qm
{

class MonitorPower
{
public:
    virtual ~MonitorPower() = default;
    // The display can be switched off from here: the program runs on an X
    // server with the DPMS extension, and the display has DPMS.
    virtual bool canSwitchOff() = 0;
    // Switches every monitor of the display off now (the mouse or the
    // keyboard wakes them); false when it could not be done.
    virtual bool switchOff() = 0;
};

// DPMS through Qt's own X connection when the program runs on xcb; on any
// other platform it can do nothing and says so.
std::unique_ptr<MonitorPower> createMonitorPower();

} // namespace qm
