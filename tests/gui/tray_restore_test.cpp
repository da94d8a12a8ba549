// Minimising into the tray, the way back through the icon and its menu, and
// the exit question of the tray menu. Offscreen there is no tray: the tests
// stand in for the desktop's answer to "is there a tray?" and raise the
// icon's activations as the tray would.
#include "mainwindowfixture.h"

#include "textview/readingview.h"

#include <QAction>
#include <QCoreApplication>
#include <QDeadlineTimer>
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
        // An XEmbed-like tray, which reports double clicks.
        form = std::make_unique<MainWindow>(d ? *d : static_cast<Dialogs &>(dialogs), windows,
                                            fakeTray);
        form->start(QString());
        return *form;
    }
    // A minimise soon after a restore takes effect once the window
    // manager's echo of the earlier one would have passed.
    void minimise(MainWindow &f)
    {
        f.showMinimized();
        QDeadlineTimer bound(3000);
        while (!f.isHidden() && f.isMinimized() && !bound.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        settle();
    }
};

TEST_F(TrayTest, TrayIconHasTheWindowIconTheMenuAndNoTip)
{
    MainWindow &f = startWithTray();
    ASSERT_NE(ui::trayIcon(f), nullptr);
    EXPECT_TRUE(ui::trayIcon(f)->isVisible());
    EXPECT_TRUE(ui::trayIcon(f)->toolTip().isEmpty());
    EXPECT_EQ(ui::trayIcon(f)->icon().cacheKey(), f.windowIcon().cacheKey());
    EXPECT_EQ(ui::trayIcon(f)->contextMenu(), ui::trayMenu(f));
}

TEST_F(TrayTest, MinimisingARichDocumentStashesItAndDoubleClickBringsItBack)
{
    MainWindow &f = startWithTray();
    ui::documentLoader(f)->openDocument(largeDocument(QStringLiteral("长篇.txt")));
    ASSERT_FALSE(ui::richView(f)->isHidden());
    const QString text = ui::richView(f)->text();
    const qint64 caret = text.indexOf(QStringLiteral("第50段")) + 2;
    ui::richView(f)->setCaret(caret);
    ASSERT_EQ(ui::richView(f)->caret(), caret);

    for (const bool changed : {false, true}) {
        SCOPED_TRACE(changed);
        f.state().document.changed = changed;
        minimise(f);
        EXPECT_TRUE(f.isHidden());
        EXPECT_EQ(ui::tray(f)->stashedRichViewText(), text);
        EXPECT_TRUE(ui::richView(f)->text().isEmpty());
        EXPECT_TRUE(ui::richView(f)->isHidden());
        EXPECT_TRUE(ui::plainView(f)->isHidden());
        EXPECT_EQ(f.state().document.changed, changed); // setting aside is not an edit

        // Only a double click brings the window back.
        emit ui::trayIcon(f)->activated(QSystemTrayIcon::Trigger);
        emit ui::trayIcon(f)->activated(QSystemTrayIcon::MiddleClick);
        emit ui::trayIcon(f)->activated(QSystemTrayIcon::Context);
        EXPECT_TRUE(f.isHidden());
        emit ui::trayIcon(f)->activated(QSystemTrayIcon::DoubleClick);
        EXPECT_FALSE(f.isHidden());
        EXPECT_FALSE(f.isMinimized());
        EXPECT_EQ(ui::richView(f)->text(), text);
        EXPECT_FALSE(ui::richView(f)->isHidden());
        EXPECT_TRUE(ui::plainView(f)->isHidden());
        EXPECT_EQ(ui::richView(f)->caret(), caret); // where the reader left it
        EXPECT_TRUE(ui::tray(f)->stashedRichViewText().isEmpty());
        EXPECT_EQ(f.state().document.changed, changed);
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
    ui::documentLoader(f)->openDocument(path);
    ReadingView *view = ui::richView(f);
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
        emit ui::trayIcon(f)->activated(QSystemTrayIcon::DoubleClick);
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
    ui::documentLoader(f)->openDocument(path);
    const QString text = ui::richView(f)->text();
    const qint64 red = text.indexOf(QStringLiteral("红色"));
    ASSERT_GT(red, 0);
    auto colourAt = [&f](qint64 offset) {
        return ui::richView(f)->formatAt(offset).foreground().color();
    };
    ASSERT_EQ(colourAt(red), QColor(192, 0, 0));
    minimise(f);
    ASSERT_TRUE(f.isHidden());
    EXPECT_TRUE(ui::richView(f)->text().isEmpty());
    ui::trayOpenAction(f)->trigger();
    EXPECT_EQ(ui::richView(f)->text(), text);
    EXPECT_EQ(colourAt(red), QColor(192, 0, 0));
}

TEST_F(TrayTest, ATrayWithoutDoubleClicksRestoresOnAClick)
{
    MainWindow &f = startWithTray();
    fakeTray.restoresOnClick = true;
    minimise(f);
    ASSERT_TRUE(f.isHidden());
    emit ui::trayIcon(f)->activated(QSystemTrayIcon::Context);
    EXPECT_TRUE(f.isHidden());
    emit ui::trayIcon(f)->activated(QSystemTrayIcon::Trigger);
    EXPECT_FALSE(f.isHidden());
}

TEST_F(TrayTest, TheWindowComesBackWhenTheTrayGoesAway)
{
    MainWindow &f = startWithTray();
    minimise(f);
    ASSERT_TRUE(f.isHidden());
    EXPECT_TRUE(ui::trayWatchTimer(f)->isActive());
    ui::tray(f)->checkTrayStillThere();
    EXPECT_TRUE(f.isHidden()); // the tray is still there
    fakeTray.isPresent = false;
    ui::tray(f)->checkTrayStillThere();
    EXPECT_FALSE(f.isHidden());
    EXPECT_FALSE(ui::trayWatchTimer(f)->isActive());
}

TEST_F(TrayTest, MinimisingAPlainDocumentStashesNothingAndOpenMeShowsIt)
{
    MainWindow &f = startWithTray();
    const QString path = doc(QStringLiteral("短篇.txt"));
    writeGbk(path, QStringLiteral("短篇正文"));
    ui::documentLoader(f)->openDocument(path);
    minimise(f);
    EXPECT_TRUE(f.isHidden());
    EXPECT_TRUE(ui::tray(f)->stashedRichViewText().isEmpty());
    ui::trayOpenAction(f)->trigger(); // "打开" in the tray menu
    EXPECT_FALSE(f.isHidden());
    EXPECT_FALSE(f.isMinimized());
    EXPECT_FALSE(ui::plainView(f)->isHidden());
    EXPECT_TRUE(ui::richView(f)->isHidden());
    EXPECT_EQ(ui::plainView(f)->text(), QStringLiteral("短篇正文"));
}

TEST_F(TrayTest, AMaximisedWindowComesBackMaximised)
{
    MainWindow &f = startWithTray();
    f.showMaximized();
    settle();
    minimise(f);
    ASSERT_TRUE(f.isHidden());
    emit ui::trayIcon(f)->activated(QSystemTrayIcon::DoubleClick);
    EXPECT_FALSE(f.isMinimized());
    EXPECT_TRUE(f.isMaximized());
    ui::trayExitAction(f)->trigger(); // answered No
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(f.isMaximized());
}

TEST_F(TrayTest, WithoutATrayMinimiseIsOrdinary)
{
    trayHost = &fakeTray;
    fakeTray.isPresent = false;
    MainWindow &f = start();
    ui::documentLoader(f)->openDocument(largeDocument(QStringLiteral("长篇.txt")));
    const QString text = ui::richView(f)->text();
    minimise(f);
    EXPECT_TRUE(f.isMinimized());
    EXPECT_FALSE(f.isHidden());
    EXPECT_EQ(ui::richView(f)->text(), text);
    EXPECT_TRUE(ui::tray(f)->stashedRichViewText().isEmpty());
}

TEST_F(TrayTest, ExitQuestionAnsweredNoBringsTheWindowBack)
{
    WatchingDialogs d;
    MainWindow &f = startWithTray(&d);
    ui::documentLoader(f)->openDocument(largeDocument(QStringLiteral("长篇.txt")));
    const QString text = ui::richView(f)->text();
    for (const bool fromTray : {false, true}) {
        SCOPED_TRACE(fromTray);
        if (fromTray)
            minimise(f);
        d.answers.messageAnswers.push_back(MsgResult::No);
        ui::trayExitAction(f)->trigger();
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
        EXPECT_EQ(ui::richView(f)->text(), text);
        EXPECT_FALSE(ui::richView(f)->isHidden());
    }
}

TEST_F(TrayTest, ExitQuestionAnsweredYesPutsTheTextBackAndShutsDown)
{
    WatchingDialogs d;
    MainWindow &f = startWithTray(&d);
    ui::documentLoader(f)->openDocument(largeDocument(QStringLiteral("长篇.txt")));
    ui::saveAction(f)->setVisible(true); // editing on, and the text changed
    f.state().document.changed = true;
    minimise(f);
    ASSERT_FALSE(ui::tray(f)->stashedRichViewText().isEmpty());
    int closed = 0;
    QObject::connect(&f, &MainWindow::closed, [&] { ++closed; });
    d.answers.messageAnswers = {MsgResult::Yes, MsgResult::No};
    ui::trayExitAction(f)->trigger();
    // The save prompt saw the text: it was put back before the shutdown.
    ASSERT_EQ(d.answers.messages.size(), 2);
    EXPECT_EQ(d.answers.messages[1].text, QStringLiteral("文件已修改。\r\n\r\n是否保存文件？"));
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(ui::tray(f)->stashedRichViewText().isEmpty());
}

TEST_F(TrayTest, CancelledExitFromTheTrayShowsTheWindowNormally)
{
    WatchingDialogs d;
    MainWindow &f = startWithTray(&d);
    ui::documentLoader(f)->openDocument(largeDocument(QStringLiteral("长篇.txt")));
    ui::saveAction(f)->setVisible(true);
    f.state().document.changed = true;
    minimise(f);
    d.answers.messageAnswers = {MsgResult::Yes, MsgResult::Cancel};
    ui::trayExitAction(f)->trigger();
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(f.isMinimized());
    EXPECT_FALSE(ui::richView(f)->isHidden());
    EXPECT_FALSE(ui::richView(f)->text().isEmpty());
}

} // namespace
