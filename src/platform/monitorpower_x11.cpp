#include "platform/monitorpower.h"

#include <QGuiApplication>

// Xlib last: its macros (None, Bool, Status, ...) clash with Qt headers.
#include <X11/Xlib.h>
#include <X11/extensions/dpms.h>

namespace qm
{

namespace
{

Display *qtDisplay()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}

class X11MonitorPower final : public MonitorPower
{
public:
    bool canSwitchOff() override
    {
        Display *display = qtDisplay();
        if (!display)
            return false;
        int eventBase = 0;
        int errorBase = 0;
        return DPMSQueryExtension(display, &eventBase, &errorBase) && DPMSCapable(display);
    }

    bool switchOff() override
    {
        if (!canSwitchOff())
            return false;
        Display *display = qtDisplay();
        // Forcing a level needs DPMS enabled (a BadMatch otherwise); enabling
        // it keeps the user's timeouts, which only apply from then on.
        CARD16 level = 0;
        BOOL enabled = False;
        if (DPMSInfo(display, &level, &enabled) && !enabled)
            DPMSEnable(display);
        const bool sent = DPMSForceLevel(display, DPMSModeOff);
        XFlush(display);
        return sent;
    }
};

} // namespace

std::unique_ptr<MonitorPower> createMonitorPower()
{
    return std::make_unique<X11MonitorPower>();
}

} // namespace qm
