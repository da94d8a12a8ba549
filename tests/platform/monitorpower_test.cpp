// Off X11 (here the offscreen platform) the monitor cannot be switched off,
// and the service says so rather than pretending.
#include "platform/monitorpower.h"

#include <gtest/gtest.h>

TEST(MonitorPower, OffX11ItCanDoNothingAndSaysSo)
{
    auto power = qm::createMonitorPower();
    EXPECT_FALSE(power->canSwitchOff());
    EXPECT_FALSE(power->switchOff());
}
