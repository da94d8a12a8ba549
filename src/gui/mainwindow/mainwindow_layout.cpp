// Placement of the main window's controls, the side-bar and page-button
// toggles, the page buttons' hover and the side-bar lists' context menu.
// Places are worked out in twips, 15 to a pixel; each control keeps its
// place in twips too, so rules that read a place back lose nothing to
// rounding.
#include "core/twips.h"
#include "gui/controls/aerobutton.h"
#include "gui/mainwindow/mainwindow.h"
#include "gui/sidebar/drivelist.h"
#include "gui/sidebar/filelist.h"
#include "gui/sidebar/folderlist.h"
#include "textview/readingview.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QRadioButton>

namespace qm
{

namespace
{

// Design places and sizes of the side bar and the buttons, in twips.
constexpr int kDriveLeft = 20;
constexpr int kDriveWidth = 2295;
constexpr int kSideBarRight = kDriveLeft + kDriveWidth; // 2315
constexpr int kViewLeft = kSideBarRight + 20;           // 2335
constexpr int kDirTop = 720;
constexpr int kDirHeight = 2190;
constexpr int kFileTop = 3000;
constexpr int kListTop = 360;
constexpr int kCmdleftWidth = 255;
constexpr int kCmdleftHeight = 270;
constexpr int kPageWidth = 1455;
constexpr int kPageHeight = 495;
constexpr int kPageRest = 190; // the strip of a resting page button that shows
constexpr int kPageGap = 190;
constexpr int kFrame2Width = 3735;
constexpr int kFrame2Height = 2655;

using TwipsPlaces = QHash<const QWidget *, QRect>;
const QString kRestCaption = QStringLiteral("◆");

int px(int tw)
{
    return twips::toPixels(tw);
}
int tw(int pixels)
{
    return pixels * twips::kPerPixel;
}

QRect twipsOf(const TwipsPlaces &places, const QWidget *w)
{
    if (const auto it = places.constFind(w); it != places.cend())
        return *it;
    const QRect g = w->geometry();
    return {tw(g.x()), tw(g.y()), tw(g.width()), tw(g.height())};
}

void applyTwips(TwipsPlaces &places, QWidget *w, const QRect &t)
{
    places.insert(w, t);
    const int x = px(t.x());
    const int y = px(t.y());
    w->setGeometry(x, y, px(t.x() + t.width()) - x, px(t.y() + t.height()) - y);
}

// Each sets one property; a size below zero is not applied (the rest of the
// rule goes on).
void setLeft(TwipsPlaces &places, QWidget *w, int left)
{
    QRect t = twipsOf(places, w);
    t.moveLeft(left);
    applyTwips(places, w, t);
}
void setTop(TwipsPlaces &places, QWidget *w, int top)
{
    QRect t = twipsOf(places, w);
    t.moveTop(top);
    applyTwips(places, w, t);
}
void setWidth(TwipsPlaces &places, QWidget *w, int width)
{
    if (width < 0)
        return;
    QRect t = twipsOf(places, w);
    t.setWidth(width);
    applyTwips(places, w, t);
}
void setHeight(TwipsPlaces &places, QWidget *w, int height)
{
    if (height < 0)
        return;
    QRect t = twipsOf(places, w);
    t.setHeight(height);
    applyTwips(places, w, t);
}

int leftOf(const TwipsPlaces &places, const QWidget *w)
{
    return twipsOf(places, w).x();
}
int topOf(const TwipsPlaces &places, const QWidget *w)
{
    return twipsOf(places, w).y();
}
int heightOf(const TwipsPlaces &places, const QWidget *w)
{
    return twipsOf(places, w).height();
}

} // namespace

void MainWindow::setClientGeometry(QWidget *w, int leftTw, int topTw, int widthTw, int heightTw)
{
    applyTwips(m_twips, w, QRect(leftTw, topTw, widthTw, heightTw));
}

bool MainWindow::sideBarShown() const
{
    return m_sideBar;
}

void MainWindow::layoutClient()
{
    if (!m_placed) {
        // Design places of the side bar, the views and the buttons.
        setClientGeometry(fileBrowserOption, 120, 0, 1095, 375);
        setClientGeometry(recentOption, 1200, 0, 1095, 375);
        setClientGeometry(driveList, kDriveLeft, 360, kDriveWidth, 300);
        setClientGeometry(folderList, kDriveLeft, kDirTop, kDriveWidth, kDirHeight);
        setClientGeometry(fileList, kDriveLeft, kFileTop, kDriveWidth, 2550);
        setClientGeometry(recentList, kDriveLeft, kListTop, kDriveWidth, 2550);
        setClientGeometry(sideBarToggle, kSideBarRight - kCmdleftWidth, 5760, kCmdleftWidth,
                          kCmdleftHeight);
        setClientGeometry(plainView, kViewLeft, 0, 3000, 3000);
        setClientGeometry(richView, kViewLeft, 0, 3000, 3000);
        setClientGeometry(nextPageButton, 0, 0, kPageWidth, kPageHeight);
        setClientGeometry(previousPageButton, 0, 0, kPageWidth, kPageHeight);
        setClientGeometry(stealthPanel, 0, 0, kFrame2Width, kFrame2Height);
        m_placed = true;
    }
    const int SW = tw(client->width());
    const int SH = tw(client->height());
    const int W = tw(frameGeometry().width());
    const int H = tw(frameGeometry().height());

    setHeight(m_twips, plainView, SH);
    setHeight(m_twips, richView, SH);
    setWidth(m_twips, plainView, m_sideBar ? SW - kSideBarRight : SW - kCmdleftWidth);
    setWidth(m_twips, richView, twipsOf(m_twips, plainView).width());
    // Below this height the file list and the toggle keep their places.
    if (SH > kDirTop + kDirHeight + 200) {
        setHeight(m_twips, fileList, heightOf(m_twips, plainView) - kFileTop + 10 - kCmdleftHeight);
        setTop(m_twips, sideBarToggle, heightOf(m_twips, plainView) - kCmdleftHeight - 10);
    }
    setHeight(m_twips, recentList, heightOf(m_twips, plainView) - kListTop - kCmdleftHeight);
    // Page buttons to rest, whatever the pointer is over.
    setTop(m_twips, nextPageButton, heightOf(m_twips, plainView) - kPageRest);
    setTop(m_twips, previousPageButton, topOf(m_twips, nextPageButton));
    nextPageButton->setCaption(kRestCaption);
    previousPageButton->setCaption(kRestCaption);
    setLeft(m_twips, nextPageButton, W - kPageWidth - 600);
    setLeft(m_twips, previousPageButton, leftOf(m_twips, nextPageButton) - kPageWidth - kPageGap);
    setLeft(m_twips, stealthPanel, W / 2 - kFrame2Width / 2);
    setTop(m_twips, stealthPanel, H / 2 - kFrame2Height / 2 - 500);
    charCountLabel->adjustSize();
    charCountLabel->move(px(kDriveLeft), px(topOf(m_twips, sideBarToggle) + 10));
    pageButtonsAction->setChecked(!nextPageButton->isHidden());
}

void MainWindow::toggleSideBar()
{
    const int SW = tw(client->width());
    if (m_sideBar) {
        for (QWidget *w : std::initializer_list<QWidget *>{
                 driveList, folderList, fileList, fileBrowserOption, recentOption, recentList})
            w->hide();
        // The views start beside the toggle, which would otherwise cover
        // the start of the lines at the bottom.
        setWidth(m_twips, plainView, SW - kCmdleftWidth);
        setWidth(m_twips, richView, twipsOf(m_twips, plainView).width());
        setLeft(m_twips, plainView, kCmdleftWidth);
        setLeft(m_twips, richView, kCmdleftWidth);
        setLeft(m_twips, sideBarToggle, 0);
        sideBarToggle->setCaption(QStringLiteral(">"));
        sideBarAction->setChecked(false);
        m_sideBar = false;
    } else {
        setLeft(m_twips, plainView, kViewLeft);
        setLeft(m_twips, richView, leftOf(m_twips, plainView));
        setWidth(m_twips, plainView, SW - kSideBarRight);
        setWidth(m_twips, richView, twipsOf(m_twips, plainView).width());
        sideBarAction->setChecked(true);
        if (fileBrowserOption->isChecked()) {
            driveList->show();
            folderList->show();
            fileList->show();
        } else {
            recentList->show();
        }
        setLeft(m_twips, sideBarToggle, kSideBarRight - kCmdleftWidth);
        fileBrowserOption->show();
        recentOption->show();
        sideBarToggle->setCaption(QStringLiteral("<"));
        m_sideBar = true;
    }
    loader->visibleView()->setFocus();
}

void MainWindow::togglePageButtons()
{
    // The handler of the item's `triggered`: the checkable item has already
    // turned its check over, so the check is the state wanted now.
    const bool v = pageButtonsAction->isChecked();
    nextPageButton->setVisible(v);
    previousPageButton->setVisible(v);
    pageButtonsMark = v ? PageButtonsMark::Shown : PageButtonsMark::Hidden;
    pageButtonsAction->setChecked(v);
}

void MainWindow::wireLayout()
{
    // A label lies under the views, as it always did: with the side bar
    // hidden the text covers the count.
    charCountLabel->lower();

    // Hover: the button under the pointer rises and shows its caption; both
    // drop back to a strip reading "◆" when the pointer leaves.
    const auto bothRest = [this] {
        return topOf(m_twips, nextPageButton) == topOf(m_twips, previousPageButton);
    };
    connect(nextPageButton, &AeroButton::hovered, this, [this, bothRest] {
        if (!bothRest())
            return;
        setTop(m_twips, nextPageButton,
               heightOf(m_twips, plainView) - heightOf(m_twips, nextPageButton));
        nextPageButton->setCaption(QStringLiteral("下一页"));
    });
    connect(previousPageButton, &AeroButton::hovered, this, [this, bothRest] {
        if (!bothRest())
            return;
        setTop(m_twips, previousPageButton,
               heightOf(m_twips, plainView) - heightOf(m_twips, nextPageButton));
        previousPageButton->setCaption(QStringLiteral("上一页"));
    });
    for (AeroButton *b : {nextPageButton, previousPageButton}) {
        connect(b, &AeroButton::unhovered, this, [this, bothRest] {
            if (bothRest())
                return;
            setTop(m_twips, nextPageButton, heightOf(m_twips, plainView) - kPageRest);
            nextPageButton->setCaption(kRestCaption);
            setTop(m_twips, previousPageButton, topOf(m_twips, nextPageButton));
            previousPageButton->setCaption(kRestCaption);
        });
    }

    // Right button on the folder list or the file list: `fileListMenu`, with the
    // items that fit what was clicked.
    folderList->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(folderList, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        deleteFolderAction->setVisible(true);
        deleteFileAction->setVisible(false);
        fileListMenu->popup(folderList->viewport()->mapToGlobal(pos));
    });
    fileList->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(fileList, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        deleteFolderAction->setVisible(false);
        deleteFileAction->setVisible(true);
        fileManagerAction->setVisible(true);
        fileListMenu->popup(fileList->viewport()->mapToGlobal(pos));
    });
}

} // namespace qm
