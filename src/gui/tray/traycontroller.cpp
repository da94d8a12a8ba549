#include "gui/tray/traycontroller.h"

#include "core/readerstate.h"
#include "platform/dialogs.h"
#include "platform/taskbar.h"
#include "platform/traykind.h"
#include "textview/readingview.h"

#include <QEvent>
#include <QMainWindow>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWindow>

namespace qm
{

TrayController::TrayController(QMainWindow *window, TrayHost &host_, Dialogs &dialogs_,
                               ReaderState &state_, ReadingView *plainView, ReadingView *richView)
    : QObject(window), m_window(window), host(host_), dialogs(dialogs_), state(state_),
      m_plainView(plainView), m_richView(richView), m_menu(new QMenu(window)),
      m_watch(new QTimer(this))
{
    setObjectName(QStringLiteral("tray"));
    m_menu->setObjectName(QStringLiteral("trayMenu"));
    m_openAction = m_menu->addAction(QStringLiteral("打开"));
    m_openAction->setObjectName(QStringLiteral("trayOpenAction"));
    m_exitAction = m_menu->addAction(QStringLiteral("退出"));
    m_exitAction->setObjectName(QStringLiteral("trayExitAction"));
    connect(m_openAction, &QAction::triggered, this, &TrayController::restoreFromTray);
    connect(m_exitAction, &QAction::triggered, this, &TrayController::exitChosen);

    m_watch->setObjectName(QStringLiteral("trayWatchTimer"));
    m_watch->setInterval(2000);
    connect(m_watch, &QTimer::timeout, this, &TrayController::checkTrayStillThere);
    window->installEventFilter(this);
}

TrayController::~TrayController() = default;

void TrayController::showIcon()
{
    if (m_icon)
        return;
    m_icon = new QSystemTrayIcon(m_window->windowIcon(), this);
    m_icon->setObjectName(QStringLiteral("trayIcon"));
    m_icon->setToolTip(QString()); // the icon shows no tip
    // The right button opens the menu; a double click brings the window
    // back; a single left click does nothing.
    m_icon->setContextMenu(m_menu);
    connect(m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
        // A tray that never reports a double click (a StatusNotifierItem
        // host) brings the window back on the click it does report.
        if (r == QSystemTrayIcon::DoubleClick ||
            (r == QSystemTrayIcon::Trigger && host.clickRestores()))
            restoreFromTray();
    });
    // Shown even while the desktop has no tray: Qt docks it as soon as one
    // appears.
    m_icon->show();
    if (m_window->isVisible())
        setSkipTaskbar(m_window->windowHandle(), trayAvailable());
}

bool TrayController::trayAvailable() const
{
    return m_icon && m_icon->isVisible() && host.present();
}

QString TrayController::stashedRichViewText() const
{
    return m_stash ? m_stash->text() : QString();
}

bool TrayController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window)
        return false;
    switch (event->type()) {
    case QEvent::Show:
        // Out of the task bar while a tray holds the way back, in it
        // otherwise. Decided again at every show: a window manager drops
        // the hint when the window is withdrawn, and the tray may have come
        // or gone.
        if (m_icon) {
            setSkipTaskbar(m_window->windowHandle(), trayAvailable());
            m_watch->stop();
        }
        break;
    case QEvent::Hide: {
        const Qt::WindowStates sized = Qt::WindowMaximized | Qt::WindowFullScreen;
        if (!(m_window->windowState() & sized))
            m_placeBeforeHide = m_window->geometry();
        // Hidden with the tray as the only way back: keep an eye on it.
        if (m_icon && trayAvailable())
            m_watch->start();
        break;
    }
    case QEvent::WindowStateChange:
        // Hidden once the minimise has completed, not in the middle of it;
        // and a minimise the window manager reports just after a restore is
        // the echo of the one before unless it lasts.
        if (m_window->isMinimized() && trayAvailable()) {
            constexpr qint64 echoMs = 500;
            const qint64 wait =
                m_sinceRestore.isValid() ? qMax<qint64>(0, echoMs - m_sinceRestore.elapsed()) : 0;
            QTimer::singleShot(int(wait), this, [this] {
                if (m_window->isMinimized() && !m_window->isHidden())
                    minimizeToTray();
            });
        }
        break;
    default:
        break;
    }
    return false;
}

void TrayController::minimizeToTray()
{
    // Without a tray the window stays where it is (an ordinary minimised
    // window, within reach in the task bar).
    if (!trayAvailable())
        return;
    if (!m_richView->isHidden() && m_richView->length() > 0 && !m_stash) {
        // Hidden before it is emptied, so a focus change records the real caret.
        m_richView->hide();
        m_stash = m_richView->takeContent();
    }
    m_window->hide();
}

void TrayController::minimiseWindow()
{
    if (m_window->isHidden() || m_window->isMinimized())
        return;
    if (trayAvailable())
        minimizeToTray();
    else
        m_window->showMinimized();
}

void TrayController::hideWindow()
{
    if (trayAvailable())
        m_window->hide();
    else if (!m_window->isHidden() && !m_window->isMinimized())
        m_window->showMinimized();
}

void TrayController::checkTrayStillThere()
{
    if (m_shutDown || !m_window->isHidden()) {
        m_watch->stop();
        return;
    }
    if (!trayAvailable())
        restoreFromTray();
}

void TrayController::putBackRichText()
{
    // Setting aside and putting back is not an edit.
    if (!m_stash)
        return;
    m_richView->putBackContent(std::move(m_stash));
    m_richView->show();
    m_plainView->hide();
}

void TrayController::moveStashedCaret(qint64 caret)
{
    if (!m_stash)
        return;
    m_stash->caret = qMin<qint64>(caret, m_stash->length());
    state.recordedCaret = m_stash->caret;
}

void TrayController::restoreFromTray()
{
    putBackRichText();
    // A window shown again is placed anew by the window manager unless it
    // asks for its place: it comes back where it was, at its old size.
    const Qt::WindowStates sized = Qt::WindowMaximized | Qt::WindowFullScreen;
    if (m_window->isHidden() && m_placeBeforeHide && !(m_window->windowState() & sized)) {
        m_window->resize(m_placeBeforeHide->size());
        if (QWindow *w = m_window->windowHandle()) {
            // The window manager may have put the withdrawn window elsewhere
            // while Qt still believes it at its place, and Qt passes on only
            // a geometry that differs from the one it believes: one pixel
            // aside first, so the place itself reaches the server.
            w->setGeometry(m_placeBeforeHide->translated(1, 0));
            w->setGeometry(*m_placeBeforeHide);
        } else {
            m_window->setGeometry(*m_placeBeforeHide);
        }
    }
    // Out of the minimised state into the one it had before (a maximised
    // window comes back maximised).
    m_window->setWindowState(m_window->windowState() & ~Qt::WindowMinimized);
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
    m_window->update();
    m_sinceRestore.start();
    // The rich view was hidden while set aside, which sent the focus on to
    // the side bar.
    emit restored();
}

void TrayController::exitChosen()
{
    m_window->hide();
    MessageRequest q =
        question(QStringLiteral("确定退出 Quillmere 么？"), MsgButtons::YesNo, MsgResult::No);
    q.systemModal = false;
    if (dialogs.message(m_window, q) != MsgResult::Yes) {
        // Back on screen as it was, also when it had been minimised to the tray.
        restoreFromTray();
        return;
    }
    putBackRichText();
    // Should the exit be cancelled (save prompt), the window comes back in
    // its normal state, not as a minimised window without a way back.
    if (m_window->isMinimized())
        m_window->setWindowState(m_window->windowState() & ~Qt::WindowMinimized);
    m_window->close();
}

void TrayController::answerShutdown()
{
    m_shutDown = true;
    m_watch->stop();
    if (m_icon)
        m_icon->hide();
}

} // namespace qm
