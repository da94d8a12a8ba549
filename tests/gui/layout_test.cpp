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
        for (int i = 0; i < 3 && f.client->size() != QSize(w, h); ++i) {
            f.resize(f.width() + w - f.client->width(), f.height() + h - f.client->height());
            QCoreApplication::processEvents();
        }
        ASSERT_EQ(f.client->size(), QSize(w, h));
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
    for (ReadingView *v : {f.plainView, f.richView}) {
        // Shown: from 2335 to 20 twips beyond the client's right edge.
        EXPECT_EQ(edges(v), std::make_pair(px(2335), px(SW + 20)));
        EXPECT_EQ(v->y(), 0);
        EXPECT_EQ(v->height(), px(SH));
    }
    f.toggleSideBar();
    resizeClient(f, 640, 480);
    // Hidden: beside the toggle, which stays at the left edge uncovering nothing.
    for (ReadingView *v : {f.plainView, f.richView}) {
        EXPECT_EQ(edges(v), std::make_pair(px(255), 640));
        EXPECT_FALSE(v->geometry().intersects(f.sideBarToggle->geometry()));
    }
    f.toggleSideBar();
    for (ReadingView *v : {f.plainView, f.richView})
        EXPECT_EQ(edges(v), std::make_pair(px(2335), px(640 * 15 + 20)));
}

TEST_F(LayoutTest, FileListAndToggleFollowTheHeightOnlyAbove3110Twips)
{
    MainWindow &f = start();
    resizeClient(f, 600, 400); // 6000 twips high
    const int SH = 6000;
    EXPECT_EQ(f.fileList->y() + f.fileList->height(), px(3000 + SH - 3260));
    EXPECT_EQ(f.sideBarToggle->y(), px(SH - 280));
    EXPECT_EQ(f.recentList->y() + f.recentList->height(), px(360 + SH - 630));
    EXPECT_EQ(f.charCountLabel->pos(), QPoint(px(20), px(SH - 280 + 10)));

    // 3105 twips: at or below the threshold nothing of the two moves.
    const QRect file = f.fileList->geometry();
    const QRect toggle = f.sideBarToggle->geometry();
    resizeClient(f, 600, 207);
    EXPECT_EQ(f.fileList->geometry(), file);
    EXPECT_EQ(f.sideBarToggle->geometry(), toggle);
    EXPECT_EQ(f.recentList->y() + f.recentList->height(), px(360 + 3105 - 630));
    EXPECT_EQ(f.charCountLabel->y(), px(SH - 280 + 10)); // stays with the toggle

    // 3120 twips: above it; the file list would get a negative height, so it
    // keeps its own, while the toggle still moves.
    resizeClient(f, 600, 208);
    EXPECT_EQ(f.fileList->geometry(), file);
    EXPECT_EQ(f.sideBarToggle->y(), px(3120 - 280));
    EXPECT_EQ(f.charCountLabel->y(), px(3120 - 280 + 10));
}

TEST_F(LayoutTest, PageButtonsRestAfterEveryResize)
{
    MainWindow &f = start();
    f.pageButtonsAction->trigger();
    resizeClient(f, 800, 500);
    const int SH = 500 * 15;
    const int W = f.frameGeometry().width() * 15;
    const int H = f.frameGeometry().height() * 15;
    EXPECT_EQ(f.nextPageButton->y(), px(SH - 190));
    EXPECT_EQ(f.previousPageButton->y(), f.nextPageButton->y());
    EXPECT_EQ(edges(f.nextPageButton), std::make_pair(px(W - 1455 - 600), px(W - 600)));
    EXPECT_EQ(edges(f.previousPageButton),
              std::make_pair(px(W - 2 * 1455 - 600 - 190), px(W - 1455 - 600 - 190)));
    EXPECT_EQ(f.stealthPanel->pos(), QPoint(px(W / 2 - 3735 / 2), px(H / 2 - 2655 / 2 - 500)));

    enter(f.nextPageButton);
    ASSERT_EQ(f.nextPageButton->caption(), QStringLiteral("下一页"));
    resizeClient(f, 820, 520);
    EXPECT_EQ(f.nextPageButton->y(), px(520 * 15 - 190));
    EXPECT_EQ(f.previousPageButton->y(), f.nextPageButton->y());
    EXPECT_EQ(f.nextPageButton->caption(), QStringLiteral("◆"));
    EXPECT_EQ(f.previousPageButton->caption(), QStringLiteral("◆"));
}

TEST_F(LayoutTest, HoverRaisesOneButtonAndLeavingDropsBoth)
{
    MainWindow &f = start();
    f.pageButtonsAction->trigger();
    resizeClient(f, 800, 500);
    const int rest = px(500 * 15 - 190);
    const int raised = px(500 * 15 - 495);
    const auto state = [&] {
        return std::make_tuple(f.nextPageButton->y(), f.nextPageButton->caption(),
                               f.previousPageButton->y(), f.previousPageButton->caption());
    };
    const QString d = QStringLiteral("◆");

    enter(f.nextPageButton);
    EXPECT_EQ(state(), std::make_tuple(raised, QStringLiteral("下一页"), rest, d));
    enter(f.previousPageButton); // nextPageButton is up: nothing changes
    EXPECT_EQ(state(), std::make_tuple(raised, QStringLiteral("下一页"), rest, d));
    leave(f.previousPageButton); // leaving either drops both
    EXPECT_EQ(state(), std::make_tuple(rest, d, rest, d));
    enter(f.previousPageButton);
    EXPECT_EQ(state(), std::make_tuple(rest, d, raised, QStringLiteral("上一页")));
    leave(f.nextPageButton);
    EXPECT_EQ(state(), std::make_tuple(rest, d, rest, d));
    leave(f.previousPageButton);
    EXPECT_EQ(state(), std::make_tuple(rest, d, rest, d));
}

TEST_F(LayoutTest, SideBarToggleByButtonAndMenuItem)
{
    MainWindow &f = start();
    resizeClient(f, 640, 480);
    const QList<QWidget *> files{f.driveList, f.folderList, f.fileList};
    const auto shown = [](const QList<QWidget *> &ws) {
        return std::all_of(ws.begin(), ws.end(), [](QWidget *w) { return !w->isHidden(); });
    };
    const auto hidden = [](const QList<QWidget *> &ws) {
        return std::all_of(ws.begin(), ws.end(), [](QWidget *w) { return w->isHidden(); });
    };

    f.sideBarAction->trigger(); // the menu item does what the button does
    EXPECT_FALSE(f.sideBarShown());
    EXPECT_FALSE(f.sideBarAction->isChecked());
    EXPECT_TRUE(hidden({f.driveList, f.folderList, f.fileList, f.recentList, f.fileBrowserOption,
                        f.recentOption}));
    EXPECT_EQ(f.sideBarToggle->x(), 0);
    EXPECT_EQ(f.sideBarToggle->caption(), QStringLiteral(">"));
    EXPECT_EQ(f.sideBarToggle->y(), px(480 * 15 - 280)); // bottom left corner

    f.sideBarToggle->click();
    EXPECT_TRUE(f.sideBarShown());
    EXPECT_TRUE(f.sideBarAction->isChecked());
    EXPECT_TRUE(shown(files));
    EXPECT_TRUE(f.recentList->isHidden());
    EXPECT_TRUE(shown({f.fileBrowserOption, f.recentOption}));
    EXPECT_EQ(edges(f.sideBarToggle), std::make_pair(px(2060), px(2315)));
    EXPECT_EQ(f.sideBarToggle->caption(), QStringLiteral("<"));

    // With the recent list chosen, showing the bar brings the list back.
    f.recentOption->click();
    f.toggleSideBar();
    f.sideBarAction->trigger();
    EXPECT_TRUE(hidden(files));
    EXPECT_FALSE(f.recentList->isHidden());
    EXPECT_TRUE(f.sideBarAction->isChecked());
}

TEST_F(LayoutTest, PageButtonMenuItemShowsHidesAndSetsTheSetting)
{
    MainWindow &f = start(); // first run: buttons hidden, "False"
    ASSERT_TRUE(f.nextPageButton->isHidden());
    ASSERT_FALSE(f.pageButtonsAction->isChecked());
    for (const bool v : {true, false, true}) {
        f.pageButtonsAction->trigger();
        EXPECT_EQ(f.pageButtonsAction->isChecked(), v);
        EXPECT_EQ(f.nextPageButton->isHidden(), !v);
        EXPECT_EQ(f.previousPageButton->isHidden(), !v);
        EXPECT_EQ(f.pageButtonsMark, v ? PageButtonsMark::Shown : PageButtonsMark::Hidden);
    }
    // The check mark follows the buttons at every resize.
    f.nextPageButton->hide();
    resizeClient(f, 600, 420);
    EXPECT_FALSE(f.pageButtonsAction->isChecked());
}

TEST_F(LayoutTest, RightButtonOnTheListsOffersTheFittingItems)
{
    MainWindow &f = start();
    const auto rightClick = [](QAbstractScrollArea *list) {
        const QPoint at(4, 4);
        QContextMenuEvent e(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
        QApplication::sendEvent(list->viewport(), &e);
    };
    f.fileManagerAction->setVisible(false);
    rightClick(f.folderList);
    EXPECT_TRUE(f.fileListMenu->isVisible());
    EXPECT_TRUE(f.deleteFolderAction->isVisible());
    EXPECT_FALSE(f.deleteFileAction->isVisible());
    EXPECT_FALSE(f.fileManagerAction->isVisible()); // kept as it was
    f.fileListMenu->hide();

    rightClick(f.fileList);
    EXPECT_TRUE(f.fileListMenu->isVisible());
    EXPECT_FALSE(f.deleteFolderAction->isVisible());
    EXPECT_TRUE(f.deleteFileAction->isVisible());
    EXPECT_TRUE(f.fileManagerAction->isVisible());
    f.fileListMenu->hide();
}

TEST_F(LayoutTest, CountLabelSitsUnderTheViews)
{
    MainWindow &f = start();
    resizeClient(f, 640, 480);
    const QPoint label = f.charCountLabel->geometry().center();
    EXPECT_EQ(f.client->childAt(label), f.charCountLabel);
    f.toggleSideBar(); // the text now covers the label's place
    QWidget *top = f.client->childAt(label);
    EXPECT_TRUE(top == f.plainView || f.plainView->isAncestorOf(top));
}

TEST_F(LayoutTest, DriveAndFolderListsLeadTheFileListAndDirPath)
{
    MainWindow &f = start();
    f.folderList->setPath(docs.path());
    EXPECT_EQ(f.fileList->path(), QDir::cleanPath(docs.path()));
    EXPECT_EQ(f.state.folderPath, QDir::cleanPath(docs.path()));
}

// The option buttons and frames paint the window's colour behind their
// captions, not the style's button grey.
TEST_F(LayoutTest, OptionButtonsAndFramesPaintTheWindowColour)
{
    MainWindow &f = start();
    f.stealthAction->trigger();
    f.targetOptions[2]->click(); // shows the line choice
    settle();
    const QColor window(220, 240, 250);
    for (QWidget *w : std::initializer_list<QWidget *>{
             f.fileBrowserOption, f.recentOption, f.targetOptions[0], f.targetOptions[1],
             f.targetOptions[2], f.singleLineOption, f.doubleLineOption, f.lineCountFrame}) {
        const QImage painted = w->grab().toImage();
        // The right end of the control holds no text or mark.
        const QColor c = painted.pixelColor(painted.width() - 2, painted.height() / 2);
        EXPECT_EQ(c.name().toStdString(), window.name().toStdString())
            << w->objectName().toStdString();
    }
}

} // namespace
