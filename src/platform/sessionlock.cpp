#include "platform/sessionlock.h"

#include <QProcess>
#include <QStandardPaths>

#include <functional>

namespace qm
{

namespace
{
const QString kLogind = QStringLiteral("loginctl");
const QString kScreensaver = QStringLiteral("xdg-screensaver");
} // namespace

bool ProcessSessionLock::available()
{
    return !QStandardPaths::findExecutable(kLogind).isEmpty() ||
           !QStandardPaths::findExecutable(kScreensaver).isEmpty();
}

bool ProcessSessionLock::lock()
{
    if (!available())
        return false;
    const auto screensaver = [this](const QString &logindWhy) {
        const bool started =
            start(kScreensaver, {QStringLiteral("lock")}, [this, logindWhy](const QString &why) {
                emit failed(logindWhy + QStringLiteral("；") + why);
            });
        if (!started)
            emit failed(logindWhy + QStringLiteral("；找不到 xdg-screensaver"));
    };
    if (!start(kLogind, {QStringLiteral("lock-session")}, screensaver))
        screensaver(QStringLiteral("找不到 loginctl"));
    return true;
}

bool ProcessSessionLock::start(const QString &program, const QStringList &arguments,
                               const std::function<void(const QString &why)> &orElse)
{
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty())
        return false;
    auto *process = new QProcess(this);
    process->setProgram(path);
    process->setArguments(arguments);
    // Its messages are of no use to the reader; they would only fill a pipe.
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    const QString said = program + u' ' + arguments.join(u' ');
    connect(process, &QProcess::finished, this,
            [process, orElse, said](int exitCode, QProcess::ExitStatus status) {
                process->deleteLater();
                if (status != QProcess::NormalExit || exitCode != 0)
                    orElse(said + QStringLiteral(" 失败（退出码 %1）").arg(exitCode));
            });
    connect(process, &QProcess::errorOccurred, this,
            [process, orElse, said](QProcess::ProcessError error) {
                if (error != QProcess::FailedToStart)
                    return; // a crash ends in finished() too
                process->deleteLater();
                orElse(said + QStringLiteral(" 无法启动"));
            });
    process->start();
    return true;
}

} // namespace qm
