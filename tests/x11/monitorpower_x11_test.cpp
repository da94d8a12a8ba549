// DPMS against a real X server: the service finds DPMS exactly when the
// server has it, and where it has it the display goes off.
#include "platform/monitorpower.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

#include <X11/Xlib.h>
#include <X11/extensions/dpms.h>

TEST(MonitorPowerX11, SwitchesOffExactlyWhereTheServerHasDpms)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    Display *display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    int eventBase = 0;
    int errorBase = 0;
    const bool hasDpms =
        DPMSQueryExtension(display, &eventBase, &errorBase) && DPMSCapable(display);

    auto power = qm::createMonitorPower();
    EXPECT_EQ(power->canSwitchOff(), hasDpms);
    EXPECT_EQ(power->switchOff(), hasDpms);
    if (hasDpms) {
        CARD16 level = 0;
        BOOL enabled = False;
        ASSERT_TRUE(DPMSInfo(display, &level, &enabled));
        EXPECT_EQ(level, DPMSModeOff);
        DPMSForceLevel(display, DPMSModeOn);
        XFlush(display);
    } else {
        // Xvfb has no DPMS: the service says so and no request was sent that
        // the server would have answered with an error.
        EXPECT_FALSE(power->switchOff());
    }
    XCloseDisplay(display);
}
