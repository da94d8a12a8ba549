#include "gui/monitor/monitoroff.h"

#include "gui/monitor/monitoroffdialog.h"

#include <QWidget>

namespace qm
{

MonitorOff::MonitorOff(QWidget *mainWindow, MonitorPower &power, SessionLock &lock, QObject *parent)
    : QObject(parent), m_mainWindow(mainWindow), m_power(&power), m_lock(&lock),
      m_now([] { return QTime::currentTime(); })
{
}

void MonitorOff::setServices(MonitorPower &power, SessionLock &lock)
{
    m_power = &power;
    m_lock = &lock;
}

void MonitorOff::setClock(std::function<QTime()> now)
{
    m_now = std::move(now);
}

MonitorOffDialog *MonitorOff::dialog() const
{
    return m_dialog;
}

void MonitorOff::open()
{
    if (m_dialog) {
        m_dialog->raise();
        m_dialog->activateWindow();
        return;
    }
    m_dialog = new MonitorOffDialog(*m_power, *m_lock, m_lastMinute, m_now, m_mainWindow);
    connect(m_dialog, &QDialog::finished, m_mainWindow, [this] {
        m_mainWindow->show();
        m_mainWindow->activateWindow();
    });
    m_dialog->start();
    m_dialog->show();
    m_mainWindow->hide();
}

} // namespace qm
