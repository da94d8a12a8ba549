// Where the keyboard goes: into the view that shows the document after
// start-up and after every way of opening a document; and Enter in the
// recent list. (Back from the tray: tests/x11/restore_place_test.cpp, where
// the window is really made active.)
#include "mainwindowfixture.h"

#include "core/version.h"
#include "gui/bookmarks/bookmarkwindow.h"
#include "gui/controls/aerobutton.h"
#include "textview/readingview.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QRadioButton>
#include <QTest>
#include <QUrl>

#include <functional>

using namespace qm;
using namespace qm::test;

namespace
{

// The window becomes the active one, as it does on the desktop when it
// shows: the keyboard then goes to the control that holds its focus.
void activate(QWidget &window)
{
    window.activateWindow();
    settle();
    ASSERT_EQ(QApplication::activeWindow(), &window);
}

// A key pressed while the window is active reaches the focused control.
void pressInWindow(int key)
{
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    press(QApplication::focusWidget(), key);
}

// A key typed into the focused control as the window system delivers it, so
// the window's shortcuts see it first.
void typeInWindow(int key, Qt::KeyboardModifiers modifiers)
{
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
    settle();
}

QString focusName()
{
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
}

class KeyboardFocusTest : public MainWindowFixture
{
protected:
    // A text of many short lines: several pages in a window.
    QString novel(const QString &name, int lines = 300)
    {
        QString text;
        for (int i = 0; i < lines; ++i)
            text += QStringLiteral("　　第%1行，天地玄黄，宇宙洪荒。\r\n").arg(i);
        const QString path = doc(name);
        writeGbk(path, text);
        return path;
    }
};

TEST_F(KeyboardFocusTest, KeysRightAfterStartUpReachTheView)
{
    {
        MainWindow &f = start();
        ASSERT_NO_FATAL_FAILURE(activate(f));
        EXPECT_EQ(focusName(), QStringLiteral("plainView")); // the help sentence
    }
    const QString first = novel(QStringLiteral("小说1.txt"));
    const QString second = novel(QStringLiteral("小说2.txt"));
    MainWindow &f = start(first);
    ASSERT_NO_FATAL_FAILURE(activate(f));
    ASSERT_EQ(f.state().currentFile, first);
    EXPECT_EQ(focusName(), QStringLiteral("plainView"));
    pressInWindow(Qt::Key_PageDown);
    EXPECT_GT(ui::plainView(f)->caret(), 0); // a page turned
    EXPECT_TRUE(ui::fileBrowserOption(f)->isChecked());
    // Right opens the next file of the series instead of switching the side bar.
    pressInWindow(Qt::Key_Right);
    EXPECT_EQ(f.state().currentFile, second);
    EXPECT_TRUE(ui::fileBrowserOption(f)->isChecked());
    EXPECT_FALSE(ui::recentOption(f)->isChecked());
}

TEST_F(KeyboardFocusTest, EveryWayOfOpeningLeavesTheKeyboardInTheShownView)
{
    MainWindow &f = start();
    ASSERT_NO_FATAL_FAILURE(activate(f));
    const QString small = novel(QStringLiteral("短篇.txt"));
    const QString large = largeDocument(QStringLiteral("长篇.txt"));
    const QString part1 = novel(QStringLiteral("连载1.txt"));
    novel(QStringLiteral("连载2.txt"));
    const auto drop = [&f](const QString &path) {
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(path)});
        QWidget *target = ui::documentLoader(f)->visibleView()->viewport();
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton,
                              Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        QDropEvent e(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &e);
    };
    const struct {
        const char *how;
        std::function<void()> open;
        const char *view;
    } cases[] = {
        {"open dialog, large",
         [&] {
             dialogs.openAnswers.push_back(large);
             ui::openAction(f)->trigger();
         },
         "richView"},
        {"open dialog, small",
         [&] {
             dialogs.openAnswers.push_back(small);
             ui::openAction(f)->trigger();
         },
         "plainView"},
        {"history menu item", [&] { ui::historyMenu(f)->action(2)->trigger(); }, "richView"},
        {"recent list row",
         [&] {
             ui::recentOption(f)->click();
             ui::recentList(f)->setCurrentRow(2);
             emit ui::recentList(f)->itemClicked(ui::recentList(f)->item(2));
         },
         "plainView"},
        {"drop", [&] { drop(part1); }, "plainView"},
        {"series step", [&] { ui::nextFileAction(f)->trigger(); }, "plainView"},
        {"continue last reading",
         [&] {
             f.state().resumePath = large;
             ui::historyMenu(f)->action(0)->setEnabled(true);
             ui::historyMenu(f)->action(0)->trigger();
         },
         "richView"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.how);
        // The reader was last in the side bar.
        ui::sideBarToggle(f)->setFocus();
        ASSERT_EQ(focusName(), QStringLiteral("sideBarToggle"));
        c.open();
        EXPECT_EQ(ui::documentLoader(f)->visibleView()->objectName(), QLatin1String(c.view));
        EXPECT_EQ(focusName(), QLatin1String(c.view));
    }
}

TEST_F(KeyboardFocusTest, ArrowsAndEnterInTheRecentListOpenTheRow)
{
    MainWindow &f = start();
    const QString a = novel(QStringLiteral("甲.txt"), 5);
    const QString b = novel(QStringLiteral("乙.txt"), 5);
    const QString c = novel(QStringLiteral("丙.txt"), 5);
    for (const QString &p : {a, b, c})
        ui::documentLoader(f)->openDocument(p);
    ui::recentOption(f)->click();
    ASSERT_NO_FATAL_FAILURE(activate(f));
    ASSERT_EQ(ui::recentList(f)->count(), 4); // 继续上次阅读, 丙, 乙, 甲
    ui::recentList(f)->setFocus();
    ui::recentList(f)->setCurrentRow(0);
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Up})
        press(ui::recentList(f), key);
    EXPECT_EQ(ui::recentList(f)->currentRow(), 2);
    EXPECT_EQ(f.state().currentFile, c); // moving opens nothing
    for (const Qt::Key enter : {Qt::Key_Return, Qt::Key_Enter}) {
        SCOPED_TRACE(enter);
        ui::recentList(f)->setFocus();
        ui::recentList(f)->setCurrentRow(3); // the oldest entry
        const QString oldest = ui::historyMenu(f)->caption(3);
        press(ui::recentList(f), enter);
        EXPECT_EQ(f.state().currentFile, oldest);
        EXPECT_EQ(ui::historyMenu(f)->caption(1), oldest);
        EXPECT_EQ(focusName(), QStringLiteral("plainView"));
    }
}

// The desktop's usual keys, with the view holding the keyboard: Ctrl+O asks
// for a file, F1 opens the help contents, Ctrl+Q leaves through the normal
// exit (the unsaved-edit question included), and the about box names the
// version, the licence and the homepage.
TEST_F(KeyboardFocusTest, CtrlBInTheViewMarksThePlaceOnScreen)
{
    const QString path = novel(QStringLiteral("书签.txt"));
    MainWindow &f = start(path);
    ASSERT_NO_FATAL_FAILURE(activate(f));
    ASSERT_EQ(focusName(), QStringLiteral("plainView"));
    pressInWindow(Qt::Key_PageDown);
    const qint64 place = ui::plainView(f)->readingPlace();
    ASSERT_GT(place, 0);
    const QString text = ui::plainView(f)->text();
    ASSERT_NO_FATAL_FAILURE(typeInWindow(Qt::Key_B, Qt::ControlModifier));
    auto *bookmarks = f.findChild<BookmarkWindow *>(QStringLiteral("bookmarkWindow"));
    ASSERT_NE(bookmarks, nullptr);
    ASSERT_EQ(bookmarks->bookmarks().size(), 1);
    EXPECT_EQ(bookmarks->bookmarks()[0].path, path);
    EXPECT_EQ(bookmarks->bookmarks()[0].caret, place);
    EXPECT_EQ(ui::plainView(f)->text(), text); // the key was the shortcut's alone
}

TEST_F(KeyboardFocusTest, StandardKeysOpenHelpAndQuitAndTheAboutBoxSaysWhatThisIs)
{
    MainWindow &f = start();
    ASSERT_NO_FATAL_FAILURE(activate(f));
    ASSERT_EQ(focusName(), QStringLiteral("plainView"));

    const QString small = novel(QStringLiteral("短篇.txt"), 20);
    dialogs.openAnswers.push_back(small);
    ASSERT_NO_FATAL_FAILURE(typeInWindow(Qt::Key_O, Qt::ControlModifier));
    ASSERT_EQ(dialogs.openRequests.size(), 1);
    EXPECT_EQ(f.state().currentFile, small);

    auto *helpContents = f.findChild<QAction *>(QStringLiteral("helpContentsAction"));
    ASSERT_NE(helpContents, nullptr);
    int helpAsked = 0;
    QObject::connect(helpContents, &QAction::triggered, [&helpAsked] { ++helpAsked; });
    ASSERT_NO_FATAL_FAILURE(typeInWindow(Qt::Key_F1, Qt::NoModifier));
    EXPECT_EQ(helpAsked, 1);

    auto *about = f.findChild<QAction *>(QStringLiteral("aboutAction"));
    ASSERT_NE(about, nullptr);
    auto *helpMenu = f.findChild<QMenu *>(QStringLiteral("helpMenu"));
    ASSERT_NE(helpMenu, nullptr);
    EXPECT_TRUE(helpMenu->actions().contains(about));
    EXPECT_EQ(about->text(), QStringLiteral("关于 Quillmere"));
    const qsizetype before = dialogs.messages.size();
    about->trigger();
    ASSERT_EQ(dialogs.messages.size(), before + 1);
    const MessageRequest &box = dialogs.messages.last();
    EXPECT_EQ(box.title, QStringLiteral("关于 Quillmere"));
    EXPECT_TRUE(box.text.contains(QStringLiteral("Quillmere " QM_VERSION)))
        << box.text.toStdString();
    EXPECT_TRUE(box.text.contains(QStringLiteral("GPL-3.0-or-later")));
    EXPECT_TRUE(box.text.contains(QStringLiteral(QM_HOMEPAGE)));

    // An edited text: the quit key asks about saving first, as 退出 does.
    ui::saveAction(f)->setVisible(true); // editing on
    f.state().document.changed = true;
    dialogs.messageAnswers.push_back(MsgResult::Cancel);
    int closed = 0;
    QObject::connect(&f, &MainWindow::closed, [&closed] { ++closed; });
    const qsizetype asked = dialogs.messages.size();
    ASSERT_NO_FATAL_FAILURE(typeInWindow(Qt::Key_Q, Qt::ControlModifier));
    ASSERT_EQ(dialogs.messages.size(), asked + 1);
    EXPECT_EQ(dialogs.messages.last().text, QStringLiteral("文件已修改。\r\n\r\n是否保存文件？"));
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(f.isVisible());
    dialogs.messageAnswers.push_back(MsgResult::No);
    ASSERT_NO_FATAL_FAILURE(typeInWindow(Qt::Key_Q, Qt::ControlModifier));
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(f.isVisible());
}

} // namespace
