// The tray icon, hiding the main window into it on minimise, and the way
// back (`OpenMe`) and out (`closeMe`) through its menu.
#include "textview/readingview.h"
#include "platform/dialogs.h"
#include "platform/taskbar.h"
#include "platform/traykind.h"
#include "gui/mainwindow/form1.h"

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
    explicit TaskbarHint(Form1 *form) : QObject(form), m_form(form) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_form)
            return false;
        if (event->type() == QEvent::Show) {
            setSkipTaskbar(m_form->windowHandle(), m_form->trayAvailable());
            m_form->TrayWatch->stop();
        } else if (event->type() == QEvent::Hide && m_form->trayAvailable()) {
            // Hidden with the tray as the only way back: keep an eye on it.
            m_form->TrayWatch->start();
        }
        return false;
    }

private:
    Form1 *m_form;
};

// The rich view's content comes back from its stash, formatting and caret
// included. Setting aside and putting back is not an edit.
void putBackRichText(Form1 &f)
{
    if (!f.StashedRichText)
        return;
    f.text12->putBackContent(std::move(f.StashedRichText));
    f.text12->show();
    f.Text1->hide();
}

} // namespace

void Form1::registerTray()
{
    if (tray)
        return;
    if (!TrayHostPresent)
        TrayHostPresent = [] { return QSystemTrayIcon::isSystemTrayAvailable(); };
    if (!TrayClickRestores)
        TrayClickRestores = [] { return trayIsStatusNotifierHost(); };
    tray = new QSystemTrayIcon(windowIcon(), this);
    tray->setObjectName(QStringLiteral("TrayIcon"));
    tray->setToolTip(QString()); // the icon shows no tip
    // The right button opens `Meminico`; a double click brings the window
    // back; a single left click does nothing.
    tray->setContextMenu(Meminico);
    connect(tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
        // A tray that never reports a double click (a StatusNotifierItem
        // host) brings the window back on the click it does report.
        if (r == QSystemTrayIcon::DoubleClick ||
            (r == QSystemTrayIcon::Trigger && TrayClickRestores && TrayClickRestores()))
            OpenMeClick();
    });
    // Shown even while the desktop has no tray: Qt docks it as soon as one
    // appears.
    tray->show();
    TrayWatch = new QTimer(this);
    TrayWatch->setInterval(2000);
    connect(TrayWatch, &QTimer::timeout, this, &Form1::checkTrayStillThere);
    installEventFilter(new TaskbarHint(this));
    if (isVisible())
        setSkipTaskbar(windowHandle(), trayAvailable());
}

bool Form1::trayAvailable() const
{
    return tray && tray->isVisible() && TrayHostPresent && TrayHostPresent();
}

void Form1::minimizeToTray()
{
    // Without a tray the window stays where it is (an ordinary minimised
    // window, within reach in the task bar).
    if (!trayAvailable())
        return;
    if (!text12->isHidden() && text12->length() > 0 && !StashedRichText) {
        // Hidden before it is emptied, so a focus change records the real caret.
        text12->hide();
        StashedRichText = text12->takeContent();
    }
    hide();
}

void Form1::checkTrayStillThere()
{
    if (m_shutdownDone || !isHidden()) {
        TrayWatch->stop();
        return;
    }
    if (!trayAvailable())
        OpenMeClick();
}

void Form1::OpenMeClick()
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

void Form1::hideEvent(QHideEvent *event)
{
    QMainWindow::hideEvent(event);
    const Qt::WindowStates sized = Qt::WindowMaximized | Qt::WindowFullScreen;
    if (!(windowState() & sized))
        m_placeBeforeHide = geometry();
}

void Form1::closeMeClick()
{
    hide();
    MessageRequest q;
    q.text = QStringLiteral("确定退出 Quillmere 么？");
    q.title = QStringLiteral("Quillmere");
    q.icon = MsgIcon::Warning;
    q.buttons = MsgButtons::YesNo;
    q.defaultButton = MsgResult::No;
    if (dialogs.message(this, q) != MsgResult::Yes) {
        // Back on screen as it was, also when it had been minimised to the tray.
        OpenMeClick();
        return;
    }
    putBackRichText(*this);
    // Should the exit be cancelled (save prompt), the window comes back in
    // its normal state, not as a minimised window without a way back.
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    close();
}

void Form1::quitBySignal()
{
    if (m_shutdownDone || m_inShutdown)
        return;
    m_askNothing = true;
    putBackRichText(*this);
    close();
}

void Form1::changeEvent(QEvent *event)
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
