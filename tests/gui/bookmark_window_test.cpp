// Bookmarks (最近阅读 → 添加书签, 书签…) on the document on screen, driven
// through the main window's own items, with Bookmarks.ini in the private
// program folder.
#include "core/bookmarks.h"
#include "gui/bookmarks/bookmarkwindow.h"
#include "mainwindowfixture.h"
#include "mainwindowparts.h"

#include <QFile>
#include <QMouseEvent>
#include <QPushButton>
#include <QTreeWidget>

using namespace qm;
using namespace qm::test;

namespace
{

class BookmarkTest : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        path = doc(QStringLiteral("书签小说.txt"));
        QString text;
        for (int i = 0; i < 300; ++i)
            text += QStringLiteral("第%1行，　正文。\r\n").arg(i);
        text += QStringLiteral("完");
        writeGbk(path, text);
    }
    MainWindow &open()
    {
        MainWindow &f = start(path);
        f.resize(800, 600);
        f.show();
        settle();
        return f;
    }
    ReadingView *shown() const { return ui::documentLoader(*form)->visibleView(); }
    BookmarkWindow *window() const { return ui::part<BookmarkWindow>(*form, "bookmarkWindow"); }
    QTreeWidget *list() const { return ui::part<QTreeWidget>(*form, "bookmarkList"); }
    void trigger(const char *action) { ui::part<QAction>(*form, action)->trigger(); }
    void clickButton(const char *name) { ui::part<QPushButton>(*form, name)->click(); }
    // The offset of line `n` of the document (lines end in CR LF).
    qint64 lineStart(int n) const
    {
        return shown()->text().indexOf(QStringLiteral("第%1行").arg(n));
    }
    // Marks the place at line `n`, three characters into it.
    void markAtLine(int n)
    {
        shown()->setCaret(lineStart(n) + 3);
        trigger("addBookmarkAction");
    }
    QList<Bookmark> onDisk() const
    {
        QFile in(BookmarkWindow::filePath());
        if (!in.open(QIODevice::ReadOnly))
            return {};
        return decodeBookmarks(in.readAll());
    }
    QStringList column(int c) const
    {
        QStringList out;
        for (int i = 0; i < list()->topLevelItemCount(); ++i)
            out << list()->topLevelItem(i)->text(c);
        return out;
    }
    void clickRow(int row)
    {
        QWidget *area = list()->viewport();
        const QPoint at = list()->visualItemRect(list()->topLevelItem(row)).center();
        QMouseEvent down(QEvent::MouseButtonPress, at, area->mapToGlobal(at), Qt::LeftButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(area, &down);
        QMouseEvent up(QEvent::MouseButtonRelease, at, area->mapToGlobal(at), Qt::LeftButton,
                       Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(area, &up);
    }

    QString path;
};

TEST_F(BookmarkTest, PlacesSurviveARestartAndAClickPutsTheirLineAtTheTop)
{
    open();
    EXPECT_EQ(ui::part<QAction>(*form, "addBookmarkAction")->shortcut(),
              QKeySequence(Qt::CTRL | Qt::Key_B));
    EXPECT_EQ(BookmarkWindow::filePath(), programFile(QStringLiteral("Bookmarks.ini")));
    markAtLine(120);
    markAtLine(20);
    const qint64 at120 = lineStart(120) + 3, at20 = lineStart(20) + 3;
    const qint64 length = shown()->length();
    QList<Bookmark> saved = onDisk();
    ASSERT_EQ(saved.size(), 2);
    EXPECT_EQ(saved[0].path, path);
    EXPECT_EQ(saved[0].caret, at120);
    EXPECT_EQ(saved[0].label, QStringLiteral("第120行，　正文。"));
    EXPECT_GT(saved[0].added, 0);

    form.reset();
    open();
    trigger("bookmarksAction");
    ASSERT_TRUE(window()->isVisible());
    // In the order of their places, with the share of the text before them.
    EXPECT_EQ(column(0), (QStringList{"第20行，　正文。", "第120行，　正文。"}));
    EXPECT_EQ(column(1),
              (QStringList{bookmarkPercent(at20, length), bookmarkPercent(at120, length)}));
    EXPECT_FALSE(column(2).contains(QString()));

    shown()->setCaretAtTop(0);
    clickRow(1);
    EXPECT_EQ(shown()->caret(), at120);
    EXPECT_EQ(shown()->topPosition(), lineStart(120));
}

TEST_F(BookmarkTest, RenameAndDeleteAreWrittenAndLeaveOtherDocumentsAlone)
{
    const Bookmark other{doc(QStringLiteral("别的.txt")), 5, 7, QStringLiteral("别的书")};
    ASSERT_TRUE(writeBookmarksFile(programFile(QStringLiteral("Bookmarks.ini")), {other}));
    open();
    markAtLine(3);
    markAtLine(9);
    trigger("bookmarksAction");
    ASSERT_EQ(list()->topLevelItemCount(), 2);
    EXPECT_EQ(window()->bookmarks().size(), 3);

    // The label's edit, as the editor commits it.
    list()->topLevelItem(1)->setText(0, QStringLiteral("要紧处 & [x]\t"));
    settle();
    EXPECT_EQ(column(0), (QStringList{"第3行，　正文。", "要紧处 & [x]\t"}));
    QList<Bookmark> saved = onDisk();
    ASSERT_EQ(saved.size(), 3);
    EXPECT_EQ(saved[2].label, QStringLiteral("要紧处 & [x]\t"));

    list()->setCurrentItem(list()->topLevelItem(0));
    clickButton("deleteBookmarkButton");
    EXPECT_EQ(column(0), (QStringList{"要紧处 & [x]\t"}));
    saved = onDisk();
    ASSERT_EQ(saved.size(), 2);
    EXPECT_EQ(saved[0], other);
    EXPECT_EQ(saved[1].caret, lineStart(9) + 3);
}

TEST_F(BookmarkTest, ADamagedFileIsReadAsFarAsItGoesAndKeptAside)
{
    const QString file = programFile(QStringLiteral("Bookmarks.ini"));
    const QByteArray bytes = "[Bookmarks]\n" + encodeBookmarks({{path, 40, 1, "好的"}}).sliced(12) +
                             "not a bookmark\n" +
                             encodeBookmarks({{path, 80, 2, "cut"}}).sliced(12).chopped(3);
    writeBytes(file, bytes);
    open();
    trigger("bookmarksAction");
    EXPECT_EQ(column(0), (QStringList{"好的"}));
    ASSERT_FALSE(dialogs.messages.isEmpty());
    EXPECT_TRUE(dialogs.messages.last().text.contains(QStringLiteral("改名保留")));
    EXPECT_EQ(readBytes(file + QStringLiteral(".bak")), bytes);

    // The next write holds what was read and the new one; the original stays.
    markAtLine(2);
    const QList<Bookmark> saved = onDisk();
    ASSERT_EQ(saved.size(), 2);
    EXPECT_EQ(saved[0].label, QStringLiteral("好的"));
    EXPECT_EQ(readBytes(file + QStringLiteral(".bak")), bytes);
}

TEST_F(BookmarkTest, ClearingTheHistoryDropsThemOnlyAfterAYes)
{
    open();
    const QString file = BookmarkWindow::filePath();
    // Nothing to drop: nothing asked.
    trigger("clearHistoryAction");
    EXPECT_TRUE(dialogs.messages.isEmpty());

    markAtLine(5);
    dialogs.messageAnswers = {MsgResult::No};
    trigger("clearHistoryAction");
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].buttons, MsgButtons::YesNo);
    EXPECT_TRUE(dialogs.messages[0].text.contains(QStringLiteral("书签")));
    EXPECT_EQ(onDisk().size(), 1);
    EXPECT_EQ(window()->bookmarks().size(), 1);

    dialogs.messageAnswers = {MsgResult::Yes};
    trigger("clearHistoryAction");
    EXPECT_EQ(dialogs.messages.size(), 2);
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_TRUE(window()->bookmarks().isEmpty());
}

} // namespace
