// The find bar (Ctrl+F) and the chapter list (工具 → 章节目录, Ctrl+T) on
// the document on screen, driven through the main window's own parts.
#include "gui/chapters/chapterwindow.h"
#include "gui/find/findbar.h"
#include "mainwindowfixture.h"
#include "mainwindowparts.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolTip>

using namespace qm;
using namespace qm::test;

namespace
{

class FindAndChapters : public MainWindowFixture
{
protected:
    MainWindow &open(const QString &text)
    {
        const QString path = doc(QStringLiteral("小说.txt"));
        writeGbk(path, text);
        MainWindow &f = start(path);
        f.resize(800, 600);
        f.show();
        settle();
        return f;
    }
    ReadingView *shown() const { return ui::documentLoader(*form)->visibleView(); }
    FindBar *findBar() const { return ui::part<FindBar>(*form, "findBar"); }
    ChapterWindow *chapters() const { return ui::part<ChapterWindow>(*form, "chapterWindow"); }
    void trigger(const char *action) { ui::part<QAction>(*form, action)->trigger(); }
    void typeInField(const QString &phrase)
    {
        auto *field = ui::part<QLineEdit>(*findBar(), "findField");
        field->selectAll();
        QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, phrase);
        QCoreApplication::sendEvent(field, &typed);
    }
    void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        keyOn(ui::part<QLineEdit>(*findBar(), "findField"), k, mods);
    }
    static void keyOn(QWidget *w, int k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QKeyEvent down(QEvent::KeyPress, k, mods);
        QCoreApplication::sendEvent(w, &down);
        QKeyEvent up(QEvent::KeyRelease, k, mods);
        QCoreApplication::sendEvent(w, &up);
    }
    static void click(QWidget *w, QPoint at)
    {
        const QPointF global = w->mapToGlobal(at);
        QMouseEvent down(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(w, &down);
        QMouseEvent up(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton,
                       Qt::NoModifier);
        QCoreApplication::sendEvent(w, &up);
    }
    // Runs the event loop until `done` holds or a generous time has passed.
    template <class F> static bool waitFor(F done, int ms = 20000)
    {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        return done();
    }
};

// A novel of many short lines, so the view scrolls.
QString novel(int chapterCount, int linesEach)
{
    QString text = QStringLiteral("书名：风起\r\n");
    for (int c = 1; c <= chapterCount; ++c) {
        if (c == 1)
            text += QStringLiteral("第一卷 少年\r\n");
        text += QStringLiteral("第%1章 标题%1\r\n").arg(c);
        for (int l = 0; l < linesEach; ++l)
            text += QStringLiteral("　　第%1章第%2行正文，他第一次下山。\r\n").arg(c).arg(l);
    }
    return text;
}

TEST_F(FindAndChapters, FindStepsThroughTheWholeTextAndWraps)
{
    QString text = novel(3, 40);
    text += QStringLiteral("最后是Needle");
    open(text);
    ReadingView *view = shown();
    view->setCaret(0);
    trigger("findAction");
    ASSERT_TRUE(findBar()->isVisible());
    // At the bottom of the view, over it.
    EXPECT_EQ(findBar()->geometry().bottom(), view->geometry().bottom());

    typeInField(QStringLiteral("needle")); // case does not count by default
    const qint64 last = text.size() - 6;
    EXPECT_EQ(view->selectionStart(), last);
    EXPECT_EQ(view->selectedText(), QStringLiteral("Needle"));
    EXPECT_EQ(findBar()->countText(), QStringLiteral("第 1 / 1 处"));
    // The match at the very end shows above the bar.
    const QRect at = view->offsetRect(last);
    EXPECT_GE(at.top(), 0);
    EXPECT_LE(at.bottom(), view->viewport()->height() - findBar()->height());

    // With case: no match; the selection stays.
    ui::part<QCheckBox>(*findBar(), "caseSensitiveBox")->setChecked(true);
    EXPECT_EQ(findBar()->countText(), QStringLiteral("无匹配"));
    EXPECT_FALSE(findBar()->findNext());
    EXPECT_EQ(view->selectedText(), QStringLiteral("Needle"));
    ui::part<QCheckBox>(*findBar(), "caseSensitiveBox")->setChecked(false);

    // Enter goes forward through every chapter heading and wraps; Shift+Enter goes back.
    typeInField(QStringLiteral("标题"));
    EXPECT_EQ(findBar()->countText(), QStringLiteral("第 1 / 3 处")); // wrapped from the end
    key(Qt::Key_Return);
    EXPECT_EQ(findBar()->countText(), QStringLiteral("第 2 / 3 处"));
    {
        // Far down the text: shown above the bar, with lines before it on screen.
        const QRect r = view->offsetRect(view->selectionStart());
        EXPECT_EQ(view->selectionStart(), text.indexOf(QStringLiteral("标题2")));
        EXPECT_GE(r.top(), 2 * r.height());
        EXPECT_LE(r.bottom(), view->viewport()->height() - findBar()->height());
    }
    key(Qt::Key_Return);
    key(Qt::Key_Return);
    EXPECT_EQ(findBar()->countText(), QStringLiteral("第 1 / 3 处"));
    EXPECT_EQ(view->selectionStart(), text.indexOf(QStringLiteral("标题1")));
    key(Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(findBar()->countText(), QStringLiteral("第 3 / 3 处"));
    EXPECT_EQ(view->selectionStart(), text.indexOf(QStringLiteral("标题3")));
    EXPECT_FALSE(form->state().document.changed);

    key(Qt::Key_Escape);
    EXPECT_FALSE(findBar()->isVisible());
}

TEST_F(FindAndChapters, FindWorksInALockedViewAndSeesEdits)
{
    open(novel(2, 5));
    ReadingView *view = shown();
    ASSERT_TRUE(view->isLocked());
    trigger("findAction");
    typeInField(QStringLiteral("第2章第4行"));
    EXPECT_EQ(findBar()->countText(), QStringLiteral("第 1 / 1 处"));
    EXPECT_EQ(view->selectedText(), QStringLiteral("第2章第4行"));
    EXPECT_FALSE(form->state().document.changed);

    // A changed text is searched anew, not the one found in before.
    view->setLocked(false);
    view->setCaret(0);
    view->replaceSelection(QStringLiteral("第2章第4行"));
    view->setCaret(0);
    EXPECT_TRUE(findBar()->findNext());
    EXPECT_EQ(findBar()->countText(), QStringLiteral("第 1 / 2 处"));
    EXPECT_EQ(view->selectionStart(), 0);
}

TEST_F(FindAndChapters, TheChapterListFollowsTheCaretAndAClickPutsTheHeadingOnTop)
{
    const QString text = novel(30, 25);
    open(text);
    ReadingView *view = shown();
    view->setCaret(0);
    trigger("chaptersAction");
    ChapterWindow *w = chapters();
    ASSERT_TRUE(w->isVisible());
    auto *list = ui::part<QListWidget>(*w, "chapterList");
    ASSERT_EQ(list->count(), 31); // the volume and thirty chapters
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("第一卷 少年"));
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("第1章 标题1"));
    // Before the first heading nothing is highlighted; the title has the figure.
    EXPECT_EQ(w->windowTitle(), QStringLiteral("章节目录 - 0.0%"));

    for (int row : {20, 3, 29}) {
        QListWidgetItem *item = list->item(row);
        click(list->viewport(), list->visualItemRect(item).center());
        const qint64 heading = text.indexOf(item->text() + QStringLiteral("\r\n"));
        EXPECT_EQ(view->caret(), heading) << row;
        EXPECT_EQ(view->topPosition(), heading) << row;
        EXPECT_EQ(list->currentRow(), row);
        const QString figure = chapters::progressFigure(heading, text.size());
        EXPECT_EQ(w->windowTitle(), QStringLiteral("章节目录 - ") + item->text() + u' ' + figure);
    }

    // Enter on the list jumps too.
    list->setCurrentRow(5);
    keyOn(list, Qt::Key_Return);
    EXPECT_EQ(view->topPosition(), text.indexOf(QStringLiteral("第5章 标题5\r\n")));

    // The caret moved in the view: the list follows (it looks while it shows).
    view->setCaret(text.indexOf(QStringLiteral("第12章第3行")));
    EXPECT_TRUE(waitFor([&] { return list->currentRow() == 12; }));

    // The count label's tooltip says where the reader is.
    auto *label = ui::part<QLabel>(*form, "charCountLabel");
    QHelpEvent help(QEvent::ToolTip, QPoint(1, 1), label->mapToGlobal(QPoint(1, 1)));
    QCoreApplication::sendEvent(label, &help);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("第12章 标题12 ") +
                                    chapters::progressFigure(view->caret(), text.size()));
    // Nothing of it in the main window's caption.
    EXPECT_FALSE(form->windowTitle().contains(QStringLiteral("标题")));
}

TEST_F(FindAndChapters, ALargeNovelIsScannedInTheBackgroundAndTheListFillsAsItGoes)
{
    QString text;
    const QString body =
        QStringLiteral("　　正文正文正文正文正文正文正文正文正文正文，正文正文正文。\r\n");
    int count = 0;
    while (text.size() < 3 * ChapterWindow::kBackgroundFrom) {
        text += QStringLiteral("第%1章 标题\r\n").arg(++count);
        for (int i = 0; i < 200; ++i)
            text += body;
    }
    open(text);
    ChapterWindow *w = chapters();
    auto *list = ui::part<QListWidget>(*w, "chapterList");
    int finished = 0;
    QObject::connect(w, &ChapterWindow::scanFinished, w, [&] { ++finished; });
    std::vector<int> counts; // the list's length after each batch it took
    QObject::connect(list->model(), &QAbstractItemModel::rowsInserted, list,
                     [&] { counts.push_back(list->count()); });
    trigger("chaptersAction");
    ASSERT_TRUE(waitFor([&] { return finished == 1; }));
    QCoreApplication::processEvents(); // the last batch
    EXPECT_EQ(list->count(), count);
    EXPECT_EQ(w->headings().back().title, QStringLiteral("第%1章 标题").arg(count));
    // Filled in steps, not at once at the end.
    ASSERT_GT(counts.size(), 1u);
    EXPECT_LT(counts.front(), count);
    EXPECT_EQ(counts.back(), count);
}

} // namespace
