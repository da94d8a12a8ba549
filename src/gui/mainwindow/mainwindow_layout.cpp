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

const char kTwipsProperty[] = "qmTwips";
const QString kRestCaption = QStringLiteral("◆");

int px(int tw)
{
    return twips::toPixels(tw);
}
int tw(int pixels)
{
    return pixels * twips::kPerPixel;
}

QRect twipsOf(const QWidget *w)
{
    const QVariant v = w->property(kTwipsProperty);
    if (v.isValid())
        return v.toRect();
    const QRect g = w->geometry();
    return {tw(g.x()), tw(g.y()), tw(g.width()), tw(g.height())};
}

void applyTwips(QWidget *w, const QRect &t)
{
    w->setProperty(kTwipsProperty, t);
    const int x = px(t.x());
    const int y = px(t.y());
    w->setGeometry(x, y, px(t.x() + t.width()) - x, px(t.y() + t.height()) - y);
}

// Each sets one property; a size below zero is not applied (the rest of the
// rule goes on).
void setLeft(QWidget *w, int left)
{
    QRect t = twipsOf(w);
    t.moveLeft(left);
    applyTwips(w, t);
}
void setTop(QWidget *w, int top)
{
    QRect t = twipsOf(w);
    t.moveTop(top);
    applyTwips(w, t);
}
void setWidth(QWidget *w, int width)
{
    if (width < 0)
        return;
    QRect t = twipsOf(w);
    t.setWidth(width);
    applyTwips(w, t);
}
void setHeight(QWidget *w, int height)
{
    if (height < 0)
        return;
    QRect t = twipsOf(w);
    t.setHeight(height);
    applyTwips(w, t);
}

int leftOf(const QWidget *w)
{
    return twipsOf(w).x();
}
int topOf(const QWidget *w)
{
    return twipsOf(w).y();
}
int heightOf(const QWidget *w)
{
    return twipsOf(w).height();
}

} // namespace

void MainWindow::setClientGeometry(QWidget *w, int leftTw, int topTw, int widthTw, int heightTw)
{
    applyTwips(w, QRect(leftTw, topTw, widthTw, heightTw));
}

bool MainWindow::sideBarShown() const
{
    return m_sideBar;
}

void MainWindow::layoutClient()
{
    if (!property("qmPlaced").toBool()) {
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
        setProperty("qmPlaced", true);
    }
    const int SW = tw(client->width());
    const int SH = tw(client->height());
    const int W = tw(frameGeometry().width());
    const int H = tw(frameGeometry().height());

    setHeight(plainView, SH);
    setHeight(richView, SH);
    setWidth(plainView, m_sideBar ? SW - kSideBarRight : SW - kCmdleftWidth);
    setWidth(richView, twipsOf(plainView).width());
    // Below this height the file list and the toggle keep their places.
    if (SH > kDirTop + kDirHeight + 200) {
        setHeight(fileList, heightOf(plainView) - kFileTop + 10 - kCmdleftHeight);
        setTop(sideBarToggle, heightOf(plainView) - kCmdleftHeight - 10);
    }
    setHeight(recentList, heightOf(plainView) - kListTop - kCmdleftHeight);
    // Page buttons to rest, whatever the pointer is over.
    setTop(nextPageButton, heightOf(plainView) - kPageRest);
    setTop(previousPageButton, topOf(nextPageButton));
    nextPageButton->setCaption(kRestCaption);
    previousPageButton->setCaption(kRestCaption);
    setLeft(nextPageButton, W - kPageWidth - 600);
    setLeft(previousPageButton, leftOf(nextPageButton) - kPageWidth - kPageGap);
    setLeft(stealthPanel, W / 2 - kFrame2Width / 2);
    setTop(stealthPanel, H / 2 - kFrame2Height / 2 - 500);
    charCountLabel->adjustSize();
    charCountLabel->move(px(kDriveLeft), px(topOf(sideBarToggle) + 10));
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
        setWidth(plainView, SW - kCmdleftWidth);
        setWidth(richView, twipsOf(plainView).width());
        setLeft(plainView, kCmdleftWidth);
        setLeft(richView, kCmdleftWidth);
        setLeft(sideBarToggle, 0);
        sideBarToggle->setCaption(QStringLiteral(">"));
        sideBarAction->setChecked(false);
        m_sideBar = false;
    } else {
        setLeft(plainView, kViewLeft);
        setLeft(richView, leftOf(plainView));
        setWidth(plainView, SW - kSideBarRight);
        setWidth(richView, twipsOf(plainView).width());
        sideBarAction->setChecked(true);
        if (fileBrowserOption->isChecked()) {
            driveList->show();
            folderList->show();
            fileList->show();
        } else {
            recentList->show();
        }
        setLeft(sideBarToggle, kSideBarRight - kCmdleftWidth);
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
    nextPageButton->setTag(v ? QStringLiteral("true") : QStringLiteral("false"));
    pageButtonsAction->setChecked(v);
}

void MainWindow::wireLayout()
{
    // A label lies under the views, as it always did: with the side bar
    // hidden the text covers the count.
    charCountLabel->lower();

    // Hover: the button under the pointer rises and shows its caption; both
    // drop back to a strip reading "◆" when the pointer leaves.
    const auto bothRest = [this] { return topOf(nextPageButton) == topOf(previousPageButton); };
    connect(nextPageButton, &AeroButton::hovered, this, [this, bothRest] {
        if (!bothRest())
            return;
        setTop(nextPageButton, heightOf(plainView) - heightOf(nextPageButton));
        nextPageButton->setCaption(QStringLiteral("下一页"));
    });
    connect(previousPageButton, &AeroButton::hovered, this, [this, bothRest] {
        if (!bothRest())
            return;
        setTop(previousPageButton, heightOf(plainView) - heightOf(nextPageButton));
        previousPageButton->setCaption(QStringLiteral("上一页"));
    });
    for (AeroButton *b : {nextPageButton, previousPageButton}) {
        connect(b, &AeroButton::unhovered, this, [this, bothRest] {
            if (bothRest())
                return;
            setTop(nextPageButton, heightOf(plainView) - kPageRest);
            nextPageButton->setCaption(kRestCaption);
            setTop(previousPageButton, topOf(nextPageButton));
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
