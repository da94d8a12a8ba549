// Stealth reading through the main window's panel: feeds into a title and
// into the floating bar, the bar's mouse commands, the parameter fields and
// the capture of a chosen window. Timers are driven by calling their steps.
#include "mainwindowfixture.h"
#include "numberedtext.h"

#include "core/barlayout.h"
#include "gui/controls/aerobutton.h"
#include "gui/sidebar/filelist.h"
#include "gui/stealth/floatingbar.h"
#include "gui/stealth/stealthcontroller.h"
#include "textview/readingview.h"

#include <QAction>
#include <QCoreApplication>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <QToolButton>

#include <limits>

using namespace qm;
using namespace qm::test;

namespace
{

const QString kRunning = QStringLiteral("安全阅读正在进行中……");
const QString kFinished = QStringLiteral("安全阅读结束");
// Far from the small ids the offscreen platform gives its own windows.
constexpr WindowHandle kWindowA = 0x5100001;
constexpr WindowHandle kWindowB = 0x5200001;

void sendMouse(QWidget *w, QEvent::Type type, QPoint at, Qt::MouseButtons held)
{
    QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)), Qt::LeftButton, held,
                  Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

void click(QWidget *w)
{
    const QPoint c = w->rect().center();
    sendMouse(w, QEvent::MouseButtonPress, c, Qt::LeftButton);
    sendMouse(w, QEvent::MouseButtonRelease, c, Qt::NoButton);
}

void doubleClick(QWidget *w)
{
    const QPoint c = w->rect().center();
    sendMouse(w, QEvent::MouseButtonPress, c, Qt::LeftButton);
    sendMouse(w, QEvent::MouseButtonRelease, c, Qt::NoButton);
    sendMouse(w, QEvent::MouseButtonDblClick, c, Qt::LeftButton);
    sendMouse(w, QEvent::MouseButtonRelease, c, Qt::NoButton);
}

bool outOfSight(const QWidget &w)
{
    return w.isHidden() || w.isMinimized();
}

class StealthTest : public MainWindowFixture
{
protected:
    // A started window showing the hundred characters, caret at 0, two
    // foreign windows with A in front.
    MainWindow &ready()
    {
        MainWindow &f = start();
        ui::plainView(f)->setText(hundred());
        ui::plainView(f)->setCaret(0);
        windows.titles[kWindowA] = QStringLiteral("甲窗口");
        windows.titles[kWindowB] = QStringLiteral("乙窗口");
        windows.foreground = kWindowA;
        return f;
    }
    // Chooses window B through the panel: prompt answered OK, B in front
    // when the five seconds are up.
    void captureB(MainWindow &f)
    {
        ui::stealthPanel(f)->show();
        dialogs.messageAnswers = {MsgResult::Ok, MsgResult::Ok};
        ui::targetOptions(f)[1]->click();
        ASSERT_TRUE(ui::captureTimer(f)->isActive());
        windows.foreground = kWindowB;
        ui::stealthController(f)->captureFrontWindow();
        ASSERT_EQ(f.state().targetWindow, kWindowB);
        windows.foreground = kWindowA;
    }
};

TEST_F(StealthTest, TitleFeedOfAHundredCharactersInChunksOfThirty)
{
    MainWindow &f = ready();
    ui::startButton(f)->click();
    EXPECT_TRUE(ui::feedTimer(f)->isActive());
    EXPECT_EQ(ui::feedTimer(f)->interval(), 6000);
    EXPECT_FALSE(ui::startButton(f)->isEnabled());
    EXPECT_TRUE(outOfSight(f));
    // The control strip: the two markers only.
    EXPECT_TRUE(ui::floatingBar(f)->isVisible());
    EXPECT_EQ(ui::floatingBar(f)->windowIcon().cacheKey(), f.windowIcon().cacheKey());
    EXPECT_FALSE(ui::floatingBar(f)->handleLabel->isHidden());
    EXPECT_TRUE(ui::floatingBar(f)->lineOneLabel->isHidden());
    // A third of the screen in, its bottom a thirteenth of the screen up.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_NEAR(ui::floatingBar(f)->x(), screen.width() / 3.0, 1);
    EXPECT_NEAR(ui::floatingBar(f)->y() + ui::floatingBar(f)->height(), screen.height() * 12 / 13.0,
                1);
    // The start writes nothing anywhere.
    EXPECT_EQ(windows.titles[kWindowA], QStringLiteral("甲窗口"));

    struct Tick {
        QString title;
        qint64 caret;
    };
    const Tick ticks[] = {
        {chars(1, 30), 0}, // -1 is refused: the caret stays
        {chars(31, 60), 29},  {chars(61, 90), 59},
        {chars(91, 100), 89}, {QString(), 100}, // one empty display; 119 lies beyond the end
    };
    for (const Tick &t : ticks) {
        SCOPED_TRACE(t.caret);
        ui::stealthController(f)->feedStep();
        EXPECT_EQ(windows.titles[kWindowA], t.title);
        EXPECT_EQ(ui::plainView(f)->caret(), t.caret);
        EXPECT_EQ(f.windowTitle(), kRunning);
        EXPECT_TRUE(ui::feedTimer(f)->isActive());
    }
    windows.titles[kWindowA] = QStringLiteral("甲窗口又起了名字");
    ui::stealthController(f)->feedStep();
    EXPECT_EQ(f.windowTitle(), kFinished);
    EXPECT_FALSE(ui::feedTimer(f)->isActive());
    EXPECT_TRUE(ui::startButton(f)->isEnabled());
    EXPECT_FALSE(ui::floatingBar(f)->isVisible());
    // The window's own program renamed it: the new name is not ours to undo.
    EXPECT_EQ(windows.titles[kWindowA], QStringLiteral("甲窗口又起了名字"));
    EXPECT_EQ(ui::plainView(f)->caret(), 100);
    EXPECT_TRUE(outOfSight(f)); // back only through the tray
}

TEST_F(StealthTest, OneLineBarRepeatsTheLastCharacterOfEachLine)
{
    MainWindow &f = ready();
    f.state().targetWindow = kWindowA; // what an earlier title feed left behind
    ui::targetOptions(f)[2]->click();
    EXPECT_FALSE(ui::lineCountFrame(f)->isHidden());
    ASSERT_TRUE(ui::singleLineOption(f)->isChecked());
    ui::startButton(f)->click();
    EXPECT_TRUE(ui::floatingBar(f)->isVisible());
    EXPECT_TRUE(outOfSight(f));
    EXPECT_FALSE(ui::targetOptions(f)[0]->isEnabled());
    EXPECT_FALSE(ui::targetOptions(f)[1]->isEnabled());
    EXPECT_TRUE(ui::targetOptions(f)[2]->isEnabled());
    // The first feed shows the greeting until the first step.
    EXPECT_EQ(ui::floatingBar(f)->lineOneLabel->text(), QStringLiteral("欢迎使用本软件!"));
    EXPECT_FALSE(ui::floatingBar(f)->lineOneLabel->isHidden());
    EXPECT_TRUE(ui::floatingBar(f)->lineTwoLabel->isHidden());
    EXPECT_TRUE(ui::floatingBar(f)->handleLabel->isHidden());

    struct Tick {
        QString line;
        qint64 caret;
    };
    const Tick ticks[] = {
        {chars(1, 30), 0},    {chars(30, 59), 27}, {chars(59, 88), 56},
        {chars(88, 100), 85}, {QString(), 100},
    };
    for (const Tick &t : ticks) {
        SCOPED_TRACE(t.caret);
        ui::stealthController(f)->feedStep();
        EXPECT_EQ(ui::floatingBar(f)->lineOneLabel->text(), t.line);
        EXPECT_EQ(ui::plainView(f)->caret(), t.caret);
        if (t.line.isEmpty())
            continue;
        // The bar is as wide as the line, which starts after the marker:
        // the line's end stands beyond the bar's right edge.
        const bar::Geometry &g = ui::floatingBar(f)->layout();
        EXPECT_EQ(g.bar.width, g.label2.width);
        EXPECT_EQ(ui::floatingBar(f)->width(), twips::toPixels(g.label2.width));
        EXPECT_EQ(ui::floatingBar(f)->lineOneLabel->x(), ui::floatingBar(f)->pauseLabel->width());
        EXPECT_GT(ui::floatingBar(f)->lineOneLabel->geometry().right(),
                  ui::floatingBar(f)->width() - 1);
    }
    ui::stealthController(f)->feedStep();
    EXPECT_EQ(f.windowTitle(), kFinished);
    EXPECT_FALSE(ui::floatingBar(f)->isVisible());
    for (QRadioButton *o : ui::targetOptions(f))
        EXPECT_TRUE(o->isEnabled());
    // A feed into the bar leaves other programs' titles alone.
    EXPECT_EQ(windows.titles[kWindowA], QStringLiteral("甲窗口"));
}

TEST_F(StealthTest, TwoLineBarAfterTheFirstStep)
{
    MainWindow &f = ready();
    ui::targetOptions(f)[2]->click();
    ui::doubleLineOption(f)->click();
    EXPECT_FALSE(ui::floatingBar(f)->lineTwoLabel->isHidden());
    ui::startButton(f)->click();
    {
        const bar::Geometry &g = ui::floatingBar(f)->layout();
        EXPECT_EQ(g.bar.height, g.label2.height + g.label3.height);
    }
    ui::stealthController(f)->feedStep();
    // The old second line moves up, the first chunk comes in below it.
    EXPECT_EQ(ui::floatingBar(f)->lineOneLabel->text(), QStringLiteral("欢迎使用本软件！"));
    EXPECT_EQ(ui::floatingBar(f)->lineTwoLabel->text(), chars(1, 30));
    const bar::Geometry &g = ui::floatingBar(f)->layout();
    EXPECT_EQ(g.bar.width, g.label1.width + std::max(g.label2.width, g.label3.width));
    EXPECT_EQ(g.bar.height, g.label2.height + g.label3.height + 30);
    EXPECT_EQ(g.label3.top, g.label2.height + 30);
    EXPECT_EQ(g.label3.left, g.label1.width);
    // Both lines lie whole inside the bar.
    QLabel *line2 = ui::floatingBar(f)->lineTwoLabel;
    EXPECT_EQ(ui::floatingBar(f)->height(), twips::toPixels(g.bar.height));
    EXPECT_LE(line2->geometry().right(), ui::floatingBar(f)->width() - 1);
    EXPECT_LE(line2->geometry().bottom(), ui::floatingBar(f)->height() - 1);
    EXPECT_LE(ui::floatingBar(f)->lineOneLabel->geometry().right(),
              ui::floatingBar(f)->width() - 1);

    ui::stealthController(f)->feedStep();
    EXPECT_EQ(ui::floatingBar(f)->lineOneLabel->text(), chars(1, 30));
    EXPECT_EQ(ui::floatingBar(f)->lineTwoLabel->text(), chars(31, 60));
    EXPECT_EQ(ui::plainView(f)->caret(), 29);
}

TEST_F(StealthTest, StartWithAnEmptyVisibleViewDoesNothing)
{
    struct Case {
        const char *name;
        bool richShown;
    };
    for (const Case c : {Case{"plain view", false}, Case{"rich view", true}}) {
        SCOPED_TRACE(c.name);
        MainWindow &f = ready();
        if (c.richShown) {
            ui::richView(f)->setText(QString()); // the plain view keeps its text
            ui::richView(f)->show();
            ui::plainView(f)->hide();
        } else {
            ui::plainView(f)->setText(QString());
        }
        ui::startButton(f)->click();
        EXPECT_TRUE(ui::startButton(f)->isEnabled());
        EXPECT_FALSE(ui::feedTimer(f)->isActive());
        EXPECT_FALSE(ui::floatingBar(f)->isVisible());
        EXPECT_FALSE(outOfSight(f));
        EXPECT_EQ(f.windowTitle(), f.state().appTitle);
        form.reset();
    }
}

TEST_F(StealthTest, RichViewFeedsFromItsCaretAndGetsTheStopCaret)
{
    MainWindow &f = ready();
    ui::richView(f)->setText(QStringLiteral("  ") + hundred()); // two leading blanks
    ui::richView(f)->show();
    ui::plainView(f)->hide();
    ui::richView(f)->setCaret(0);
    ui::startButton(f)->click();
    ui::stealthController(f)->feedStep();
    ui::stealthController(f)->feedStep();
    EXPECT_EQ(windows.titles[kWindowA], chars(31, 60)); // the blanks were trimmed away
    ui::stopButton(f)->click();
    // One character before the chunk shown last, in the trimmed text: the
    // blanks put it three characters before the chunk in the view.
    EXPECT_EQ(ui::richView(f)->caret(), 29);
}

TEST_F(StealthTest, EveryStopLeavesTheRichViewsCaretBeforeTheLastChunk)
{
    // Steps move only the plain view's caret; the stop moves the rich one.
    enum class Stop { Button, EndOfText, LineDoubleClick };
    struct Case {
        const char *name;
        Stop stop;
        qint64 caret;
    };
    const Case cases[] = {
        {"stop button", Stop::Button, 29},
        {"end of the text", Stop::EndOfText, 100},
        {"double click on the line", Stop::LineDoubleClick, 29},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        MainWindow &f = ready();
        ui::richView(f)->setText(hundred());
        ui::richView(f)->show();
        ui::plainView(f)->hide();
        ui::richView(f)->setCaret(0);
        ui::targetOptions(f)[2]->click();
        ui::doubleLineOption(f)->click(); // two lines: chunks of the full size
        ui::startButton(f)->click();
        ui::stealthController(f)->feedStep();
        ui::stealthController(f)->feedStep();
        EXPECT_EQ(ui::richView(f)->caret(), 0);
        switch (c.stop) {
        case Stop::Button:
            ui::stopButton(f)->click();
            break;
        case Stop::EndOfText:
            for (int i = 0; i < 10 && ui::feedTimer(f)->isActive(); ++i)
                ui::stealthController(f)->feedStep();
            break;
        case Stop::LineDoubleClick:
            doubleClick(ui::floatingBar(f)->lineTwoLabel);
            break;
        }
        EXPECT_FALSE(ui::feedTimer(f)->isActive());
        EXPECT_EQ(ui::richView(f)->caret(), c.caret);
        form.reset();
    }
}

TEST_F(StealthTest, StopGivesTheTitleBackAndSetsTheCaret)
{
    struct Case {
        const char *name;
        bool chosenWindow;
        WindowHandle window;
        QString titleAfterStop;
    };
    const Case cases[] = {
        {"focused window", false, kWindowA, QStringLiteral("甲窗口")},
        {"chosen window", true, kWindowB, QStringLiteral("乙窗口")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        MainWindow &f = ready();
        if (c.chosenWindow)
            captureB(f);
        ui::startButton(f)->click();
        ui::stealthController(f)->feedStep();
        ui::stealthController(f)->feedStep();
        EXPECT_EQ(windows.titles[c.window], chars(31, 60));
        ui::stopButton(f)->click();
        EXPECT_EQ(windows.titles[c.window], c.titleAfterStop);
        EXPECT_EQ(f.windowTitle(), kFinished);
        EXPECT_TRUE(ui::startButton(f)->isEnabled());
        EXPECT_FALSE(ui::feedTimer(f)->isActive());
        EXPECT_FALSE(ui::floatingBar(f)->isVisible());
        EXPECT_EQ(ui::plainView(f)->caret(), 29); // before the last chunk

        // A new start resumes from there.
        ui::startButton(f)->click();
        ui::stealthController(f)->feedStep();
        EXPECT_EQ(windows.titles[c.window], chars(30, 59));
        ui::stopButton(f)->click();
        form.reset();
    }
}

TEST_F(StealthTest, PauseAndResumeFromTheBar)
{
    MainWindow &f = ready();
    ui::targetOptions(f)[2]->click();
    ui::startButton(f)->click();
    ui::stealthController(f)->feedStep();
    ASSERT_TRUE(ui::feedTimer(f)->isActive());

    // The marker, the first line and the bar's background toggle the pause;
    // the second line does not.
    struct Case {
        const char *name;
        QWidget *target;
        bool runningAfter;
        const char *marker;
    };
    FloatingBar *bar = ui::floatingBar(f);
    const Case cases[] = {
        {"marker pauses", bar->pauseLabel, false, "→"},
        {"marker resumes", bar->pauseLabel, true, "‖"},
        {"line 1 pauses", bar->lineOneLabel, false, "→"},
        {"line 2 does nothing", bar->lineTwoLabel, false, "→"},
        {"background resumes", bar, true, "‖"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        click(c.target);
        EXPECT_EQ(ui::feedTimer(f)->isActive(), c.runningAfter);
        EXPECT_EQ(ui::floatingBar(f)->pauseLabel->text(), QString::fromUtf8(c.marker));
        EXPECT_TRUE(ui::floatingBar(f)->isVisible());
        EXPECT_FALSE(ui::startButton(f)->isEnabled());
    }
    EXPECT_EQ(ui::feedTimer(f)->interval(), 6000); // resumed at the interval

    // A press that moves the drag distance drags the bar and is no click.
    const QPoint before = bar->pos();
    QLabel *line = bar->lineOneLabel;
    const QPoint c = line->rect().center();
    const QPoint far = c + QPoint(40, -25);
    sendMouse(line, QEvent::MouseButtonPress, c, Qt::LeftButton);
    EXPECT_EQ(line->cursor().shape(), Qt::SizeAllCursor);
    sendMouse(line, QEvent::MouseMove, c + QPoint(1, 0), Qt::LeftButton);
    EXPECT_EQ(bar->pos(), before); // within the drag distance: still a click
    sendMouse(line, QEvent::MouseMove, far, Qt::LeftButton);
    sendMouse(line, QEvent::MouseButtonRelease, far, Qt::NoButton);
    EXPECT_EQ(bar->pos(), before + QPoint(40, -25));
    EXPECT_TRUE(ui::feedTimer(f)->isActive());
    EXPECT_EQ(line->cursor().shape(), Qt::ArrowCursor);
    // The next step keeps the bar where it was dragged.
    ui::stealthController(f)->feedStep();
    EXPECT_EQ(bar->pos(), before + QPoint(40, -25));
}

TEST_F(StealthTest, DoubleClicksOnTheBarEndTheFeed)
{
    struct Case {
        const char *name;
        int target; // targetOptions index
        bool chosen;
        bool twoLines;
        QLabel *FloatingBar::*label;
        WindowHandle window;
        QString titleAfter;
    };
    const Case cases[] = {
        {"line 1, one line", 2, false, false, &FloatingBar::lineOneLabel, kWindowA,
         QStringLiteral("甲窗口")},
        {"line 2, two lines", 2, false, true, &FloatingBar::lineTwoLabel, kWindowA,
         QStringLiteral("甲窗口")},
        {"close marker, focused window", 0, false, false, &FloatingBar::handleLabel, kWindowA,
         QStringLiteral("甲窗口")},
        {"close marker, chosen window", 1, true, false, &FloatingBar::handleLabel, kWindowB,
         QStringLiteral("乙窗口")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        MainWindow &f = ready();
        if (c.chosen)
            captureB(f);
        else
            ui::targetOptions(f)[c.target]->click();
        if (c.twoLines)
            ui::doubleLineOption(f)->click();
        ui::startButton(f)->click();
        ui::stealthController(f)->feedStep();
        ui::stealthController(f)->feedStep();
        ui::plainView(f)->setCaret(5); // the user's own caret move during the feed

        doubleClick(ui::floatingBar(f)->*c.label);
        EXPECT_FALSE(ui::floatingBar(f)->isVisible());
        EXPECT_FALSE(ui::feedTimer(f)->isActive());
        EXPECT_EQ(f.windowTitle(), kFinished);
        EXPECT_TRUE(ui::startButton(f)->isEnabled());
        for (QRadioButton *o : ui::targetOptions(f))
            EXPECT_TRUE(o->isEnabled());
        EXPECT_TRUE(outOfSight(f));
        // Before the chunk shown last, as the stop button leaves it (two
        // before it in the one-line bar, whose chunks overlap by one).
        const qint64 stopCaret = c.target == 2 && !c.twoLines ? 27 : 29;
        EXPECT_EQ(ui::plainView(f)->caret(), stopCaret);
        EXPECT_EQ(f.state().recordedCaret, stopCaret);
        EXPECT_EQ(windows.titles[c.window], c.titleAfter);

        // The next feed carries on from there.
        ui::startButton(f)->click();
        ui::stealthController(f)->feedStep();
        const QString next = chars(int(stopCaret) + 1, int(stopCaret) + 30);
        if (c.target == 2)
            EXPECT_EQ(
                (c.twoLines ? ui::floatingBar(f)->lineTwoLabel : ui::floatingBar(f)->lineOneLabel)
                    ->text(),
                next);
        else
            EXPECT_EQ(windows.titles[c.window], next);
        form.reset();
    }
}

TEST_F(StealthTest, TargetZeroFollowsTheWindowInFront)
{
    MainWindow &f = ready();
    ui::startButton(f)->click();
    ui::stealthController(f)->feedStep();
    EXPECT_EQ(windows.titles[kWindowA], chars(1, 30));
    windows.foreground = kWindowB;
    ui::stealthController(f)->feedStep();
    // The window the text leaves gets its own title back.
    EXPECT_EQ(windows.titles[kWindowA], QStringLiteral("甲窗口"));
    EXPECT_EQ(windows.titles[kWindowB], chars(31, 60));
    // Coming back, it is fed again and its own title is kept once more.
    windows.foreground = kWindowA;
    ui::stealthController(f)->feedStep();
    EXPECT_EQ(windows.titles[kWindowA], chars(61, 90));
    EXPECT_EQ(windows.titles[kWindowB], QStringLiteral("乙窗口"));
    ui::stopButton(f)->click();
    EXPECT_EQ(windows.titles[kWindowA], QStringLiteral("甲窗口"));
}

TEST_F(StealthTest, OnlyAWindowShowingOurTextLosesItsTitle)
{
    MainWindow &f = ready();
    // B, chosen, showed a chunk and got its own title back at stop.
    captureB(f);
    ui::startButton(f)->click();
    ui::stealthController(f)->feedStep();
    ui::stopButton(f)->click();
    ASSERT_EQ(windows.titles[kWindowB], QStringLiteral("乙窗口"));
    // A feed into the window in front (A) leaves B alone: B shows nothing
    // of ours any more.
    ui::targetOptions(f)[0]->click();
    windows.foreground = kWindowA;
    ui::startButton(f)->click();
    ui::stealthController(f)->feedStep();
    EXPECT_EQ(windows.titles[kWindowA], chars(1, 30));
    EXPECT_EQ(windows.titles[kWindowB], QStringLiteral("乙窗口"));
    // Paused, the user chooses B again: A, which shows a chunk, gets its
    // own title back, never B's.
    ui::stealthController(f)->setFeedRunning(false);
    dialogs.messageAnswers = {MsgResult::Ok, MsgResult::Ok};
    ui::targetOptions(f)[1]->click();
    windows.foreground = kWindowB;
    ui::stealthController(f)->captureFrontWindow();
    EXPECT_EQ(windows.titles[kWindowA], QStringLiteral("甲窗口"));
    EXPECT_EQ(windows.titles[kWindowB], QStringLiteral("乙窗口"));
    EXPECT_EQ(f.state().targetTitle, QStringLiteral("乙窗口"));
}

TEST_F(StealthTest, EveryKindOfStopGivesEveryWindowItsOwnTitle)
{
    enum class Stop { Button, EndOfText, CloseMarker, Quit };
    struct Case {
        const char *name;
        Stop stop;
        bool chosen;
    };
    const Case cases[] = {
        {"stop button, focused window", Stop::Button, false},
        {"end of the text, focused window", Stop::EndOfText, false},
        {"close marker, focused window", Stop::CloseMarker, false},
        {"quit, focused window", Stop::Quit, false},
        {"stop button, chosen window", Stop::Button, true},
        {"end of the text, chosen window", Stop::EndOfText, true},
        {"close marker, chosen window", Stop::CloseMarker, true},
        {"quit, chosen window", Stop::Quit, true},
    };
    constexpr WindowHandle kWindowC = 0x5300001;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        MainWindow &f = ready();
        windows.titles[kWindowC] = QStringLiteral("Work Report - Editor");
        if (c.chosen)
            captureB(f);
        windows.foreground = kWindowC;
        ui::startButton(f)->click();
        ui::stealthController(f)->feedStep();
        const WindowHandle fed = c.chosen ? kWindowB : kWindowC;
        EXPECT_EQ(windows.titles[fed], chars(1, 30));
        // The user moves on to A; a focused-window feed follows.
        windows.foreground = kWindowA;
        ui::stealthController(f)->feedStep();
        if (!c.chosen) {
            EXPECT_EQ(windows.titles[kWindowC], QStringLiteral("Work Report - Editor"));
            EXPECT_EQ(windows.titles[kWindowA], chars(31, 60));
        }
        switch (c.stop) {
        case Stop::Button:
            ui::stopButton(f)->click();
            break;
        case Stop::EndOfText:
            for (int i = 0; i < 10 && ui::feedTimer(f)->isActive(); ++i)
                ui::stealthController(f)->feedStep();
            ASSERT_FALSE(ui::feedTimer(f)->isActive());
            break;
        case Stop::CloseMarker:
            doubleClick(ui::floatingBar(f)->handleLabel);
            break;
        case Stop::Quit:
            ASSERT_TRUE(quit());
            break;
        }
        EXPECT_FALSE(ui::floatingBar(f)->isVisible());
        EXPECT_EQ(windows.titles[kWindowA], QStringLiteral("甲窗口"));
        EXPECT_EQ(windows.titles[kWindowB], QStringLiteral("乙窗口"));
        EXPECT_EQ(windows.titles[kWindowC], QStringLiteral("Work Report - Editor"));
        form.reset();
    }
}

TEST_F(StealthTest, ACaretSetWhileTheRichViewIsSetAsideComesBackWithIt)
{
    trayHost = &fakeTray;
    MainWindow &f = ready();
    ui::richView(f)->setText(hundred());
    ui::richView(f)->show();
    ui::plainView(f)->hide();
    ui::richView(f)->setCaret(0);
    ui::startButton(f)->click(); // a title feed minimises the window into the tray
    ASSERT_TRUE(f.isHidden());
    ASSERT_TRUE(!ui::tray(f)->stashedRichViewText().isEmpty());
    ui::stealthController(f)->feedStep();
    ui::stealthController(f)->feedStep();
    doubleClick(ui::floatingBar(f)->handleLabel);
    ASSERT_TRUE(
        !ui::tray(f)->stashedRichViewText().isEmpty()); // still hidden, the content still aside
    EXPECT_EQ(f.state().recordedCaret, 29);

    ui::tray(f)->restoreFromTray();
    EXPECT_FALSE(ui::richView(f)->isHidden());
    EXPECT_EQ(ui::richView(f)->caret(), 29);
    // Started again from the window, the feed carries on there.
    ui::startButton(f)->click();
    ui::stealthController(f)->feedStep();
    EXPECT_EQ(windows.titles[kWindowA], chars(30, 59));
    ui::stopButton(f)->click();
}

TEST_F(StealthTest, ChoosingAWindowAndCancellingThePrompt)
{
    MainWindow &f = ready();
    ui::stealthPanel(f)->show();
    dialogs.messageAnswers = {MsgResult::Cancel};
    ui::targetOptions(f)[1]->click();
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("请打开欲指定的窗口，保持五秒钟"));
    EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("提醒"));
    EXPECT_EQ(dialogs.messages[0].buttons, MsgButtons::OkCancel);
    EXPECT_FALSE(ui::captureTimer(f)->isActive());
    EXPECT_FALSE(outOfSight(f));
    for (QRadioButton *o : ui::targetOptions(f))
        EXPECT_FALSE(o->isChecked());

    // OK: the window in front after five seconds is taken, blanks trimmed.
    windows.titles[kWindowB] = QStringLiteral("  乙窗口 ");
    dialogs.messageAnswers = {MsgResult::Ok};
    ui::targetOptions(f)[1]->click();
    EXPECT_TRUE(ui::captureTimer(f)->isActive());
    EXPECT_EQ(ui::captureTimer(f)->interval(), 5000);
    EXPECT_TRUE(outOfSight(f));
    windows.foreground = kWindowB;
    ui::stealthController(f)->captureFrontWindow();
    EXPECT_EQ(f.state().targetWindow, kWindowB);
    EXPECT_EQ(f.state().targetTitle, QStringLiteral("乙窗口"));
    EXPECT_FALSE(ui::captureTimer(f)->isActive());
    ASSERT_EQ(dialogs.messages.size(), 3);
    EXPECT_EQ(dialogs.messages[2].text, QStringLiteral("窗口已经指定,请继续阅读"));
    EXPECT_EQ(dialogs.messages[2].buttons, MsgButtons::Ok);
    EXPECT_FALSE(outOfSight(f));

    // A click on the choice already made chooses again.
    dialogs.messageAnswers = {MsgResult::Ok};
    ui::targetOptions(f)[1]->click();
    EXPECT_TRUE(ui::captureTimer(f)->isActive());
}

TEST_F(StealthTest, WithoutAnXServerTitleTargetsAreRefusedAndTheBarStillFeeds)
{
    MainWindow &f = ready();
    windows.titlesReachable = false;
    ui::stealthPanel(f)->show();
    for (int target : {0, 1}) {
        SCOPED_TRACE(target);
        dialogs.messages.clear();
        ui::targetOptions(f)[target]->click();
        ASSERT_EQ(dialogs.messages.size(), 1);
        EXPECT_EQ(
            dialogs.messages[0].text,
            QStringLiteral(
                "没有可用的 X11 显示，无法把文字写到其他窗口的标题栏上。请选择“文字显示条”。"));
        EXPECT_EQ(dialogs.messages[0].buttons, MsgButtons::Ok);
        for (QRadioButton *o : ui::targetOptions(f))
            EXPECT_FALSE(o->isChecked());
        EXPECT_FALSE(ui::captureTimer(f)->isActive());
        EXPECT_FALSE(outOfSight(f));
    }

    dialogs.messages.clear();
    ui::targetOptions(f)[2]->click();
    EXPECT_TRUE(dialogs.messages.isEmpty());
    ui::startButton(f)->click();
    EXPECT_TRUE(ui::floatingBar(f)->isVisible());
    ui::stealthController(f)->feedStep();
    EXPECT_EQ(ui::floatingBar(f)->lineOneLabel->text(), chars(1, 30));
    EXPECT_EQ(windows.titles[kWindowA], QStringLiteral("甲窗口"));
}

TEST_F(StealthTest, LineChoiceAndTargetChoiceShowTheirParts)
{
    MainWindow &f = ready();
    EXPECT_TRUE(ui::lineCountFrame(f)->isHidden());
    ui::targetOptions(f)[2]->click();
    EXPECT_FALSE(ui::lineCountFrame(f)->isHidden());
    ui::doubleLineOption(f)->click();
    EXPECT_FALSE(ui::floatingBar(f)->lineTwoLabel->isHidden());
    EXPECT_TRUE(ui::floatingBar(f)->handleLabel->isHidden());
    ui::singleLineOption(f)->click();
    EXPECT_TRUE(ui::floatingBar(f)->lineTwoLabel->isHidden());
    ui::targetOptions(f)[0]->click();
    EXPECT_TRUE(ui::lineCountFrame(f)->isHidden());
    // The two choices are groups of their own, and a click on the choice
    // already made keeps it.
    ui::targetOptions(f)[0]->click();
    EXPECT_TRUE(ui::targetOptions(f)[0]->isChecked());
    EXPECT_TRUE(ui::singleLineOption(f)->isChecked());
    // isRowSelected from code (as the settings do), a choice acts the same.
    ui::targetOptions(f)[2]->setChecked(true);
    EXPECT_FALSE(ui::lineCountFrame(f)->isHidden());
}

TEST_F(StealthTest, PanelToggleGivesTheFieldsTheFileListColour)
{
    MainWindow &f = ready();
    ui::stealthAction(f)->trigger();
    EXPECT_FALSE(ui::stealthPanel(f)->isHidden());
    const QColor list = ui::fileList(f)->palette().color(QPalette::Base);
    EXPECT_EQ(list, QColor(245, 250, 245));
    EXPECT_EQ(ui::chunkSizeField(f)->palette().color(QPalette::Base), list);
    EXPECT_EQ(ui::intervalField(f)->palette().color(QPalette::Base), list);
    ui::stealthCloseButton(f)->click();
    EXPECT_TRUE(ui::stealthPanel(f)->isHidden());
}

TEST_F(StealthTest, ParameterFieldsThroughTheirKeysAndButtons)
{
    MainWindow &f = ready();
    struct Spin {
        QString before;
        bool up;
        QString after;
        int intervalMs;
    };
    const Spin spins[] = {
        {"6", true, "6.5", 6500},   {"1.5", false, "1", 1000},
        {"1", false, "1", 1000}, // only 1 stops the button
        {"1.2", false, "0.7", 700}, {"0.5", false, "0", 0},
        {"0", false, "0", 0}, // below 0 is refused
    };
    for (const Spin &s : spins) {
        SCOPED_TRACE(s.before.toStdString());
        ui::intervalField(f)->setText(s.before);
        (s.up ? ui::intervalUpButton(f) : ui::intervalDownButton(f))->click();
        EXPECT_EQ(ui::intervalField(f)->text(), s.after);
        EXPECT_EQ(ui::stealthController(f)->feedIntervalMs(), s.intervalMs);
    }

    // Arrow keys: 4 characters, 1 second.
    ui::chunkSizeField(f)->setText(QStringLiteral("30"));
    press(ui::chunkSizeField(f), Qt::Key_Up);
    EXPECT_EQ(ui::chunkSizeField(f)->text(), QStringLiteral("34"));
    EXPECT_EQ(f.state().feedChunkSize, 34);
    press(ui::chunkSizeField(f), Qt::Key_Down);
    press(ui::chunkSizeField(f), Qt::Key_Down);
    EXPECT_EQ(ui::chunkSizeField(f)->text(), QStringLiteral("26"));
    ui::intervalField(f)->setText(QStringLiteral("6"));
    press(ui::intervalField(f), Qt::Key_Up);
    EXPECT_EQ(ui::intervalField(f)->text(), QStringLiteral("7"));
    EXPECT_EQ(ui::stealthController(f)->feedIntervalMs(), 7000);

    // Typed characters: digits, "." and backspace only.
    ui::chunkSizeField(f)->setText(QStringLiteral("3"));
    ui::chunkSizeField(f)->setCursorPosition(1);
    press(ui::chunkSizeField(f), Qt::Key_A, QStringLiteral("a"));
    press(ui::chunkSizeField(f), Qt::Key_Minus, QStringLiteral("-"));
    EXPECT_EQ(ui::chunkSizeField(f)->text(), QStringLiteral("3"));
    press(ui::chunkSizeField(f), Qt::Key_1, QStringLiteral("1"));
    EXPECT_EQ(ui::chunkSizeField(f)->text(), QStringLiteral("31"));
    EXPECT_EQ(f.state().feedChunkSize, 30);
    press(ui::chunkSizeField(f), Qt::Key_Backspace, QStringLiteral("\b"));
    press(ui::chunkSizeField(f), Qt::Key_Backspace, QStringLiteral("\b"));
    EXPECT_EQ(ui::chunkSizeField(f)->text(), QString());
    EXPECT_EQ(f.state().feedChunkSize, 2); // "3" gave 2; an empty field changes nothing
    press(ui::chunkSizeField(f), Qt::Key_7, QStringLiteral("7"));
    EXPECT_EQ(f.state().feedChunkSize, 6);
}

TEST_F(StealthTest, IntervalsATimerCannotTakeAreRefused)
{
    MainWindow &f = ready();
    ui::intervalField(f)->setText(QStringLiteral("0.5"));
    EXPECT_EQ(ui::stealthController(f)->feedIntervalMs(), 500);
    EXPECT_EQ(ui::feedTimer(f)->interval(), 500);
    for (const char *text : {"-1", "2147484", "1e300", "-0.001"}) {
        SCOPED_TRACE(text);
        ui::intervalField(f)->setText(QString::fromLatin1(text));
        EXPECT_EQ(ui::stealthController(f)->feedIntervalMs(), 500);
    }
    // The start reads the field again and keeps the last good interval too.
    ui::startButton(f)->click();
    EXPECT_TRUE(ui::feedTimer(f)->isActive());
    EXPECT_EQ(ui::feedTimer(f)->interval(), 500);
    // A running feed takes a new pace at once.
    ui::intervalField(f)->setText(QStringLiteral("2"));
    EXPECT_TRUE(ui::feedTimer(f)->isActive());
    EXPECT_EQ(ui::feedTimer(f)->interval(), 2000);
    ui::stopButton(f)->click();
}

TEST_F(StealthTest, AZeroIntervalFeedRunsWithoutSteps)
{
    MainWindow &f = ready();
    ui::intervalField(f)->setText(QStringLiteral("0"));
    ui::startButton(f)->click();
    EXPECT_TRUE(ui::feedTimer(f)->isActive()); // the feed counts as running
    EXPECT_EQ(ui::stealthController(f)->feedIntervalMs(), 0);
    EXPECT_GE(ui::feedTimer(f)->remainingTime(), 3000 * 1000); // no busy timer
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(windows.titles[kWindowA], QStringLiteral("甲窗口"));
    EXPECT_NE(f.windowTitle(), kRunning);
    // Until a real interval comes.
    ui::intervalField(f)->setText(QStringLiteral("3"));
    EXPECT_EQ(ui::feedTimer(f)->interval(), 3000);
    EXPECT_TRUE(ui::feedTimer(f)->isActive());
    ui::stopButton(f)->click();
}

TEST_F(StealthTest, ShutdownDuringAFeedGivesTheTitleBackAndClosesTheBar)
{
    MainWindow &f = ready();
    captureB(f);
    ui::startButton(f)->click();
    ui::stealthController(f)->feedStep();
    EXPECT_EQ(windows.titles[kWindowB], chars(1, 30));
    EXPECT_TRUE(quit());
    EXPECT_EQ(windows.titles[kWindowB], QStringLiteral("乙窗口"));
    EXPECT_FALSE(ui::floatingBar(f)->isVisible());
    EXPECT_FALSE(ui::feedTimer(f)->isActive());
}

} // namespace
