// Layout of the main window: the resize rules, the side-bar and page-button
// toggles, the page buttons' hover, and the side-bar lists' context menu.
#include "mainwindowfixture.h"

#include "gui/controls/aerobutton.h"
#include "gui/sidebar/drivelist.h"
#include "gui/sidebar/filelist.h"
#include "gui/sidebar/folderlist.h"
#include "textview/readingview.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QEnterEvent>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QRadioButton>

using namespace qm;
using namespace qm::test;

namespace
{

// Twips to pixels, 15 to one; the rules give places in twips.
int px(int twips)
{
    return twips >= 0 ? twips / 15 : -((-twips + 14) / 15);
}

class LayoutTest : public MainWindowFixture
{
protected:
    // Resizes the window so that its client area is w x h pixels.
    void resizeClient(MainWindow &f, int w, int h)
    {
        for (int i = 0; i < 3 && ui::client(f)->size() != QSize(w, h); ++i) {
            f.resize(f.width() + w - ui::client(f)->width(),
                     f.height() + h - ui::client(f)->height());
            QCoreApplication::processEvents();
        }
        ASSERT_EQ(ui::client(f)->size(), QSize(w, h));
    }
    static void enter(QWidget *w)
    {
        QEnterEvent e(QPointF(3, 3), QPointF(3, 3), w->mapToGlobal(QPointF(3, 3)));
        QApplication::sendEvent(w, &e);
    }
    static void leave(QWidget *w)
    {
        QEvent e(QEvent::Leave);
        QApplication::sendEvent(w, &e);
    }
    // Left and right edge of a control, in pixels.
    static std::pair<int, int> edges(const QWidget *w) { return {w->x(), w->x() + w->width()}; }
};

TEST_F(LayoutTest, ViewsFillTheClientBesideTheSideBarOrAlone)
{
    MainWindow &f = start();
    resizeClient(f, 700, 500);
    const int SW = 700 * 15;
    const int SH = 500 * 15;
    for (ReadingView *v : {ui::plainView(f), ui::richView(f)}) {
        // Shown: from 2335 to 20 twips beyond the client's right edge.
        EXPECT_EQ(edges(v), std::make_pair(px(2335), px(SW + 20)));
        EXPECT_EQ(v->y(), 0);
        EXPECT_EQ(v->height(), px(SH));
    }
    ui::sideBarAction(f)->trigger();
    resizeClient(f, 640, 480);
    // Hidden: beside the toggle, which stays at the left edge uncovering nothing.
    for (ReadingView *v : {ui::plainView(f), ui::richView(f)}) {
        EXPECT_EQ(edges(v), std::make_pair(px(255), 640));
        EXPECT_FALSE(v->geometry().intersects(ui::sideBarToggle(f)->geometry()));
    }
    ui::sideBarAction(f)->trigger();
    for (ReadingView *v : {ui::plainView(f), ui::richView(f)})
        EXPECT_EQ(edges(v), std::make_pair(px(2335), px(640 * 15 + 20)));
}

TEST_F(LayoutTest, FileListAndToggleFollowTheHeightOnlyAbove3110Twips)
{
    MainWindow &f = start();
    resizeClient(f, 600, 400); // 6000 twips high
    const int SH = 6000;
    EXPECT_EQ(ui::fileList(f)->y() + ui::fileList(f)->height(), px(3000 + SH - 3260));
    EXPECT_EQ(ui::sideBarToggle(f)->y(), px(SH - 280));
    EXPECT_EQ(ui::recentList(f)->y() + ui::recentList(f)->height(), px(360 + SH - 630));
    EXPECT_EQ(ui::charCountLabel(f)->pos(), QPoint(px(20), px(SH - 280 + 10)));

    // 3105 twips: at or below the threshold nothing of the two moves.
    const QRect file = ui::fileList(f)->geometry();
    const QRect toggle = ui::sideBarToggle(f)->geometry();
    resizeClient(f, 600, 207);
    EXPECT_EQ(ui::fileList(f)->geometry(), file);
    EXPECT_EQ(ui::sideBarToggle(f)->geometry(), toggle);
    EXPECT_EQ(ui::recentList(f)->y() + ui::recentList(f)->height(), px(360 + 3105 - 630));
    EXPECT_EQ(ui::charCountLabel(f)->y(), px(SH - 280 + 10)); // stays with the toggle

    // 3120 twips: above it; the file list would get a negative height, so it
    // keeps its own, while the toggle still moves.
    resizeClient(f, 600, 208);
    EXPECT_EQ(ui::fileList(f)->geometry(), file);
    EXPECT_EQ(ui::sideBarToggle(f)->y(), px(3120 - 280));
    EXPECT_EQ(ui::charCountLabel(f)->y(), px(3120 - 280 + 10));
}

TEST_F(LayoutTest, PageButtonsRestAfterEveryResize)
{
    MainWindow &f = start();
    ui::pageButtonsAction(f)->trigger();
    resizeClient(f, 800, 500);
    const int SH = 500 * 15;
    const int W = f.frameGeometry().width() * 15;
    const int H = f.frameGeometry().height() * 15;
    EXPECT_EQ(ui::nextPageButton(f)->y(), px(SH - 190));
    EXPECT_EQ(ui::previousPageButton(f)->y(), ui::nextPageButton(f)->y());
    EXPECT_EQ(edges(ui::nextPageButton(f)), std::make_pair(px(W - 1455 - 600), px(W - 600)));
    EXPECT_EQ(edges(ui::previousPageButton(f)),
              std::make_pair(px(W - 2 * 1455 - 600 - 190), px(W - 1455 - 600 - 190)));
    EXPECT_EQ(ui::stealthPanel(f)->pos(), QPoint(px(W / 2 - 3735 / 2), px(H / 2 - 2655 / 2 - 500)));

    enter(ui::nextPageButton(f));
    ASSERT_EQ(ui::nextPageButton(f)->caption(), QStringLiteral("下一页"));
    resizeClient(f, 820, 520);
    EXPECT_EQ(ui::nextPageButton(f)->y(), px(520 * 15 - 190));
    EXPECT_EQ(ui::previousPageButton(f)->y(), ui::nextPageButton(f)->y());
    EXPECT_EQ(ui::nextPageButton(f)->caption(), QStringLiteral("◆"));
    EXPECT_EQ(ui::previousPageButton(f)->caption(), QStringLiteral("◆"));
}

// The text ends above the page buttons, resting or raised; without them it
// runs to the bottom of the view.
TEST_F(LayoutTest, PageButtonsLeaveTheTextClear)
{
    MainWindow &f = start();
    resizeClient(f, 800, 500);
    const auto textOf = [&](ReadingView *view) {
        return QRect(view->viewport()->mapTo(ui::client(f), QPoint(0, 0)),
                     view->viewport()->size());
    };
    const auto clear = [&] {
        for (ReadingView *view : {ui::plainView(f), ui::richView(f)})
            for (QWidget *b : {static_cast<QWidget *>(ui::nextPageButton(f)),
                               static_cast<QWidget *>(ui::previousPageButton(f))})
                if (!view->isHidden() && textOf(view).intersects(b->geometry()))
                    return false;
        return true;
    };
    ASSERT_TRUE(ui::nextPageButton(f)->isHidden());
    ASSERT_FALSE(ui::plainView(f)->isHidden()); // a hidden view lays out when shown
    const int full = textOf(ui::plainView(f)).height();
    ui::pageButtonsAction(f)->trigger();
    ASSERT_FALSE(ui::nextPageButton(f)->isHidden());
    EXPECT_TRUE(clear()) << "at rest";
    enter(ui::nextPageButton(f));
    EXPECT_TRUE(clear()) << "next raised";
    leave(ui::nextPageButton(f));
    enter(ui::previousPageButton(f));
    EXPECT_TRUE(clear()) << "previous raised";
    resizeClient(f, 700, 420);
    EXPECT_TRUE(clear()) << "after a resize";
    ui::pageButtonsAction(f)->trigger();
    ASSERT_TRUE(ui::nextPageButton(f)->isHidden());
    EXPECT_EQ(textOf(ui::plainView(f)).height(), full - 80); // the client is 80 pixels lower
}

TEST_F(LayoutTest, HoverRaisesOneButtonAndLeavingDropsBoth)
{
    MainWindow &f = start();
    ui::pageButtonsAction(f)->trigger();
    resizeClient(f, 800, 500);
    const int rest = px(500 * 15 - 190);
    const int raised = px(500 * 15 - 495);
    const auto state = [&] {
        return std::make_tuple(ui::nextPageButton(f)->y(), ui::nextPageButton(f)->caption(),
                               ui::previousPageButton(f)->y(),
                               ui::previousPageButton(f)->caption());
    };
    const QString d = QStringLiteral("◆");

    enter(ui::nextPageButton(f));
    EXPECT_EQ(state(), std::make_tuple(raised, QStringLiteral("下一页"), rest, d));
    enter(ui::previousPageButton(f)); // nextPageButton is up: nothing changes
    EXPECT_EQ(state(), std::make_tuple(raised, QStringLiteral("下一页"), rest, d));
    leave(ui::previousPageButton(f)); // leaving either drops both
    EXPECT_EQ(state(), std::make_tuple(rest, d, rest, d));
    enter(ui::previousPageButton(f));
    EXPECT_EQ(state(), std::make_tuple(rest, d, raised, QStringLiteral("上一页")));
    leave(ui::nextPageButton(f));
    EXPECT_EQ(state(), std::make_tuple(rest, d, rest, d));
    leave(ui::previousPageButton(f));
    EXPECT_EQ(state(), std::make_tuple(rest, d, rest, d));
}

TEST_F(LayoutTest, SideBarToggleByButtonAndMenuItem)
{
    MainWindow &f = start();
    resizeClient(f, 640, 480);
    const QList<QWidget *> files{ui::driveList(f), ui::folderList(f), ui::fileList(f)};
    const auto shown = [](const QList<QWidget *> &ws) {
        return std::all_of(ws.begin(), ws.end(), [](QWidget *w) { return !w->isHidden(); });
    };
    const auto hidden = [](const QList<QWidget *> &ws) {
        return std::all_of(ws.begin(), ws.end(), [](QWidget *w) { return w->isHidden(); });
    };

    ui::sideBarAction(f)->trigger(); // the menu item does what the button does
    EXPECT_FALSE(f.sideBarShown());
    EXPECT_FALSE(ui::sideBarAction(f)->isChecked());
    EXPECT_TRUE(hidden({ui::driveList(f), ui::folderList(f), ui::fileList(f), ui::recentList(f),
                        ui::fileBrowserOption(f), ui::recentOption(f)}));
    EXPECT_EQ(ui::sideBarToggle(f)->x(), 0);
    EXPECT_EQ(ui::sideBarToggle(f)->caption(), QStringLiteral(">"));
    EXPECT_EQ(ui::sideBarToggle(f)->y(), px(480 * 15 - 280)); // bottom left corner

    ui::sideBarToggle(f)->click();
    EXPECT_TRUE(f.sideBarShown());
    EXPECT_TRUE(ui::sideBarAction(f)->isChecked());
    EXPECT_TRUE(shown(files));
    EXPECT_TRUE(ui::recentList(f)->isHidden());
    EXPECT_TRUE(shown({ui::fileBrowserOption(f), ui::recentOption(f)}));
    EXPECT_EQ(edges(ui::sideBarToggle(f)), std::make_pair(px(2060), px(2315)));
    EXPECT_EQ(ui::sideBarToggle(f)->caption(), QStringLiteral("<"));

    // With the recent list chosen, showing the bar brings the list back.
    ui::recentOption(f)->click();
    ui::sideBarAction(f)->trigger();
    ui::sideBarAction(f)->trigger();
    EXPECT_TRUE(hidden(files));
    EXPECT_FALSE(ui::recentList(f)->isHidden());
    EXPECT_TRUE(ui::sideBarAction(f)->isChecked());
}

TEST_F(LayoutTest, PageButtonMenuItemShowsHidesAndSetsTheSetting)
{
    MainWindow &f = start(); // first run: buttons hidden, "False"
    ASSERT_TRUE(ui::nextPageButton(f)->isHidden());
    ASSERT_FALSE(ui::pageButtonsAction(f)->isChecked());
    for (const bool v : {true, false, true}) {
        ui::pageButtonsAction(f)->trigger();
        EXPECT_EQ(ui::pageButtonsAction(f)->isChecked(), v);
        EXPECT_EQ(ui::nextPageButton(f)->isHidden(), !v);
        EXPECT_EQ(ui::previousPageButton(f)->isHidden(), !v);
        EXPECT_EQ(ui::navigation(f)->pageButtonsMark(),
                  v ? PageButtonsMark::Shown : PageButtonsMark::Hidden);
    }
    // The check mark follows the buttons at every resize.
    ui::nextPageButton(f)->hide();
    resizeClient(f, 600, 420);
    EXPECT_FALSE(ui::pageButtonsAction(f)->isChecked());
}

TEST_F(LayoutTest, RightButtonOnTheListsOffersTheFittingItems)
{
    MainWindow &f = start();
    const auto rightClick = [](QAbstractScrollArea *list) {
        const QPoint at(4, 4);
        QContextMenuEvent e(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
        QApplication::sendEvent(list->viewport(), &e);
    };
    ui::fileManagerAction(f)->setVisible(false);
    rightClick(ui::folderList(f));
    EXPECT_TRUE(ui::fileListMenu(f)->isVisible());
    EXPECT_TRUE(ui::deleteFolderAction(f)->isVisible());
    EXPECT_FALSE(ui::deleteFileAction(f)->isVisible());
    EXPECT_FALSE(ui::fileManagerAction(f)->isVisible()); // kept as it was
    ui::fileListMenu(f)->hide();

    rightClick(ui::fileList(f));
    EXPECT_TRUE(ui::fileListMenu(f)->isVisible());
    EXPECT_FALSE(ui::deleteFolderAction(f)->isVisible());
    EXPECT_TRUE(ui::deleteFileAction(f)->isVisible());
    EXPECT_TRUE(ui::fileManagerAction(f)->isVisible());
    ui::fileListMenu(f)->hide();
}

TEST_F(LayoutTest, CountLabelSitsUnderTheViews)
{
    MainWindow &f = start();
    resizeClient(f, 640, 480);
    const QPoint label = ui::charCountLabel(f)->geometry().center();
    EXPECT_EQ(ui::client(f)->childAt(label), ui::charCountLabel(f));
    ui::sideBarAction(f)->trigger(); // the text now covers the label's place
    QWidget *top = ui::client(f)->childAt(label);
    EXPECT_TRUE(top == ui::plainView(f) || ui::plainView(f)->isAncestorOf(top));
}

TEST_F(LayoutTest, DriveAndFolderListsLeadTheFileListAndDirPath)
{
    MainWindow &f = start();
    ui::folderList(f)->setPath(docs.path());
    EXPECT_EQ(ui::fileList(f)->path(), QDir::cleanPath(docs.path()));
    EXPECT_EQ(f.state().folderPath, QDir::cleanPath(docs.path()));
}

// The option buttons and frames paint the window's colour behind their
// captions, not the style's button grey.
TEST_F(LayoutTest, OptionButtonsAndFramesPaintTheWindowColour)
{
    MainWindow &f = start();
    ui::stealthAction(f)->trigger();
    ui::targetOptions(f)[2]->click(); // shows the line choice
    settle();
    const QColor window(220, 240, 250);
    for (QWidget *w : std::initializer_list<QWidget *>{
             ui::fileBrowserOption(f), ui::recentOption(f), ui::targetOptions(f)[0],
             ui::targetOptions(f)[1], ui::targetOptions(f)[2], ui::singleLineOption(f),
             ui::doubleLineOption(f), ui::lineCountFrame(f)}) {
        const QImage painted = w->grab().toImage();
        // The right end of the control holds no text or mark.
        const QColor c = painted.pixelColor(painted.width() - 2, painted.height() / 2);
        EXPECT_EQ(c.name().toStdString(), window.name().toStdString())
            << w->objectName().toStdString();
    }
}

} // namespace
