#include "gui/stealth/stealthcontroller.h"

#include "gui/controls/aerobutton.h"
#include "gui/controls/optionbutton.h"

#include "core/numbers.h"
#include "core/readerstate.h"
#include "platform/dialogs.h"
#include "platform/foreignwindows.h"
#include "textview/readingview.h"

#include <QAbstractButton>
#include <QGroupBox>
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

StealthController::StealthController(QWidget *window, QWidget *client, ReadingView *plainView,
                                     ReadingView *richView, QAction *stealthAction,
                                     ReaderState &state_, ForeignWindows &windows_,
                                     Dialogs &dialogs_)
    : QObject(window), m_window(window), m_plainView(plainView), m_richView(richView),
      state(state_), windows(windows_), dialogs(dialogs_), m_feedTimer(new QTimer(this)),
      m_captureTimer(new QTimer(this)), m_bar(std::make_unique<FloatingBar>())
{
    setObjectName(QStringLiteral("stealthController"));
    m_feedTimer->setObjectName(QStringLiteral("feedTimer"));
    m_feedTimer->setInterval(1000);
    m_captureTimer->setObjectName(QStringLiteral("captureTimer"));
    m_captureTimer->setInterval(5000);
    m_captureTimer->setSingleShot(true);
    // The bar is a window of its own, not a child of the main window, so it
    // stays up while the main window is hidden or minimised.
    m_bar->hide();
    m_bar->setFeedControl(this);
    buildPanel(client);
    wirePanel(stealthAction);
    m_chunkSizeField->installEventFilter(this);
    m_intervalField->installEventFilter(this);
    m_intervalMs = m_feedTimer->interval();
}

StealthController::~StealthController()
{
    // The bar goes first and must not call back into a half-gone engine.
    if (m_bar)
        m_bar->setFeedControl(nullptr);
}

feed::Target StealthController::target() const
{
    if (!m_targetOptions[2]->isChecked())
        return feed::Target::Title;
    return m_doubleLineOption->isChecked() ? feed::Target::BarTwoLines : feed::Target::BarOneLine;
}

void StealthController::setCaption(const QString &caption)
{
    m_window->setWindowTitle(caption);
}

void StealthController::applyInterval(int ms)
{
    m_intervalMs = ms;
    // A running feed takes the new pace at once.
    if (m_timerOn)
        m_feedTimer->start(ms == 0 ? kParkedMs : ms);
    else
        m_feedTimer->setInterval(ms == 0 ? kParkedMs : ms);
}

void StealthController::setFeedRunning(bool on)
{
    m_timerOn = on;
    if (on)
        m_feedTimer->start(m_intervalMs == 0 ? kParkedMs : m_intervalMs);
    else
        m_feedTimer->stop();
}

void StealthController::enableTargets()
{
    for (QRadioButton *o : m_targetOptions)
        o->setEnabled(true);
}

void StealthController::feedEnded()
{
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
    if (window != WindowHandle(m_window->internalWinId()) && !m_held.count(window))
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
    const auto caret = feed::stopCaret(m_feedPos, state.feedChunkSize);
    if (!caret)
        return;
    // The place is the reading position too, so the history keeps it.
    emit readingPlaceMoved(*caret);
    for (ReadingView *view : {m_plainView, m_richView}) {
        if (shown(view)) {
            view->setCaret(*caret);
            state.recordedCaret = view->caret();
        }
    }
}

void StealthController::finishFeed()
{
    setFeedRunning(false);
    setCaption(feed::finishedCaption());
    m_startButton->setEnabled(true);
    restoreTargetTitle();
    m_bar->hide();
    enableTargets();
    leaveCaretBeforeLastChunk();
}

void StealthController::answerShutdown()
{
    if (m_bar->isVisible())
        finishFeed();
    restoreTargetTitle();
    // The bar goes with the program.
    setFeedRunning(false);
    m_bar->hide();
}

// --- Start, step, end, stop ---------------------------------------------------

void StealthController::startFeed()
{
    ReadingView *view = shown(m_plainView) ? m_plainView : m_richView;
    const auto start = feed::start(view->text(), view->readingPlace());
    if (!start)
        return;
    m_feedText = start->feedText;
    if (shown(m_plainView) || shown(m_richView))
        m_feedPos = start->feedPos;

    // Values a field gives that no chunk or timer can take keep the
    // previous ones.
    if (const auto size = feed::chunkSize(m_chunkSizeField->text()))
        state.feedChunkSize = *size;
    if (const auto ms = feed::intervalMs(m_intervalField->text()))
        m_intervalMs = *ms;
    setFeedRunning(true);

    m_bar->setWindowIcon(m_window->windowIcon());
    m_bar->takeLook(m_plainView->foreColor(), m_plainView->backColor(), m_plainView->font());
    if (m_targetOptions[2]->isChecked()) {
        m_targetOptions[0]->setEnabled(false);
        m_targetOptions[1]->setEnabled(false);
        m_bar->showAsTextBar(m_doubleLineOption->isChecked());
        m_bar->show();
        emit hideWanted();
    } else {
        m_bar->showAsControlStrip();
        emit minimiseWanted();
    }
    m_startButton->setEnabled(false);
}

void StealthController::feedStep()
{
    const WindowHandle previous = state.targetWindow;
    const feed::Target to = target();
    const feed::Step s = feed::step(m_feedText, m_feedPos, state.feedChunkSize, to, m_feedChunk);
    m_feedChunk = s.chunk;
    if (s.finished) {
        finishFeed();
        return;
    }

    if (m_targetOptions[0]->isChecked()) {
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
    m_feedPos = s.feedPos;

    if (s.caret)
        m_plainView->setCaret(*s.caret);
    setCaption(s.caption);
    // When the main window itself is in front, its caption replaces the
    // chunk in the same step.
    if (to == feed::Target::Title && state.targetWindow != 0 &&
        state.targetWindow == WindowHandle(m_window->internalWinId()))
        windows.setWindowTitle(state.targetWindow, s.caption);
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
    if ((m_targetOptions[0]->isChecked() || m_targetOptions[1]->isChecked()) &&
        !windows.canWriteTitles()) {
        clearTargets();
        MessageRequest q;
        q.text = QStringLiteral(
            "没有可用的 X11 显示，无法把文字写到其他窗口的标题栏上。请选择“文字显示条”。");
        q.title = QStringLiteral("提醒");
        q.buttons = MsgButtons::Ok;
        q.icon = MsgIcon::Warning;
        dialogs.message(m_window, q);
        m_lineCountFrame->setVisible(false);
        return;
    }
    m_lineCountFrame->setVisible(m_targetOptions[2]->isChecked());
    if (m_timerOn)
        return;
    if (!m_targetOptions[1]->isChecked() || !shown(m_panel))
        return;
    emit minimiseWanted();
    MessageRequest q = notice(QStringLiteral("请打开欲指定的窗口，保持五秒钟"));
    q.buttons = MsgButtons::OkCancel;
    if (dialogs.message(m_window, q) == MsgResult::Ok) {
        emit minimiseWanted();
        m_captureTimer->start(5000);
        return;
    }
    emit restoreWanted();
    clearTargets();
}

void StealthController::clearTargets()
{
    for (QRadioButton *o : m_targetOptions)
        clearOption(o);
}

void StealthController::captureFrontWindow()
{
    // Titles showing our text go back first, so the window taken is read
    // under its own title.
    restoreTargetTitle();
    state.targetWindow = windows.foregroundWindow();
    state.targetTitle = trimBlanks(windows.windowTitle(state.targetWindow));
    m_captureTimer->stop();
    dialogs.message(m_window, notice(QStringLiteral("窗口已经指定,请继续阅读")));
    emit restoreWanted();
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
    if (const auto text = feed::text3AfterSpin(m_intervalField->text(), feed::Direction::Down))
        m_intervalField->setText(*text);
}

void StealthController::intervalUp()
{
    if (const auto text = feed::text3AfterSpin(m_intervalField->text(), feed::Direction::Up))
        m_intervalField->setText(*text);
}

void StealthController::chunkSizeEdited()
{
    if (const auto size = feed::chunkSizeAfterEdit(m_chunkSizeField->text()))
        state.feedChunkSize = *size;
}

void StealthController::intervalEdited()
{
    if (const auto ms = feed::intervalMs(m_intervalField->text()))
        applyInterval(*ms);
}

bool StealthController::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched != m_chunkSizeField && watched != m_intervalField) ||
        event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    auto *field = static_cast<QLineEdit *>(watched);
    if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
        const auto dir = key->key() == Qt::Key_Up ? feed::Direction::Up : feed::Direction::Down;
        if (field == m_chunkSizeField) {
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
