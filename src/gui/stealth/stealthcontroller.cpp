#include "gui/stealth/stealthcontroller.h"

#include "gui/controls/optionbutton.h"

#include "textview/readingview.h"
#include "core/module1.h"
#include "core/numbers.h"
#include "platform/dialogs.h"
#include "platform/foreignwindows.h"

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

StealthController::StealthController(StealthParts parts, Module1 &m_, ForeignWindows &windows_,
                                     Dialogs &dialogs_, std::unique_ptr<Form3> bar, QObject *parent)
    : QObject(parent), p(std::move(parts)), m(m_), windows(windows_), dialogs(dialogs_),
      m_bar(std::move(bar))
{
    m_bar->setFeedControl(this);
    p.Text2->installEventFilter(this);
    p.Text3->installEventFilter(this);
    m_intervalMs = p.Timer2->interval();
}

StealthController::~StealthController()
{
    // The bar goes first and must not call back into a half-gone engine.
    if (m_bar)
        m_bar->setFeedControl(nullptr);
}

feed::Target StealthController::target() const
{
    if (!p.Option1[2]->isChecked())
        return feed::Target::Title;
    return p.Option3->isChecked() ? feed::Target::BarTwoLines : feed::Target::BarOneLine;
}

void StealthController::setCaption(const QString &caption)
{
    p.mainWindow->setWindowTitle(caption);
}

void StealthController::applyInterval(int ms)
{
    m_intervalMs = ms;
    // A running feed takes the new pace at once.
    if (m_timerOn)
        p.Timer2->start(ms == 0 ? kParkedMs : ms);
    else
        p.Timer2->setInterval(ms == 0 ? kParkedMs : ms);
}

void StealthController::setFeedRunning(bool on)
{
    m_timerOn = on;
    if (on)
        p.Timer2->start(m_intervalMs == 0 ? kParkedMs : m_intervalMs);
    else
        p.Timer2->stop();
}

void StealthController::enableTargets()
{
    for (QRadioButton *o : p.Option1)
        o->setEnabled(true);
}

void StealthController::feedEnded()
{
    // The bar has switched the timer off and hides itself.
    finishFeed();
}

void StealthController::restoreTargetWindow()
{
    windows.restoreWindow(m.TargetWnd);
}

void StealthController::writeTitle(WindowHandle window, const QString &text)
{
    if (!window)
        return;
    // The main window's own caption is no title to give back.
    if (window != WindowHandle(p.mainWindow->internalWinId()) && !m_held.count(window))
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

void StealthController::RestoreTargetTitle()
{
    while (!m_held.empty())
        giveTitleBack(m_held.begin()->first);
}

void StealthController::leaveCaretBeforeLastChunk()
{
    const auto caret = feed::stopCaret(*p.FeedPos, m.ChunkSize);
    if (!caret)
        return;
    // The place is the reading position too, so the history keeps it.
    if (ViewStash *stash = p.richStash ? p.richStash() : nullptr) {
        stash->caret = qMin<qint64>(*caret, stash->text.size());
        m.CurSelStart = qint32(stash->caret);
    }
    for (ReadingView *view : {p.Text1, p.text12}) {
        if (shown(view)) {
            view->setSelStart(*caret);
            m.CurSelStart = qint32(view->SelStart());
        }
    }
}

void StealthController::finishFeed()
{
    setFeedRunning(false);
    setCaption(feed::finishedCaption());
    p.Command3->setEnabled(true);
    RestoreTargetTitle();
    m_bar->hide();
    enableTargets();
    leaveCaretBeforeLastChunk();
}

void StealthController::stopFeed()
{
    if (m_bar->isVisible())
        finishFeed();
}

// --- Start, step, end, stop ---------------------------------------------------

void StealthController::Command3Click()
{
    ReadingView *view = shown(p.Text1) ? p.Text1 : p.text12;
    const auto start = feed::start(view->Text(), qint32(view->SelStart()));
    if (!start)
        return;
    *p.FeedText = start->feedText;
    if (shown(p.Text1) || shown(p.text12))
        *p.FeedPos = start->feedPos;

    // Values a field gives that no chunk or timer can take keep the
    // previous ones.
    if (const auto size = feed::chunkSize(p.Text2->text()))
        m.ChunkSize = *size;
    if (const auto ms = feed::intervalMs(p.Text3->text()))
        m_intervalMs = *ms;
    setFeedRunning(true);

    m_bar->setWindowIcon(p.mainWindow->windowIcon());
    m_bar->BarTakeLook(p.Text1->foreColor(), p.Text1->backColor(), p.Text1->font());
    if (p.Option1[2]->isChecked()) {
        p.Option1[0]->setEnabled(false);
        p.Option1[1]->setEnabled(false);
        m_bar->BarShowAsTextBar(p.Option3->isChecked());
        m_bar->show();
        if (p.hideMain)
            p.hideMain();
    } else {
        m_bar->BarShowAsControlStrip();
        if (p.minimizeMain)
            p.minimizeMain();
    }
    p.Command3->setEnabled(false);
}

void StealthController::Timer2Timer()
{
    const WindowHandle previous = m.TargetWnd;
    const feed::Target to = target();
    const feed::Step s = feed::step(*p.FeedText, *p.FeedPos, m.ChunkSize, to, *p.FeedChunk);
    *p.FeedChunk = s.chunk;
    if (s.finished) {
        endOfText();
        return;
    }

    if (p.Option1[0]->isChecked()) {
        m.TargetWnd = windows.foregroundWindow();
        // The window the text leaves gets its own title back.
        if (m.TargetWnd != previous)
            giveTitleBack(previous);
    }
    if (to == feed::Target::Title) {
        writeTitle(m.TargetWnd, s.chunk);
    } else if (to == feed::Target::BarTwoLines) {
        // The older line moves up, the new one comes in below it.
        m_bar->WriteLine1(m_bar->Label3->text(), true);
        m_bar->WriteLine2(s.chunk);
    } else {
        m_bar->WriteLine1(s.chunk, false);
    }
    *p.FeedPos = s.feedPos;

    if (s.caret)
        p.Text1->setSelStart(*s.caret);
    setCaption(s.caption);
    // When the main window itself is in front, its caption replaces the
    // chunk in the same step.
    if (to == feed::Target::Title && m.TargetWnd != 0 &&
        m.TargetWnd == WindowHandle(p.mainWindow->internalWinId()))
        windows.setWindowTitle(m.TargetWnd, s.caption);
}

void StealthController::endOfText()
{
    finishFeed();
}

void StealthController::Command4Click()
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

void StealthController::Option1Click()
{
    p.Frame4->setVisible(p.Option1[2]->isChecked());
    if (m_timerOn)
        return;
    if (!p.Option1[1]->isChecked() || !shown(p.Frame2))
        return;
    if (p.minimizeMain)
        p.minimizeMain();
    MessageRequest q;
    q.text = QStringLiteral("请打开欲指定的窗口，保持五秒钟");
    q.title = QStringLiteral("提醒");
    q.buttons = MsgButtons::OkCancel;
    q.icon = MsgIcon::Warning;
    q.systemModal = true;
    if (dialogs.message(p.mainWindow, q) == MsgResult::Ok) {
        if (p.minimizeMain)
            p.minimizeMain();
        p.Timer3->start(5000);
        return;
    }
    if (p.restoreMain)
        p.restoreMain();
    clearTargets();
}

void StealthController::clearTargets()
{
    for (QRadioButton *o : p.Option1)
        clearOption(o);
}

void StealthController::Timer3Timer()
{
    // Titles showing our text go back first, so the window taken is read
    // under its own title.
    RestoreTargetTitle();
    m.TargetWnd = windows.foregroundWindow();
    m.TargetTitle = trimBlanks(windows.windowTitle(m.TargetWnd));
    p.Timer3->stop();
    MessageRequest q;
    q.text = QStringLiteral("窗口已经指定,请继续阅读");
    q.title = QStringLiteral("提醒");
    q.icon = MsgIcon::Warning;
    q.systemModal = true;
    dialogs.message(p.mainWindow, q);
    if (p.restoreMain)
        p.restoreMain();
}

void StealthController::Option2Click()
{
    m_bar->setSecondLineShown(false);
}

void StealthController::Option3Click()
{
    m_bar->setSecondLineShown(true);
}

// --- Parameters -------------------------------------------------------------------

void StealthController::Command6Click()
{
    if (const auto text = feed::text3AfterSpin(p.Text3->text(), feed::Direction::Down))
        p.Text3->setText(*text);
}

void StealthController::Command7Click()
{
    if (const auto text = feed::text3AfterSpin(p.Text3->text(), feed::Direction::Up))
        p.Text3->setText(*text);
}

void StealthController::Text2Change()
{
    if (const auto size = feed::chunkSizeAfterEdit(p.Text2->text()))
        m.ChunkSize = *size;
}

void StealthController::Text3Change()
{
    if (const auto ms = feed::intervalMs(p.Text3->text()))
        applyInterval(*ms);
}

bool StealthController::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched != p.Text2 && watched != p.Text3) || event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    auto *field = static_cast<QLineEdit *>(watched);
    if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
        const auto dir = key->key() == Qt::Key_Up ? feed::Direction::Up : feed::Direction::Down;
        if (field == p.Text2) {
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
