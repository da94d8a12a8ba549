#include "platform/traykind.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QSystemTrayIcon>

namespace qm
{

bool trayIsStatusNotifierHost()
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return false;
    return bus.interface()
        ->isServiceRegistered(QStringLiteral("org.kde.StatusNotifierWatcher"))
        .value();
}

bool SystemTrayHost::present() const
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

} // namespace qm
