#include "platform/foreignwindows_impl.h"
#include "platform/x11errortrap.h"
#include "platform/x11property.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QString>

#include <deque>
#include <limits>

// Xlib last: its macros (None, Bool, Status, ...) clash with Qt headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace qm
{

namespace
{

// X window ids are 32 bits on the wire; anything larger cannot be a window.
bool plausible(WindowHandle window)
{
    return window != 0 && window <= std::numeric_limits<quint32>::max();
}

} // namespace

struct X11ForeignWindows::Connection {
    Display *display = nullptr;
    Atom netActiveWindow = 0;
    Atom netWmName = 0;
    Atom utf8String = 0;
    Atom wmState = 0;

    ~Connection()
    {
        if (display)
            XCloseDisplay(display);
    }

    bool hasWmState(Window window)
    {
        x11::Property p;
        return p.read(display, window, wmState, AnyPropertyType);
    }

    // The top-level window (a child of the root) that contains `window`; 0
    // when `window` is the root or unknown.
    Window topLevelOf(Window window)
    {
        Window current = window;
        for (int depth = 0; depth < 256; ++depth) {
            Window root = 0;
            Window parent = 0;
            Window *children = nullptr;
            unsigned int count = 0;
            if (!XQueryTree(display, current, &root, &parent, &children, &count))
                return 0;
            if (children)
                XFree(children);
            if (current == root)
                return 0;
            if (parent == root)
                return current;
            current = parent;
        }
        return 0;
    }

    // Under a reparenting window manager the top level is the manager's
    // frame; the program's own window, the one that carries the title, is
    // the descendant marked with WM_STATE. Without a manager the top level
    // is the program's window itself.
    Window clientOf(Window topLevel)
    {
        if (hasWmState(topLevel))
            return topLevel;
        std::deque<Window> queue{topLevel};
        int visited = 0;
        while (!queue.empty() && visited < 4096) {
            const Window current = queue.front();
            queue.pop_front();
            ++visited;
            Window root = 0;
            Window parent = 0;
            Window *children = nullptr;
            unsigned int count = 0;
            if (!XQueryTree(display, current, &root, &parent, &children, &count))
                continue;
            for (unsigned int i = 0; i < count; ++i) {
                if (hasWmState(children[i])) {
                    const Window found = children[i];
                    XFree(children);
                    return found;
                }
                queue.push_back(children[i]);
            }
            if (children)
                XFree(children);
        }
        return topLevel;
    }

    QString decodeTextProperty(XTextProperty &text)
    {
        if (!text.value || text.nitems == 0)
            return {};
        const char *bytes = reinterpret_cast<const char *>(text.value);
        const int size = int(text.nitems);
        if (text.format == 8 && text.encoding == utf8String)
            return QString::fromUtf8(bytes, size);
        if (text.format == 8 && text.encoding == XA_STRING)
            return QString::fromLatin1(bytes, size);
        // COMPOUND_TEXT and anything else: let Xlib convert.
        char **list = nullptr;
        int count = 0;
        if (Xutf8TextPropertyToTextList(display, &text, &list, &count) >= Success && list) {
            QString result;
            for (int i = 0; i < count; ++i)
                result += QString::fromUtf8(list[i]);
            XFreeStringList(list);
            return result;
        }
        if (XmbTextPropertyToTextList(display, &text, &list, &count) >= Success && list) {
            QString result;
            for (int i = 0; i < count; ++i)
                result += QString::fromLocal8Bit(list[i]);
            XFreeStringList(list);
            return result;
        }
        return QString::fromLatin1(bytes, size);
    }
};

X11ForeignWindows::X11ForeignWindows() = default;
X11ForeignWindows::~X11ForeignWindows() = default;

X11ForeignWindows::Connection *X11ForeignWindows::connection()
{
    if (!m_tried) {
        m_tried = true;
        Display *display = XOpenDisplay(nullptr);
        if (display) {
            auto c = std::make_unique<Connection>();
            c->display = display;
            c->netActiveWindow = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
            c->netWmName = XInternAtom(display, "_NET_WM_NAME", False);
            c->utf8String = XInternAtom(display, "UTF8_STRING", False);
            c->wmState = XInternAtom(display, "WM_STATE", False);
            m_connection = std::move(c);
        }
    }
    return m_connection.get();
}

WindowHandle X11ForeignWindows::foregroundWindow()
{
    Connection *c = connection();
    if (!c)
        return 0;
    Display *display = c->display;
    X11ErrorTrap trap(display);

    // A window manager that keeps _NET_ACTIVE_WINDOW knows best, also when it
    // says that no window is active (0).
    {
        x11::Property active;
        if (active.read(display, DefaultRootWindow(display), c->netActiveWindow, XA_WINDOW) &&
            active.type == XA_WINDOW && active.format == 32 && active.items >= 1) {
            return WindowHandle(active.longs().front());
        }
    }

    Window focus = 0;
    int revertTo = 0;
    XGetInputFocus(display, &focus, &revertTo);
    if (focus == None || focus == PointerRoot)
        return 0;
    const Window topLevel = c->topLevelOf(focus);
    if (!topLevel || trap.failed())
        return 0;
    const Window client = c->clientOf(topLevel);
    return trap.failed() ? 0 : WindowHandle(client);
}

QString X11ForeignWindows::windowTitle(WindowHandle window)
{
    if (!plausible(window))
        return {};
    Connection *c = connection();
    if (!c)
        return {};
    Display *display = c->display;
    X11ErrorTrap trap(display);
    const Window w = Window(window);

    {
        x11::Property name;
        if (name.read(display, w, c->netWmName, c->utf8String) && name.type == c->utf8String &&
            name.format == 8)
            return QString::fromUtf8(reinterpret_cast<const char *>(name.data), int(name.items));
    }
    if (trap.failed())
        return {};

    XTextProperty text{};
    if (!XGetWMName(display, w, &text))
        return {};
    const QString title = c->decodeTextProperty(text);
    if (text.value)
        XFree(text.value);
    return title;
}

void X11ForeignWindows::setWindowTitle(WindowHandle window, const QString &title)
{
    if (!plausible(window))
        return;
    Connection *c = connection();
    if (!c)
        return;
    Display *display = c->display;
    X11ErrorTrap trap(display);
    const Window w = Window(window);
    QByteArray utf8 = title.toUtf8();

    XChangeProperty(display, w, c->netWmName, c->utf8String, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(utf8.constData()), int(utf8.size()));
    if (trap.failed())
        return;

    // WM_NAME in the ICCCM encodings (STRING, else COMPOUND_TEXT) for the
    // programs and managers that read only that. When a character has no
    // compound-text form, UTF8_STRING keeps the title whole instead.
    char *list[] = {utf8.data()};
    XTextProperty text{};
    const int status = Xutf8TextListToTextProperty(display, list, 1, XStdICCTextStyle, &text);
    if (status == Success && text.value) {
        XSetWMName(display, w, &text);
    } else {
        XChangeProperty(display, w, XA_WM_NAME, c->utf8String, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char *>(utf8.constData()),
                        int(utf8.size()));
    }
    if (text.value)
        XFree(text.value);
}

void X11ForeignWindows::restoreWindow(WindowHandle window)
{
    if (!plausible(window))
        return;
    Connection *c = connection();
    if (!c)
        return;
    Display *display = c->display;
    X11ErrorTrap trap(display);
    const Window w = Window(window);

    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, w, &attributes) || trap.failed())
        return;

    // Mapping an iconic window is how ICCCM asks for the normal state; the
    // activation request lets a window manager raise and focus it as well.
    XMapRaised(display, w);

    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = w;
    event.xclient.message_type = c->netActiveWindow;
    event.xclient.format = 32;
    event.xclient.data.l[0] = 2; // source: pager, i.e. on the user's behalf
    event.xclient.data.l[1] = CurrentTime;
    event.xclient.data.l[2] = 0;
    XSendEvent(display, attributes.root, False, SubstructureRedirectMask | SubstructureNotifyMask,
               &event);
}

std::unique_ptr<ForeignWindows> createForeignWindows()
{
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        return std::make_unique<X11ForeignWindows>();
    return std::make_unique<NoForeignWindows>();
}

} // namespace qm
