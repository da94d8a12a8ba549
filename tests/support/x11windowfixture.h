#pragma once
// The main window under a real X server together with a helper program the
// test starts (a tray host, a window manager): the window fixture, a second
// Xlib connection, and the helper ended after the test. Include it after the
// Qt headers: Xlib's macros clash with them.

#include "mainwindowfixture.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QTimer>

#include <functional>

// Xlib last: its macros clash with Qt headers.
#include "x11windows.h"

namespace qm::test
{

// Runs the event loop until `done` holds or the bound passes; the loop wakes
// for every event and at least every 20 ms to look again.
inline bool waitUntil(const std::function<bool()> &done, int boundMs = 10000)
{
    QDeadlineTimer deadline(boundMs);
    QTimer wake;
    wake.start(20);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

class X11WindowFixture : public MainWindowFixture, public X11Client
{
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(openDisplay());
    }
    void TearDown() override
    {
        MainWindowFixture::TearDown();
        if (helper.state() != QProcess::NotRunning) {
            helper.terminate();
            if (!helper.waitForFinished(5000)) {
                helper.kill();
                helper.waitForFinished(5000);
            }
            helperEnded();
        }
        if (display)
            XCloseDisplay(display);
    }
    // What the helper leaves behind on the display is cleared here.
    virtual void helperEnded() {}

    QProcess helper; // the tray host or window manager the test started
};

} // namespace qm::test
