#pragma once
// Another program's side of the X11 tests: a second Xlib connection that
// owns windows and reads their properties the way other clients do. Mixed
// into the X11 fixtures, which open it in SetUp and close it in TearDown.
// Include it after the Qt headers: Xlib's macros clash with them.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QGuiApplication>
#include <QString>

#include <vector>

#include <X11/Xlib.h>

namespace qm::test
{

// The process that owns a window (_NET_WM_PID), 0 when it does not say. A
// test that starts the program must find that process's window, not one a
// program of an earlier test still shows.
inline qint64 windowPid(Display *display, Window w)
{
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char *data = nullptr;
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    qint64 pid = 0;
    if (XGetWindowProperty(display, w, pidAtom, 0, 1, False, AnyPropertyType, &type, &format,
                           &items, &after, &data) == Success &&
        data) {
        if (format == 32 && items == 1)
            pid = qint64(*reinterpret_cast<unsigned long *>(data));
        XFree(data);
    }
    return pid;
}

class X11Client
{
protected:
    // Connects to the display the application runs on.
    void openDisplay()
    {
        ASSERT_EQ(QGuiApplication::platformName(), QLatin1String("xcb"))
            << "run under an X server, e.g. xvfb-run -a";
        display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr);
        root = DefaultRootWindow(display);
        utf8String = XInternAtom(display, "UTF8_STRING", False);
        netWmName = XInternAtom(display, "_NET_WM_NAME", False);
    }

    // Destroys the top-level windows made here, before the connection closes.
    void destroyWindows()
    {
        for (Window w : created)
            XDestroyWindow(display, w);
        XSync(display, False);
    }

    // A window inside `parent`, or a top-level one (destroyed at the end).
    Window makeWindow(Window parent = 0, bool map = false)
    {
        const Window w =
            XCreateSimpleWindow(display, parent ? parent : root, 10, 10, 200, 100, 0, 0, 0);
        if (!parent)
            created.push_back(w);
        if (map)
            XMapWindow(display, w);
        XSync(display, False);
        return w;
    }

    // A mapped top-level window titled the way current toolkits do it.
    Window makeWindow(const QString &title)
    {
        const Window w = makeWindow();
        setNetName(w, title);
        XMapWindow(display, w);
        XSync(display, False);
        return w;
    }

    void focus(Window w)
    {
        XSetInputFocus(display, w, RevertToNone, CurrentTime);
        XSync(display, False);
    }

    void setNetName(Window w, const QString &title)
    {
        const QByteArray utf8 = title.toUtf8();
        XChangeProperty(display, w, netWmName, utf8String, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char *>(utf8.constData()), utf8.size());
    }

    // _NET_WM_NAME as other programs read it; "<absent>" when it is not set.
    QString netName(Window w)
    {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char *data = nullptr;
        if (XGetWindowProperty(display, w, netWmName, 0, 1 << 20, False, utf8String, &type, &format,
                               &items, &after, &data) != Success ||
            type != utf8String) {
            if (data)
                XFree(data);
            return QStringLiteral("<absent>");
        }
        QString s = QString::fromUtf8(reinterpret_cast<char *>(data), int(items));
        XFree(data);
        return s;
    }

    Display *display = nullptr;
    Window root = 0;
    Atom utf8String = 0, netWmName = 0;
    std::vector<Window> created;
};

} // namespace qm::test
