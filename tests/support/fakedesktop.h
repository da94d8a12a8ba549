#pragma once
// Stand-ins for the desktop's browser, the monitor's power and the session
// lock: they record what was asked and answer as the test says.

#include "platform/browser.h"
#include "platform/monitorpower.h"
#include "platform/sessionlock.h"

#include <QList>
#include <QUrl>

namespace qm::test
{

class FakeBrowser final : public Browser
{
public:
    bool works = true;
    QList<QUrl> opened;

    bool openUrl(const QUrl &url) override
    {
        opened.append(url);
        return works;
    }
};

class FakeMonitorPower final : public MonitorPower
{
public:
    bool capable = true;
    int switchOffs = 0;

    bool canSwitchOff() override { return capable; }
    bool switchOff() override
    {
        if (!capable)
            return false;
        ++switchOffs;
        return true;
    }
};

// No Q_OBJECT: it adds no signal of its own, and tests' headers are not moc'd.
class FakeSessionLock final : public SessionLock
{
public:
    bool installed = true;
    int locks = 0;

    bool available() override { return installed; }
    bool lock() override
    {
        if (!installed)
            return false;
        ++locks;
        return true;
    }
    // The lock command ended in failure, later.
    void fail(const QString &why) { emit failed(why); }
};

} // namespace qm::test
