// Minimising into the tray, the way back through the icon and its menu, and
// the exit question of the tray menu. Offscreen there is no tray: the tests
// stand in for the desktop's answer to "is there a tray?" and raise the
// icon's activations as the tray would.
#include "mainwindowfixture.h"

#include "textview/readingview.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTextCharFormat>
#include <QTimer>

using namespace qm;
using namespace qm::test;

namespace
{

// Records whether the main window was on screen when a question was asked.
class WatchingDialogs final : public Dialogs
{
public:
    FakeDialogs answers;
    QList<bool> parentVisible;
    MsgResult message(QWidget *parent, const MessageRequest &r) override
    {
        parentVisible << (parent && parent->isVisible());
        return answers.message(parent, r);
    }
    QString openFile(QWidget *p, const FileDialogRequest &r) override
    {
        return answers.openFile(p, r);
    }
    QString saveFile(QWidget *p, const FileDialogRequest &r) override
    {
        return answers.saveFile(p, r);
    }
    std::optional<QFont> chooseFont(QWidget *p, const QFont &f) override
    {
        return answers.chooseFont(p, f);
    }
    std::optional<QColor> chooseColor(QWidget *p, const QColor &c) override
    {
        return answers.chooseColor(p, c);
    }
};

class TrayTest : public MainWindowFixture
{
protected:
    MainWindow &startWithTray(Dialogs *d = nullptr)
    {
        form = std::make_unique<MainWindow>(d ? *d : static_cast<Dialogs &>(dialogs), windows);
        form->start(QString());
        form->trayHostPresent = [] { return true; };
        form->trayClickRestores = [] { return false; }; // an XEmbed-like tray
        return *form;
    }
    void minimise(MainWindow &f)
    {
        f.showMinimized();
        settle();
    }
};

TEST_F(TrayTest, TrayIconHasTheWindowIconTheMenuAndNoTip)
{
    MainWindow &f = startWithTray();
    ASSERT_NE(f.tray, nullptr);
    EXPECT_TRUE(f.tray->isVisible());
    EXPECT_TRUE(f.tray->toolTip().isEmpty());
    EXPECT_EQ(f.tray->icon().cacheKey(), f.windowIcon().cacheKey());
    EXPECT_EQ(f.tray->contextMenu(), f.trayMenu);
}

TEST_F(TrayTest, MinimisingARichDocumentStashesItAndDoubleClickBringsItBack)
{
    MainWindow &f = startWithTray();
    f.loader->openDocument(largeDocument(QStringLiteral("长篇.txt")));
    ASSERT_FALSE(f.richView->isHidden());
    const QString text = f.richView->text();
    const qint64 caret = text.indexOf(QStringLiteral("第50段")) + 2;
    f.richView->setCaret(caret);
    ASSERT_EQ(f.richView->caret(), caret);

    for (const bool changed : {false, true}) {
        SCOPED_TRACE(changed);
        f.state.document.changed = changed;
        minimise(f);
        EXPECT_TRUE(f.isHidden());
        EXPECT_EQ(f.stashedRichViewText(), text);
        EXPECT_TRUE(f.richView->text().isEmpty());
        EXPECT_TRUE(f.richView->isHidden());
        EXPECT_TRUE(f.plainView->isHidden());
        EXPECT_EQ(f.state.document.changed, changed); // setting aside is not an edit

        // Only a double click brings the window back.
        emit f.tray->activated(QSystemTrayIcon::Trigger);
        emit f.tray->activated(QSystemTrayIcon::MiddleClick);
        emit f.tray->activated(QSystemTrayIcon::Context);
        EXPECT_TRUE(f.isHidden());
        emit f.tray->activated(QSystemTrayIcon::DoubleClick);
        EXPECT_FALSE(f.isHidden());
        EXPECT_FALSE(f.isMinimized());
        EXPECT_EQ(f.richView->text(), text);
        EXPECT_FALSE(f.richView->isHidden());
        EXPECT_TRUE(f.plainView->isHidden());
        EXPECT_EQ(f.richView->caret(), caret); // where the reader left it
        EXPECT_TRUE(f.stashedRichViewText().isEmpty());
        EXPECT_EQ(f.state.document.changed, changed);
    }
}

TEST_F(TrayTest, TheRestoredWindowShowsTheLinesThatWereOnScreen)
{
    MainWindow &f = startWithTray();
    const QString path = doc(QStringLiteral("长段落.txt"));
    // Long paragraphs, each wrapped over several lines of the view.
    QString text;
    for (int i = 0; text.size() < 40000; ++i)
        text += QStringLiteral("　　第%1段").arg(i) +
                QStringLiteral("天地玄黄，宇宙洪荒。").repeated(12) + QStringLiteral("\r\n");
    writeGbk(path, text);
    f.loader->openDocument(path);
    ReadingView *view = f.richView;
    ASSERT_FALSE(view->isHidden());
    // The character at the start of the top line on screen.
    const auto firstOnScreen = [view] {
        return view->offsetAt(QPoint(1, view->fontMetrics().height() / 2 + 4));
    };
    for (const int pages : {3, 7}) {
        SCOPED_TRACE(pages);
        for (int i = 0; i < pages; ++i)
            press(view, Qt::Key_PageDown);
        const qint64 top = firstOnScreen();
        const qint64 caret = view->caret();
        ASSERT_GT(top, 0);
        // The top line starts inside a paragraph, not at its beginning.
        ASSERT_NE(view->text().at(top - 1), u'\n');
        EXPECT_EQ(view->topPosition(), top);
        minimise(f);
        ASSERT_TRUE(f.isHidden());
        emit f.tray->activated(QSystemTrayIcon::DoubleClick);
        ASSERT_FALSE(f.isHidden());
        settle();
        EXPECT_EQ(firstOnScreen(), top);
        EXPECT_EQ(view->caret(), caret);
    }
}

TEST_F(TrayTest, ARichTextDocumentKeepsItsFormattingThroughTheTray)
{
    MainWindow &f = startWithTray();
    const QString path = doc(QStringLiteral("page.rtf"));
    QFile::copy(QStringLiteral(QM_TEST_DATA "/richedit-gbk.rtf"), path);
    f.loader->openDocument(path);
    const QString text = f.richView->text();
    const qint64 red = text.indexOf(QStringLiteral("红色"));
    ASSERT_GT(red, 0);
    auto colourAt = [&f](qint64 offset) {
        return f.richView->formatAt(offset).foreground().color();
    };
    ASSERT_EQ(colourAt(red), QColor(192, 0, 0));
    minimise(f);
    ASSERT_TRUE(f.isHidden());
    EXPECT_TRUE(f.richView->text().isEmpty());
    f.trayOpenAction->trigger();
    EXPECT_EQ(f.richView->text(), text);
    EXPECT_EQ(colourAt(red), QColor(192, 0, 0));
}

TEST_F(TrayTest, ATrayWithoutDoubleClicksRestoresOnAClick)
{
    MainWindow &f = startWithTray();
    f.trayClickRestores = [] { return true; };
    minimise(f);
    ASSERT_TRUE(f.isHidden());
    emit f.tray->activated(QSystemTrayIcon::Context);
    EXPECT_TRUE(f.isHidden());
    emit f.tray->activated(QSystemTrayIcon::Trigger);
    EXPECT_FALSE(f.isHidden());
}

TEST_F(TrayTest, TheWindowComesBackWhenTheTrayGoesAway)
{
    MainWindow &f = startWithTray();
    minimise(f);
    ASSERT_TRUE(f.isHidden());
    EXPECT_TRUE(f.trayWatchTimer->isActive());
    f.checkTrayStillThere();
    EXPECT_TRUE(f.isHidden()); // the tray is still there
    f.trayHostPresent = [] { return false; };
    f.checkTrayStillThere();
    EXPECT_FALSE(f.isHidden());
    EXPECT_FALSE(f.trayWatchTimer->isActive());
}

TEST_F(TrayTest, MinimisingAPlainDocumentStashesNothingAndOpenMeShowsIt)
{
    MainWindow &f = startWithTray();
    const QString path = doc(QStringLiteral("短篇.txt"));
    writeGbk(path, QStringLiteral("短篇正文"));
    f.loader->openDocument(path);
    minimise(f);
    EXPECT_TRUE(f.isHidden());
    EXPECT_TRUE(f.stashedRichViewText().isEmpty());
    f.trayOpenAction->trigger(); // "打开" in the tray menu
    EXPECT_FALSE(f.isHidden());
    EXPECT_FALSE(f.isMinimized());
    EXPECT_FALSE(f.plainView->isHidden());
    EXPECT_TRUE(f.richView->isHidden());
    EXPECT_EQ(f.plainView->text(), QStringLiteral("短篇正文"));
}

TEST_F(TrayTest, AMaximisedWindowComesBackMaximised)
{
    MainWindow &f = startWithTray();
    f.showMaximized();
    settle();
    minimise(f);
    ASSERT_TRUE(f.isHidden());
    emit f.tray->activated(QSystemTrayIcon::DoubleClick);
    EXPECT_FALSE(f.isMinimized());
    EXPECT_TRUE(f.isMaximized());
    f.trayExitAction->trigger(); // answered No
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(f.isMaximized());
}

TEST_F(TrayTest, WithoutATrayMinimiseIsOrdinary)
{
    MainWindow &f = start();
    f.trayHostPresent = [] { return false; };
    f.loader->openDocument(largeDocument(QStringLiteral("长篇.txt")));
    const QString text = f.richView->text();
    minimise(f);
    EXPECT_TRUE(f.isMinimized());
    EXPECT_FALSE(f.isHidden());
    EXPECT_EQ(f.richView->text(), text);
    EXPECT_TRUE(f.stashedRichViewText().isEmpty());
}

TEST_F(TrayTest, ExitQuestionAnsweredNoBringsTheWindowBack)
{
    WatchingDialogs d;
    MainWindow &f = startWithTray(&d);
    f.loader->openDocument(largeDocument(QStringLiteral("长篇.txt")));
    const QString text = f.richView->text();
    for (const bool fromTray : {false, true}) {
        SCOPED_TRACE(fromTray);
        if (fromTray)
            minimise(f);
        d.answers.messageAnswers.push_back(MsgResult::No);
        f.trayExitAction->trigger();
        ASSERT_FALSE(d.answers.messages.isEmpty());
        const MessageRequest q = d.answers.messages.takeLast();
        EXPECT_EQ(q.text, QStringLiteral("确定退出 Quillmere 么？"));
        EXPECT_EQ(q.title, QStringLiteral("Quillmere"));
        EXPECT_EQ(q.icon, MsgIcon::Warning);
        EXPECT_EQ(q.buttons, MsgButtons::YesNo);
        EXPECT_EQ(q.defaultButton, MsgResult::No);
        EXPECT_FALSE(d.parentVisible.takeLast()); // asked with the window hidden
        EXPECT_TRUE(f.isVisible());
        EXPECT_FALSE(f.isMinimized());
        EXPECT_EQ(f.richView->text(), text);
        EXPECT_FALSE(f.richView->isHidden());
    }
}

TEST_F(TrayTest, ExitQuestionAnsweredYesPutsTheTextBackAndShutsDown)
{
    WatchingDialogs d;
    MainWindow &f = startWithTray(&d);
    f.loader->openDocument(largeDocument(QStringLiteral("长篇.txt")));
    f.saveAction->setVisible(true); // editing on, and the text changed
    f.state.document.changed = true;
    minimise(f);
    ASSERT_FALSE(f.stashedRichViewText().isEmpty());
    int closed = 0;
    QObject::connect(&f, &MainWindow::closed, [&] { ++closed; });
    d.answers.messageAnswers = {MsgResult::Yes, MsgResult::No};
    f.trayExitAction->trigger();
    // The save prompt saw the text: it was put back before the shutdown.
    ASSERT_EQ(d.answers.messages.size(), 2);
    EXPECT_EQ(d.answers.messages[1].text, QStringLiteral("文件已修改。\r\n\r\n是否保存文件？"));
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(f.stashedRichViewText().isEmpty());
}

TEST_F(TrayTest, CancelledExitFromTheTrayShowsTheWindowNormally)
{
    WatchingDialogs d;
    MainWindow &f = startWithTray(&d);
    f.loader->openDocument(largeDocument(QStringLiteral("长篇.txt")));
    f.saveAction->setVisible(true);
    f.state.document.changed = true;
    minimise(f);
    d.answers.messageAnswers = {MsgResult::Yes, MsgResult::Cancel};
    f.trayExitAction->trigger();
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(f.isMinimized());
    EXPECT_FALSE(f.richView->isHidden());
    EXPECT_FALSE(f.richView->text().isEmpty());
}

} // namespace
