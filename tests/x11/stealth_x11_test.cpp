// Stealth reading into real X windows: the windows are made on a second
// Xlib connection, as another program would own them, and the main window
// runs with the real X11 title service.
#include "fakedialogs.h"
#include "numberedtext.h"

#include "gui/controls/aerobutton.h"
#include "gui/mainwindow/form1.h"
#include "gui/stealth/form3.h"
#include "gui/stealth/stealthcontroller.h"
#include "platform/foreignwindows.h"
#include "platform/paths.h"
#include "textview/readingview.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGroupBox>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

// Xlib after the Qt headers: its macros clash with them.
#include "x11windows.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace
{

using namespace qm;
using namespace qm::test;

int ignoreErrors(Display *, XErrorEvent *)
{
    return 0;
}

class StealthX11 : public ::testing::Test, public X11Client
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(openDisplay());
        ASSERT_TRUE(programDir.isValid());
        setProgramFolderOverride(programDir.path());
        previousHandler = XSetErrorHandler(ignoreErrors);

        windows = createForeignWindows();
        form = std::make_unique<Form1>(dialogs, *windows);
        form->Load(QString());
        settle();
        form->Text1->setText(hundred());
        form->Text1->setSelStart(0);
    }
    void TearDown() override
    {
        form.reset();
        if (display) {
            destroyWindows();
            XSetErrorHandler(previousHandler);
            XCloseDisplay(display);
        }
        setProgramFolderOverride(QString());
    }

    // Lets the main window's connection send what it has queued.
    void settle()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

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
            const auto *atoms = reinterpret_cast<const unsigned long *>(data);
            for (unsigned long i = 0; i < items; ++i)
                found = found || atoms[i] == wanted;
        }
        if (data)
            XFree(data);
        return found;
    }

    // Chooses `w` through the panel, as the user does within five seconds.
    void choose(Window w)
    {
        form->Frame2->show();
        dialogs.messageAnswers = {MsgResult::Ok, MsgResult::Ok};
        form->Option1[1]->click();
        ASSERT_TRUE(form->Timer3->isActive());
        focus(w);
        form->stealth->Timer3Timer();
        ASSERT_EQ(form->m.TargetWnd, WindowHandle(w));
        settle();
    }

    QTemporaryDir programDir;
    FakeDialogs dialogs;
    std::unique_ptr<ForeignWindows> windows;
    std::unique_ptr<Form1> form;
    XErrorHandler previousHandler = nullptr;
};

TEST_F(StealthX11, FocusedWindowTargetFollowsTheFocus)
{
    const Window a = makeWindow(QStringLiteral("甲：编辑器"));
    const Window b = makeWindow(QStringLiteral("乙：浏览器"));
    focus(a);
    form->Command3->click();
    settle();
    // The control strip is up, above other windows, and took no focus.
    ASSERT_TRUE(form->form3->isVisible());
    const Window strip = Window(form->form3->winId());
    EXPECT_TRUE(hasAtom(strip, "_NET_WM_STATE", "_NET_WM_STATE_ABOVE"));
    EXPECT_EQ(windows->foregroundWindow(), WindowHandle(a));
    XWMHints *hints = XGetWMHints(display, strip);
    ASSERT_NE(hints, nullptr);
    EXPECT_TRUE((hints->flags & InputHint) && !hints->input);
    XFree(hints);

    form->stealth->Timer2Timer();
    EXPECT_EQ(netName(a), chars(1, 30));
    EXPECT_EQ(netName(b), QStringLiteral("乙：浏览器"));

    focus(b);
    form->stealth->Timer2Timer();
    EXPECT_EQ(netName(a), QString()); // the window left behind keeps an empty title
    EXPECT_EQ(netName(b), chars(31, 60));

    form->Command4->click();
    EXPECT_EQ(netName(b), QString());
    EXPECT_FALSE(form->form3->isVisible());
}

TEST_F(StealthX11, ChosenWindowGetsItsOwnTitleBackAtStop)
{
    const Window other = makeWindow(QStringLiteral("别的窗口"));
    const Window chosen = makeWindow(QStringLiteral("记事本 - 无标题"));
    choose(chosen);
    EXPECT_EQ(form->m.TargetTitle, QStringLiteral("记事本 - 无标题"));
    focus(other); // the focus no longer matters
    form->Command3->click();
    settle();
    form->stealth->Timer2Timer();
    form->stealth->Timer2Timer();
    EXPECT_EQ(netName(chosen), chars(31, 60));
    EXPECT_EQ(netName(other), QStringLiteral("别的窗口"));

    form->Command4->click();
    EXPECT_EQ(netName(chosen), QStringLiteral("记事本 - 无标题"));
    EXPECT_EQ(windows->windowTitle(chosen), QStringLiteral("记事本 - 无标题"));
    EXPECT_EQ(netName(other), QStringLiteral("别的窗口"));
}

TEST_F(StealthX11, ClosingTheProgramDuringAFeedRestoresTheTitle)
{
    const Window chosen = makeWindow(QStringLiteral("终端"));
    choose(chosen);
    form->Command3->click();
    settle();
    form->stealth->Timer2Timer();
    ASSERT_EQ(netName(chosen), chars(1, 30));
    ASSERT_TRUE(form->form3->isVisible());

    EXPECT_TRUE(form->close());
    EXPECT_EQ(netName(chosen), QStringLiteral("终端"));
    EXPECT_FALSE(form->form3->isVisible());
    EXPECT_FALSE(form->Timer2->isActive());
}

} // namespace
