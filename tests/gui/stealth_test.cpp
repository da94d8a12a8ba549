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
        f.plainView->setText(hundred());
        f.plainView->setCaret(0);
        windows.titles[kWindowA] = QStringLiteral("甲窗口");
        windows.titles[kWindowB] = QStringLiteral("乙窗口");
        windows.foreground = kWindowA;
        return f;
    }
    // Chooses window B through the panel: prompt answered OK, B in front
    // when the five seconds are up.
    void captureB(MainWindow &f)
    {
        f.stealthPanel->show();
        dialogs.messageAnswers = {MsgResult::Ok, MsgResult::Ok};
        f.targetOptions[1]->click();
        ASSERT_TRUE(f.captureTimer->isActive());
        windows.foreground = kWindowB;
        f.stealth->captureFrontWindow();
        ASSERT_EQ(f.state.targetWindow, kWindowB);
        windows.foreground = kWindowA;
    }
};

TEST_F(StealthTest, TitleFeedOfAHundredCharactersInChunksOfThirty)
{
    MainWindow &f = ready();
    f.startButton->click();
    EXPECT_TRUE(f.feedTimer->isActive());
    EXPECT_EQ(f.feedTimer->interval(), 6000);
    EXPECT_FALSE(f.startButton->isEnabled());
    EXPECT_TRUE(outOfSight(f));
    // The control strip: the two markers only.
    EXPECT_TRUE(f.floatingBar->isVisible());
    EXPECT_FALSE(f.floatingBar->handleLabel->isHidden());
    EXPECT_TRUE(f.floatingBar->lineOneLabel->isHidden());
    // A third of the screen in, its bottom a thirteenth of the screen up.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_NEAR(f.floatingBar->x(), screen.width() / 3.0, 1);
    EXPECT_NEAR(f.floatingBar->y() + f.floatingBar->height(), screen.height() * 12 / 13.0, 1);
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
        f.stealth->feedStep();
        EXPECT_EQ(windows.titles[kWindowA], t.title);
        EXPECT_EQ(f.plainView->caret(), t.caret);
        EXPECT_EQ(f.windowTitle(), kRunning);
        EXPECT_TRUE(f.feedTimer->isActive());
    }
    windows.titles[kWindowA] = QStringLiteral("甲窗口又起了名字");
    f.stealth->feedStep();
    EXPECT_EQ(f.windowTitle(), kFinished);
    EXPECT_FALSE(f.feedTimer->isActive());
    EXPECT_TRUE(f.startButton->isEnabled());
    EXPECT_FALSE(f.floatingBar->isVisible());
    // The window's own program renamed it: the new name is not ours to undo.
    EXPECT_EQ(windows.titles[kWindowA], QStringLiteral("甲窗口又起了名字"));
    EXPECT_EQ(f.plainView->caret(), 100);
    EXPECT_TRUE(outOfSight(f)); // back only through the tray
}

TEST_F(StealthTest, OneLineBarRepeatsTheLastCharacterOfEachLine)
{
    MainWindow &f = ready();
    f.state.targetWindow = kWindowA; // what an earlier title feed left behind
    f.targetOptions[2]->click();
    EXPECT_FALSE(f.lineCountFrame->isHidden());
    ASSERT_TRUE(f.singleLineOption->isChecked());
    f.startButton->click();
    EXPECT_TRUE(f.floatingBar->isVisible());
    EXPECT_TRUE(outOfSight(f));
    EXPECT_FALSE(f.targetOptions[0]->isEnabled());
    EXPECT_FALSE(f.targetOptions[1]->isEnabled());
    EXPECT_TRUE(f.targetOptions[2]->isEnabled());
    // The first feed shows the greeting until the first step.
    EXPECT_EQ(f.floatingBar->lineOneLabel->text(), QStringLiteral("欢迎使用本软件!"));
    EXPECT_FALSE(f.floatingBar->lineOneLabel->isHidden());
    EXPECT_TRUE(f.floatingBar->lineTwoLabel->isHidden());
    EXPECT_TRUE(f.floatingBar->handleLabel->isHidden());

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
        f.stealth->feedStep();
        EXPECT_EQ(f.floatingBar->lineOneLabel->text(), t.line);
        EXPECT_EQ(f.plainView->caret(), t.caret);
        if (t.line.isEmpty())
            continue;
        // The bar is as wide as the line, which starts after the marker:
        // the line's end stands beyond the bar's right edge.
        const bar::Geometry &g = f.floatingBar->layout();
        EXPECT_EQ(g.bar.width, g.label2.width);
        EXPECT_EQ(f.floatingBar->width(), twips::toPixels(g.label2.width));
        EXPECT_EQ(f.floatingBar->lineOneLabel->x(), f.floatingBar->pauseLabel->width());
        EXPECT_GT(f.floatingBar->lineOneLabel->geometry().right(), f.floatingBar->width() - 1);
    }
    f.stealth->feedStep();
    EXPECT_EQ(f.windowTitle(), kFinished);
    EXPECT_FALSE(f.floatingBar->isVisible());
    for (QRadioButton *o : f.targetOptions)
        EXPECT_TRUE(o->isEnabled());
    // A feed into the bar leaves other programs' titles alone.
    EXPECT_EQ(windows.titles[kWindowA], QStringLiteral("甲窗口"));
}

TEST_F(StealthTest, TwoLineBarAfterTheFirstStep)
{
    MainWindow &f = ready();
    f.targetOptions[2]->click();
    f.doubleLineOption->click();
    EXPECT_FALSE(f.floatingBar->lineTwoLabel->isHidden());
    f.startButton->click();
    {
        const bar::Geometry &g = f.floatingBar->layout();
        EXPECT_EQ(g.bar.height, g.label2.height + g.label3.height);
    }
    f.stealth->feedStep();
    // The old second line moves up, the first chunk comes in below it.
    EXPECT_EQ(f.floatingBar->lineOneLabel->text(), QStringLiteral("欢迎使用本软件！"));
    EXPECT_EQ(f.floatingBar->lineTwoLabel->text(), chars(1, 30));
    const bar::Geometry &g = f.floatingBar->layout();
    EXPECT_EQ(g.bar.width, g.label1.width + std::max(g.label2.width, g.label3.width));
    EXPECT_EQ(g.bar.height, g.label2.height + g.label3.height + 30);
    EXPECT_EQ(g.label3.top, g.label2.height + 30);
    EXPECT_EQ(g.label3.left, g.label1.width);
    // Both lines lie whole inside the bar.
    QLabel *line2 = f.floatingBar->lineTwoLabel;
    EXPECT_EQ(f.floatingBar->height(), twips::toPixels(g.bar.height));
    EXPECT_LE(line2->geometry().right(), f.floatingBar->width() - 1);
    EXPECT_LE(line2->geometry().bottom(), f.floatingBar->height() - 1);
    EXPECT_LE(f.floatingBar->lineOneLabel->geometry().right(), f.floatingBar->width() - 1);

    f.stealth->feedStep();
    EXPECT_EQ(f.floatingBar->lineOneLabel->text(), chars(1, 30));
    EXPECT_EQ(f.floatingBar->lineTwoLabel->text(), chars(31, 60));
    EXPECT_EQ(f.plainView->caret(), 29);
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
            f.richView->setText(QString()); // the plain view keeps its text
            f.richView->show();
            f.plainView->hide();
        } else {
            f.plainView->setText(QString());
        }
        f.startButton->click();
        EXPECT_TRUE(f.startButton->isEnabled());
        EXPECT_FALSE(f.feedTimer->isActive());
        EXPECT_FALSE(f.floatingBar->isVisible());
        EXPECT_FALSE(outOfSight(f));
        EXPECT_EQ(f.windowTitle(), f.state.appTitle);
        form.reset();
    }
}

TEST_F(StealthTest, RichViewFeedsFromItsCaretAndGetsTheStopCaret)
{
    MainWindow &f = ready();
    f.richView->setText(QStringLiteral("  ") + hundred()); // two leading blanks
    f.richView->show();
    f.plainView->hide();
    f.richView->setCaret(0);
    f.startButton->click();
    f.stealth->feedStep();
    f.stealth->feedStep();
    EXPECT_EQ(windows.titles[kWindowA], chars(31, 60)); // the blanks were trimmed away
    f.stopButton->click();
    // One character before the chunk shown last, in the trimmed text: the
    // blanks put it three characters before the chunk in the view.
    EXPECT_EQ(f.richView->caret(), 29);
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
        f.richView->setText(hundred());
        f.richView->show();
        f.plainView->hide();
        f.richView->setCaret(0);
        f.targetOptions[2]->click();
        f.doubleLineOption->click(); // two lines: chunks of the full size
        f.startButton->click();
        f.stealth->feedStep();
        f.stealth->feedStep();
        EXPECT_EQ(f.richView->caret(), 0);
        switch (c.stop) {
        case Stop::Button:
            f.stopButton->click();
            break;
        case Stop::EndOfText:
            for (int i = 0; i < 10 && f.feedTimer->isActive(); ++i)
                f.stealth->feedStep();
            break;
        case Stop::LineDoubleClick:
            doubleClick(f.floatingBar->lineTwoLabel);
            break;
        }
        EXPECT_FALSE(f.feedTimer->isActive());
        EXPECT_EQ(f.richView->caret(), c.caret);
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
        f.startButton->click();
        f.stealth->feedStep();
        f.stealth->feedStep();
        EXPECT_EQ(windows.titles[c.window], chars(31, 60));
        f.stopButton->click();
        EXPECT_EQ(windows.titles[c.window], c.titleAfterStop);
        EXPECT_EQ(f.windowTitle(), kFinished);
        EXPECT_TRUE(f.startButton->isEnabled());
        EXPECT_FALSE(f.feedTimer->isActive());
        EXPECT_FALSE(f.floatingBar->isVisible());
        EXPECT_EQ(f.plainView->caret(), 29); // before the last chunk

        // A new start resumes from there.
        f.startButton->click();
        f.stealth->feedStep();
        EXPECT_EQ(windows.titles[c.window], chars(30, 59));
        f.stopButton->click();
        form.reset();
    }
}

TEST_F(StealthTest, PauseAndResumeFromTheBar)
{
    MainWindow &f = ready();
    f.targetOptions[2]->click();
    f.startButton->click();
    f.stealth->feedStep();
    ASSERT_TRUE(f.feedTimer->isActive());

    // The marker, the first line and the bar's background toggle the pause;
    // the second line does not.
    struct Case {
        const char *name;
        QWidget *target;
        bool runningAfter;
        const char *marker;
    };
    FloatingBar *bar = f.floatingBar;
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
        EXPECT_EQ(f.feedTimer->isActive(), c.runningAfter);
        EXPECT_EQ(f.floatingBar->pauseLabel->text(), QString::fromUtf8(c.marker));
        EXPECT_TRUE(f.floatingBar->isVisible());
        EXPECT_FALSE(f.startButton->isEnabled());
    }
    EXPECT_EQ(f.feedTimer->interval(), 6000); // resumed at the interval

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
    EXPECT_TRUE(f.feedTimer->isActive());
    EXPECT_EQ(line->cursor().shape(), Qt::ArrowCursor);
    // The next step keeps the bar where it was dragged.
    f.stealth->feedStep();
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
            f.targetOptions[c.target]->click();
        if (c.twoLines)
            f.doubleLineOption->click();
        f.startButton->click();
        f.stealth->feedStep();
        f.stealth->feedStep();
        f.plainView->setCaret(5); // the user's own caret move during the feed

        doubleClick(f.floatingBar->*c.label);
        EXPECT_FALSE(f.floatingBar->isVisible());
        EXPECT_FALSE(f.feedTimer->isActive());
        EXPECT_EQ(f.windowTitle(), kFinished);
        EXPECT_TRUE(f.startButton->isEnabled());
        for (QRadioButton *o : f.targetOptions)
            EXPECT_TRUE(o->isEnabled());
        EXPECT_TRUE(outOfSight(f));
        // Before the chunk shown last, as the stop button leaves it (two
        // before it in the one-line bar, whose chunks overlap by one).
        const qint64 stopCaret = c.target == 2 && !c.twoLines ? 27 : 29;
        EXPECT_EQ(f.plainView->caret(), stopCaret);
        EXPECT_EQ(f.state.recordedCaret, stopCaret);
        EXPECT_EQ(windows.titles[c.window], c.titleAfter);

        // The next feed carries on from there.
        f.startButton->click();
        f.stealth->feedStep();
        const QString next = chars(int(stopCaret) + 1, int(stopCaret) + 30);
        if (c.target == 2)
            EXPECT_EQ(
                (c.twoLines ? f.floatingBar->lineTwoLabel : f.floatingBar->lineOneLabel)->text(),
                next);
        else
            EXPECT_EQ(windows.titles[c.window], next);
        form.reset();
    }
}

TEST_F(StealthTest, TargetZeroFollowsTheWindowInFront)
{
    MainWindow &f = ready();
    f.startButton->click();
    f.stealth->feedStep();
    EXPECT_EQ(windows.titles[kWindowA], chars(1, 30));
    windows.foreground = kWindowB;
    f.stealth->feedStep();
    // The window the text leaves gets its own title back.
    EXPECT_EQ(windows.titles[kWindowA], QStringLiteral("甲窗口"));
    EXPECT_EQ(windows.titles[kWindowB], chars(31, 60));
    // Coming back, it is fed again and its own title is kept once more.
    windows.foreground = kWindowA;
    f.stealth->feedStep();
    EXPECT_EQ(windows.titles[kWindowA], chars(61, 90));
    EXPECT_EQ(windows.titles[kWindowB], QStringLiteral("乙窗口"));
    f.stopButton->click();
    EXPECT_EQ(windows.titles[kWindowA], QStringLiteral("甲窗口"));
}

TEST_F(StealthTest, OnlyAWindowShowingOurTextLosesItsTitle)
{
    MainWindow &f = ready();
    // B, chosen, showed a chunk and got its own title back at stop.
    captureB(f);
    f.startButton->click();
    f.stealth->feedStep();
    f.stopButton->click();
    ASSERT_EQ(windows.titles[kWindowB], QStringLiteral("乙窗口"));
    // A feed into the window in front (A) leaves B alone: B shows nothing
    // of ours any more.
    f.targetOptions[0]->click();
    windows.foreground = kWindowA;
    f.startButton->click();
    f.stealth->feedStep();
    EXPECT_EQ(windows.titles[kWindowA], chars(1, 30));
    EXPECT_EQ(windows.titles[kWindowB], QStringLiteral("乙窗口"));
    // Paused, the user chooses B again: A, which shows a chunk, gets its
    // own title back, never B's.
    f.stealth->setFeedRunning(false);
    dialogs.messageAnswers = {MsgResult::Ok, MsgResult::Ok};
    f.targetOptions[1]->click();
    windows.foreground = kWindowB;
    f.stealth->captureFrontWindow();
    EXPECT_EQ(windows.titles[kWindowA], QStringLiteral("甲窗口"));
    EXPECT_EQ(windows.titles[kWindowB], QStringLiteral("乙窗口"));
    EXPECT_EQ(f.state.targetTitle, QStringLiteral("乙窗口"));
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
        f.startButton->click();
        f.stealth->feedStep();
        const WindowHandle fed = c.chosen ? kWindowB : kWindowC;
        EXPECT_EQ(windows.titles[fed], chars(1, 30));
        // The user moves on to A; a focused-window feed follows.
        windows.foreground = kWindowA;
        f.stealth->feedStep();
        if (!c.chosen) {
            EXPECT_EQ(windows.titles[kWindowC], QStringLiteral("Work Report - Editor"));
            EXPECT_EQ(windows.titles[kWindowA], chars(31, 60));
        }
        switch (c.stop) {
        case Stop::Button:
            f.stopButton->click();
            break;
        case Stop::EndOfText:
            for (int i = 0; i < 10 && f.feedTimer->isActive(); ++i)
                f.stealth->feedStep();
            ASSERT_FALSE(f.feedTimer->isActive());
            break;
        case Stop::CloseMarker:
            doubleClick(f.floatingBar->handleLabel);
            break;
        case Stop::Quit:
            ASSERT_TRUE(quit());
            break;
        }
        EXPECT_FALSE(f.floatingBar->isVisible());
        EXPECT_EQ(windows.titles[kWindowA], QStringLiteral("甲窗口"));
        EXPECT_EQ(windows.titles[kWindowB], QStringLiteral("乙窗口"));
        EXPECT_EQ(windows.titles[kWindowC], QStringLiteral("Work Report - Editor"));
        form.reset();
    }
}

TEST_F(StealthTest, ACaretSetWhileTheRichViewIsSetAsideComesBackWithIt)
{
    MainWindow &f = ready();
    f.trayHostPresent = [] { return true; };
    f.richView->setText(hundred());
    f.richView->show();
    f.plainView->hide();
    f.richView->setCaret(0);
    f.startButton->click(); // a title feed minimises the window into the tray
    ASSERT_TRUE(f.isHidden());
    ASSERT_TRUE(f.richViewStash);
    f.stealth->feedStep();
    f.stealth->feedStep();
    doubleClick(f.floatingBar->handleLabel);
    ASSERT_TRUE(f.richViewStash); // still hidden, the content still aside
    EXPECT_EQ(f.state.recordedCaret, 29);

    f.restoreFromTray();
    EXPECT_FALSE(f.richView->isHidden());
    EXPECT_EQ(f.richView->caret(), 29);
    // Started again from the window, the feed carries on there.
    f.startButton->click();
    f.stealth->feedStep();
    EXPECT_EQ(windows.titles[kWindowA], chars(30, 59));
    f.stopButton->click();
}

TEST_F(StealthTest, ChoosingAWindowAndCancellingThePrompt)
{
    MainWindow &f = ready();
    f.stealthPanel->show();
    dialogs.messageAnswers = {MsgResult::Cancel};
    f.targetOptions[1]->click();
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("请打开欲指定的窗口，保持五秒钟"));
    EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("提醒"));
    EXPECT_EQ(dialogs.messages[0].buttons, MsgButtons::OkCancel);
    EXPECT_FALSE(f.captureTimer->isActive());
    EXPECT_FALSE(outOfSight(f));
    for (QRadioButton *o : f.targetOptions)
        EXPECT_FALSE(o->isChecked());

    // OK: the window in front after five seconds is taken, blanks trimmed.
    windows.titles[kWindowB] = QStringLiteral("  乙窗口 ");
    dialogs.messageAnswers = {MsgResult::Ok};
    f.targetOptions[1]->click();
    EXPECT_TRUE(f.captureTimer->isActive());
    EXPECT_EQ(f.captureTimer->interval(), 5000);
    EXPECT_TRUE(outOfSight(f));
    windows.foreground = kWindowB;
    f.stealth->captureFrontWindow();
    EXPECT_EQ(f.state.targetWindow, kWindowB);
    EXPECT_EQ(f.state.targetTitle, QStringLiteral("乙窗口"));
    EXPECT_FALSE(f.captureTimer->isActive());
    ASSERT_EQ(dialogs.messages.size(), 3);
    EXPECT_EQ(dialogs.messages[2].text, QStringLiteral("窗口已经指定,请继续阅读"));
    EXPECT_EQ(dialogs.messages[2].buttons, MsgButtons::Ok);
    EXPECT_FALSE(outOfSight(f));

    // A click on the choice already made chooses again.
    dialogs.messageAnswers = {MsgResult::Ok};
    f.targetOptions[1]->click();
    EXPECT_TRUE(f.captureTimer->isActive());
}

TEST_F(StealthTest, WithoutAnXServerTitleTargetsAreRefusedAndTheBarStillFeeds)
{
    MainWindow &f = ready();
    windows.titlesReachable = false;
    f.stealthPanel->show();
    for (int target : {0, 1}) {
        SCOPED_TRACE(target);
        dialogs.messages.clear();
        f.targetOptions[target]->click();
        ASSERT_EQ(dialogs.messages.size(), 1);
        EXPECT_EQ(
            dialogs.messages[0].text,
            QStringLiteral(
                "没有可用的 X11 显示，无法把文字写到其他窗口的标题栏上。请选择“文字显示条”。"));
        EXPECT_EQ(dialogs.messages[0].buttons, MsgButtons::Ok);
        for (QRadioButton *o : f.targetOptions)
            EXPECT_FALSE(o->isChecked());
        EXPECT_FALSE(f.captureTimer->isActive());
        EXPECT_FALSE(outOfSight(f));
    }

    dialogs.messages.clear();
    f.targetOptions[2]->click();
    EXPECT_TRUE(dialogs.messages.isEmpty());
    f.startButton->click();
    EXPECT_TRUE(f.floatingBar->isVisible());
    f.stealth->feedStep();
    EXPECT_EQ(f.floatingBar->lineOneLabel->text(), chars(1, 30));
    EXPECT_EQ(windows.titles[kWindowA], QStringLiteral("甲窗口"));
}

TEST_F(StealthTest, LineChoiceAndTargetChoiceShowTheirParts)
{
    MainWindow &f = ready();
    EXPECT_TRUE(f.lineCountFrame->isHidden());
    f.targetOptions[2]->click();
    EXPECT_FALSE(f.lineCountFrame->isHidden());
    f.doubleLineOption->click();
    EXPECT_FALSE(f.floatingBar->lineTwoLabel->isHidden());
    EXPECT_TRUE(f.floatingBar->handleLabel->isHidden());
    f.singleLineOption->click();
    EXPECT_TRUE(f.floatingBar->lineTwoLabel->isHidden());
    f.targetOptions[0]->click();
    EXPECT_TRUE(f.lineCountFrame->isHidden());
    // The two choices are groups of their own, and a click on the choice
    // already made keeps it.
    f.targetOptions[0]->click();
    EXPECT_TRUE(f.targetOptions[0]->isChecked());
    EXPECT_TRUE(f.singleLineOption->isChecked());
    // isRowSelected from code (as the settings do), a choice acts the same.
    f.targetOptions[2]->setChecked(true);
    EXPECT_FALSE(f.lineCountFrame->isHidden());
}

TEST_F(StealthTest, PanelToggleGivesTheFieldsTheFileListColour)
{
    MainWindow &f = ready();
    f.stealthAction->trigger();
    EXPECT_FALSE(f.stealthPanel->isHidden());
    const QColor list = f.fileList->palette().color(QPalette::Base);
    EXPECT_EQ(list, QColor(245, 250, 245));
    EXPECT_EQ(f.chunkSizeField->palette().color(QPalette::Base), list);
    EXPECT_EQ(f.intervalField->palette().color(QPalette::Base), list);
    f.stealthCloseButton->click();
    EXPECT_TRUE(f.stealthPanel->isHidden());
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
        f.intervalField->setText(s.before);
        (s.up ? f.intervalUpButton : f.intervalDownButton)->click();
        EXPECT_EQ(f.intervalField->text(), s.after);
        EXPECT_EQ(f.stealth->feedIntervalMs(), s.intervalMs);
    }

    // Arrow keys: 4 characters, 1 second.
    f.chunkSizeField->setText(QStringLiteral("30"));
    press(f.chunkSizeField, Qt::Key_Up);
    EXPECT_EQ(f.chunkSizeField->text(), QStringLiteral("34"));
    EXPECT_EQ(f.state.splitPartSize, 34);
    press(f.chunkSizeField, Qt::Key_Down);
    press(f.chunkSizeField, Qt::Key_Down);
    EXPECT_EQ(f.chunkSizeField->text(), QStringLiteral("26"));
    f.intervalField->setText(QStringLiteral("6"));
    press(f.intervalField, Qt::Key_Up);
    EXPECT_EQ(f.intervalField->text(), QStringLiteral("7"));
    EXPECT_EQ(f.stealth->feedIntervalMs(), 7000);

    // Typed characters: digits, "." and backspace only.
    f.chunkSizeField->setText(QStringLiteral("3"));
    f.chunkSizeField->setCursorPosition(1);
    press(f.chunkSizeField, Qt::Key_A, QStringLiteral("a"));
    press(f.chunkSizeField, Qt::Key_Minus, QStringLiteral("-"));
    EXPECT_EQ(f.chunkSizeField->text(), QStringLiteral("3"));
    press(f.chunkSizeField, Qt::Key_1, QStringLiteral("1"));
    EXPECT_EQ(f.chunkSizeField->text(), QStringLiteral("31"));
    EXPECT_EQ(f.state.splitPartSize, 30);
    press(f.chunkSizeField, Qt::Key_Backspace, QStringLiteral("\b"));
    press(f.chunkSizeField, Qt::Key_Backspace, QStringLiteral("\b"));
    EXPECT_EQ(f.chunkSizeField->text(), QString());
    EXPECT_EQ(f.state.splitPartSize, 2); // "3" gave 2; an empty field changes nothing
    press(f.chunkSizeField, Qt::Key_7, QStringLiteral("7"));
    EXPECT_EQ(f.state.splitPartSize, 6);
}

TEST_F(StealthTest, IntervalsATimerCannotTakeAreRefused)
{
    MainWindow &f = ready();
    f.intervalField->setText(QStringLiteral("0.5"));
    EXPECT_EQ(f.stealth->feedIntervalMs(), 500);
    EXPECT_EQ(f.feedTimer->interval(), 500);
    for (const char *text : {"-1", "2147484", "1e300", "-0.001"}) {
        SCOPED_TRACE(text);
        f.intervalField->setText(QString::fromLatin1(text));
        EXPECT_EQ(f.stealth->feedIntervalMs(), 500);
    }
    // The start reads the field again and keeps the last good interval too.
    f.startButton->click();
    EXPECT_TRUE(f.feedTimer->isActive());
    EXPECT_EQ(f.feedTimer->interval(), 500);
    // A running feed takes a new pace at once.
    f.intervalField->setText(QStringLiteral("2"));
    EXPECT_TRUE(f.feedTimer->isActive());
    EXPECT_EQ(f.feedTimer->interval(), 2000);
    f.stopButton->click();
}

TEST_F(StealthTest, AZeroIntervalFeedRunsWithoutSteps)
{
    MainWindow &f = ready();
    f.intervalField->setText(QStringLiteral("0"));
    f.startButton->click();
    EXPECT_TRUE(f.feedTimer->isActive()); // the feed counts as running
    EXPECT_EQ(f.stealth->feedIntervalMs(), 0);
    EXPECT_GE(f.feedTimer->remainingTime(), 3000 * 1000); // no busy timer
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(windows.titles[kWindowA], QStringLiteral("甲窗口"));
    EXPECT_NE(f.windowTitle(), kRunning);
    // Until a real interval comes.
    f.intervalField->setText(QStringLiteral("3"));
    EXPECT_EQ(f.feedTimer->interval(), 3000);
    EXPECT_TRUE(f.feedTimer->isActive());
    f.stopButton->click();
}

TEST_F(StealthTest, ShutdownDuringAFeedGivesTheTitleBackAndClosesTheBar)
{
    MainWindow &f = ready();
    captureB(f);
    f.startButton->click();
    f.stealth->feedStep();
    EXPECT_EQ(windows.titles[kWindowB], chars(1, 30));
    EXPECT_TRUE(quit());
    EXPECT_EQ(windows.titles[kWindowB], QStringLiteral("乙窗口"));
    EXPECT_FALSE(f.floatingBar->isVisible());
    EXPECT_FALSE(f.feedTimer->isActive());
}

} // namespace
