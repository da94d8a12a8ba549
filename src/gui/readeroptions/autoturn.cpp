#include "gui/readeroptions/autoturn.h"

#include "core/readerstate.h"
#include "textview/readingview.h"

#include <QAction>
#include <QKeyEvent>
#include <QTimer>

#include <algorithm>

namespace qm
{

AutoTurn::AutoTurn(ReaderState &state_, const AutoTurnParts &parts_, QObject *parent)
    : QObject(parent), state(state_), parts(parts_), m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("autoTurn"));
    connect(m_timer, &QTimer::timeout, this, &AutoTurn::tick);
    parts.action->setCheckable(true);
    connect(parts.action, &QAction::toggled, this, [this](bool on) {
        if (on)
            start();
        else
            stop();
    });
    for (ReadingView *view : {parts.plainView, parts.richView}) {
        view->installEventFilter(this);
        view->viewport()->installEventFilter(this);
    }
}

void AutoTurn::setSeconds(int seconds)
{
    m_seconds = std::clamp(seconds, 1, 600);
    rearm();
}

void AutoTurn::setSmooth(bool smooth)
{
    m_smooth = smooth;
    rearm();
}

bool AutoTurn::running() const
{
    return m_timer->isActive();
}

int AutoTurn::stepIntervalMs() const
{
    const int page = m_seconds * 1000;
    if (!m_smooth)
        return page;
    const ReadingView *view = parts.visibleView();
    const int lineHeight = std::max(1, view->fontMetrics().lineSpacing());
    const int lines = std::max(1, view->viewport()->height() / lineHeight);
    return std::max(1, page / lines);
}

void AutoTurn::start()
{
    m_stuck = 0;
    m_keyHeld = false;
    if (!parts.action->isChecked())
        parts.action->setChecked(true); // comes back here through toggled
    m_timer->start(stepIntervalMs());
}

void AutoTurn::stop()
{
    m_timer->stop();
    parts.action->setChecked(false);
}

void AutoTurn::rearm()
{
    if (m_timer->isActive())
        m_timer->start(stepIntervalMs());
}

void AutoTurn::tick()
{
    if (!parts.window->isVisible() || parts.window->isMinimized() || resting())
        return;
    ReadingView *view = parts.visibleView();
    const QString fileBefore = state.currentFile;
    const qint64 before = view->topPosition();
    if (m_stuck > 0 && state.nextPageOpensNextFile) {
        // At the end: "下一页" steps on into the next file (its second press
        // at the same place does).
        parts.nextPage();
    } else {
        state.recordedCaret = view->readingPlace();
        if (m_smooth)
            view->turnLineDown();
        else
            view->turnPageDown();
    }
    const bool moved = state.currentFile != fileBefore || parts.visibleView() != view ||
                       parts.visibleView()->topPosition() != before;
    if (moved) {
        m_stuck = 0;
        return;
    }
    // At the end of the text. With "智能下一篇" the next steps open the next
    // file; when they too stay put there is none.
    ++m_stuck;
    if (!state.nextPageOpensNextFile || m_stuck > 2)
        stop();
}

bool AutoTurn::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Enter:
        m_hovered = true;
        break;
    case QEvent::Leave:
        m_hovered = false;
        break;
    case QEvent::KeyPress: {
        if (!running())
            break;
        const auto *key = static_cast<QKeyEvent *>(event);
        switch (key->key()) {
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Space:
            m_keyHeld = true;
            break;
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_Meta:
            // A modifier alone is half of a key still to come.
            m_keyHeld = true;
            break;
        default:
            stop();
        }
        break;
    }
    case QEvent::FocusOut:
        // A key let go elsewhere sends no release here.
        m_keyHeld = false;
        break;
    case QEvent::KeyRelease:
        if (!static_cast<QKeyEvent *>(event)->isAutoRepeat())
            m_keyHeld = false;
        break;
    default:
        break;
    }
    (void)watched;
    return false;
}

} // namespace qm
