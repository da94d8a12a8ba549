// The window comes back from the tray where the user left it, under a real
// window manager (openbox, started by the test under Xvfb): a window shown
// again is placed anew unless it asks for its place; and the keyboard is
// in the view again, which was hidden while its text was set aside. Without
// openbox, or when another window manager runs, the test skips.

#include "textview/readingview.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QSystemTrayIcon>
#include <QTimer>

#include <functional>

// Xlib last: its macros clash with Qt headers.
#include "windowmanagerfixture.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

using namespace qm;
using namespace qm::test;

namespace
{

class RestorePlaceX11 : public WindowManagerFixture
{
protected:
    // The window's top left corner and size as the X server has them.
    QRect serverGeometry(QWidget *w)
    {
        XWindowAttributes a;
        if (!XGetWindowAttributes(display, Window(w->winId()), &a) || a.map_state != IsViewable)
            return {};
        int x = 0, y = 0;
        Window child = 0;
        XTranslateCoordinates(display, Window(w->winId()), root, 0, 0, &x, &y, &child);
        return QRect(x, y, a.width, a.height);
    }

    // ICCCM: the window manager marks a window it gave up Withdrawn or
    // takes its WM_STATE away.
    bool withdrawn(QWidget *w)
    {
        const Atom wmState = XInternAtom(display, "WM_STATE", False);
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char *data = nullptr;
        if (XGetWindowProperty(display, Window(w->winId()), wmState, 0, 2, False, wmState, &type,
                               &format, &count, &after, &data) != Success)
            return false;
        const bool gone = type == None || count == 0 ||
                          (format == 32 && reinterpret_cast<long *>(data)[0] == WithdrawnState);
        if (data)
            XFree(data);
        return gone;
    }

    // Moves a window the way a pager or the user's drag through the window
    // manager does, without the program asking for it.
    void moveThroughWindowManager(QWidget *w, int x, int y)
    {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = Window(w->winId());
        e.xclient.message_type = XInternAtom(display, "_NET_MOVERESIZE_WINDOW", False);
        e.xclient.format = 32;
        // Gravity from the window, x and y given, source: a pager.
        e.xclient.data.l[0] = (1 << 8) | (1 << 9) | (2 << 12);
        e.xclient.data.l[1] = x;
        e.xclient.data.l[2] = y;
        XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
        XFlush(display);
    }

    void activateThroughWindowManager(QWidget *w)
    {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = Window(w->winId());
        e.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
        e.xclient.format = 32;
        e.xclient.data.l[0] = 2; // source: a pager
        e.xclient.data.l[1] = CurrentTime;
        XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
        XFlush(display);
    }
};

TEST_F(RestorePlaceX11, TheWindowComesBackFromTheTrayWhereItWasWithTheKeyboardInTheView)
{
    startWindowManager();
    if (IsSkipped())
        return;
    trayHost = &fakeTray; // a tray that holds the window, reporting double clicks
    MainWindow &f = start();
    ui::documentLoader(f)->openDocument(largeDocument(QStringLiteral("长篇.txt")));
    ASSERT_FALSE(ui::richView(f)->isHidden());
    ASSERT_TRUE(waitUntil([&] { return serverGeometry(&f).isValid(); }));
    const QRect placed = serverGeometry(&f);
    // Somewhere the window manager would not put a new window by itself.
    const QPoint target(placed.x() + 137, placed.y() + 91);
    moveThroughWindowManager(&f, target.x(), target.y());
    ASSERT_TRUE(waitUntil([&] { return serverGeometry(&f).topLeft() != placed.topLeft(); }));
    ASSERT_TRUE(waitUntil([&] { return f.geometry().topLeft() == serverGeometry(&f).topLeft(); }));
    const QRect before = serverGeometry(&f);
    // The reader is in the text, the window active.
    f.activateWindow();
    ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == &f; }));
    ui::richView(f)->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), ui::richView(f));

    f.showMinimized();
    ASSERT_TRUE(waitUntil([&] { return f.isHidden() && !serverGeometry(&f).isValid(); }));
    // The window manager is done with the minimise and the withdrawal (as
    // it is long before a person double-clicks the tray); a state change
    // of the minimise that came late would hide the window again.
    ASSERT_TRUE(waitUntil([&] { return withdrawn(&f); }));
    emit ui::trayIcon(f)->activated(QSystemTrayIcon::DoubleClick);
    ASSERT_TRUE(waitUntil([&] { return serverGeometry(&f).isValid(); }));
    // Without a click on the tray the window manager does not hand over the
    // focus on the program's request; a pager's request stands in for it.
    // The request is sent again until it takes: one that comes before the
    // window manager has taken the window back in is dropped.
    QDeadlineTimer resend(0);
    ASSERT_TRUE(waitUntil([&] {
        if (QGuiApplication::focusWindow() == f.windowHandle())
            return true;
        if (resend.hasExpired()) {
            activateThroughWindowManager(&f);
            resend.setRemainingTime(300);
        }
        return false;
    }));
    // Let the window manager finish placing it.
    QDeadlineTimer settleTime(800);
    waitUntil([&] { return settleTime.hasExpired(); }, 1500);
    EXPECT_EQ(serverGeometry(&f), before) << "hidden " << f.isHidden() << " min " << f.isMinimized()
                                          << " state " << int(f.windowState());
    EXPECT_EQ(f.geometry(), before);
    // Keys to the window go to its focus widget.
    EXPECT_EQ(f.focusWidget(), ui::richView(f));
}

} // namespace
