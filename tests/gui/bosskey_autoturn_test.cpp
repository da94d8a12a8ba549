// The boss key through a fake grab, the "阅读选项" window, and automatic
// page turning driven step by step through its tick.
#include "fakeglobalhotkey.h"
#include "mainwindowfixture.h"

#include "core/profilefile.h"
#include "gui/mainwindow/documentloader.h"
#include "gui/readeroptions/autoturn.h"
#include "gui/readeroptions/readeroptionscontroller.h"
#include "gui/readeroptions/readeroptionswindow.h"
#include "gui/stealth/stealthcontroller.h"
#include "gui/tray/traycontroller.h"
#include "textview/readingview.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QMessageBox>
#include <QRadioButton>
#include <QSpinBox>

using namespace qm;
using namespace qm::test;
using namespace qm::test::ui;

namespace
{

const QKeySequence kDefaultKey(QStringLiteral("Ctrl+Alt+Z"));

class ReaderOptionsTest : public MainWindowFixture
{
protected:
    // The window with a tray and the fake grab in place of the system's.
    MainWindow &
    startWith(std::unique_ptr<FakeGlobalHotkey> grab = std::make_unique<FakeGlobalHotkey>())
    {
        trayHost = &fakeTray;
        hotkey = grab.get();
        MainWindow &w = start();
        w.readerOptions()->useHotkey(std::move(grab));
        w.readerOptions()->load(programFile(QStringLiteral("Options.ini")));
        return w;
    }
    QAction *autoTurnAction() { return part<QAction>(*form, QStringLiteral("autoTurnAction")); }
    // A GBK document of `lines` numbered lines, opened in the window.
    void openLines(const QString &name, int lines)
    {
        QString text;
        for (int i = 0; i < lines; ++i)
            text += QStringLiteral("第%1行。\r\n").arg(i);
        writeGbk(doc(name), text);
        part<DocumentLoader>(*form, QStringLiteral("documentLoader"))->openDocument(doc(name));
        settle();
        // On a real X server the pointer may rest where the window mapped,
        // and a pointer over the text rests the turning: it leaves first.
        for (const char *viewName : {"plainView", "richView"}) {
            auto *view = part<ReadingView>(*form, QString::fromLatin1(viewName));
            QEvent leave(QEvent::Leave);
            QCoreApplication::sendEvent(view->viewport(), &leave);
            QCoreApplication::sendEvent(view, &leave);
        }
    }
    FakeGlobalHotkey *hotkey = nullptr;
};

TEST_F(ReaderOptionsTest, TheBossKeyHidesAndTheSameKeyBringsTheWindowBack)
{
    MainWindow &w = startWith();
    ASSERT_EQ(hotkey->held, kDefaultKey);
    ASSERT_TRUE(w.isVisible());
    hotkey->type(QKeySequence(QStringLiteral("Ctrl+Alt+X")));
    EXPECT_TRUE(w.isVisible());
    hotkey->type(kDefaultKey);
    EXPECT_FALSE(w.isVisible());
    hotkey->type(kDefaultKey);
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.isMinimized());
}

TEST_F(ReaderOptionsTest, ARunningFeedPausesWhileHiddenByTheKeyAndGoesOnAfter)
{
    MainWindow &w = startWith();
    auto *stealth = part<StealthController>(w, QStringLiteral("stealthController"));
    stealth->setFeedRunning(true);
    hotkey->type(kDefaultKey);
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(stealth->feedRunning());
    hotkey->type(kDefaultKey);
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(stealth->feedRunning());

    // A feed that was not running is not started by the way back.
    stealth->setFeedRunning(false);
    hotkey->type(kDefaultKey);
    hotkey->type(kDefaultKey);
    EXPECT_FALSE(stealth->feedRunning());
}

TEST_F(ReaderOptionsTest, AKeyAnotherProgramHoldsIsSaidOnceAndTheReaderGoesOn)
{
    auto grab = std::make_unique<FakeGlobalHotkey>();
    grab->heldElsewhere.insert(QStringLiteral("Ctrl+Alt+Z"));
    MainWindow &w = startWith(std::move(grab));
    EXPECT_EQ(w.readerOptions()->grabState(), GlobalHotkey::Grab::InUse);
    auto *box = w.findChild<QMessageBox *>(QStringLiteral("bossKeyInUseNotice"));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_FALSE(box->isModal());
    EXPECT_TRUE(box->text().contains(QStringLiteral("Ctrl+Alt+Z")));
    EXPECT_TRUE(w.isVisible());

    // The window says so too; another key is taken and kept.
    w.readerOptions()->showWindow();
    ReaderOptionsWindow *options = w.readerOptions()->window();
    EXPECT_TRUE(options->keyNote()->isVisibleTo(options));
    options->keyField()->setKeySequence(QKeySequence(QStringLiteral("Ctrl+Alt+F8")));
    emit options->chosenOptions(options->chosen());
    EXPECT_EQ(hotkey->held, QKeySequence(QStringLiteral("Ctrl+Alt+F8")));
    EXPECT_EQ(readIniKey(programFile(QStringLiteral("Options.ini")), QStringLiteral("Reader"),
                         QStringLiteral("BossKey")),
              "Ctrl+Alt+F8");
}

TEST_F(ReaderOptionsTest, ATakenKeyChosenInTheWindowKeepsTheOldOneAndTheWindowOpen)
{
    auto grab = std::make_unique<FakeGlobalHotkey>();
    grab->heldElsewhere.insert(QStringLiteral("Ctrl+Alt+Q"));
    MainWindow &w = startWith(std::move(grab));
    w.readerOptions()->showWindow();
    ReaderOptionsWindow *options = w.readerOptions()->window();
    options->keyField()->setKeySequence(QKeySequence(QStringLiteral("Ctrl+Alt+Q")));
    emit options->chosenOptions(options->chosen());
    EXPECT_TRUE(options->isVisible());
    EXPECT_TRUE(options->keyNote()->text().contains(QStringLiteral("Ctrl+Alt+Q")));
    EXPECT_EQ(hotkey->held, kDefaultKey);
    EXPECT_EQ(w.readerOptions()->options().bossKey, "Ctrl+Alt+Z");
}

TEST_F(ReaderOptionsTest, WithoutSystemWideKeysTheWindowSaysTheKeyIsUnavailable)
{
    auto grab = std::make_unique<FakeGlobalHotkey>();
    grab->allowed = false;
    MainWindow &w = startWith(std::move(grab));
    EXPECT_EQ(w.findChild<QMessageBox *>(QStringLiteral("bossKeyInUseNotice")), nullptr);
    w.readerOptions()->showWindow();
    ReaderOptionsWindow *options = w.readerOptions()->window();
    EXPECT_FALSE(options->keyField()->isEnabled());
    EXPECT_TRUE(options->keyNote()->text().contains(QStringLiteral("不可用")));
}

TEST_F(ReaderOptionsTest, TheWindowKeepsThePaceInTheReaderSectionAndLeavesTheRestAlone)
{
    const QString ini = programFile(QStringLiteral("Options.ini"));
    MainWindow &w = startWith();
    // Whatever the start-up wrote, a line of someone else's stays.
    ProfileFile before(ini);
    before.setValue(u"Reader", u"Encoding1", u"BIG5|/a.txt");
    ASSERT_TRUE(before.save());
    w.readerOptions()->showWindow();
    ReaderOptionsWindow *options = w.readerOptions()->window();
    EXPECT_EQ(options->secondsField()->value(), 8);
    EXPECT_EQ(options->secondsField()->minimum(), 1);
    EXPECT_EQ(options->secondsField()->maximum(), 600);
    EXPECT_TRUE(options->wholePageOption()->isChecked());
    options->secondsField()->setValue(3);
    options->smoothOption()->setChecked(true);
    emit options->chosenOptions(options->chosen());
    EXPECT_FALSE(options->isVisible());
    EXPECT_EQ(readIniKey(ini, QStringLiteral("Reader"), QStringLiteral("AutoTurnSeconds")), "3");
    EXPECT_EQ(readIniKey(ini, QStringLiteral("Reader"), QStringLiteral("AutoTurnSmooth")), "1");
    EXPECT_EQ(readIniKey(ini, QStringLiteral("Reader"), QStringLiteral("Encoding1")),
              "BIG5|/a.txt");
}

TEST_F(ReaderOptionsTest, AutoTurnTurnsOnePagePerStepAndStopsAtTheEnd)
{
    MainWindow &w = startWith();
    w.state().nextPageOpensNextFile = false;
    openLines(QStringLiteral("a.txt"), 200);
    ReadingView *view = plainView(w);
    AutoTurn *turn = w.autoTurn();
    autoTurnAction()->trigger();
    ASSERT_TRUE(turn->running());
    EXPECT_EQ(turn->stepIntervalMs(), 8000);

    // Each step shows what Page Down shows from the same place.
    for (int step = 0; step < 3; ++step) {
        const qint64 before = view->topPosition();
        turn->tick();
        const qint64 after = view->topPosition();
        view->scrollToTop(before);
        view->turnPageDown();
        EXPECT_EQ(view->topPosition(), after) << step;
        EXPECT_GT(after, before) << step;
    }
    EXPECT_GT(view->topPosition(), 0);

    for (int step = 0; step < 500 && turn->running(); ++step)
        turn->tick();
    EXPECT_FALSE(turn->running());
    EXPECT_FALSE(autoTurnAction()->isChecked());
}

TEST_F(ReaderOptionsTest, AutoTurnRestsUnderThePointerWhileAKeyIsHeldAndWhileHidden)
{
    MainWindow &w = startWith();
    openLines(QStringLiteral("a.txt"), 200);
    ReadingView *view = plainView(w);
    AutoTurn *turn = w.autoTurn();
    autoTurnAction()->trigger();

    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(view->viewport(), &enter);
    turn->tick();
    EXPECT_EQ(view->topPosition(), 0);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(view->viewport(), &leave);

    // (Shift alone would send the window to the tray.)
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
    QCoreApplication::sendEvent(view, &down);
    const qint64 held = view->topPosition();
    turn->tick();
    EXPECT_EQ(view->topPosition(), held);
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &up);
    EXPECT_TRUE(turn->running());

    hotkey->type(kDefaultKey);
    ASSERT_FALSE(w.isVisible());
    turn->tick();
    EXPECT_EQ(view->topPosition(), held);
    hotkey->type(kDefaultKey);

    turn->tick();
    EXPECT_GT(view->topPosition(), held);

    // A key held when the view lost the keyboard is let go elsewhere: its
    // release never comes here, and the turning goes on.
    QCoreApplication::sendEvent(view, &down);
    QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QCoreApplication::sendEvent(view, &out);
    const qint64 away = view->topPosition();
    turn->tick();
    EXPECT_GT(view->topPosition(), away);
}

TEST_F(ReaderOptionsTest, AnyKeyButThePageKeysAndSpaceStopsAutoTurn)
{
    MainWindow &w = startWith();
    openLines(QStringLiteral("a.txt"), 200);
    ReadingView *view = plainView(w);
    AutoTurn *turn = w.autoTurn();
    struct Case {
        int key;
        bool stops;
    };
    for (const Case c :
         {Case{Qt::Key_PageDown, false}, Case{Qt::Key_PageUp, false}, Case{Qt::Key_Space, false},
          Case{Qt::Key_Down, true}, Case{Qt::Key_A, true}, Case{Qt::Key_Escape, true}}) {
        turn->start();
        QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &press);
        QKeyEvent release(QEvent::KeyRelease, c.key, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &release);
        EXPECT_EQ(turn->running(), !c.stops) << c.key;
        EXPECT_EQ(autoTurnAction()->isChecked(), !c.stops) << c.key;
        // A Space may have sent the window to the tray.
        if (!w.isVisible())
            part<TrayController>(w, QStringLiteral("tray"))->restoreFromTray();
    }
}

TEST_F(ReaderOptionsTest, WithSmartNextAutoTurnGoesOnIntoTheNextFileOfTheSeries)
{
    MainWindow &w = startWith();
    w.state().nextPageOpensNextFile = true;
    openLines(QStringLiteral("书1.txt"), 3);
    QString text;
    for (int i = 0; i < 200; ++i)
        text += QStringLiteral("后一篇%1。\r\n").arg(i);
    writeGbk(doc(QStringLiteral("书2.txt")), text);
    AutoTurn *turn = w.autoTurn();
    autoTurnAction()->trigger();
    for (int step = 0; step < 5 && w.state().currentFile != doc(QStringLiteral("书2.txt")); ++step)
        turn->tick();
    settle();
    EXPECT_EQ(w.state().currentFile, doc(QStringLiteral("书2.txt")));
    EXPECT_TRUE(turn->running());
    const qint64 top = plainView(w)->topPosition();
    turn->tick();
    EXPECT_GT(plainView(w)->topPosition(), top);
}

TEST_F(ReaderOptionsTest, SmoothAutoTurnMovesALineAtAPageEveryNSeconds)
{
    MainWindow &w = startWith();
    openLines(QStringLiteral("a.txt"), 200);
    ReadingView *view = plainView(w);
    AutoTurn *turn = w.autoTurn();
    turn->setSmooth(true);
    turn->setSeconds(10);
    turn->start();
    const int lines = view->viewport()->height() / view->fontMetrics().lineSpacing();
    ASSERT_GT(lines, 1);
    EXPECT_EQ(turn->stepIntervalMs(), 10000 / lines);
    turn->tick();
    const qint64 one = view->topPosition();
    EXPECT_GT(one, 0);
    ReadingView reference;
    reference.resize(view->size());
    reference.setFont(view->font());
    reference.setText(view->text());
    reference.turnPageDown();
    EXPECT_LT(one, reference.topPosition());
}

} // namespace
