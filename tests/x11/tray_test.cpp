// The tray icon against a real tray host: trayer, started by the test under
// Xvfb. Without trayer, or when no tray appears in time, the tests skip.

#include "platform/taskbar.h"
#include "textview/readingview.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QMenu>
#include <QMouseEvent>
#include <QProcess>
#include <QStandardPaths>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWindow>

#include <functional>

// Xlib last: its macros clash with Qt headers.
#include "x11windowfixture.h"

#include <X11/Xlib.h>

using namespace qm;
using namespace qm::test;

namespace
{

class TrayX11 : public X11WindowFixture
{
protected:
    bool trayOwned()
    {
        const QByteArray name = "_NET_SYSTEM_TRAY_S" + QByteArray::number(DefaultScreen(display));
        return XGetSelectionOwner(display, XInternAtom(display, name.constData(), False)) != 0;
    }

    // Starts trayer and waits until it owns the tray selection and Qt sees it;
    // the test is skipped (callers return on IsSkipped()) when none appears.
    void startTrayHost()
    {
        if (trayOwned())
            GTEST_SKIP() << "another tray runs on this display";
        const QString program = QStandardPaths::findExecutable(QStringLiteral("trayer"));
        if (program.isEmpty())
            GTEST_SKIP() << "trayer is not installed";
        helper.start(program,
                     {QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"),
                      QStringLiteral("right"), QStringLiteral("--widthtype"),
                      QStringLiteral("pixel"), QStringLiteral("--width"), QStringLiteral("120"),
                      QStringLiteral("--height"), QStringLiteral("28"),
                      QStringLiteral("--SetDockType"), QStringLiteral("false"),
                      QStringLiteral("--SetPartialStrut"), QStringLiteral("false")});
        if (!helper.waitForStarted(5000))
            GTEST_SKIP() << "trayer did not start";
        if (!waitUntil([this] { return trayOwned() && QSystemTrayIcon::isSystemTrayAvailable(); }))
            GTEST_SKIP() << "no tray appeared";
    }

    // Qt learns from its events that a tray (an earlier test's) went away.
    static bool noTrayForQt()
    {
        return waitUntil([] { return !QSystemTrayIcon::isSystemTrayAvailable(); });
    }

    // Qt's own window for the icon, docked into the tray.
    static QWidget *trayWidget()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->inherits("QSystemTrayIconSys"))
                return w;
        return nullptr;
    }

    bool docked()
    {
        QWidget *w = trayWidget();
        if (!w || !w->isVisible())
            return false;
        Window treeRoot = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display, Window(w->winId()), &treeRoot, &parent, &children, &count))
            return false;
        if (children)
            XFree(children);
        return parent != treeRoot;
    }

    bool mapped(QWidget *w)
    {
        XWindowAttributes a;
        return XGetWindowAttributes(display, Window(w->winId()), &a) && a.map_state != IsUnmapped;
    }

    // Presses and releases a button on the docked icon as the X server
    // would deliver it, at the given server time.
    void click(unsigned int button, Time time)
    {
        const Window icon = Window(trayWidget()->winId());
        for (const int type : {ButtonPress, ButtonRelease}) {
            XEvent e{};
            e.xbutton.type = type;
            e.xbutton.display = display;
            e.xbutton.window = icon;
            e.xbutton.root = DefaultRootWindow(display);
            e.xbutton.time = time + (type == ButtonRelease ? 10 : 0);
            e.xbutton.x = 4;
            e.xbutton.y = 4;
            e.xbutton.same_screen = True;
            e.xbutton.button = button;
            e.xbutton.state =
                type == ButtonRelease ? (button == Button1 ? Button1Mask : Button3Mask) : 0;
            XSendEvent(display, icon, False, 0, &e);
        }
        XFlush(display);
    }
};

TEST_F(TrayX11, WithoutATrayTheWindowKeepsItsTaskBarEntryAndMinimisesNormally)
{
    if (trayOwned())
        GTEST_SKIP() << "a tray runs on this display";
    ASSERT_TRUE(noTrayForQt());
    MainWindow &f = start();
    ASSERT_TRUE(waitUntil([&] { return mapped(&f); }));
    EXPECT_FALSE(ui::tray(f)->trayAvailable());
    EXPECT_FALSE(skipsTaskbar(f.windowHandle()));
    f.showMinimized();
    QCoreApplication::processEvents();
    EXPECT_TRUE(f.isMinimized());
    EXPECT_FALSE(f.isHidden());
}

TEST_F(TrayX11, IconDocksAndTheWindowLeavesTheTaskBar)
{
    startTrayHost();
    if (IsSkipped())
        return;
    MainWindow &f = start();
    ASSERT_TRUE(waitUntil([&] { return docked() && mapped(&f); })) << "the icon did not dock";
    EXPECT_TRUE(ui::tray(f)->trayAvailable());
    EXPECT_TRUE(skipsTaskbar(f.windowHandle()));
}

TEST_F(TrayX11, IconDocksWhenATrayStartsLater)
{
    if (trayOwned())
        GTEST_SKIP() << "a tray runs on this display";
    ASSERT_TRUE(noTrayForQt());
    MainWindow &f = start();
    ASSERT_FALSE(ui::tray(f)->trayAvailable());
    startTrayHost();
    if (IsSkipped())
        return;
    ASSERT_TRUE(waitUntil([&] { return docked(); })) << "the icon did not dock";
    EXPECT_TRUE(ui::tray(f)->trayAvailable());
    f.showMinimized();
    EXPECT_TRUE(waitUntil([&] { return f.isHidden(); }));
}

TEST_F(TrayX11, MinimiseHidesIntoTheTrayAndADoubleClickBringsItBack)
{
    startTrayHost();
    if (IsSkipped())
        return;
    MainWindow &f = start();
    ASSERT_TRUE(waitUntil([&] { return docked() && mapped(&f); }));
    ui::documentLoader(f)->openDocument(largeDocument(QStringLiteral("长篇.txt")));
    const QString text = ui::richView(f)->text();

    f.showMinimized();
    ASSERT_TRUE(waitUntil([&] { return f.isHidden() && !mapped(&f); }));
    EXPECT_EQ(ui::tray(f)->stashedRichViewText(), text);

    // A single left click does nothing; the events are seen once the icon
    // has had its release.
    int releases = 0;
    struct Counter : QObject {
        int *n;
        explicit Counter(int *c) : n(c) {}
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::MouseButtonRelease)
                ++*n;
            return false;
        }
    } counter(&releases);
    trayWidget()->installEventFilter(&counter);
    click(Button1, 100000);
    ASSERT_TRUE(waitUntil([&] { return releases == 1; }));
    EXPECT_TRUE(f.isHidden());

    // Two clicks in quick succession: the window is back, with its text.
    click(Button1, 200000);
    click(Button1, 200100);
    ASSERT_TRUE(waitUntil([&] { return !f.isHidden() && mapped(&f); }));
    EXPECT_FALSE(f.isMinimized());
    EXPECT_EQ(ui::richView(f)->text(), text);
    EXPECT_FALSE(ui::richView(f)->isHidden());
    EXPECT_TRUE(skipsTaskbar(f.windowHandle())); // still out of the task bar
}

TEST_F(TrayX11, RightClickOpensTheTrayMenu)
{
    startTrayHost();
    if (IsSkipped())
        return;
    MainWindow &f = start();
    ASSERT_TRUE(waitUntil([&] { return docked(); }));
    click(Button3, 300000);
    ASSERT_TRUE(waitUntil([&] { return ui::trayMenu(f)->isVisible(); }));
    QStringList items;
    for (QAction *a : ui::trayMenu(f)->actions())
        items << a->text();
    EXPECT_EQ(items, (QStringList{"打开", "退出"}));
    ui::trayMenu(f)->hide();
}

} // namespace
