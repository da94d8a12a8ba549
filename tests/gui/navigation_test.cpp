// Page turns, steps through a numbered series, the keys and double-click that
// minimise the reader, and caret tracking.
#include "mainwindowfixture.h"

#include "core/navigation.h"
#include "gui/controls/aerobutton.h"
#include "textview/readingview.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

using namespace qm;
using namespace qm::test;

namespace
{

// A text of many short lines (several pages), ending in a long line so that
// the start of the last line is not the end of the text.
QString pages(const QString &name)
{
    QString t;
    for (int i = 0; i < 120; ++i)
        t += name + QStringLiteral("第%1行\r\n").arg(i);
    return t + QStringLiteral("最后一行文字很长很长很长");
}

class NavigationTest : public MainWindowFixture
{
protected:
    QString file(const QString &relative, const QString &text = {})
    {
        const QString path = doc(relative);
        QDir().mkpath(QFileInfo(path).path());
        // UTF-8: the GBK bytes of some names (小说) happen to be valid UTF-8.
        writeBytes(path, (text.isEmpty() ? relative : text).toUtf8());
        return path;
    }
};

TEST(NextPageDecision, EndOfTextOrUnmovedCaretStepsOnlyWithSmartNext)
{
    const struct {
        bool smartNext;
        qint64 caret, length;
        std::optional<qint64> endMark;
        bool steps;
    } cases[] = {
        {true, 8, 10, {}, false}, {true, 9, 10, {}, true},    {true, 10, 10, {}, true},
        {true, 0, 0, {}, true},   {true, 5, 10, 5, true},     {true, 5, 10, 6, false},
        {true, 0, 10, {}, false}, {false, 10, 10, 10, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(nextPageStepsFile(c.smartNext, c.caret, c.length, c.endMark), c.steps)
            << c.caret << "/" << c.length << " mark " << c.endMark.value_or(-1);
}

TEST_F(NavigationTest, SeriesStepsToTheNeighbourOrTheOneAfterOrNothing)
{
    MainWindow &f = start();
    const struct {
        QString dir, from;
        QStringList present;
        int step;
        QString opens; // empty: nothing happens
        bool padded = false;
    } cases[] = {
        {"a", "小说12.txt", {"小说13.txt", "小说14.txt"}, 1, "小说13.txt"},
        {"b", "小说12.txt", {"小说14.txt"}, 1, "小说14.txt"},
        {"c", "小说12.txt", {"小说15.txt"}, 1, {}},
        {"d", "小说12.txt", {"小说11.txt", "小说10.txt"}, -1, "小说11.txt"},
        {"e", "小说12.txt", {"小说10.txt"}, -1, "小说10.txt"},
        {"f", "part01.txt", {"part02.txt", "part2.txt"}, 1, "part2.txt"},
        {"g", "第3章.txt", {"第4章.txt", "第3章1.txt"}, 1, "第3章1.txt"},
        {"h", "小说 12.txt", {"小说 13.txt", "小说13.txt"}, 1, "小说13.txt"},
        {"i", "1.txt", {"0.txt"}, -1, "0.txt"},
        {"j", "0.txt", {"-1.txt"}, -1, "-1.txt"},
        {"k", "卷7.rtf", {"卷8.rtf", "卷8.txt"}, 1, "卷8.txt"},
        {"l", "小说12.txt", {"小说13.txt"}, 1, "小说13.txt", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE((c.dir + u'/' + c.from).toStdString());
        const QString from = file(c.dir + u'/' + c.from, QStringLiteral("起点"));
        for (const QString &p : c.present)
            file(c.dir + u'/' + p);
        ui::documentLoader(f)->openDocument(from);
        ASSERT_EQ(f.state().currentFile, from);
        if (c.padded)
            f.state().currentFile = QStringLiteral("  ") + from + u' ';
        dialogs.messages.clear();
        (c.step > 0 ? ui::nextFileAction(f) : ui::previousFileAction(f))->trigger();
        if (c.opens.isEmpty()) {
            EXPECT_EQ(f.state().currentFile, from);
            EXPECT_EQ(ui::documentLoader(f)->visibleView()->text(), QStringLiteral("起点"));
        } else {
            EXPECT_EQ(f.state().currentFile, doc(c.dir + u'/' + c.opens));
            EXPECT_EQ(ui::documentLoader(f)->visibleView()->text(), c.dir + u'/' + c.opens);
            EXPECT_EQ(ui::historyMenu(f)->caption(1), doc(c.dir + u'/' + c.opens));
        }
        EXPECT_TRUE(dialogs.messages.isEmpty());
    }
}

TEST_F(NavigationTest, HistoryIsSavedAndReloadedOnlyWhileTheCurrentFileExists)
{
    MainWindow &f = start();
    int refreshes = 0;
    QObject::connect(ui::navigation(f), &Navigation::historyRefreshWanted, &f,
                     [&] { ++refreshes; });
    const QString lishi = programFile(QStringLiteral("Lishi.ly"));
    f.state().currentFile = doc(QStringLiteral("不存在12.txt"));
    ui::nextFileAction(f)->trigger();
    EXPECT_EQ(refreshes, 0);
    EXPECT_FALSE(QFile::exists(lishi));
    ui::documentLoader(f)->openDocument(file(QStringLiteral("在12.txt")));
    ASSERT_TRUE(QFile::remove(lishi));
    ui::nextFileAction(f)->trigger();
    EXPECT_EQ(refreshes, 1);
    EXPECT_TRUE(QFile::exists(lishi)); // written before the step looked in it
}

TEST_F(NavigationTest, HistoryHitOpensWithItsSavedCaret)
{
    MainWindow &f = start();
    const QString twelve = file(QStringLiteral("小说12.txt"), pages(QStringLiteral("甲")));
    const QString thirteen = file(QStringLiteral("小说13.txt"), pages(QStringLiteral("乙")));
    ui::documentLoader(f)->openDocument(thirteen);
    ui::plainView(f)->setCaret(40);
    press(ui::plainView(f), Qt::Key_Control); // caret tracking records 40
    ui::documentLoader(f)->openDocument(twelve);
    ASSERT_EQ(ui::historyMenu(f)->caption(2), thirteen);
    ASSERT_EQ(ui::historyMenu(f)->tag(2), QStringLiteral("40"));
    ui::nextFileAction(f)->trigger();
    EXPECT_EQ(f.state().currentFile, thirteen);
    EXPECT_EQ(ui::plainView(f)->caret(), 40);
}

TEST_F(NavigationTest, HistoryIsSearchedBeforeTheFolderAndGoesThroughTheLishiClick)
{
    MainWindow &f = start();
    const QString twelve = file(QStringLiteral("小说12.txt"));
    const QString thirteen = file(QStringLiteral("小说13.txt"));
    file(QStringLiteral("小说14.txt"));
    ui::documentLoader(f)->openDocument(thirteen);
    ui::documentLoader(f)->openDocument(twelve);
    QList<int> clicked;
    QObject::connect(ui::navigation(f), &Navigation::historyEntryWanted, &f,
                     [&](int k) { clicked << k; });
    ui::nextFileAction(f)->trigger();
    EXPECT_EQ(clicked, QList<int>{2});
    EXPECT_EQ(f.state().currentFile, thirteen);

    // An entry whose file is gone still wins over the file after it.
    ui::documentLoader(f)->openDocument(twelve);
    QFile::remove(thirteen);
    ui::nextFileAction(f)->trigger();
    EXPECT_EQ(f.state().currentFile, thirteen);
    EXPECT_EQ(f.windowTitle(), f.state().appTitle);
    EXPECT_EQ(ui::plainView(f)->text(), QStringLiteral("小说12.txt"));
}

TEST_F(NavigationTest, NextPageAtTheEndOpensTheNextFile)
{
    MainWindow &f = start();
    const QString twelve = file(QStringLiteral("小说12.txt"), pages(QStringLiteral("甲")));
    const QString thirteen = file(QStringLiteral("小说13.txt"));
    for (const bool smart : {false, true}) {
        f.state().nextPageOpensNextFile = smart;
        ui::documentLoader(f)->openDocument(twelve);
        ui::plainView(f)->setCaret(ui::plainView(f)->length());
        ui::nextPageButton(f)->click();
        settle();
        EXPECT_EQ(f.state().currentFile, smart ? thirteen : twelve) << smart;
    }
}

// The page buttons turn the page before their click returns; the end mark
// and the recorded caret are the caret before the turn, as a page key
// records it.
TEST_F(NavigationTest, PageButtonsTurnAtOnceAndMarkTheCaretBeforeTheTurn)
{
    MainWindow &f = start();
    ui::documentLoader(f)->openDocument(
        file(QStringLiteral("长篇.txt"), pages(QStringLiteral("甲"))));
    ui::plainView(f)->setCaret(0);
    ui::nextPageButton(f)->click();
    EXPECT_EQ(ui::navigation(f)->endMark(), 0);
    EXPECT_EQ(f.state().recordedCaret, 0);
    const qint64 down = ui::plainView(f)->caret();
    EXPECT_GT(down, 0);
    ui::nextPageButton(f)->click();
    const qint64 twice = ui::plainView(f)->caret();
    EXPECT_GT(twice, down);
    EXPECT_EQ(ui::navigation(f)->endMark(), down);
    EXPECT_EQ(f.state().recordedCaret, down);
    // Nothing is left queued to turn a page again.
    settle();
    EXPECT_EQ(ui::plainView(f)->caret(), twice);

    ui::previousPageButton(f)->click();
    EXPECT_EQ(ui::navigation(f)->endMark(), twice);
    EXPECT_EQ(f.state().recordedCaret, twice);
    EXPECT_LT(ui::plainView(f)->caret(), twice);
    // The same turn as the key gives: Page Down from here comes back.
    press(ui::plainView(f), Qt::Key_PageDown);
    EXPECT_EQ(ui::plainView(f)->caret(), twice);
}

TEST_F(NavigationTest, UnmovedPageDownThenNextPageOpensTheNextFile)
{
    MainWindow &f = start();
    const QString twelve = file(QStringLiteral("小说12.txt"), pages(QStringLiteral("甲")));
    const QString thirteen = file(QStringLiteral("小说13.txt"));
    ui::documentLoader(f)->openDocument(twelve);
    const qint64 length = ui::plainView(f)->length();
    qint64 beforeLastTurn = -1;
    int turns = 0;
    for (; turns < 200 && f.state().currentFile == twelve; ++turns) {
        const qint64 before = ui::plainView(f)->caret();
        // The last page-down left the caret where it was.
        const bool unmoved = before == beforeLastTurn;
        ui::nextPageButton(f)->click();
        settle();
        if (f.state().currentFile != twelve) {
            EXPECT_TRUE(unmoved) << "opened while the caret still moved, at " << before;
            EXPECT_LE(before, length - 2); // not the end-of-text rule
            break;
        }
        EXPECT_FALSE(unmoved);
        beforeLastTurn = before;
    }
    EXPECT_EQ(f.state().currentFile, thirteen);
    EXPECT_GT(turns, 2); // it paged through the text first
}

TEST_F(NavigationTest, PreviousPageAtTheTopThenNextPageOpensTheNextFile)
{
    MainWindow &f = start();
    ui::documentLoader(f)->openDocument(
        file(QStringLiteral("小说12.txt"), pages(QStringLiteral("甲"))));
    const QString thirteen = file(QStringLiteral("小说13.txt"));
    ui::plainView(f)->setCaret(0);
    ui::previousPageButton(f)->click();
    settle();
    EXPECT_EQ(ui::plainView(f)->caret(), 0);
    ui::nextPageButton(f)->click();
    EXPECT_EQ(f.state().currentFile, thirteen);
}

// The side bar marks the file open, also after a step through a series
// keeps its folder; marking it opens nothing again.
TEST_F(NavigationTest, TheSideBarMarksTheFileAStepOpened)
{
    MainWindow &f = start();
    const QString twelve = file(QStringLiteral("卷/小说12.txt"), QStringLiteral("十二"));
    const QString thirteen = file(QStringLiteral("卷/小说13.txt"), QStringLiteral("十三"));
    file(QStringLiteral("卷/别的.txt"));
    ui::documentLoader(f)->openDocument(twelve);
    FileList *list = ui::fileList(f);
    const auto marked = [list] {
        QStringList out;
        for (int row : list->selectedRows())
            out << list->filePath(row);
        return out;
    };
    EXPECT_EQ(marked(), QStringList{twelve});
    const int opensBefore = ui::historyMenu(f)->count();
    ui::nextFileAction(f)->trigger();
    ASSERT_EQ(f.state().currentFile, thirteen);
    EXPECT_EQ(marked(), QStringList{thirteen});
    EXPECT_EQ(list->filePath(list->currentRow()), thirteen);
    EXPECT_EQ(ui::historyMenu(f)->count(), opensBefore + 1); // 13 came in once
    EXPECT_EQ(ui::historyMenu(f)->caption(1), thirteen);
}

TEST_F(NavigationTest, ArrowsStepOnlyWithArrowNextAndEditingOff)
{
    MainWindow &f = start();
    const QString twelve = file(QStringLiteral("小说12.txt"), QStringLiteral("十二回正文"));
    const QString eleven = file(QStringLiteral("小说11.txt"));
    const QString thirteen = file(QStringLiteral("小说13.txt"));
    const struct {
        bool arrowNext, editing;
        int key;
        QString opens;
    } cases[] = {
        {true, false, Qt::Key_Right, thirteen}, {true, false, Qt::Key_Left, eleven},
        {true, true, Qt::Key_Right, twelve},    {false, false, Qt::Key_Right, twelve},
        {true, false, Qt::Key_Down, twelve},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.arrowNext << c.editing << " key " << c.key);
        ui::documentLoader(f)->openDocument(twelve);
        f.state().arrowsOpenFiles = c.arrowNext;
        ui::saveAction(f)->setVisible(c.editing);
        ui::plainView(f)->setCaret(2);
        press(ui::plainView(f), c.key);
        EXPECT_EQ(f.state().currentFile, c.opens);
        if (c.opens == twelve) {
            EXPECT_EQ(f.state().recordedCaret, 2); // recorded before the key acts
        } else {
            // Recorded for the document left; the one opened has its own,
            // and the key acts in it: Right moves on from the start, Left
            // stays there.
            EXPECT_EQ(ui::historyMenu(f)->tag(2), QStringLiteral("2"));
            EXPECT_EQ(f.state().recordedCaret, 0);
            EXPECT_EQ(ui::plainView(f)->caret(), c.key == Qt::Key_Right ? 1 : 0);
        }
        if (c.opens == twelve && c.key == Qt::Key_Right) {
            EXPECT_EQ(ui::plainView(f)->caret(), 3); // the view still moves the caret
        }
    }
}

// The key is not consumed: after it opened the next file it acts there, from
// the caret restored from the history, in whichever view shows that file.
TEST_F(NavigationTest, TheArrowThatOpensTheNextFileActsInIt)
{
    MainWindow &f = start();
    const QString twelve = file(QStringLiteral("小说12.txt"), QStringLiteral("十二回正文"));
    const QString thirteen = file(QStringLiteral("小说13.txt"), QStringLiteral("第十三回的正文"));
    ui::documentLoader(f)->openDocument(thirteen);
    ui::plainView(f)->setCaret(4);
    f.state().recordedCaret = 4;
    ui::documentLoader(f)->openDocument(twelve);
    ASSERT_EQ(ui::historyMenu(f)->tag(2), QStringLiteral("4"));
    ui::saveAction(f)->setVisible(false);
    f.state().arrowsOpenFiles = true;
    press(ui::plainView(f), Qt::Key_Right);
    EXPECT_EQ(f.state().currentFile, thirteen);
    EXPECT_EQ(ui::plainView(f)->caret(), 5);

    // A long next file shows in the rich view: the key goes on there, once.
    const QString fourteen = largeDocument(QStringLiteral("小说14.txt"));
    press(ui::plainView(f), Qt::Key_Right);
    ASSERT_EQ(f.state().currentFile, fourteen);
    ASSERT_FALSE(ui::richView(f)->isHidden());
    EXPECT_EQ(ui::richView(f)->caret(), 1);
    EXPECT_EQ(ui::historyMenu(f)->caption(1), fourteen);
    EXPECT_EQ(ui::historyMenu(f)->caption(2), thirteen);
}

TEST_F(NavigationTest, SpaceAndShiftMinimiseOnlyALockedView)
{
    MainWindow &f = start();
    ui::documentLoader(f)->openDocument(file(QStringLiteral("短篇.txt"), QStringLiteral("甲乙")));
    const struct {
        bool locked;
        int key;
        QString text;
        bool minimises;
        QString after;
    } cases[] = {
        {true, Qt::Key_Space, " ", true, "甲乙"},
        {true, Qt::Key_Shift, {}, true, "甲乙"},
        {false, Qt::Key_Space, " ", false, "甲 乙"},
        {false, Qt::Key_Shift, {}, false, "甲乙"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.locked << " key " << c.key);
        ui::plainView(f)->setText(QStringLiteral("甲乙"));
        ui::plainView(f)->setLocked(c.locked);
        ui::richView(f)->setLocked(c.locked);
        ui::plainView(f)->setCaret(1);
        ui::plainView(f)->setFocus();
        press(ui::plainView(f), c.key, c.text);
        EXPECT_EQ(f.isMinimized(), c.minimises);
        EXPECT_FALSE(f.isHidden()); // no tray here: an ordinary minimise
        EXPECT_EQ(ui::plainView(f)->text(), c.after);
        f.showNormal();
    }
}

TEST_F(NavigationTest, WindowKeysMinimiseOnlyWithoutAFocusedControl)
{
    MainWindow &f = start();
    const struct {
        bool locked;
        int key;
        bool minimises;
    } cases[] = {
        {true, Qt::Key_Shift, true},   {false, Qt::Key_Shift, true}, {true, Qt::Key_Space, true},
        {false, Qt::Key_Space, false}, {true, Qt::Key_A, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.locked << " key " << c.key);
        ui::plainView(f)->setLocked(c.locked);
        if (QWidget *w = f.focusWidget())
            w->clearFocus();
        ASSERT_EQ(f.focusWidget(), nullptr);
        press(&f, c.key);
        EXPECT_EQ(f.isMinimized(), c.minimises);
        f.showNormal();
    }
    // A key that a focused control lets pass on to the window is not the
    // window's own.
    ui::plainView(f)->setLocked(false);
    ui::plainView(f)->setFocus();
    ASSERT_EQ(f.focusWidget(), ui::plainView(f));
    press(&f, Qt::Key_Shift);
    EXPECT_FALSE(f.isMinimized());
}

TEST_F(NavigationTest, DoubleClickOnEitherViewMinimises)
{
    MainWindow &f = start();
    for (ReadingView *view : {ui::plainView(f), ui::richView(f)}) {
        view->show();
        const QPointF at(5, 5);
        QMouseEvent e(QEvent::MouseButtonDblClick, at, view->viewport()->mapToGlobal(at),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &e);
        EXPECT_TRUE(f.isMinimized()) << view->objectName().toStdString();
        f.showNormal();
    }
}

// A novel of many pages: every line one line on screen.
QString novel()
{
    QString t;
    for (int i = 0; i < 1500; ++i)
        t += QStringLiteral("第%1行\r\n").arg(i, 4, 10, QLatin1Char('0'));
    return t;
}

void wheelDown(ReadingView *view, int notches)
{
    const QPointF at(20, 20);
    QWheelEvent e(at, view->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120 * notches),
                  Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view->viewport(), &e);
}

TEST_F(NavigationTest, WheelReadingIsThePlaceKeptAndThePageButtonsTurnFromIt)
{
    MainWindow &f = start();
    const QString book = doc(QStringLiteral("长篇.txt"));
    writeGbk(book, novel());
    const QString other = file(QStringLiteral("短篇.txt"));
    ui::documentLoader(f)->openDocument(book);
    ReadingView *view = ui::plainView(f);
    ASSERT_TRUE(view->isLocked());

    wheelDown(view, 10);
    const qint64 top = view->topPosition();
    ASSERT_GT(top, 0);
    EXPECT_EQ(view->caret(), top);
    EXPECT_EQ(f.state().recordedCaret, top);

    // The page buttons turn from the page on screen, both ways.
    ui::nextPageButton(f)->click();
    settle();
    const qint64 next = view->topPosition();
    EXPECT_GT(next, top);
    ui::previousPageButton(f)->click();
    settle();
    EXPECT_EQ(view->topPosition(), top);

    // After the scroll bar was dragged to the middle, likewise.
    QScrollBar *bar = view->verticalScrollBar();
    bar->setSliderDown(true);
    bar->setSliderPosition(bar->maximum() / 2);
    bar->setSliderDown(false);
    const qint64 middle = view->topPosition();
    ASSERT_GT(middle, view->length() / 3);
    EXPECT_EQ(f.state().recordedCaret, middle);
    ui::nextPageButton(f)->click();
    settle();
    EXPECT_GT(view->topPosition(), middle);
    const qint64 read = view->topPosition();
    EXPECT_EQ(view->caret(), read);

    // Select All keeps the page and the place.
    press(view, Qt::Key_Control);
    QKeyEvent all(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
    QApplication::sendEvent(view, &all);
    EXPECT_EQ(view->topPosition(), read);
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(view, &out);
    EXPECT_EQ(f.state().recordedCaret, read);

    // The place is stored with the book, and the book comes back at that
    // page, from the history and from the recent list.
    ui::documentLoader(f)->openDocument(other);
    ASSERT_EQ(ui::historyMenu(f)->caption(2), book);
    EXPECT_EQ(ui::historyMenu(f)->tag(2), QString::number(read));
    ui::historyMenu(f)->action(2)->trigger();
    ASSERT_EQ(f.state().currentFile, book);
    EXPECT_EQ(ui::plainView(f)->caret(), read);
    EXPECT_EQ(ui::plainView(f)->topPosition(), read);

    ui::documentLoader(f)->openDocument(other);
    ui::recentOption(f)->click();
    ui::recentList(f)->setCurrentRow(2);
    emit ui::recentList(f)->itemClicked(ui::recentList(f)->item(2));
    ASSERT_EQ(f.state().currentFile, book);
    EXPECT_EQ(ui::plainView(f)->topPosition(), read);
}

TEST_F(NavigationTest, ContinueReadingShowsTheStoredPlaceOnTheTopLine)
{
    const QString book = doc(QStringLiteral("长篇.txt"));
    writeGbk(book, novel());
    const qint64 place = novel().indexOf(QStringLiteral("第0700行"));
    writeGbk(programFile(QStringLiteral("Options.ini")),
             QStringLiteral("[OPTION]\r\nOpenpath=%1\r\nselstratu=%2\r\n").arg(book).arg(place));
    MainWindow &f = start();
    ui::recentOption(f)->click();
    ui::recentList(f)->setCurrentRow(0);
    emit ui::recentList(f)->itemClicked(ui::recentList(f)->item(0));
    ASSERT_EQ(f.state().currentFile, book);
    EXPECT_EQ(ui::plainView(f)->caret(), place);
    EXPECT_EQ(ui::plainView(f)->topPosition(), place);
}

TEST_F(NavigationTest, CaretIsTrackedByKeysMouseAndFocusOfEitherView)
{
    MainWindow &f = start();
    const QString plain =
        file(QStringLiteral("短篇.txt"), QStringLiteral("第一行\r\n第二行\r\n第三行"));
    const QString large = doc(QStringLiteral("长篇.txt"));
    writeGbk(large, QString(40000, QChar(u'字')));
    for (const QString &path : {plain, large}) {
        ui::documentLoader(f)->openDocument(path);
        ReadingView *view = ui::documentLoader(f)->visibleView();
        SCOPED_TRACE(view->objectName().toStdString());

        view->setCaret(7);
        press(view, Qt::Key_Right);
        EXPECT_EQ(f.state().recordedCaret, 7);
        EXPECT_EQ(view->caret(), 8);

        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(view, &out);
        EXPECT_EQ(f.state().recordedCaret, 8);

        f.state().recordedCaret = -1;
        const QPointF at(2, 2);
        QMouseEvent down(QEvent::MouseButtonPress, at, view->viewport()->mapToGlobal(at),
                         Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &down);
        QMouseEvent up(QEvent::MouseButtonRelease, at, view->viewport()->mapToGlobal(at),
                       Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &up);
        EXPECT_EQ(f.state().recordedCaret, view->caret());
        EXPECT_EQ(view->caret(), 0); // the click put the caret at the top left
    }
}

} // namespace
