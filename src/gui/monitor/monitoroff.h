#pragma once
// 文件 → 关闭显示器: opens the power-off dialog with the main window hidden
// behind it, and brings the window back when the dialog closes. Keeps the
// minute of the last repeat check from one opening to the next.

#include <QObject>
#include <QPointer>
#include <QTime>
#include <functional>
#include <optional>

class QWidget;

namespace qm
{

class MonitorOffDialog;
class MonitorPower;
class SessionLock;

class MonitorOff : public QObject
{
    Q_OBJECT
public:
    MonitorOff(QWidget *mainWindow, MonitorPower &power, SessionLock &lock,
               QObject *parent = nullptr);

    void setServices(MonitorPower &power, SessionLock &lock);
    // The time of day the repeat check reads (the clock by default).
    void setClock(std::function<QTime()> now);

    // Shows the dialog, then hides the main window; an open dialog only
    // comes to the front.
    void open();
    MonitorOffDialog *dialog() const;

private:
    QWidget *m_mainWindow;
    MonitorPower *m_power;
    SessionLock *m_lock;
    std::function<QTime()> m_now;
    std::optional<int> m_lastMinute;
    QPointer<MonitorOffDialog> m_dialog;
};

} // namespace qm
