#include "gui/stealth/floatingbar.h"

#include "platform/taskbar.h"
#include "textview/fonts.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QWindow>

namespace qm
{

namespace
{

int px(double tw)
{
    return twips::toPixels(tw);
}

void colourLabel(QLabel *label, const QColor &colour)
{
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
}

} // namespace

FloatingBar::FloatingBar(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::WindowDoesNotAcceptFocus)
{
    setObjectName(QStringLiteral("floatingBar"));
    // The window in front must stay in front: a title feed follows it.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(true);

    auto label = [this](const char *name, const QString &caption, double points) {
        auto *l = new QLabel(caption, this);
        l->setObjectName(QString::fromLatin1(name));
        l->setTextFormat(Qt::PlainText); // document text is never markup
        l->setFont(songti(points));
        l->setMargin(0);
        l->installEventFilter(this);
        return l;
    };
    pauseLabel = label("pauseLabel", QStringLiteral("‖"), 14.25);
    lineOneLabel = label("lineOneLabel", QStringLiteral("欢迎使用本软件!"), 12);
    lineTwoLabel = label("lineTwoLabel", QStringLiteral("欢迎使用本软件！"), 12);
    handleLabel = label("handleLabel", QStringLiteral("※"), 10.5);
    handleLabel->setCursor(Qt::SizeAllCursor);

    for (QLabel *l : {pauseLabel, lineOneLabel, lineTwoLabel, handleLabel})
        measure(l);
    // Until a feed lays it out, the bar holds the marker and one line.
    m_g.bar.width = m_g.label1.width + m_g.label2.width;
    m_g.bar.height = m_g.label2.height;
    bar::created(m_g);
    apply(true);
}

bar::Box &FloatingBar::boxOf(QLabel *label)
{
    if (label == pauseLabel)
        return m_g.label1;
    if (label == lineOneLabel)
        return m_g.label2;
    if (label == lineTwoLabel)
        return m_g.label3;
    return m_g.label4;
}

void FloatingBar::measure(QLabel *label)
{
    // Measured from the font itself, so a font change can be followed
    // before the label has updated its own size hint.
    const QSize s = QFontMetrics(label->font()).size(Qt::TextSingleLine, label->text());
    bar::Box &b = boxOf(label);
    b.width = twips::fromPixels(s.width());
    b.height = twips::fromPixels(s.height());
}

void FloatingBar::apply(bool placed)
{
    // Unless a rule has just placed it, the bar stays where it is, which is
    // where the user may have dragged it.
    if (!placed) {
        if (px(m_g.bar.left) != x())
            m_g.bar.left = twips::fromPixels(x());
        if (px(m_g.bar.top) != y())
            m_g.bar.top = twips::fromPixels(y());
    }
    auto put = [](QLabel *l, const bar::Box &b) {
        l->setGeometry(px(b.left), px(b.top), px(b.width), px(b.height));
        l->setVisible(b.visible);
    };
    put(pauseLabel, m_g.label1);
    put(lineOneLabel, m_g.label2);
    put(lineTwoLabel, m_g.label3);
    put(handleLabel, m_g.label4);
    setGeometry(px(m_g.bar.left), px(m_g.bar.top), qMax(1, px(m_g.bar.width)),
                qMax(1, px(m_g.bar.height)));
}

void FloatingBar::screenTwips(double &width, double &height) const
{
    width = height = 0;
    if (const QScreen *s = QGuiApplication::primaryScreen()) {
        width = twips::fromPixels(s->geometry().width());
        height = twips::fromPixels(s->geometry().height());
    }
}

void FloatingBar::toScreenOrigin()
{
    // The rules place the bar on a screen whose corner is 0,0.
    if (const QScreen *s = QGuiApplication::primaryScreen()) {
        m_g.bar.left += twips::fromPixels(s->geometry().x());
        m_g.bar.top += twips::fromPixels(s->geometry().y());
    }
}

void FloatingBar::placeOnScreen()
{
    double w, h;
    screenTwips(w, h);
    bar::place(m_g, w, h);
    toScreenOrigin();
    apply(true);
}

void FloatingBar::takeLook(const QColor &textColour, const QColor &backColour,
                           const QFont &viewFont)
{
    for (QLabel *l : {pauseLabel, lineOneLabel, lineTwoLabel, handleLabel}) {
        colourLabel(l, textColour);
        QFont f = l->font();
        if (l == lineOneLabel || l == lineTwoLabel)
            f.setBold(viewFont.bold());
        if (viewFont.pointSizeF() > 0)
            f.setPointSizeF(viewFont.pointSizeF());
        else if (viewFont.pixelSize() > 0)
            f.setPixelSize(viewFont.pixelSize());
        l->setFont(f);
        measure(l);
    }
    setBackColour(backColour);
    apply();
}

void FloatingBar::setTextPointSize(double points)
{
    for (QLabel *l : {pauseLabel, lineOneLabel, lineTwoLabel}) {
        QFont f = l->font();
        f.setPointSizeF(points);
        l->setFont(f);
        measure(l);
    }
    apply();
}

void FloatingBar::setTextBold(bool bold)
{
    for (QLabel *l : {pauseLabel, lineOneLabel, lineTwoLabel}) {
        QFont f = l->font();
        f.setBold(bold);
        l->setFont(f);
        measure(l);
    }
    apply();
}

void FloatingBar::setTextColour(const QColor &colour)
{
    for (QLabel *l : {pauseLabel, lineOneLabel, lineTwoLabel, handleLabel})
        colourLabel(l, colour);
}

void FloatingBar::setBackColour(const QColor &colour)
{
    QPalette p = palette();
    p.setColor(QPalette::Window, colour);
    setPalette(p);
}

void FloatingBar::showAsTextBar(bool twoLines)
{
    double w, h;
    screenTwips(w, h);
    bar::showAsTextBar(m_g, twoLines, w, h);
    toScreenOrigin();
    apply(true);
}

void FloatingBar::showAsControlStrip()
{
    double w, h;
    screenTwips(w, h);
    bar::showAsControlStrip(m_g, w, h);
    toScreenOrigin();
    apply(true);
    show();
}

void FloatingBar::writeLineOne(const QString &text, bool twoLines)
{
    lineOneLabel->setText(text);
    measure(lineOneLabel);
    bar::lineOneChanged(m_g, twoLines);
    apply();
}

void FloatingBar::writeLineTwo(const QString &text)
{
    lineTwoLabel->setText(text);
    measure(lineTwoLabel);
    bar::lineTwoChanged(m_g);
    apply();
}

void FloatingBar::setSecondLineShown(bool shown)
{
    m_g.label3.visible = shown;
    m_g.label4.visible = false;
    apply();
}

void FloatingBar::pauseClicked()
{
    if (!m_control)
        return;
    const bool run = !m_control->feedRunning();
    m_control->setFeedRunning(run);
    pauseLabel->setText(run ? QStringLiteral("‖") : QStringLiteral("→"));
    measure(pauseLabel);
    apply();
}

void FloatingBar::endFeed()
{
    if (m_control)
        m_control->feedEnded();
}

void FloatingBar::stopFromBar()
{
    endFeed();
    hide();
}

void FloatingBar::lineOneDoubleClicked()
{
    stopFromBar();
}

void FloatingBar::lineTwoDoubleClicked()
{
    stopFromBar();
}

void FloatingBar::handleDoubleClicked()
{
    stopFromBar();
}

// --- Mouse --------------------------------------------------------------------

bool FloatingBar::pressed(Part part, QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return false;
    m_press = Press{};
    m_press.active = true;
    m_press.part = part;
    m_press.draggable = part == Part::Background || part == Part::Line1 || part == Part::Close;
    m_press.startGlobal = event->globalPosition().toPoint();
    m_press.startPos = pos();
    if (part == Part::Line1)
        lineOneLabel->setCursor(Qt::SizeAllCursor);
    return true;
}

bool FloatingBar::moved(QMouseEvent *event)
{
    if (!m_press.active || !m_press.draggable || !(event->buttons() & Qt::LeftButton))
        return false;
    const QPoint delta = event->globalPosition().toPoint() - m_press.startGlobal;
    if (!m_press.dragging) {
        // Below the platform's drag distance a press is still a click.
        if (delta.manhattanLength() < QApplication::startDragDistance())
            return true;
        m_press.dragging = true;
        // The window manager moves the bar where it can; the release then
        // belongs to its move loop.
        if (windowHandle() && windowHandle()->startSystemMove()) {
            m_press.active = false;
            return true;
        }
    }
    move(m_press.startPos + delta);
    return true;
}

bool FloatingBar::released(Part part, QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return false;
    const bool wasPressed = m_press.active && m_press.part == part;
    const bool click = wasPressed && !m_press.dragging && !m_press.afterDoubleClick;
    const bool dragged = m_press.dragging;
    m_press.active = false;
    if (part == Part::Line1)
        lineOneLabel->unsetCursor();
    QWidget *over = part == Part::Background ? static_cast<QWidget *>(this)
                    : part == Part::Marker   ? pauseLabel
                    : part == Part::Line1    ? lineOneLabel
                    : part == Part::Line2    ? lineTwoLabel
                                             : handleLabel;
    const bool inside = over->rect().contains(event->position().toPoint());
    if (part == Part::Close && !dragged && m_control)
        m_control->restoreTargetWindow();
    if (click && inside &&
        (part == Part::Marker || part == Part::Line1 || part == Part::Background))
        pauseClicked();
    return true;
}

bool FloatingBar::doubleClicked(Part part, QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return false;
    // The second press of a double-click is no click of its own.
    m_press = Press{};
    m_press.active = true;
    m_press.part = part;
    m_press.afterDoubleClick = true;
    switch (part) {
    case Part::Line1:
        lineOneDoubleClicked();
        break;
    case Part::Line2:
        lineTwoDoubleClicked();
        break;
    case Part::Close:
        handleDoubleClicked();
        break;
    default:
        break;
    }
    return true;
}

bool FloatingBar::eventFilter(QObject *watched, QEvent *event)
{
    auto *label = qobject_cast<QLabel *>(watched);
    if (!label || label->parent() != this)
        return QWidget::eventFilter(watched, event);
    const Part part = label == pauseLabel     ? Part::Marker
                      : label == lineOneLabel ? Part::Line1
                      : label == lineTwoLabel ? Part::Line2
                                              : Part::Close;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        return pressed(part, static_cast<QMouseEvent *>(event));
    case QEvent::MouseMove:
        return moved(static_cast<QMouseEvent *>(event));
    case QEvent::MouseButtonRelease:
        return released(part, static_cast<QMouseEvent *>(event));
    case QEvent::MouseButtonDblClick:
        return doubleClicked(part, static_cast<QMouseEvent *>(event));
    case QEvent::FontChange:
        // The labels size themselves to their text, also when another part
        // of the program changes their font.
        measure(label);
        apply(false);
        return false;
    default:
        return false;
    }
}

void FloatingBar::mousePressEvent(QMouseEvent *event)
{
    if (!pressed(Part::Background, event))
        QWidget::mousePressEvent(event);
}

void FloatingBar::mouseMoveEvent(QMouseEvent *event)
{
    if (!moved(event))
        QWidget::mouseMoveEvent(event);
}

void FloatingBar::mouseReleaseEvent(QMouseEvent *event)
{
    if (!released(Part::Background, event))
        QWidget::mouseReleaseEvent(event);
}

void FloatingBar::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (!doubleClicked(Part::Background, event))
        QWidget::mouseDoubleClickEvent(event);
}

void FloatingBar::showEvent(QShowEvent *event)
{
    // Before the window is mapped, and at every show: a window manager drops
    // the states of a withdrawn window.
    setNetWmStates(windowHandle(), {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"},
                   true);
    QWidget::showEvent(event);
}

void FloatingBar::closeEvent(QCloseEvent *event)
{
    endFeed();
    event->accept();
}

} // namespace qm
