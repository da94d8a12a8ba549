// The tray icon and hiding the main window into it.
#include "controls/readingview.h"
#include "platform/dialogs.h"
#include "ui/form1.h"

#include <QEvent>
#include <QSystemTrayIcon>
#include <QTimer>

namespace qm {

void Form1::registerTray()
{
    // Only where the desktop has a tray.
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        tray = new QSystemTrayIcon(windowIcon(), this);
        tray->setContextMenu(Meminico);
        connect(tray, &QSystemTrayIcon::activated, this,
                [this](QSystemTrayIcon::ActivationReason r) {
                    if (r == QSystemTrayIcon::DoubleClick || r == QSystemTrayIcon::Trigger)
                        OpenMeClick();
                });
        tray->show();
        // No task-bar entry while the tray holds the way back.
        setWindowFlag(Qt::Tool, false);
    }
}

bool Form1::trayAvailable() const { return tray && tray->isVisible(); }

void Form1::minimizeToTray()
{
    // Without a tray the window stays an ordinary minimised window.
    if (!trayAvailable())
        return;
    StashedRichText = text12->Text();
    text12->setText(QString());
    hide();
}

void Form1::OpenMeClick()
{
    if (!StashedRichText.isEmpty()) {
        const qint32 caret = m.CurSelStart;
        text12->setText(StashedRichText);
        StashedRichText.clear();
        text12->setSelStart(caret);
        m.TextChanged = false;
    }
    showNormal();
    raise();
    activateWindow();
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
        show();
        return;
    }
    if (!StashedRichText.isEmpty()) {
        text12->setText(StashedRichText);
        StashedRichText.clear();
    }
    close();
}

void Form1::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && isMinimized() && trayAvailable())
        QTimer::singleShot(0, this, &Form1::minimizeToTray);
}

} // namespace qm
