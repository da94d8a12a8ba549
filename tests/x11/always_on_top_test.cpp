// "窗口前端显示" under a real window manager (openbox under Xvfb): the
// window manager puts _NET_WM_STATE_ABOVE on the main window at once and
// takes it away again, while the window stays the same mapped window; the
// settings dialog of a reader started on top is above too. Without openbox,
// or when another window manager runs, the test skips.

#include "gui/options/settingsdialog.h"
#include "platform/taskbar.h"

#include <QAction>
#include <QApplication>

// Xlib last: its macros clash with Qt headers.
#include "windowmanagerfixture.h"

#include <X11/Xlib.h>

using namespace qm;
using namespace qm::test;

namespace
{

class AlwaysOnTopX11 : public WindowManagerFixture
{
protected:
    bool above(QWidget *w) { return hasNetWmState(w->windowHandle(), "_NET_WM_STATE_ABOVE"); }
    bool viewable(QWidget *w)
    {
        XWindowAttributes a;
        return XGetWindowAttributes(display, Window(w->winId()), &a) && a.map_state == IsViewable;
    }
    QAction *onTopAction()
    {
        return form->findChild<QAction *>(QStringLiteral("alwaysOnTopAction"));
    }
};

TEST_F(AlwaysOnTopX11, TheWindowManagerKeepsTheWindowAboveAtOnce)
{
    ASSERT_NO_FATAL_FAILURE(startWindowManager());
    if (IsSkipped())
        return;
    start();
    ASSERT_TRUE(waitUntil([this] { return viewable(form.get()); }));
    const WId id = form->winId();
    ASSERT_FALSE(above(form.get()));

    for (const bool on : {true, false, true}) {
        onTopAction()->trigger();
        ASSERT_EQ(onTopAction()->isChecked(), on);
        EXPECT_TRUE(waitUntil([&] { return above(form.get()) == on; })) << on;
        // The same window, never unmapped on the way.
        EXPECT_EQ(form->winId(), id);
        EXPECT_TRUE(viewable(form.get()));
        EXPECT_TRUE(form->isVisible());
    }
}

TEST_F(AlwaysOnTopX11, TheSettingsDialogIsAboveWhenTheReaderStartedOnTop)
{
    ASSERT_NO_FATAL_FAILURE(startWindowManager());
    if (IsSkipped())
        return;
    writeGbk(programFile(QStringLiteral("Options.ini")),
             QStringLiteral("[OPTION]\r\nTopshow=1\r\n"));
    start();
    ASSERT_TRUE(waitUntil([this] { return viewable(form.get()); }));
    EXPECT_TRUE(waitUntil([this] { return above(form.get()); }));
    form->findChild<QAction *>(QStringLiteral("settingsAction"))->trigger();
    auto *dialog = form->findChild<SettingsDialog *>(QStringLiteral("SettingsDialog"));
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(waitUntil([&] { return viewable(dialog); }));
    EXPECT_TRUE(waitUntil([&] { return above(dialog); }));
}

} // namespace
