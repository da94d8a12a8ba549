// Placement of the main window's controls, the side-bar and page-button
// toggles, the page buttons' hover and the side-bar lists' context menu.
// Places are worked out in twips, 15 to a pixel; each control keeps its
// place in twips too, so rules that read a place back lose nothing to
// rounding.
#include "gui/controls/aerobutton.h"
#include "gui/sidebar/drivelist.h"
#include "gui/sidebar/filelist.h"
#include "gui/sidebar/folderlist.h"
#include "textview/readingview.h"
#include "gui/mainwindow/form1.h"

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

// Pixel of a twip position, rounding down also below zero, so that a
// control's edges (not its size) are converted and neighbours stay flush.
int px(int twips)
{
    return twips >= 0 ? twips / 15 : -((-twips + 14) / 15);
}
int tw(int pixels)
{
    return pixels * 15;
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

void Form1::setClientGeometry(QWidget *w, int leftTw, int topTw, int widthTw, int heightTw)
{
    applyTwips(w, QRect(leftTw, topTw, widthTw, heightTw));
}

bool Form1::sideBarShown() const
{
    return m_sideBar;
}

void Form1::layoutClient()
{
    if (!property("qmPlaced").toBool()) {
        // Design places of the side bar, the views and the buttons.
        setClientGeometry(Option4, 120, 0, 1095, 375);
        setClientGeometry(Option5, 1200, 0, 1095, 375);
        setClientGeometry(Drive1, kDriveLeft, 360, kDriveWidth, 300);
        setClientGeometry(Dir1, kDriveLeft, kDirTop, kDriveWidth, kDirHeight);
        setClientGeometry(File1, kDriveLeft, kFileTop, kDriveWidth, 2550);
        setClientGeometry(List1, kDriveLeft, kListTop, kDriveWidth, 2550);
        setClientGeometry(Cmdleft, kSideBarRight - kCmdleftWidth, 5760, kCmdleftWidth,
                          kCmdleftHeight);
        setClientGeometry(Text1, kViewLeft, 0, 3000, 3000);
        setClientGeometry(text12, kViewLeft, 0, 3000, 3000);
        setClientGeometry(Command1, 0, 0, kPageWidth, kPageHeight);
        setClientGeometry(Command2, 0, 0, kPageWidth, kPageHeight);
        setClientGeometry(Frame2, 0, 0, kFrame2Width, kFrame2Height);
        setProperty("qmPlaced", true);
    }
    const int SW = tw(client->width());
    const int SH = tw(client->height());
    const int W = tw(frameGeometry().width());
    const int H = tw(frameGeometry().height());

    setHeight(Text1, SH);
    setHeight(text12, SH);
    setWidth(Text1, m_sideBar ? SW - kSideBarRight : SW - kCmdleftWidth);
    setWidth(text12, twipsOf(Text1).width());
    // Below this height the file list and the toggle keep their places.
    if (SH > kDirTop + kDirHeight + 200) {
        setHeight(File1, heightOf(Text1) - kFileTop + 10 - kCmdleftHeight);
        setTop(Cmdleft, heightOf(Text1) - kCmdleftHeight - 10);
    }
    setHeight(List1, heightOf(Text1) - kListTop - kCmdleftHeight);
    // Page buttons to rest, whatever the pointer is over.
    setTop(Command1, heightOf(Text1) - kPageRest);
    setTop(Command2, topOf(Command1));
    Command1->setCaption(kRestCaption);
    Command2->setCaption(kRestCaption);
    setLeft(Command1, W - kPageWidth - 600);
    setLeft(Command2, leftOf(Command1) - kPageWidth - kPageGap);
    setLeft(Frame2, W / 2 - kFrame2Width / 2);
    setTop(Frame2, H / 2 - kFrame2Height / 2 - 500);
    LabLenStr->adjustSize();
    LabLenStr->move(px(kDriveLeft), px(topOf(Cmdleft) + 10));
    ManuCmdV->setChecked(!Command1->isHidden());
}

void Form1::CmdleftClick()
{
    const int SW = tw(client->width());
    if (m_sideBar) {
        for (QWidget *w :
             std::initializer_list<QWidget *>{Drive1, Dir1, File1, Option4, Option5, List1})
            w->hide();
        // The views start beside the toggle, which would otherwise cover
        // the start of the lines at the bottom.
        setWidth(Text1, SW - kCmdleftWidth);
        setWidth(text12, twipsOf(Text1).width());
        setLeft(Text1, kCmdleftWidth);
        setLeft(text12, kCmdleftWidth);
        setLeft(Cmdleft, 0);
        Cmdleft->setCaption(QStringLiteral(">"));
        ManuCB->setChecked(false);
        m_sideBar = false;
    } else {
        setLeft(Text1, kViewLeft);
        setLeft(text12, leftOf(Text1));
        setWidth(Text1, SW - kSideBarRight);
        setWidth(text12, twipsOf(Text1).width());
        ManuCB->setChecked(true);
        if (Option4->isChecked()) {
            Drive1->show();
            Dir1->show();
            File1->show();
        } else {
            List1->show();
        }
        setLeft(Cmdleft, kSideBarRight - kCmdleftWidth);
        Option4->show();
        Option5->show();
        Cmdleft->setCaption(QStringLiteral("<"));
        m_sideBar = true;
    }
    loader->visibleView()->setFocus();
}

void Form1::ManuCmdVClick()
{
    // The handler of the item's `triggered`: the checkable item has already
    // turned its check over, so the check is the state wanted now.
    const bool v = ManuCmdV->isChecked();
    Command1->setVisible(v);
    Command2->setVisible(v);
    Command1->setTag(v ? QStringLiteral("true") : QStringLiteral("false"));
    ManuCmdV->setChecked(v);
}

void Form1::wireLayout()
{
    // A label lies under the views, as it always did: with the side bar
    // hidden the text covers the count.
    LabLenStr->lower();

    // Hover: the button under the pointer rises and shows its caption; both
    // drop back to a strip reading "◆" when the pointer leaves.
    const auto bothRest = [this] { return topOf(Command1) == topOf(Command2); };
    connect(Command1, &AeroButton::MouseEnter, this, [this, bothRest] {
        if (!bothRest())
            return;
        setTop(Command1, heightOf(Text1) - heightOf(Command1));
        Command1->setCaption(QStringLiteral("下一页"));
    });
    connect(Command2, &AeroButton::MouseEnter, this, [this, bothRest] {
        if (!bothRest())
            return;
        setTop(Command2, heightOf(Text1) - heightOf(Command1));
        Command2->setCaption(QStringLiteral("上一页"));
    });
    for (AeroButton *b : {Command1, Command2}) {
        connect(b, &AeroButton::MouseLeave, this, [this, bothRest] {
            if (bothRest())
                return;
            setTop(Command1, heightOf(Text1) - kPageRest);
            Command1->setCaption(kRestCaption);
            setTop(Command2, topOf(Command1));
            Command2->setCaption(kRestCaption);
        });
    }

    // Right button on the folder list or the file list: `ManuFile`, with the
    // items that fit what was clicked.
    Dir1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Dir1, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        ManuDelFolder->setVisible(true);
        ManuDelF->setVisible(false);
        ManuFile->popup(Dir1->viewport()->mapToGlobal(pos));
    });
    File1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(File1, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        ManuDelFolder->setVisible(false);
        ManuDelF->setVisible(true);
        ManuFileoption->setVisible(true);
        ManuFile->popup(File1->viewport()->mapToGlobal(pos));
    });
}

} // namespace qm
