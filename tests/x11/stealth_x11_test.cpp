// Stealth reading into real X windows: the windows are made on a second
// Xlib connection, as another program would own them, and the main window
// runs with the real X11 title service.
#include "answerdialogs.h"
#include "fakedialogs.h"
#include "mainwindowparts.h"
#include "numberedtext.h"

#include "core/profilefile.h"
#include "gui/controls/aerobutton.h"
#include "gui/mainwindow/mainwindow.h"
#include "gui/stealth/floatingbar.h"
#include "gui/stealth/stealthcontroller.h"
#include "platform/foreignwindows.h"
#include "platform/paths.h"
#include "platform/quitsignals.h"
#include "platform/traykind.h"
#include "textview/readingview.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QMessageBox>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

#include <csignal>
#include <memory>
#include <unistd.h>

// Xlib after the Qt headers: its macros clash with them.
#include "x11windows.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace
{

using namespace qm;
using namespace qm::test;

// Returning 0 means Xlib's default error handler is never reached, and that handler ends the
// process. An X protocol error on this test connection is dropped and the test carries on.
int ignoreErrors(Display *, XErrorEvent *)
{
    return 0;
}

// Couples the gtest fixture with X11Client, which supplies the second connection `display` and the
// window helpers used here: makeWindow, focus, netName, setNetName and destroyWindows.
class StealthX11 : public ::testing::Test, public X11Client
{
protected:
    // The order matters. The program folder is redirected before the main window exists, so its
    // settings (Options.ini) land in the temporary directory. The text is loaded last, with the
    // caret at 0, so each test's first feed step starts at the first character.
    void SetUp() override
    {
        // If the display cannot be opened, SetUp stops here and gtest skips the test body.
        ASSERT_NO_FATAL_FAILURE(openDisplay());
        ASSERT_TRUE(programDir.isValid());
        setProgramFolderOverride(programDir.path());
        // The handler in place before is kept so TearDown can put it back.
        previousHandler = XSetErrorHandler(ignoreErrors);

        windows = createForeignWindows();
        form = std::make_unique<MainWindow>(dialogs, *windows, trayHost);
        form->start(QString());
        settle();
        ui::plainView(*form)->setText(hundred());
        ui::plainView(*form)->setCaret(0);
    }
    void TearDown() override
    {
        // The main window goes first, while the foreign windows and the display still exist, so
        // anything it does on its way out still finds them.
        form.reset();
        // The display is null when SetUp failed before opening it; then there is nothing of X to
        // undo.
        if (display) {
            destroyWindows();
            XSetErrorHandler(previousHandler);
            XCloseDisplay(display);
        }
        // The temporary directory is deleted with the fixture, so later tests must not keep
        // pointing at it.
        setProgramFolderOverride(QString());
    }

    // Lets the main window's connection send what it has queued.
    void settle()
    {
        // Runs a fixed five passes of the event loop and waits for no condition, so it only
        // flushes work already queued.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

    // Reads at most 64 items of the property as XA_ATOM. It answers false when the property is
    // missing, is not of format 32, or holds no matching atom.
    bool hasAtom(Window w, const char *property, const char *value)
    {
        const Atom prop = XInternAtom(display, property, False);
        const Atom wanted = XInternAtom(display, value, False);
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char *data = nullptr;
        bool found = false;
        if (XGetWindowProperty(display, w, prop, 0, 64, False, XA_ATOM, &type, &format, &items,
                               &after, &data) == Success &&
            data && format == 32) {
            // Xlib hands back format-32 items as an array of long, not of 32-bit values, so the
            // cast uses unsigned long.
            const auto *atoms = reinterpret_cast<const unsigned long *>(data);
            for (unsigned long i = 0; i < items; ++i)
                found = found || atoms[i] == wanted;
        }
        // XGetWindowProperty can allocate data even when the checks above fail, so it is freed
        // whenever it is set.
        if (data)
            XFree(data);
        return found;
    }

    // Chooses `w` through the panel, as the user does within five seconds.
    void choose(Window w)
    {
        ui::stealthPanel(*form)->show();
        // Two answers are queued: one for the prompt before the capture and one for the
        // confirmation after it, as the real-dialog test below shows.
        dialogs.messageAnswers = {MsgResult::Ok, MsgResult::Ok};
        ui::targetOptions(*form)[1]->click();
        ASSERT_TRUE(ui::captureTimer(*form)->isActive());
        focus(w);
        // Calls the capture directly instead of waiting out the timer, so the test does not sleep
        // for five seconds.
        ui::stealthController(*form)->captureFrontWindow();
        ASSERT_EQ(form->state().targetWindow, WindowHandle(w));
        settle();
    }

    QTemporaryDir programDir;
    // Supplies canned message-box answers in place of real dialogs.
    FakeDialogs dialogs;
    SystemTrayHost trayHost;
    // Declared before `form`, so it outlives the main window that holds a reference to it.
    std::unique_ptr<ForeignWindows> windows;
    std::unique_ptr<MainWindow> form;
    XErrorHandler previousHandler = nullptr;
};

TEST_F(StealthX11, FocusedWindowTargetFollowsTheFocus)
{
    const Window a = makeWindow(QStringLiteral("甲：编辑器"));
    const Window b = makeWindow(QStringLiteral("乙：浏览器"));
    focus(a);
    ui::startButton(*form)->click();
    settle();
    // The control strip is up, above other windows, and took no focus.
    ASSERT_TRUE(ui::floatingBar(*form)->isVisible());
    // The bar's Qt window id is the X window that the test connection inspects.
    const Window strip = Window(ui::floatingBar(*form)->winId());
    EXPECT_TRUE(hasAtom(strip, "_NET_WM_STATE", "_NET_WM_STATE_ABOVE"));
    EXPECT_EQ(windows->foregroundWindow(), WindowHandle(a));
    XWMHints *hints = XGetWMHints(display, strip);
    ASSERT_NE(hints, nullptr);
    // InputHint set with input False asks the window manager never to give the strip keyboard
    // focus.
    EXPECT_TRUE((hints->flags & InputHint) && !hints->input);
    XFree(hints);

    // One step puts 30 characters into the focused window's title: the first step shows chars 1 to
    // 30, and the next shows 31 to 60.
    ui::stealthController(*form)->feedStep();
    EXPECT_EQ(netName(a), chars(1, 30));
    EXPECT_EQ(netName(b), QStringLiteral("乙：浏览器"));

    focus(b);
    ui::stealthController(*form)->feedStep();
    // The feed follows the focus. Window a had its title restored when b took over, and b
    // continued from character 31.
    EXPECT_EQ(netName(a), QStringLiteral("甲：编辑器")); // the window left behind is itself again
    EXPECT_EQ(netName(b), chars(31, 60));

    ui::stopButton(*form)->click();
    EXPECT_EQ(netName(a), QStringLiteral("甲：编辑器"));
    EXPECT_EQ(netName(b), QStringLiteral("乙：浏览器"));
    EXPECT_FALSE(ui::floatingBar(*form)->isVisible());
}

TEST_F(StealthX11, EveryStopGivesTheFocusedWindowItsTitleBack)
{
    enum class Stop { Button, CloseMarker, EndOfText };
    // Each way of stopping gets its own new editor window, and the caret is reset, so every pass
    // begins from the same state.
    for (Stop stop : {Stop::Button, Stop::CloseMarker, Stop::EndOfText}) {
        // The trace shows the stop as 0, 1 or 2.
        SCOPED_TRACE(int(stop));
        const Window editor = makeWindow(QStringLiteral("Work Report - Editor"));
        focus(editor);
        ui::plainView(*form)->setCaret(0);
        ui::startButton(*form)->click();
        settle();
        EXPECT_EQ(netName(editor), QStringLiteral("Work Report - Editor")); // before
        ui::stealthController(*form)->feedStep();
        ui::stealthController(*form)->feedStep();
        EXPECT_EQ(netName(editor), chars(31, 60)); // during
        switch (stop) {
        case Stop::Button:
            ui::stopButton(*form)->click();
            break;
        case Stop::CloseMarker:
            ui::floatingBar(*form)->handleDoubleClicked();
            break;
        case Stop::EndOfText:
            // A bound of ten steps keeps the loop finite if the feed never ends; the check after
            // the switch then fails.
            for (int i = 0; i < 10 && ui::feedTimer(*form)->isActive(); ++i)
                ui::stealthController(*form)->feedStep();
            break;
        }
        EXPECT_FALSE(ui::feedTimer(*form)->isActive());
        EXPECT_EQ(netName(editor), QStringLiteral("Work Report - Editor")); // after
        // The restored title is checked both through the test connection and through the program's
        // own ForeignWindows service.
        EXPECT_EQ(windows->windowTitle(editor), QStringLiteral("Work Report - Editor"));
    }
}

TEST_F(StealthX11, AWindowRenamedByItsProgramKeepsTheNewName)
{
    const Window term = makeWindow(QStringLiteral("user@host: ~"));
    focus(term);
    ui::startButton(*form)->click();
    settle();
    ui::stealthController(*form)->feedStep();
    ASSERT_EQ(netName(term), chars(1, 30));
    // The window's program renames it mid-feed. Stopping must keep this new name and not write
    // back the title saved at start.
    setNetName(term, QStringLiteral("user@host: ~/novels")); // the shell moved on
    // XSync makes the server apply the rename before the main window, on its own connection,
    // handles the stop.
    XSync(display, False);
    ui::stopButton(*form)->click();
    EXPECT_EQ(netName(term), QStringLiteral("user@host: ~/novels"));
}

TEST_F(StealthX11, TheBarStaysOutOfTheTaskBarAndThePager)
{
    // As the control strip of a title feed, and as the text bar; each show
    // asks again, as a window manager forgets the states of a hidden window.
    for (int target : {0, 2, 0}) {
        SCOPED_TRACE(target);
        ui::targetOptions(*form)[target]->click();
        ui::startButton(*form)->click();
        settle();
        ASSERT_TRUE(ui::floatingBar(*form)->isVisible());
        const Window bar = Window(ui::floatingBar(*form)->winId());
        EXPECT_TRUE(hasAtom(bar, "_NET_WM_STATE", "_NET_WM_STATE_SKIP_TASKBAR"));
        EXPECT_TRUE(hasAtom(bar, "_NET_WM_STATE", "_NET_WM_STATE_SKIP_PAGER"));
        EXPECT_TRUE(hasAtom(bar, "_NET_WM_STATE", "_NET_WM_STATE_ABOVE"));
        ui::stopButton(*form)->click();
        settle();
    }
}

TEST_F(StealthX11, ANewFeedCarriesOnWhereTheBarStoppedInBothViews)
{
    for (bool rich : {false, true}) {
        SCOPED_TRACE(rich ? "rich view" : "plain view");
        const Window w = makeWindow(QStringLiteral("阅读器之外"));
        ReadingView *view = rich ? ui::richView(*form) : ui::plainView(*form);
        // For the rich pass, the rich view gets the same text and becomes the visible one, and
        // `view` points at it so its own caret is checked.
        if (rich) {
            ui::richView(*form)->setText(hundred());
            ui::richView(*form)->show();
            ui::plainView(*form)->hide();
        }
        view->setCaret(0);
        focus(w);
        ui::startButton(*form)->click();
        settle();
        ui::stealthController(*form)->feedStep();
        ui::stealthController(*form)->feedStep();
        ui::floatingBar(*form)->handleDoubleClicked(); // "※"
        EXPECT_EQ(netName(w), QStringLiteral("阅读器之外"));
        ui::tray(*form)->restoreFromTray();
        settle();
        // After steps showing chars 1 to 30 and 31 to 60, the caret stands at 29. The next feed's
        // first step below shows chars 30 to 59, starting from there.
        EXPECT_EQ(view->caret(), 29); // the main view shows the place reached

        focus(w);
        ui::startButton(*form)->click();
        settle();
        ui::stealthController(*form)->feedStep();
        EXPECT_EQ(netName(w), chars(30, 59));
        ui::stopButton(*form)->click();
        ui::tray(*form)->restoreFromTray();
        settle();
    }
}

TEST_F(StealthX11, ASignalToEndTheProgramStopsTheFeedAndSavesTheSettings)
{
    // The trailing underscore avoids `signals`, which Qt defines as a macro.
    QuitSignals signals_;
    bool closed = false;
    QObject::connect(&signals_, &QuitSignals::quitRequested, form.get(), &MainWindow::quitBySignal);
    QObject::connect(form.get(), &MainWindow::closed, [&closed] { closed = true; });
    const QString ini = programDir.filePath(QStringLiteral("Options.ini"));
    // The file must be absent now, so its presence later proves the quit wrote it.
    ASSERT_FALSE(QFile::exists(ini));

    const Window chosen = makeWindow(QStringLiteral("终端"));
    choose(chosen);
    ui::startButton(*form)->click();
    settle();
    ui::stealthController(*form)->feedStep();
    ui::stealthController(*form)->feedStep();
    ASSERT_EQ(netName(chosen), chars(31, 60));

    // SIGTERM goes to this very process. Only the handler behind QuitSignals turns it into
    // quitRequested instead of ending the test run.
    ASSERT_EQ(::kill(::getpid(), SIGTERM), 0);
    QElapsedTimer clock;
    clock.start();
    // Waits up to 10 seconds, handling events for at most 50 ms per pass, until the main window
    // reports it closed.
    while (!closed && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_TRUE(closed) << "the signal never reached the program";
    EXPECT_EQ(netName(chosen), QStringLiteral("终端"));
    EXPECT_FALSE(ui::floatingBar(*form)->isVisible());
    // The settings are written, with the place the feed reached.
    ASSERT_TRUE(QFile::exists(ini));
    // The saved position is 29, the caret the two steps reached, as in the resume test above.
    EXPECT_EQ(readIniKey(ini, QStringLiteral("OPTION"), QStringLiteral("selstratu")),
              QStringLiteral("29"));
}

// The prompt of "指定窗口标题栏" answered in a real message box: its OK
// button (or Enter) arms the capture, and the chosen window is fed.
class ChosenWindowX11 : public StealthX11
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(StealthX11::SetUp());
        // The base SetUp's window used fake dialogs. It is destroyed before the replacement is
        // built, so two main windows never exist at once.
        form.reset();
        form = std::make_unique<MainWindow>(realDialogs, *windows, trayHost);
        form->start(QString());
        settle();
        ui::plainView(*form)->setText(hundred());
        ui::plainView(*form)->setCaret(0);
    }
    QtDialogs realDialogs;
};

TEST_F(ChosenWindowX11, TheRealPromptStartsTheCapture)
{
    const Window chosen = makeWindow(QStringLiteral("记事本 - 无标题"));
    // The same window is chosen twice, once per way of accepting the prompt. The second pass
    // begins by bringing the main window back from where the first left it.
    for (bool byEnter : {false, true}) {
        SCOPED_TRACE(byEnter ? "Enter" : "OK button");
        ui::stealthPanel(*form)->show();
        ui::tray(*form)->restoreFromTray();
        QString prompt;
        {
            // The answerer acts on the message box that opens during the click. Its scope ends
            // before the next step, so it cannot answer a later box.
            Answerer<QMessageBox> answer([&](QMessageBox *box) {
                prompt = box->text();
                if (byEnter)
                    pressKey(box, Qt::Key_Return);
                else
                    box->button(QMessageBox::Ok)->click();
            });
            ui::targetOptions(*form)[1]->click();
        }
        EXPECT_EQ(prompt, QStringLiteral("请打开欲指定的窗口，保持五秒钟"));
        ASSERT_TRUE(ui::captureTimer(*form)->isActive());
        EXPECT_TRUE(ui::targetOptions(*form)[1]->isChecked());
        // Either state is accepted: with a tray the window hides, and without one it only
        // minimises.
        EXPECT_TRUE(form->isHidden() || form->isMinimized()); // out of the way

        focus(chosen);
        {
            Answerer<QMessageBox> answer([&](QMessageBox *box) {
                prompt = box->text();
                box->button(QMessageBox::Ok)->click();
            });
            ui::stealthController(*form)->captureFrontWindow();
        }
        EXPECT_EQ(prompt, QStringLiteral("窗口已经指定,请继续阅读"));
        EXPECT_EQ(form->state().targetWindow, WindowHandle(chosen));
        EXPECT_TRUE(ui::targetOptions(*form)[1]->isChecked());

        // The first pass's feed moved the caret, so it is reset for the expected chars 1 to 30.
        ui::plainView(*form)->setCaret(0);
        ui::startButton(*form)->click();
        settle();
        ui::stealthController(*form)->feedStep();
        EXPECT_EQ(netName(chosen), chars(1, 30));
        ui::stopButton(*form)->click();
        EXPECT_EQ(netName(chosen), QStringLiteral("记事本 - 无标题"));
    }
}

TEST_F(StealthX11, ChosenWindowGetsItsOwnTitleBackAtStop)
{
    const Window other = makeWindow(QStringLiteral("别的窗口"));
    const Window chosen = makeWindow(QStringLiteral("记事本 - 无标题"));
    choose(chosen);
    // The chosen window's title is recorded when it is captured. That recorded title is what the
    // stop restores.
    EXPECT_EQ(form->state().targetTitle, QStringLiteral("记事本 - 无标题"));
    // With a chosen target, the feed writes to that window whatever has the focus, as the
    // unchanged title of `other` shows.
    focus(other); // the focus no longer matters
    ui::startButton(*form)->click();
    settle();
    ui::stealthController(*form)->feedStep();
    ui::stealthController(*form)->feedStep();
    EXPECT_EQ(netName(chosen), chars(31, 60));
    EXPECT_EQ(netName(other), QStringLiteral("别的窗口"));

    ui::stopButton(*form)->click();
    EXPECT_EQ(netName(chosen), QStringLiteral("记事本 - 无标题"));
    EXPECT_EQ(windows->windowTitle(chosen), QStringLiteral("记事本 - 无标题"));
    EXPECT_EQ(netName(other), QStringLiteral("别的窗口"));
}

TEST_F(StealthX11, ClosingTheProgramDuringAFeedRestoresTheTitle)
{
    const Window chosen = makeWindow(QStringLiteral("终端"));
    choose(chosen);
    ui::startButton(*form)->click();
    settle();
    ui::stealthController(*form)->feedStep();
    ASSERT_EQ(netName(chosen), chars(1, 30));
    ASSERT_TRUE(ui::floatingBar(*form)->isVisible());

    // close() returning true means the close was accepted, and the feed was ended and the title
    // restored along the way.
    EXPECT_TRUE(form->close());
    EXPECT_EQ(netName(chosen), QStringLiteral("终端"));
    EXPECT_FALSE(ui::floatingBar(*form)->isVisible());
    EXPECT_FALSE(ui::feedTimer(*form)->isActive());
}

} // namespace
