// Placement of the main window's client controls and the side-bar toggle.
// Places are worked out in twips, 15 to a pixel; each control keeps its
// place in twips too, so rules that read a place back lose nothing to
// rounding.
#include "core/twips.h"
#include "gui/controls/aerobutton.h"
#include "gui/history/historycontroller.h"
#include "gui/mainwindow/documentloader.h"
#include "gui/mainwindow/mainwindow.h"
#include "gui/navigation/navigation.h"
#include "gui/sidebar/drivelist.h"
#include "gui/sidebar/filelist.h"
#include "gui/sidebar/folderlist.h"
#include "gui/stealth/stealthcontroller.h"
#include "textview/readingview.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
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
constexpr int kFrame2Width = 3735;
constexpr int kFrame2Height = 2655;

int px(int tw)
{
    return twips::toPixels(tw);
}

} // namespace

void MainWindow::layoutClient()
{
    QListWidget *recentList = m_history->recentList();
    QWidget *panel = m_stealth->panel();
    ReadingView *const views[] = {plainView, richView};
    if (!m_placed) {
        // Design places of the side bar, the views and the buttons.
        m_places.place(fileBrowserOption, {120, 0, 1095, 375});
        m_places.place(recentOption, {1200, 0, 1095, 375});
        m_places.place(driveList, {kDriveLeft, 360, kDriveWidth, 300});
        m_places.place(folderList, {kDriveLeft, kDirTop, kDriveWidth, kDirHeight});
        m_places.place(fileList, {kDriveLeft, kFileTop, kDriveWidth, 2550});
        m_places.place(recentList, {kDriveLeft, kListTop, kDriveWidth, 2550});
        m_places.place(sideBarToggle,
                       {kSideBarRight - kCmdleftWidth, 5760, kCmdleftWidth, kCmdleftHeight});
        for (ReadingView *view : views)
            m_places.place(view, {kViewLeft, 0, 3000, 3000});
        m_places.place(m_navigation->nextPageButton(), {0, 0, kPageWidth, kPageHeight});
        m_places.place(m_navigation->previousPageButton(), {0, 0, kPageWidth, kPageHeight});
        m_places.place(panel, {0, 0, kFrame2Width, kFrame2Height});
        m_placed = true;
    }
    const int SW = toTwips(client->width());
    const int SH = toTwips(client->height());
    const int W = toTwips(frameGeometry().width());
    const int H = toTwips(frameGeometry().height());

    m_places.setHeight(plainView, SH);
    m_places.setHeight(richView, SH);
    m_places.setWidth(plainView, m_sideBar ? SW - kSideBarRight : SW - kCmdleftWidth);
    m_places.setWidth(richView, m_places.width(plainView));
    // Below this height the file list and the toggle keep their places.
    if (SH > kDirTop + kDirHeight + 200) {
        m_places.setHeight(fileList, m_places.height(plainView) - kFileTop + 10 - kCmdleftHeight);
        m_places.setTop(sideBarToggle, m_places.height(plainView) - kCmdleftHeight - 10);
    }
    m_places.setHeight(recentList, m_places.height(plainView) - kListTop - kCmdleftHeight);
    // Page buttons to rest, whatever the pointer is over.
    m_navigation->restPageButtons(W);
    m_places.setLeft(panel, W / 2 - kFrame2Width / 2);
    m_places.setTop(panel, H / 2 - kFrame2Height / 2 - 500);
    charCountLabel->adjustSize();
    charCountLabel->move(px(kDriveLeft), px(m_places.top(sideBarToggle) + 10));
    pageButtonsAction->setChecked(!m_navigation->nextPageButton()->isHidden());
}

void MainWindow::toggleSideBar()
{
    QListWidget *recentList = m_history->recentList();
    const int SW = toTwips(client->width());
    if (m_sideBar) {
        for (QWidget *w : std::initializer_list<QWidget *>{
                 driveList, folderList, fileList, fileBrowserOption, recentOption, recentList})
            w->hide();
        // The views start beside the toggle, which would otherwise cover
        // the start of the lines at the bottom.
        m_places.setWidth(plainView, SW - kCmdleftWidth);
        m_places.setWidth(richView, m_places.width(plainView));
        m_places.setLeft(plainView, kCmdleftWidth);
        m_places.setLeft(richView, kCmdleftWidth);
        m_places.setLeft(sideBarToggle, 0);
        sideBarToggle->setCaption(QStringLiteral(">"));
        sideBarAction->setChecked(false);
        m_sideBar = false;
    } else {
        m_places.setLeft(plainView, kViewLeft);
        m_places.setLeft(richView, m_places.left(plainView));
        m_places.setWidth(plainView, SW - kSideBarRight);
        m_places.setWidth(richView, m_places.width(plainView));
        sideBarAction->setChecked(true);
        if (fileBrowserOption->isChecked()) {
            driveList->show();
            folderList->show();
            fileList->show();
        } else {
            recentList->show();
        }
        m_places.setLeft(sideBarToggle, kSideBarRight - kCmdleftWidth);
        fileBrowserOption->show();
        recentOption->show();
        sideBarToggle->setCaption(QStringLiteral("<"));
        m_sideBar = true;
    }
    m_loader->visibleView()->setFocus();
}

} // namespace qm
