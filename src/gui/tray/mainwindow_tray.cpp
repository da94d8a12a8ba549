// The tray icon, hiding the main window into it on minimise, and the way
// back (`trayOpenAction`) and out (`trayExitAction`) through its menu.
#include "gui/mainwindow/mainwindow.h"
#include "platform/dialogs.h"
#include "platform/taskbar.h"
#include "platform/traykind.h"
#include "textview/readingview.h"

#include <QEvent>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWindow>

namespace qm
{

namespace
{

// Keeps the main window out of the task bar while a tray holds the way back,
// and in it otherwise. Decided again at every show: a window manager drops
// the hint when the window is withdrawn, and the tray may have come or gone.
class TaskbarHint final : public QObject
{
public:
    explicit TaskbarHint(MainWindow *form) : QObject(form), m_form(form) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_form)
            return false;
        if (event->type() == QEvent::Show) {
            setSkipTaskbar(m_form->windowHandle(), m_form->trayAvailable());
            m_form->trayWatchTimer->stop();
        } else if (event->type() == QEvent::Hide && m_form->trayAvailable()) {
            // Hidden with the tray as the only way back: keep an eye on it.
            m_form->trayWatchTimer->start();
        }
        return false;
    }

private:
    MainWindow *m_form;
};

// The rich view's content comes back from its stash, formatting and caret
// included. Setting aside and putting back is not an edit.
void putBackRichText(MainWindow &f)
{
    if (!f.richViewStash)
        return;
    f.richView->putBackContent(std::move(f.richViewStash));
    f.richView->show();
    f.plainView->hide();
}

} // namespace

void MainWindow::registerTray()
{
    if (tray)
        return;
    if (!trayHostPresent)
        trayHostPresent = [] { return QSystemTrayIcon::isSystemTrayAvailable(); };
    if (!trayClickRestores)
        trayClickRestores = [] { return trayIsStatusNotifierHost(); };
    tray = new QSystemTrayIcon(windowIcon(), this);
    tray->setObjectName(QStringLiteral("TrayIcon"));
    tray->setToolTip(QString()); // the icon shows no tip
    // The right button opens `trayMenu`; a double click brings the window
    // back; a single left click does nothing.
    tray->setContextMenu(trayMenu);
    connect(tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
        // A tray that never reports a double click (a StatusNotifierItem
        // host) brings the window back on the click it does report.
        if (r == QSystemTrayIcon::DoubleClick ||
            (r == QSystemTrayIcon::Trigger && trayClickRestores && trayClickRestores()))
            restoreFromTray();
    });
    // Shown even while the desktop has no tray: Qt docks it as soon as one
    // appears.
    tray->show();
    trayWatchTimer = new QTimer(this);
    trayWatchTimer->setInterval(2000);
    connect(trayWatchTimer, &QTimer::timeout, this, &MainWindow::checkTrayStillThere);
    installEventFilter(new TaskbarHint(this));
    if (isVisible())
        setSkipTaskbar(windowHandle(), trayAvailable());
}

bool MainWindow::trayAvailable() const
{
    return tray && tray->isVisible() && trayHostPresent && trayHostPresent();
}

void MainWindow::minimizeToTray()
{
    // Without a tray the window stays where it is (an ordinary minimised
    // window, within reach in the task bar).
    if (!trayAvailable())
        return;
    if (!richView->isHidden() && richView->length() > 0 && !richViewStash) {
        // Hidden before it is emptied, so a focus change records the real caret.
        richView->hide();
        richViewStash = richView->takeContent();
    }
    hide();
}

void MainWindow::checkTrayStillThere()
{
    if (m_shutdownDone || !isHidden()) {
        trayWatchTimer->stop();
        return;
    }
    if (!trayAvailable())
        restoreFromTray();
}

void MainWindow::restoreFromTray()
{
    putBackRichText(*this);
    // A window shown again is placed anew by the window manager unless it
    // asks for its place: it comes back where it was, at its old size.
    const Qt::WindowStates sized = Qt::WindowMaximized | Qt::WindowFullScreen;
    if (isHidden() && m_placeBeforeHide && !(windowState() & sized)) {
        resize(m_placeBeforeHide->size());
        if (QWindow *w = windowHandle()) {
            // The window manager may have put the withdrawn window elsewhere
            // while Qt still believes it at its place, and Qt passes on only
            // a geometry that differs from the one it believes: one pixel
            // aside first, so the place itself reaches the server.
            w->setGeometry(m_placeBeforeHide->translated(1, 0));
            w->setGeometry(*m_placeBeforeHide);
        } else {
            setGeometry(*m_placeBeforeHide);
        }
    }
    // Out of the minimised state into the one it had before (a maximised
    // window comes back maximised).
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
    update();
    // The rich view was hidden while set aside, which sent the focus on to
    // the side bar.
    focusView();
}

void MainWindow::hideEvent(QHideEvent *event)
{
    QMainWindow::hideEvent(event);
    const Qt::WindowStates sized = Qt::WindowMaximized | Qt::WindowFullScreen;
    if (!(windowState() & sized))
        m_placeBeforeHide = geometry();
}

void MainWindow::trayExitChosen()
{
    hide();
    MessageRequest q =
        question(QStringLiteral("确定退出 Quillmere 么？"), MsgButtons::YesNo, MsgResult::No);
    q.systemModal = false;
    if (dialogs.message(this, q) != MsgResult::Yes) {
        // Back on screen as it was, also when it had been minimised to the tray.
        restoreFromTray();
        return;
    }
    putBackRichText(*this);
    // Should the exit be cancelled (save prompt), the window comes back in
    // its normal state, not as a minimised window without a way back.
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    close();
}

void MainWindow::quitBySignal()
{
    if (m_shutdownDone || m_inShutdown)
        return;
    m_askNothing = true;
    putBackRichText(*this);
    close();
}

void MainWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // Hidden once the minimise has completed, not in the middle of it.
    if (event->type() == QEvent::WindowStateChange && isMinimized() && trayAvailable())
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (isMinimized())
                    minimizeToTray();
            },
            Qt::QueuedConnection);
}

} // namespace qm
