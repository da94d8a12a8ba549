// Placement of the main window's controls: everything in twips, 15 to a
// pixel, recomputed on every resize and side-bar toggle.
#include "controls/aerobutton.h"
#include "controls/drivelist.h"
#include "controls/filelist.h"
#include "controls/folderlist.h"
#include "controls/readingview.h"
#include "ui/form1.h"

#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>

namespace qm {

namespace {
int tw(int px) { return pxToTwips(px); }
void setLeft(QWidget *w, int t) { w->move(twipsToPx(t), w->y()); }
void setTop(QWidget *w, int t) { w->move(w->x(), twipsToPx(t)); }
void setWidth(QWidget *w, int t)
{
    if (t >= 0)
        w->resize(twipsToPx(t), w->height());
}
void setHeight(QWidget *w, int t)
{
    if (t >= 0)
        w->resize(w->width(), twipsToPx(t));
}
} // namespace

void Form1::setClientGeometry(QWidget *w, int leftTw, int topTw, int widthTw, int heightTw)
{
    w->setGeometry(twipsToPx(leftTw), twipsToPx(topTw), twipsToPx(widthTw), twipsToPx(heightTw));
}

bool Form1::sideBarShown() const { return m_sideBar; }

void Form1::layoutClient()
{
    if (!property("qmPlaced").toBool()) {
        // Design places of the side bar (start-up steps 3 and 4).
        setClientGeometry(Option4, 120, 0, 1095, 375);
        setClientGeometry(Option5, 1200, 0, 1095, 375);
        setClientGeometry(Drive1, 20, 360, 2295, 300);
        setClientGeometry(Dir1, 20, 720, 2295, 2190);
        setClientGeometry(File1, 20, 3000, 2295, 2550);
        setClientGeometry(List1, 20, 360, 2295, 2550);
        setClientGeometry(Cmdleft, 2060, 5760, 255, 270);
        setClientGeometry(Text1, 2335, 0, 3000, 3000);
        setClientGeometry(text12, 2335, 0, 3000, 3000);
        Command1->resize(twipsToPx(1455), twipsToPx(495));
        Command2->resize(twipsToPx(1455), twipsToPx(495));
        setProperty("qmPlaced", true);
    }
    const int SW = tw(client->width());
    const int SH = tw(client->height());
    const int W = tw(frameGeometry().width());
    const int H = tw(frameGeometry().height());
    const int driveRight = tw(Drive1->x()) + tw(Drive1->width());

    setHeight(Text1, SH);
    setHeight(text12, SH);
    setWidth(Text1, m_sideBar ? SW - driveRight : SW);
    setWidth(text12, tw(Text1->width()));
    setLeft(Text1, m_sideBar ? driveRight + 20 : 0);
    setLeft(text12, tw(Text1->x()));
    const int dirBottom = tw(Dir1->y()) + tw(Dir1->height());
    if (SH > dirBottom + 200) {
        setHeight(File1, SH - tw(File1->y()) + 10 - tw(Cmdleft->height()));
        setTop(Cmdleft, SH - tw(Cmdleft->height()) - 10);
    }
    setHeight(List1, SH - tw(List1->y()) - tw(Cmdleft->height()));
    setTop(Command1, SH - 190);
    setTop(Command2, tw(Command1->y()));
    Command1->setCaption(QStringLiteral("◆"));
    Command2->setCaption(QStringLiteral("◆"));
    setLeft(Command1, W - tw(Command1->width()) - 600);
    setLeft(Command2, tw(Command1->x()) - tw(Command1->width()) - 190);
    setLeft(Frame2, W / 2 - tw(Frame2->width()) / 2);
    setTop(Frame2, H / 2 - tw(Frame2->height()) / 2 - 500);
    LabLenStr->adjustSize();
    setTop(LabLenStr, tw(Cmdleft->y()) + 10);
    setLeft(LabLenStr, 20);
    ManuCmdV->setChecked(!Command1->isHidden());
}

void Form1::CmdleftClick()
{
    const int SW = tw(client->width());
    const int driveRight = tw(Drive1->x()) + tw(Drive1->width());
    if (m_sideBar) {
        for (QWidget *w : std::initializer_list<QWidget *>{Drive1, Dir1, File1, Option4, Option5,
                                                           List1})
            w->hide();
        setWidth(Text1, SW);
        setWidth(text12, tw(Text1->width()));
        setLeft(Text1, 0);
        setLeft(text12, 0);
        setLeft(Cmdleft, 0);
        Cmdleft->setCaption(QStringLiteral(">"));
        ManuCB->setChecked(false);
        m_sideBar = false;
    } else {
        setLeft(Text1, driveRight + 20);
        setLeft(text12, tw(Text1->x()));
        setWidth(Text1, SW - driveRight);
        setWidth(text12, tw(Text1->width()));
        ManuCB->setChecked(true);
        if (Option4->isChecked()) {
            Drive1->show();
            Dir1->show();
            File1->show();
        } else {
            List1->show();
        }
        setLeft(Cmdleft, driveRight - tw(Cmdleft->width()));
        Option4->show();
        Option5->show();
        Cmdleft->setCaption(QStringLiteral("<"));
        m_sideBar = true;
    }
    (Text1->isHidden() ? text12 : Text1)->setFocus();
}

void Form1::ManuCmdVClick()
{
    // The action toggled its own check already; the wanted state is that.
    const bool v = ManuCmdV->isChecked();
    Command1->setVisible(v);
    Command2->setVisible(v);
    Command1->setTag(v ? QStringLiteral("true") : QStringLiteral("false"));
    ManuCmdV->setChecked(v);
}

} // namespace qm
