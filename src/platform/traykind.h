#pragma once
// What kind of tray the desktop offers.

namespace qm
{

// True when the tray is a StatusNotifierItem host (KDE, GNOME with the
// AppIndicator extension). Those report one click as "activate" and never a
// double click, so a click there is the only way the icon can be used.
bool trayIsStatusNotifierHost();

// The desktop's tray as the reader sees it; asked anew each time, as a tray
// may come and go while the program runs.
class TrayHost
{
public:
    virtual ~TrayHost() = default;
    // The desktop offers a tray right now.
    virtual bool present() const = 0;
    // A single click on the icon is the only activation the tray reports.
    virtual bool clickRestores() const = 0;
};

class SystemTrayHost final : public TrayHost
{
public:
    bool present() const override;
    bool clickRestores() const override { return trayIsStatusNotifierHost(); }
};

} // namespace qm
