#pragma once
// Locking the session: `loginctl lock-session`, and `xdg-screensaver lock`
// where logind cannot do it. Started with fixed argument lists, never a
// shell; nothing waits for them.

#include <QObject>
#include <QString>

#include <functional>

namespace qm
{

class SessionLock : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    // A lock command is installed.
    virtual bool available() = 0;
    // Starts locking the session and returns at once; false when no lock
    // command is installed. When every command turns out to fail, failed()
    // follows later.
    virtual bool lock() = 0;

signals:
    // Neither command locked the session; `why` says what happened, in the
    // interface's language.
    void failed(const QString &why);
};

class ProcessSessionLock final : public SessionLock
{
    Q_OBJECT
public:
    using SessionLock::SessionLock;
    bool available() override;
    bool lock() override;

private:
    // Runs the program named (found in PATH) with `arguments`; `orElse` runs
    // when it cannot start or ends with an error.
    bool start(const QString &program, const QStringList &arguments,
               const std::function<void(const QString &why)> &orElse);
};

} // namespace qm
