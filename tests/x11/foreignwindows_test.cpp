// Foreign window titles against real X windows. The windows are made on a
// second Xlib connection, as another program would own them.
#include "platform/foreignwindows_impl.h"

#include <gtest/gtest.h>

#include <QString>

#include <memory>

// Xlib after the Qt headers: its macros clash with them.
#include "x11windows.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace
{

using qm::WindowHandle;

int g_errorsSeen = 0;
int countErrors(Display *, XErrorEvent *)
{
    ++g_errorsSeen;
    return 0;
}

class ForeignWindowsX11 : public ::testing::Test, public qm::test::X11Client
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(openDisplay());
        netActiveWindow = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
        wmState = XInternAtom(display, "WM_STATE", False);
        windows = qm::createForeignWindows();
    }
    void TearDown() override
    {
        if (!display)
            return;
        destroyWindows();
        XCloseDisplay(display);
    }

    void setWmState(Window w, long state)
    {
        long data[2] = {state, 0};
        XChangeProperty(display, w, wmState, wmState, 32, PropModeReplace,
                        reinterpret_cast<unsigned char *>(data), 2);
        XSync(display, False);
    }

    // WM_NAME decoded the way an ICCCM client does.
    QString wmName(Window w)
    {
        XTextProperty text{};
        if (!XGetWMName(display, w, &text))
            return QStringLiteral("<absent>");
        QString s;
        if (text.nitems > 0) {
            char **list = nullptr;
            int count = 0;
            if (Xutf8TextPropertyToTextList(display, &text, &list, &count) >= Success && list) {
                for (int i = 0; i < count; ++i)
                    s += QString::fromUtf8(list[i]);
                XFreeStringList(list);
            } else {
                s = QStringLiteral("<undecodable>");
            }
        }
        if (text.value)
            XFree(text.value);
        return s;
    }

    bool viewable(Window w)
    {
        XWindowAttributes a{};
        XGetWindowAttributes(display, w, &a);
        return a.map_state == IsViewable;
    }

    Atom netActiveWindow = 0, wmState = 0;
    std::unique_ptr<qm::ForeignWindows> windows;
};

TEST_F(ForeignWindowsX11, FactoryPicksXlibOnXcb)
{
    EXPECT_NE(dynamic_cast<qm::X11ForeignWindows *>(windows.get()), nullptr);
}

TEST_F(ForeignWindowsX11, TitlesRoundTripThroughBothProperties)
{
    // WM_NAME keeps to the ICCCM encodings where they can hold the title, so
    // programs that know only those still read it.
    struct Case {
        QString title;
        const char *wmNameEncoding;
    };
    const Case cases[] = {
        {QStringLiteral("第一章 风起青萍之末，夜色渐浓。"), "COMPOUND_TEXT"},
        {QStringLiteral("plain ascii title"), "STRING"},
        {QStringLiteral("café crème"), "STRING"},
        {QStringLiteral("　全角空格与“引号”……"), "COMPOUND_TEXT"}, // U+3000 kept
        {QStringLiteral("表情😀与乱码"), "COMPOUND_TEXT"},          // beyond GB 2312
        {QString(), "STRING"},
    };
    const Window w = makeWindow();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        windows->setWindowTitle(w, c.title);
        EXPECT_EQ(windows->windowTitle(w), c.title);
        EXPECT_EQ(netName(w), c.title);
        EXPECT_EQ(wmName(w), c.title);
        XTextProperty text{};
        ASSERT_TRUE(XGetWMName(display, w, &text));
        char *encoding = XGetAtomName(display, text.encoding);
        EXPECT_STREQ(encoding, c.wmNameEncoding);
        XFree(encoding);
        if (text.value)
            XFree(text.value);
    }
}

TEST_F(ForeignWindowsX11, ReadsTitlesWrittenByOtherPrograms)
{
    // Only WM_NAME, in compound text, as an older toolkit writes it.
    const Window ctext = makeWindow();
    QByteArray chinese = QStringLiteral("旧式程序的窗口").toUtf8();
    char *list[] = {chinese.data()};
    XTextProperty text{};
    ASSERT_EQ(Xutf8TextListToTextProperty(display, list, 1, XCompoundTextStyle, &text), Success);
    XSetWMName(display, ctext, &text);
    XFree(text.value);

    // Only WM_NAME as a Latin-1 STRING.
    const Window latin = makeWindow();
    XStoreName(display, latin, "na\xefve");

    // Both: _NET_WM_NAME wins.
    const Window both = makeWindow();
    XStoreName(display, both, "old name");
    setNetName(both, QStringLiteral("新名字"));

    const Window untitled = makeWindow();
    XSync(display, False);

    EXPECT_EQ(windows->windowTitle(ctext), QStringLiteral("旧式程序的窗口"));
    EXPECT_EQ(windows->windowTitle(latin), QStringLiteral("naïve"));
    EXPECT_EQ(windows->windowTitle(both), QStringLiteral("新名字"));
    EXPECT_EQ(windows->windowTitle(untitled), QString());
}

TEST_F(ForeignWindowsX11, ClosedWindowsAndHandleZeroDoNothingAndRaiseNothing)
{
    const Window live = makeWindow();
    const Window gone = makeWindow();
    XDestroyWindow(display, gone);
    created.pop_back();
    XSync(display, False);

    // Errors must neither reach the handler that was installed before (it
    // would count them here; Xlib's default one would end the program) nor
    // leave our handler installed.
    g_errorsSeen = 0;
    const XErrorHandler before = XSetErrorHandler(countErrors);

    const WindowHandle handles[] = {gone, 0, WindowHandle(0x7fffffffffULL)};
    for (WindowHandle h : handles) {
        SCOPED_TRACE(h);
        windows->setWindowTitle(h, QStringLiteral("不该出现"));
        EXPECT_EQ(windows->windowTitle(h), QString());
        windows->restoreWindow(h);
    }
    EXPECT_EQ(g_errorsSeen, 0);
    EXPECT_EQ(XSetErrorHandler(before), &countErrors);

    // The connection is still good afterwards.
    windows->setWindowTitle(live, QStringLiteral("还在"));
    EXPECT_EQ(netName(live), QStringLiteral("还在"));
    EXPECT_EQ(windows->windowTitle(live), QStringLiteral("还在"));
}

TEST_F(ForeignWindowsX11, ForegroundFollowsInputFocusWithoutWindowManager)
{
    // Bare Xvfb: no manager keeps _NET_ACTIVE_WINDOW, so the focus decides.
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char *data = nullptr;
    XGetWindowProperty(display, root, netActiveWindow, 0, 1, False, AnyPropertyType, &type, &format,
                       &items, &after, &data);
    if (data)
        XFree(data);
    ASSERT_EQ(type, Atom(None)) << "a window manager is running";

    const Window a = makeWindow(0, true);
    const Window b = makeWindow(0, true);
    const Window inner = makeWindow(b, true); // a child inside B

    focus(a);
    EXPECT_EQ(windows->foregroundWindow(), WindowHandle(a));
    focus(b);
    EXPECT_EQ(windows->foregroundWindow(), WindowHandle(b));
    focus(inner);
    EXPECT_EQ(windows->foregroundWindow(), WindowHandle(b));

    // Writing follows: the title goes where the focus is.
    windows->setWindowTitle(windows->foregroundWindow(), QStringLiteral("第二扇窗"));
    EXPECT_EQ(netName(b), QStringLiteral("第二扇窗"));
    EXPECT_EQ(netName(a), QStringLiteral("<absent>"));

    focus(PointerRoot);
    EXPECT_EQ(windows->foregroundWindow(), WindowHandle(0));
    XSetInputFocus(display, None, RevertToNone, CurrentTime);
    XSync(display, False);
    EXPECT_EQ(windows->foregroundWindow(), WindowHandle(0));
}

TEST_F(ForeignWindowsX11, ForegroundIsTheClientInsideAManagerFrame)
{
    // A reparenting manager's frame holds the program's window, marked with
    // WM_STATE; the focus may sit on the frame or deep inside the client.
    const Window frame = makeWindow(0, true);
    const Window decoration = makeWindow(frame, true);
    const Window client = makeWindow(frame, true);
    const Window widget = makeWindow(client, true);
    setWmState(client, NormalState);
    Q_UNUSED(decoration);

    focus(frame);
    EXPECT_EQ(windows->foregroundWindow(), WindowHandle(client));
    focus(widget);
    EXPECT_EQ(windows->foregroundWindow(), WindowHandle(client));
}

TEST_F(ForeignWindowsX11, ActiveWindowPropertyWinsOverFocus)
{
    const Window a = makeWindow(0, true);
    const Window b = makeWindow(0, true);
    focus(a);
    long active = long(b);
    XChangeProperty(display, root, netActiveWindow, XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<unsigned char *>(&active), 1);
    XSync(display, False);
    EXPECT_EQ(windows->foregroundWindow(), WindowHandle(b));

    active = 0; // the manager says nothing is active
    XChangeProperty(display, root, netActiveWindow, XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<unsigned char *>(&active), 1);
    XSync(display, False);
    EXPECT_EQ(windows->foregroundWindow(), WindowHandle(0));

    XDeleteProperty(display, root, netActiveWindow);
    XSync(display, False);
    EXPECT_EQ(windows->foregroundWindow(), WindowHandle(a));
}

TEST_F(ForeignWindowsX11, RestoreMapsAnIconicWindow)
{
    const Window w = makeWindow(0, true);
    XUnmapWindow(display, w);
    setWmState(w, IconicState);
    ASSERT_FALSE(viewable(w));

    windows->restoreWindow(w);
    XSync(display, False);
    EXPECT_TRUE(viewable(w));
}

TEST_F(ForeignWindowsX11, RestoreAsksTheWindowManagerToActivate)
{
    // Play the window manager: redirect the root's structure requests here.
    XSelectInput(display, root, SubstructureRedirectMask | SubstructureNotifyMask);
    XSync(display, False);
    const Window w = XCreateSimpleWindow(display, root, 0, 0, 50, 50, 0, 0, 0);
    created.push_back(w);
    XSync(display, False);
    XEvent drained;
    while (XPending(display))
        XNextEvent(display, &drained);

    windows->restoreWindow(w);
    XSync(display, False);

    bool mapRequested = false;
    bool activationAsked = false;
    while (XPending(display)) {
        XEvent e;
        XNextEvent(display, &e);
        if (e.type == MapRequest && e.xmaprequest.window == w)
            mapRequested = true;
        if (e.type == ClientMessage && e.xclient.window == w &&
            e.xclient.message_type == netActiveWindow)
            activationAsked = e.xclient.format == 32 && e.xclient.data.l[0] == 2;
    }
    XSelectInput(display, root, NoEventMask);
    XSync(display, False);
    EXPECT_TRUE(mapRequested);
    EXPECT_TRUE(activationAsked);
}

} // namespace
