#pragma once
// The floating text bar: a small frameless window above all others that
// shows the stealth feed in one or two lines, or serves a feed into another
// window's title as a strip with a pause marker and a close marker. It has
// no task-bar entry and never takes the focus, so the window in front stays
// in front while the bar is shown.

#include "core/barlayout.h"

#include <QPoint>
#include <QWidget>

class QLabel;

namespace qm
{

// What the bar switches in the feed it serves.
class FeedControl
{
public:
    virtual ~FeedControl() = default;
    // The step timer is on (a paused feed has it off).
    virtual bool feedRunning() const = 0;
    virtual void setFeedRunning(bool on) = 0;
    // The feed is over: the step timer stops, the main window's caption says
    // so, its start button and target choice are enabled again, other
    // windows get their titles back and the reading view's caret stands
    // before the chunk shown last.
    virtual void feedEnded() = 0;
    // A minimised target window comes back.
    virtual void restoreTargetWindow() = 0;
};

class FloatingBar : public QWidget
{
    Q_OBJECT
public:
    explicit FloatingBar(QWidget *parent = nullptr);

    void setFeedControl(FeedControl *control) { m_control = control; }

    // Pause marker "‖" (paused: "→"), the two text lines, close marker "※".
    QLabel *pauseLabel, *lineOneLabel, *lineTwoLabel, *handleLabel;

    // The look of the plain reading view: text colour to every label,
    // boldness to the text lines, size to every label, back colour to the bar.
    void takeLook(const QColor &textColour, const QColor &backColour, const QFont &viewFont);
    // The appearance commands of the main window. Size and boldness go to
    // the pause marker and the two text lines (the close marker keeps its
    // own), the text colour to every label, the back colour to the bar. A
    // label sizes itself to its text again; the bar keeps its place and
    // size until the next line change lays it out.
    void setTextPointSize(double points);
    void setTextBold(bool bold);
    void setTextColour(const QColor &colour);
    void setBackColour(const QColor &colour);

    // Lays out and places the bar as a text bar (the main window's line
    // choice says one line or two).
    void showAsTextBar(bool twoLines);
    // Lays out, shows and places the bar as a strip of the two markers.
    void showAsControlStrip();
    // A third of the screen width in, a thirteenth of its height above the
    // bottom.
    void placeOnScreen();
    // Ends the feed from the bar, as every stop ends it (FeedControl::feedEnded),
    // and hides the bar.
    void stopFromBar();

    // The engine's writes of the text lines; each runs the line-change
    // layout.
    void writeLineOne(const QString &text, bool twoLines);
    void writeLineTwo(const QString &text);
    // The main window's line choice: "单行" hides the second line, "双行"
    // shows it; the close marker goes in both.
    void setSecondLineShown(bool shown);

    // Mouse commands, also what the clicks and double-clicks do.
    void pauseClicked(); // pause toggle; also a click on line 1 or the background
    void lineOneDoubleClicked();
    void lineTwoDoubleClicked();
    void handleDoubleClicked();

    // Layout in twips as last applied.
    const bar::Geometry &layout() const { return m_g; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    enum class Part { Background, Marker, Line1, Line2, Close };
    bool pressed(Part part, QMouseEvent *event);
    bool moved(QMouseEvent *event);
    bool released(Part part, QMouseEvent *event);
    bool doubleClicked(Part part, QMouseEvent *event);
    void endFeed();

    bar::Box &boxOf(QLabel *label);
    void measure(QLabel *label); // the label sizes itself to its text
    // Every box to its widget; `placed` when a rule has just placed the bar.
    void apply(bool placed = false);
    void screenTwips(double &width, double &height) const;
    void toScreenOrigin();

    bar::Geometry m_g;
    FeedControl *m_control = nullptr;

    // A press on a part that drags the bar becomes a drag once the mouse
    // has moved the platform's drag distance; a release before that is a
    // click.
    struct Press {
        bool active = false;
        bool draggable = false;
        bool dragging = false;
        bool afterDoubleClick = false;
        Part part = Part::Background;
        QPoint startGlobal;
        QPoint startPos;
    } m_press;
};

} // namespace qm
