// The boss key's grab on a real X server: a key typed (xdotool, through the
// XTEST extension as a keyboard would) while another program's window has
// the focus reaches us, with Num Lock on too; a key another client already
// grabbed is reported as in use and another one can still be taken.
#include "platform/globalhotkey.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include <functional>

// Xlib last: its macros clash with Qt headers.
#include "x11windows.h"

#include <X11/keysym.h>

using namespace qm;
using namespace qm::test;

namespace
{

bool waitFor(const std::function<bool()> &done, int boundMs = 5000)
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

class GlobalHotkeyX11 : public ::testing::Test, public X11Client
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(openDisplay());
        xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
        if (xdotool.isEmpty())
            GTEST_SKIP() << "xdotool is not installed (scripts/install-deps.sh)";
    }
    void TearDown() override
    {
        if (display) {
            // The focus goes back to where keys reach every client, not to
            // None as a destroyed focus window would leave it.
            XSetInputFocus(display, PointerRoot, RevertToPointerRoot, CurrentTime);
            destroyWindows();
            XCloseDisplay(display);
        }
    }
    // Keys typed as the keyboard types them; fixed arguments, no shell.
    void type(const QStringList &keys)
    {
        QProcess p;
        p.start(xdotool, QStringList{QStringLiteral("key")} + keys);
        ASSERT_TRUE(p.waitForFinished(10000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    }

    QString xdotool;
};

TEST_F(GlobalHotkeyX11, TheKeyReachesUsWhileAnotherWindowHasTheFocus)
{
    std::unique_ptr<GlobalHotkey> hotkey = makeGlobalHotkey();
    ASSERT_TRUE(hotkey->available());
    int presses = 0;
    QObject::connect(hotkey.get(), &GlobalHotkey::pressed, [&presses] { ++presses; });
    ASSERT_EQ(hotkey->grab(QKeySequence(QStringLiteral("Ctrl+Alt+Z"))), GlobalHotkey::Grab::Taken);

    const Window other = makeWindow(QStringLiteral("another program"));
    focus(other);
    Window focused = 0;
    int revert = 0;
    XGetInputFocus(display, &focused, &revert);
    ASSERT_EQ(focused, other);

    type({QStringLiteral("ctrl+alt+z")});
    EXPECT_TRUE(waitFor([&] { return presses == 1; }));

    // Another key, and the same letter without its modifiers, are not ours.
    type({QStringLiteral("ctrl+alt+x"), QStringLiteral("z")});
    type({QStringLiteral("ctrl+alt+z")});
    EXPECT_TRUE(waitFor([&] { return presses == 2; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(presses, 2);

    // With Num Lock on the key state carries the lock's bit; still ours.
    type({QStringLiteral("Num_Lock")});
    type({QStringLiteral("ctrl+alt+z")});
    type({QStringLiteral("Num_Lock")});
    EXPECT_TRUE(waitFor([&] { return presses == 3; }));

    // Given back: another client can take it now.
    hotkey->release();
    XSync(display, False);
    const KeyCode z = XKeysymToKeycode(display, XK_z);
    XGrabKey(display, z, ControlMask | Mod1Mask, root, True, GrabModeAsync, GrabModeAsync);
    XSync(display, False);
    EXPECT_EQ(hotkey->grab(QKeySequence(QStringLiteral("Ctrl+Alt+Z"))), GlobalHotkey::Grab::InUse);
    XUngrabKey(display, z, ControlMask | Mod1Mask, root);
    XSync(display, False);
}

TEST_F(GlobalHotkeyX11, AKeyAnotherProgramHoldsIsInUseAndAnotherCanBeTaken)
{
    const KeyCode f9 = XKeysymToKeycode(display, XK_F9);
    ASSERT_NE(f9, 0);
    XGrabKey(display, f9, ControlMask | ShiftMask, root, True, GrabModeAsync, GrabModeAsync);
    XSync(display, False);

    focus(makeWindow(QStringLiteral("another program")));
    std::unique_ptr<GlobalHotkey> hotkey = makeGlobalHotkey();
    EXPECT_EQ(hotkey->grab(QKeySequence(QStringLiteral("Ctrl+Shift+F9"))),
              GlobalHotkey::Grab::InUse);
    int presses = 0;
    QObject::connect(hotkey.get(), &GlobalHotkey::pressed, [&presses] { ++presses; });
    ASSERT_EQ(hotkey->grab(QKeySequence(QStringLiteral("Ctrl+Shift+F10"))),
              GlobalHotkey::Grab::Taken);
    type({QStringLiteral("ctrl+shift+F10")});
    EXPECT_TRUE(waitFor([&] { return presses == 1; }));

    // The other program keeps its key: no half of it went to us.
    XUngrabKey(display, f9, ControlMask | ShiftMask, root);
    XSync(display, False);
    EXPECT_EQ(hotkey->grab(QKeySequence(QStringLiteral("Ctrl+Shift+F9"))),
              GlobalHotkey::Grab::Taken);
}

TEST_F(GlobalHotkeyX11, AKeyThatIsNoSingleKeyIsRefused)
{
    std::unique_ptr<GlobalHotkey> hotkey = makeGlobalHotkey();
    EXPECT_EQ(hotkey->grab(QKeySequence(Qt::CTRL | Qt::Key_MediaTogglePlayPause)),
              GlobalHotkey::Grab::Invalid);
    EXPECT_EQ(hotkey->grab(QKeySequence()), GlobalHotkey::Grab::Taken);
}

} // namespace
