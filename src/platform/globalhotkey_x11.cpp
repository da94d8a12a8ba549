#include "platform/globalhotkey.h"

#include "platform/x11errortrap.h"

#include <QGuiApplication>
#include <QSocketNotifier>

#include <array>

// Xlib last: its macros (None, Bool, Status, ...) clash with Qt headers.
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace qm
{

namespace
{

KeySym keySymOf(int key)
{
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35)
        return XK_F1 + (key - Qt::Key_F1);
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return XK_a + (key - Qt::Key_A);
    // Latin-1 keys carry their keysym's value.
    if (key >= 0x20 && key <= 0xff)
        return KeySym(key);
    switch (key) {
    case Qt::Key_Escape:
        return XK_Escape;
    case Qt::Key_Tab:
        return XK_Tab;
    case Qt::Key_Backspace:
        return XK_BackSpace;
    case Qt::Key_Return:
        return XK_Return;
    case Qt::Key_Insert:
        return XK_Insert;
    case Qt::Key_Delete:
        return XK_Delete;
    case Qt::Key_Pause:
        return XK_Pause;
    case Qt::Key_Home:
        return XK_Home;
    case Qt::Key_End:
        return XK_End;
    case Qt::Key_Left:
        return XK_Left;
    case Qt::Key_Up:
        return XK_Up;
    case Qt::Key_Right:
        return XK_Right;
    case Qt::Key_Down:
        return XK_Down;
    case Qt::Key_PageUp:
        return XK_Page_Up;
    case Qt::Key_PageDown:
        return XK_Page_Down;
    default:
        return NoSymbol;
    }
}

unsigned modifierMask(Qt::KeyboardModifiers m)
{
    unsigned mask = 0;
    if (m & Qt::ShiftModifier)
        mask |= ShiftMask;
    if (m & Qt::ControlModifier)
        mask |= ControlMask;
    if (m & Qt::AltModifier)
        mask |= Mod1Mask;
    if (m & Qt::MetaModifier)
        mask |= Mod4Mask;
    return mask;
}

// The grab must hold whatever the lock keys are: Caps Lock (Lock) and Num
// Lock (Mod2 on the usual layouts) add their bits to the state.
constexpr std::array<unsigned, 4> kLockVariants{0, LockMask, Mod2Mask, LockMask | Mod2Mask};

class X11GlobalHotkey final : public GlobalHotkey
{
public:
    explicit X11GlobalHotkey(Display *display) : m_display(display)
    {
        m_root = DefaultRootWindow(display);
        m_notifier = new QSocketNotifier(ConnectionNumber(display), QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, [this] { readEvents(); });
    }
    ~X11GlobalHotkey() override
    {
        release();
        XCloseDisplay(m_display);
    }

    bool available() const override { return true; }

    Grab grab(const QKeySequence &key) override
    {
        release();
        if (key.isEmpty())
            return Grab::Taken;
        const QKeyCombination combination = key[0];
        const KeySym sym = keySymOf(int(combination.key()));
        const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(m_display, sym);
        if (code == 0)
            return Grab::Invalid;
        const unsigned mods = modifierMask(combination.keyboardModifiers());
        bool inUse = false;
        {
            X11ErrorTrap trap(m_display);
            for (unsigned lock : kLockVariants)
                XGrabKey(m_display, code, mods | lock, m_root, True, GrabModeAsync, GrabModeAsync);
            inUse = trap.failed();
        }
        m_code = code;
        m_mods = mods;
        if (inUse) {
            // Whichever variants did go through are given back: half a key is no key.
            release();
            return Grab::InUse;
        }
        readEvents();
        return Grab::Taken;
    }

    void release() override
    {
        if (m_code == 0)
            return;
        {
            X11ErrorTrap trap(m_display);
            for (unsigned lock : kLockVariants)
                XUngrabKey(m_display, m_code, m_mods | lock, m_root);
        }
        m_code = 0;
        m_mods = 0;
        // Events read in while waiting for the answers are not left unread.
        readEvents();
    }

private:
    void readEvents()
    {
        while (XPending(m_display) > 0) {
            XEvent event;
            XNextEvent(m_display, &event);
            if (event.type == KeyPress && m_code != 0 && event.xkey.keycode == m_code &&
                (event.xkey.state & ~(LockMask | Mod2Mask)) == m_mods)
                emit pressed();
        }
    }

    Display *m_display;
    Window m_root = 0;
    QSocketNotifier *m_notifier = nullptr;
    KeyCode m_code = 0;
    unsigned m_mods = 0;
};

} // namespace

std::unique_ptr<GlobalHotkey> makeGlobalHotkey()
{
    // Only an X11 session has one: under Wayland XWayland's root window sees
    // no keys typed into other programs.
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        // A connection of its own, so its errors and events are ours alone.
        if (Display *display = XOpenDisplay(nullptr))
            return std::make_unique<X11GlobalHotkey>(display);
    }
    return std::make_unique<NoGlobalHotkey>();
}

} // namespace qm
