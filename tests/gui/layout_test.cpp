// Layout of the main window: the resize rules, the side-bar and page-button
// toggles, the page buttons' hover, and the side-bar lists' context menu.
#include "formfixture.h"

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

class LayoutTest : public FormFixture
{
protected:
    // Resizes the window so that its client area is w x h pixels.
    void resizeClient(Form1 &f, int w, int h)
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
    Form1 &f = start();
    resizeClient(f, 700, 500);
    const int SW = 700 * 15;
    const int SH = 500 * 15;
    for (ReadingView *v : {f.Text1, f.text12}) {
        // Shown: from 2335 to 20 twips beyond the client's right edge.
        EXPECT_EQ(edges(v), std::make_pair(px(2335), px(SW + 20)));
        EXPECT_EQ(v->y(), 0);
        EXPECT_EQ(v->height(), px(SH));
    }
    f.CmdleftClick();
    resizeClient(f, 640, 480);
    // Hidden: beside the toggle, which stays at the left edge uncovering nothing.
    for (ReadingView *v : {f.Text1, f.text12}) {
        EXPECT_EQ(edges(v), std::make_pair(px(255), 640));
        EXPECT_FALSE(v->geometry().intersects(f.Cmdleft->geometry()));
    }
    f.CmdleftClick();
    for (ReadingView *v : {f.Text1, f.text12})
        EXPECT_EQ(edges(v), std::make_pair(px(2335), px(640 * 15 + 20)));
}

TEST_F(LayoutTest, FileListAndToggleFollowTheHeightOnlyAbove3110Twips)
{
    Form1 &f = start();
    resizeClient(f, 600, 400); // 6000 twips high
    const int SH = 6000;
    EXPECT_EQ(f.File1->y() + f.File1->height(), px(3000 + SH - 3260));
    EXPECT_EQ(f.Cmdleft->y(), px(SH - 280));
    EXPECT_EQ(f.List1->y() + f.List1->height(), px(360 + SH - 630));
    EXPECT_EQ(f.LabLenStr->pos(), QPoint(px(20), px(SH - 280 + 10)));

    // 3105 twips: at or below the threshold nothing of the two moves.
    const QRect file = f.File1->geometry();
    const QRect toggle = f.Cmdleft->geometry();
    resizeClient(f, 600, 207);
    EXPECT_EQ(f.File1->geometry(), file);
    EXPECT_EQ(f.Cmdleft->geometry(), toggle);
    EXPECT_EQ(f.List1->y() + f.List1->height(), px(360 + 3105 - 630));
    EXPECT_EQ(f.LabLenStr->y(), px(SH - 280 + 10)); // stays with the toggle

    // 3120 twips: above it; the file list would get a negative height, so it
    // keeps its own, while the toggle still moves.
    resizeClient(f, 600, 208);
    EXPECT_EQ(f.File1->geometry(), file);
    EXPECT_EQ(f.Cmdleft->y(), px(3120 - 280));
    EXPECT_EQ(f.LabLenStr->y(), px(3120 - 280 + 10));
}

TEST_F(LayoutTest, PageButtonsRestAfterEveryResize)
{
    Form1 &f = start();
    f.ManuCmdV->trigger();
    resizeClient(f, 800, 500);
    const int SH = 500 * 15;
    const int W = f.frameGeometry().width() * 15;
    const int H = f.frameGeometry().height() * 15;
    EXPECT_EQ(f.Command1->y(), px(SH - 190));
    EXPECT_EQ(f.Command2->y(), f.Command1->y());
    EXPECT_EQ(edges(f.Command1), std::make_pair(px(W - 1455 - 600), px(W - 600)));
    EXPECT_EQ(edges(f.Command2),
              std::make_pair(px(W - 2 * 1455 - 600 - 190), px(W - 1455 - 600 - 190)));
    EXPECT_EQ(f.Frame2->pos(), QPoint(px(W / 2 - 3735 / 2), px(H / 2 - 2655 / 2 - 500)));

    enter(f.Command1);
    ASSERT_EQ(f.Command1->Caption(), QStringLiteral("下一页"));
    resizeClient(f, 820, 520);
    EXPECT_EQ(f.Command1->y(), px(520 * 15 - 190));
    EXPECT_EQ(f.Command2->y(), f.Command1->y());
    EXPECT_EQ(f.Command1->Caption(), QStringLiteral("◆"));
    EXPECT_EQ(f.Command2->Caption(), QStringLiteral("◆"));
}

TEST_F(LayoutTest, HoverRaisesOneButtonAndLeavingDropsBoth)
{
    Form1 &f = start();
    f.ManuCmdV->trigger();
    resizeClient(f, 800, 500);
    const int rest = px(500 * 15 - 190);
    const int raised = px(500 * 15 - 495);
    const auto state = [&] {
        return std::make_tuple(f.Command1->y(), f.Command1->Caption(), f.Command2->y(),
                               f.Command2->Caption());
    };
    const QString d = QStringLiteral("◆");

    enter(f.Command1);
    EXPECT_EQ(state(), std::make_tuple(raised, QStringLiteral("下一页"), rest, d));
    enter(f.Command2); // Command1 is up: nothing changes
    EXPECT_EQ(state(), std::make_tuple(raised, QStringLiteral("下一页"), rest, d));
    leave(f.Command2); // leaving either drops both
    EXPECT_EQ(state(), std::make_tuple(rest, d, rest, d));
    enter(f.Command2);
    EXPECT_EQ(state(), std::make_tuple(rest, d, raised, QStringLiteral("上一页")));
    leave(f.Command1);
    EXPECT_EQ(state(), std::make_tuple(rest, d, rest, d));
    leave(f.Command2);
    EXPECT_EQ(state(), std::make_tuple(rest, d, rest, d));
}

TEST_F(LayoutTest, SideBarToggleByButtonAndMenuItem)
{
    Form1 &f = start();
    resizeClient(f, 640, 480);
    const QList<QWidget *> files{f.Drive1, f.Dir1, f.File1};
    const auto shown = [](const QList<QWidget *> &ws) {
        return std::all_of(ws.begin(), ws.end(), [](QWidget *w) { return !w->isHidden(); });
    };
    const auto hidden = [](const QList<QWidget *> &ws) {
        return std::all_of(ws.begin(), ws.end(), [](QWidget *w) { return w->isHidden(); });
    };

    f.ManuCB->trigger(); // the menu item does what the button does
    EXPECT_FALSE(f.sideBarShown());
    EXPECT_FALSE(f.ManuCB->isChecked());
    EXPECT_TRUE(hidden({f.Drive1, f.Dir1, f.File1, f.List1, f.Option4, f.Option5}));
    EXPECT_EQ(f.Cmdleft->x(), 0);
    EXPECT_EQ(f.Cmdleft->Caption(), QStringLiteral(">"));
    EXPECT_EQ(f.Cmdleft->y(), px(480 * 15 - 280)); // bottom left corner

    f.Cmdleft->click();
    EXPECT_TRUE(f.sideBarShown());
    EXPECT_TRUE(f.ManuCB->isChecked());
    EXPECT_TRUE(shown(files));
    EXPECT_TRUE(f.List1->isHidden());
    EXPECT_TRUE(shown({f.Option4, f.Option5}));
    EXPECT_EQ(edges(f.Cmdleft), std::make_pair(px(2060), px(2315)));
    EXPECT_EQ(f.Cmdleft->Caption(), QStringLiteral("<"));

    // With the recent list chosen, showing the bar brings the list back.
    f.Option5->click();
    f.CmdleftClick();
    f.ManuCB->trigger();
    EXPECT_TRUE(hidden(files));
    EXPECT_FALSE(f.List1->isHidden());
    EXPECT_TRUE(f.ManuCB->isChecked());
}

TEST_F(LayoutTest, PageButtonMenuItemShowsHidesAndSetsTheSetting)
{
    Form1 &f = start(); // first run: buttons hidden, "False"
    ASSERT_TRUE(f.Command1->isHidden());
    ASSERT_FALSE(f.ManuCmdV->isChecked());
    for (const bool v : {true, false, true}) {
        f.ManuCmdV->trigger();
        EXPECT_EQ(f.ManuCmdV->isChecked(), v);
        EXPECT_EQ(f.Command1->isHidden(), !v);
        EXPECT_EQ(f.Command2->isHidden(), !v);
        EXPECT_EQ(f.Command1->Tag(), v ? QStringLiteral("true") : QStringLiteral("false"));
    }
    // The check mark follows the buttons at every resize.
    f.Command1->hide();
    resizeClient(f, 600, 420);
    EXPECT_FALSE(f.ManuCmdV->isChecked());
}

TEST_F(LayoutTest, RightButtonOnTheListsOffersTheFittingItems)
{
    Form1 &f = start();
    const auto rightClick = [](QAbstractScrollArea *list) {
        const QPoint at(4, 4);
        QContextMenuEvent e(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
        QApplication::sendEvent(list->viewport(), &e);
    };
    f.ManuFileoption->setVisible(false);
    rightClick(f.Dir1);
    EXPECT_TRUE(f.ManuFile->isVisible());
    EXPECT_TRUE(f.ManuDelFolder->isVisible());
    EXPECT_FALSE(f.ManuDelF->isVisible());
    EXPECT_FALSE(f.ManuFileoption->isVisible()); // kept as it was
    f.ManuFile->hide();

    rightClick(f.File1);
    EXPECT_TRUE(f.ManuFile->isVisible());
    EXPECT_FALSE(f.ManuDelFolder->isVisible());
    EXPECT_TRUE(f.ManuDelF->isVisible());
    EXPECT_TRUE(f.ManuFileoption->isVisible());
    f.ManuFile->hide();
}

TEST_F(LayoutTest, CountLabelSitsUnderTheViews)
{
    Form1 &f = start();
    resizeClient(f, 640, 480);
    const QPoint label = f.LabLenStr->geometry().center();
    EXPECT_EQ(f.client->childAt(label), f.LabLenStr);
    f.CmdleftClick(); // the text now covers the label's place
    QWidget *top = f.client->childAt(label);
    EXPECT_TRUE(top == f.Text1 || f.Text1->isAncestorOf(top));
}

TEST_F(LayoutTest, DriveAndFolderListsLeadTheFileListAndDirPath)
{
    Form1 &f = start();
    f.Dir1->setPath(docs.path());
    EXPECT_EQ(f.File1->Path(), QDir::cleanPath(docs.path()));
    EXPECT_EQ(f.m.DirPath, QDir::cleanPath(docs.path()));
}

// The option buttons and frames paint the window's colour behind their
// captions, not the style's button grey.
TEST_F(LayoutTest, OptionButtonsAndFramesPaintTheWindowColour)
{
    Form1 &f = start();
    f.btread->trigger();
    f.Option1[2]->click(); // shows the line choice
    settle();
    const QColor window(220, 240, 250);
    for (QWidget *w :
         std::initializer_list<QWidget *>{f.Option4, f.Option5, f.Option1[0], f.Option1[1],
                                          f.Option1[2], f.Option2, f.Option3, f.Frame4}) {
        const QImage painted = w->grab().toImage();
        // The right end of the control holds no text or mark.
        const QColor c = painted.pixelColor(painted.width() - 2, painted.height() / 2);
        EXPECT_EQ(c.name().toStdString(), window.name().toStdString())
            << w->objectName().toStdString();
    }
}

} // namespace
