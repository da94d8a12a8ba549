// Where the keyboard goes: into the view that shows the document after
// start-up and after every way of opening a document; and Enter in the
// recent list. (Back from the tray: tests/x11/restore_place_test.cpp, where
// the window is really made active.)
#include "formfixture.h"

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

QString focusName()
{
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
}

class KeyboardFocusTest : public FormFixture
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
        Form1 &f = start();
        ASSERT_NO_FATAL_FAILURE(activate(f));
        EXPECT_EQ(focusName(), QStringLiteral("Text1")); // the help sentence
    }
    const QString first = novel(QStringLiteral("小说1.txt"));
    const QString second = novel(QStringLiteral("小说2.txt"));
    Form1 &f = start(first);
    ASSERT_NO_FATAL_FAILURE(activate(f));
    ASSERT_EQ(f.m.CurFile, first);
    EXPECT_EQ(focusName(), QStringLiteral("Text1"));
    pressInWindow(Qt::Key_PageDown);
    EXPECT_GT(f.Text1->SelStart(), 0); // a page turned
    EXPECT_TRUE(f.Option4->isChecked());
    // Right opens the next file of the series instead of switching the side bar.
    pressInWindow(Qt::Key_Right);
    EXPECT_EQ(f.m.CurFile, second);
    EXPECT_TRUE(f.Option4->isChecked());
    EXPECT_FALSE(f.Option5->isChecked());
}

TEST_F(KeyboardFocusTest, EveryWayOfOpeningLeavesTheKeyboardInTheShownView)
{
    Form1 &f = start();
    ASSERT_NO_FATAL_FAILURE(activate(f));
    const QString small = novel(QStringLiteral("短篇.txt"));
    const QString large = largeDocument(QStringLiteral("长篇.txt"));
    const QString part1 = novel(QStringLiteral("连载1.txt"));
    novel(QStringLiteral("连载2.txt"));
    const auto drop = [&f](const QString &path) {
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(path)});
        QWidget *target = f.loader->visibleView()->viewport();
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
             f.Open->trigger();
         },
         "text12"},
        {"open dialog, small",
         [&] {
             dialogs.openAnswers.push_back(small);
             f.Open->trigger();
         },
         "Text1"},
        {"history menu item", [&] { f.Lishi->action(2)->trigger(); }, "text12"},
        {"recent list row",
         [&] {
             f.Option5->click();
             f.List1->setCurrentRow(2);
             emit f.List1->itemClicked(f.List1->item(2));
         },
         "Text1"},
        {"drop", [&] { drop(part1); }, "Text1"},
        {"series step", [&] { f.ManuDownFile->trigger(); }, "Text1"},
        {"continue last reading",
         [&] {
             f.m.ResumePath = large;
             f.Lishi->action(0)->setEnabled(true);
             f.Lishi->action(0)->trigger();
         },
         "text12"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.how);
        // The reader was last in the side bar.
        f.Cmdleft->setFocus();
        ASSERT_EQ(focusName(), QStringLiteral("Cmdleft"));
        c.open();
        EXPECT_EQ(f.loader->visibleView()->objectName(), QLatin1String(c.view));
        EXPECT_EQ(focusName(), QLatin1String(c.view));
    }
}

TEST_F(KeyboardFocusTest, ArrowsAndEnterInTheRecentListOpenTheRow)
{
    Form1 &f = start();
    const QString a = novel(QStringLiteral("甲.txt"), 5);
    const QString b = novel(QStringLiteral("乙.txt"), 5);
    const QString c = novel(QStringLiteral("丙.txt"), 5);
    for (const QString &p : {a, b, c})
        f.loader->OpenDocument(p);
    f.Option5->click();
    ASSERT_NO_FATAL_FAILURE(activate(f));
    ASSERT_EQ(f.List1->count(), 4); // 继续上次阅读, 丙, 乙, 甲
    f.List1->setFocus();
    f.List1->setCurrentRow(0);
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Up})
        press(f.List1, key);
    EXPECT_EQ(f.List1->currentRow(), 2);
    EXPECT_EQ(f.m.CurFile, c); // moving opens nothing
    for (const Qt::Key enter : {Qt::Key_Return, Qt::Key_Enter}) {
        SCOPED_TRACE(enter);
        f.List1->setFocus();
        f.List1->setCurrentRow(3); // the oldest entry
        const QString oldest = f.Lishi->caption(3);
        press(f.List1, enter);
        EXPECT_EQ(f.m.CurFile, oldest);
        EXPECT_EQ(f.Lishi->caption(1), oldest);
        EXPECT_EQ(focusName(), QStringLiteral("Text1"));
    }
}

} // namespace
