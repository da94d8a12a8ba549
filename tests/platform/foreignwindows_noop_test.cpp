// Without an X display (here: the offscreen platform) foreign windows are out
// of reach, even when DISPLAY names a live server.
#include "platform/foreignwindows_impl.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

namespace
{

TEST(ForeignWindowsOffscreen, FactoryGivesTheNoOpImplementation)
{
    ASSERT_NE(QGuiApplication::platformName(), QLatin1String("xcb"));
    const auto windows = qm::createForeignWindows();
    ASSERT_NE(dynamic_cast<qm::NoForeignWindows *>(windows.get()), nullptr);

    EXPECT_EQ(windows->foregroundWindow(), qm::WindowHandle(0));
    windows->setWindowTitle(0x200001, QStringLiteral("标题"));
    EXPECT_EQ(windows->windowTitle(0x200001), QString());
    windows->restoreWindow(0x200001);
}

} // namespace
