#include "platform/taskbar.h"
#include "platform/x11property.h"

#include <QGuiApplication>
#include <QWindow>

#include <algorithm>
#include <initializer_list>
#include <vector>

// Xlib last: its macros (None, Bool, Status, ...) clash with Qt headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace qm
{

namespace
{

// Qt's own connection, so that these requests reach the server in order with
// Qt's map request for the same window.
Display *qtDisplay()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}

std::vector<Atom> netWmState(Display *display, Window window, Atom property)
{
    x11::Property p;
    if (!p.read(display, window, property, XA_ATOM) || p.type != XA_ATOM)
        return {};
    const std::vector<unsigned long> values = p.longs();
    return std::vector<Atom>(values.begin(), values.end());
}

} // namespace

void setNetWmStates(QWindow *window, std::initializer_list<const char *> names, bool on)
{
    Display *display = qtDisplay();
    if (!display || !window)
        return;
    const Window id = Window(window->winId());
    const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
    std::vector<Atom> wanted;
    for (const char *name : names)
        wanted.push_back(XInternAtom(display, name, False));

    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, id, &attributes))
        return;
    if (attributes.map_state == IsUnmapped) {
        std::vector<Atom> atoms = netWmState(display, id, state);
        for (Atom a : wanted) {
            std::erase(atoms, a);
            if (on)
                atoms.push_back(a);
        }
        std::vector<long> values(atoms.begin(), atoms.end());
        XChangeProperty(display, id, state, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char *>(values.data()), int(values.size()));
    } else {
        // One message carries up to two states.
        for (size_t i = 0; i < wanted.size(); i += 2) {
            XEvent event{};
            event.xclient.type = ClientMessage;
            event.xclient.window = id;
            event.xclient.message_type = state;
            event.xclient.format = 32;
            event.xclient.data.l[0] = on ? 1 : 0; // _NET_WM_STATE_ADD / _REMOVE
            event.xclient.data.l[1] = long(wanted[i]);
            event.xclient.data.l[2] = i + 1 < wanted.size() ? long(wanted[i + 1]) : 0;
            event.xclient.data.l[3] = 1; // a normal application asks
            XSendEvent(display, DefaultRootWindow(display), False,
                       SubstructureRedirectMask | SubstructureNotifyMask, &event);
        }
    }
    XFlush(display);
}

bool hasNetWmState(QWindow *window, const char *name)
{
    Display *display = qtDisplay();
    if (!display || !window)
        return false;
    const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
    const Atom wanted = XInternAtom(display, name, False);
    const std::vector<Atom> atoms = netWmState(display, Window(window->winId()), state);
    return std::find(atoms.begin(), atoms.end(), wanted) != atoms.end();
}

void setSkipTaskbar(QWindow *window, bool skip)
{
    setNetWmStates(window, {"_NET_WM_STATE_SKIP_TASKBAR"}, skip);
}

bool skipsTaskbar(QWindow *window)
{
    return hasNetWmState(window, "_NET_WM_STATE_SKIP_TASKBAR");
}

} // namespace qm
