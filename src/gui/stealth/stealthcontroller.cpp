#include "gui/stealth/stealthcontroller.h"

#include "gui/controls/optionbutton.h"

#include "core/numbers.h"
#include "core/readerstate.h"
#include "platform/dialogs.h"
#include "platform/foreignwindows.h"
#include "textview/readingview.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>

namespace qm
{

namespace
{

// An interval of 0 means "no steps": the timer stays on, as the feed counts
// as running, but at a slow idle pace whose events are ignored, rather than
// firing on every pass of the event loop.
constexpr int kParkedMs = 3600 * 1000;

bool shown(const QWidget *w)
{
    return w && !w->isHidden();
}

} // namespace

StealthController::StealthController(StealthParts parts_, ReaderState &m_, ForeignWindows &windows_,
                                     Dialogs &dialogs_, std::unique_ptr<FloatingBar> bar,
                                     QObject *parent)
    : QObject(parent), parts(std::move(parts_)), state(m_), windows(windows_), dialogs(dialogs_),
      m_bar(std::move(bar))
{
    m_bar->setFeedControl(this);
    parts.chunkSizeField->installEventFilter(this);
    parts.intervalField->installEventFilter(this);
    m_intervalMs = parts.feedTimer->interval();
}

StealthController::~StealthController()
{
    // The bar goes first and must not call back into a half-gone engine.
    if (m_bar)
        m_bar->setFeedControl(nullptr);
}

feed::Target StealthController::target() const
{
    if (!parts.targetOptions[2]->isChecked())
        return feed::Target::Title;
    return parts.doubleLineOption->isChecked() ? feed::Target::BarTwoLines
                                               : feed::Target::BarOneLine;
}

void StealthController::setCaption(const QString &caption)
{
    parts.mainWindow->setWindowTitle(caption);
}

void StealthController::applyInterval(int ms)
{
    m_intervalMs = ms;
    // A running feed takes the new pace at once.
    if (m_timerOn)
        parts.feedTimer->start(ms == 0 ? kParkedMs : ms);
    else
        parts.feedTimer->setInterval(ms == 0 ? kParkedMs : ms);
}

void StealthController::setFeedRunning(bool on)
{
    m_timerOn = on;
    if (on)
        parts.feedTimer->start(m_intervalMs == 0 ? kParkedMs : m_intervalMs);
    else
        parts.feedTimer->stop();
}

void StealthController::enableTargets()
{
    for (QRadioButton *o : parts.targetOptions)
        o->setEnabled(true);
}

void StealthController::feedEnded()
{
    // The bar has switched the timer off and hides itself.
    finishFeed();
}

void StealthController::restoreTargetWindow()
{
    windows.restoreWindow(state.targetWindow);
}

void StealthController::writeTitle(WindowHandle window, const QString &text)
{
    if (!window)
        return;
    // The main window's own caption is no title to give back.
    if (window != WindowHandle(parts.mainWindow->internalWinId()) && !m_held.count(window))
        m_held[window].own = windows.windowTitle(window);
    windows.setWindowTitle(window, text);
    if (const auto it = m_held.find(window); it != m_held.end())
        it->second.ours = text;
}

void StealthController::giveTitleBack(WindowHandle window)
{
    const auto it = m_held.find(window);
    if (it == m_held.end())
        return;
    if (windows.windowTitle(window) == it->second.ours)
        windows.setWindowTitle(window, it->second.own);
    m_held.erase(it);
}

void StealthController::restoreTargetTitle()
{
    while (!m_held.empty())
        giveTitleBack(m_held.begin()->first);
}

void StealthController::leaveCaretBeforeLastChunk()
{
    const auto caret = feed::stopCaret(*parts.feedPos, state.splitPartSize);
    if (!caret)
        return;
    // The place is the reading position too, so the history keeps it.
    if (ViewStash *stash = parts.richStash ? parts.richStash() : nullptr) {
        stash->caret = qMin<qint64>(*caret, stash->length());
        state.recordedCaret = qint32(stash->caret);
    }
    for (ReadingView *view : {parts.plainView, parts.richView}) {
        if (shown(view)) {
            view->setCaret(*caret);
            state.recordedCaret = qint32(view->caret());
        }
    }
}

void StealthController::finishFeed()
{
    setFeedRunning(false);
    setCaption(feed::finishedCaption());
    parts.startButton->setEnabled(true);
    restoreTargetTitle();
    m_bar->hide();
    enableTargets();
    leaveCaretBeforeLastChunk();
}

void StealthController::endFeedAtShutdown()
{
    if (m_bar->isVisible())
        finishFeed();
}

// --- Start, step, end, stop ---------------------------------------------------

void StealthController::startFeed()
{
    ReadingView *view = shown(parts.plainView) ? parts.plainView : parts.richView;
    const auto start = feed::start(view->text(), qint32(view->caret()));
    if (!start)
        return;
    *parts.feedText = start->feedText;
    if (shown(parts.plainView) || shown(parts.richView))
        *parts.feedPos = start->feedPos;

    // Values a field gives that no chunk or timer can take keep the
    // previous ones.
    if (const auto size = feed::chunkSize(parts.chunkSizeField->text()))
        state.splitPartSize = *size;
    if (const auto ms = feed::intervalMs(parts.intervalField->text()))
        m_intervalMs = *ms;
    setFeedRunning(true);

    m_bar->setWindowIcon(parts.mainWindow->windowIcon());
    m_bar->takeLook(parts.plainView->foreColor(), parts.plainView->backColor(),
                    parts.plainView->font());
    if (parts.targetOptions[2]->isChecked()) {
        parts.targetOptions[0]->setEnabled(false);
        parts.targetOptions[1]->setEnabled(false);
        m_bar->showAsTextBar(parts.doubleLineOption->isChecked());
        m_bar->show();
        if (parts.hideMain)
            parts.hideMain();
    } else {
        m_bar->showAsControlStrip();
        if (parts.minimizeMain)
            parts.minimizeMain();
    }
    parts.startButton->setEnabled(false);
}

void StealthController::feedStep()
{
    const WindowHandle previous = state.targetWindow;
    const feed::Target to = target();
    const feed::Step s =
        feed::step(*parts.feedText, *parts.feedPos, state.splitPartSize, to, *parts.feedChunk);
    *parts.feedChunk = s.chunk;
    if (s.finished) {
        endOfText();
        return;
    }

    if (parts.targetOptions[0]->isChecked()) {
        state.targetWindow = windows.foregroundWindow();
        // The window the text leaves gets its own title back.
        if (state.targetWindow != previous)
            giveTitleBack(previous);
    }
    if (to == feed::Target::Title) {
        writeTitle(state.targetWindow, s.chunk);
    } else if (to == feed::Target::BarTwoLines) {
        // The older line moves up, the new one comes in below it.
        m_bar->writeLineOne(m_bar->lineTwoLabel->text(), true);
        m_bar->writeLineTwo(s.chunk);
    } else {
        m_bar->writeLineOne(s.chunk, false);
    }
    *parts.feedPos = s.feedPos;

    if (s.caret)
        parts.plainView->setCaret(*s.caret);
    setCaption(s.caption);
    // When the main window itself is in front, its caption replaces the
    // chunk in the same step.
    if (to == feed::Target::Title && state.targetWindow != 0 &&
        state.targetWindow == WindowHandle(parts.mainWindow->internalWinId()))
        windows.setWindowTitle(state.targetWindow, s.caption);
}

void StealthController::endOfText()
{
    finishFeed();
}

void StealthController::stopFeed()
{
    if (m_bar->isVisible()) {
        finishFeed();
        return;
    }
    setFeedRunning(false);
    // A new start resumes just before the chunk shown last.
    leaveCaretBeforeLastChunk();
}

// --- Target choice and capture --------------------------------------------------

void StealthController::targetChosen()
{
    // Titles of other windows exist only for X11 clients; without an X server
    // the floating bar is the one target left.
    if ((parts.targetOptions[0]->isChecked() || parts.targetOptions[1]->isChecked()) &&
        !windows.canWriteTitles()) {
        clearTargets();
        MessageRequest q;
        q.text = QStringLiteral(
            "没有可用的 X11 显示，无法把文字写到其他窗口的标题栏上。请选择“文字显示条”。");
        q.title = QStringLiteral("提醒");
        q.buttons = MsgButtons::Ok;
        q.icon = MsgIcon::Warning;
        dialogs.message(parts.mainWindow, q);
        parts.lineCountFrame->setVisible(false);
        return;
    }
    parts.lineCountFrame->setVisible(parts.targetOptions[2]->isChecked());
    if (m_timerOn)
        return;
    if (!parts.targetOptions[1]->isChecked() || !shown(parts.stealthPanel))
        return;
    if (parts.minimizeMain)
        parts.minimizeMain();
    MessageRequest q = notice(QStringLiteral("请打开欲指定的窗口，保持五秒钟"));
    q.buttons = MsgButtons::OkCancel;
    if (dialogs.message(parts.mainWindow, q) == MsgResult::Ok) {
        if (parts.minimizeMain)
            parts.minimizeMain();
        parts.captureTimer->start(5000);
        return;
    }
    if (parts.restoreMain)
        parts.restoreMain();
    clearTargets();
}

void StealthController::clearTargets()
{
    for (QRadioButton *o : parts.targetOptions)
        clearOption(o);
}

void StealthController::captureFrontWindow()
{
    // Titles showing our text go back first, so the window taken is read
    // under its own title.
    restoreTargetTitle();
    state.targetWindow = windows.foregroundWindow();
    state.targetTitle = trimBlanks(windows.windowTitle(state.targetWindow));
    parts.captureTimer->stop();
    dialogs.message(parts.mainWindow, notice(QStringLiteral("窗口已经指定,请继续阅读")));
    if (parts.restoreMain)
        parts.restoreMain();
}

void StealthController::singleLineChosen()
{
    m_bar->setSecondLineShown(false);
}

void StealthController::doubleLineChosen()
{
    m_bar->setSecondLineShown(true);
}

// --- Parameters -------------------------------------------------------------------

void StealthController::intervalDown()
{
    if (const auto text = feed::text3AfterSpin(parts.intervalField->text(), feed::Direction::Down))
        parts.intervalField->setText(*text);
}

void StealthController::intervalUp()
{
    if (const auto text = feed::text3AfterSpin(parts.intervalField->text(), feed::Direction::Up))
        parts.intervalField->setText(*text);
}

void StealthController::chunkSizeEdited()
{
    if (const auto size = feed::chunkSizeAfterEdit(parts.chunkSizeField->text()))
        state.splitPartSize = *size;
}

void StealthController::intervalEdited()
{
    if (const auto ms = feed::intervalMs(parts.intervalField->text()))
        applyInterval(*ms);
}

bool StealthController::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched != parts.chunkSizeField && watched != parts.intervalField) ||
        event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    auto *field = static_cast<QLineEdit *>(watched);
    if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
        const auto dir = key->key() == Qt::Key_Up ? feed::Direction::Up : feed::Direction::Down;
        if (field == parts.chunkSizeField) {
            field->setText(feed::text2AfterArrow(field->text(), dir));
        } else if (const auto text = feed::text3AfterArrow(field->text(), dir)) {
            field->setText(*text);
        }
        return true;
    }
    // Keys that type no character (Delete, Tab, the arrows) are not filtered.
    const QString typed = key->text();
    if (typed.isEmpty() || key->key() == Qt::Key_Delete || key->key() == Qt::Key_Tab ||
        key->key() == Qt::Key_Backtab)
        return false;
    return !feed::fieldAcceptsChar(typed.at(0).unicode());
}

} // namespace qm
