// The real session lock against stand-in lock programs in a private PATH:
// which program runs with which arguments, the fallback to xdg-screensaver,
// and what is said when neither locks.
#include "platform/sessionlock.h"

#include "filebytes.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace
{

class SessionLockTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(bin.isValid());
        oldPath = qgetenv("PATH");
        qputenv("PATH", bin.path().toLocal8Bit());
    }
    void TearDown() override { qputenv("PATH", oldPath); }

    // A stand-in program that notes its name and arguments and ends with
    // `exitCode`.
    void program(const char *name, int exitCode)
    {
        const QString path = bin.filePath(QString::fromLatin1(name));
        const QByteArray script = "#!/bin/sh\necho \"" + QByteArray(name) + " $*\" >> '" +
                                  log().toLocal8Bit() + "'\nexit " + QByteArray::number(exitCode) +
                                  "\n";
        qm::test::writeBytes(path, script);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QString log() const { return bin.filePath(QStringLiteral("log")); }
    QString ran() const
    {
        QFile f(log());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // Lets the started programs (and a fallback they lead to) finish.
    static void waitForPrograms(const qm::SessionLock &lock)
    {
        const QDeadlineTimer deadline(20000);
        while (!lock.findChildren<QProcess *>().isEmpty() && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    QTemporaryDir bin;
    QByteArray oldPath;
};

TEST_F(SessionLockTest, LogindFirstThenTheScreensaverWhenItFails)
{
    const struct {
        const char *what;
        int logind;      // exit code, -1: not installed
        int screensaver; // exit code, -1: not installed
        const char *ran;
        bool failed;
    } cases[] = {
        {"logind locks", 0, 0, "loginctl lock-session\n", false},
        {"logind fails", 1, 0, "loginctl lock-session\nxdg-screensaver lock\n", false},
        {"no logind", -1, 0, "xdg-screensaver lock\n", false},
        {"both fail", 1, 3, "loginctl lock-session\nxdg-screensaver lock\n", true},
        {"logind fails, no screensaver", 1, -1, "loginctl lock-session\n", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        for (const char *name : {"loginctl", "xdg-screensaver"})
            QFile::remove(bin.filePath(QString::fromLatin1(name)));
        QFile::remove(log());
        if (c.logind >= 0)
            program("loginctl", c.logind);
        if (c.screensaver >= 0)
            program("xdg-screensaver", c.screensaver);

        qm::ProcessSessionLock lock;
        QStringList failed;
        QObject::connect(&lock, &qm::SessionLock::failed,
                         [&failed](const QString &why) { failed << why; });
        EXPECT_TRUE(lock.available());
        EXPECT_TRUE(lock.lock());
        waitForPrograms(lock);
        EXPECT_EQ(ran(), QString::fromLatin1(c.ran));
        ASSERT_EQ(failed.size(), c.failed ? 1 : 0);
        if (c.failed) {
            EXPECT_TRUE(failed.at(0).contains(QStringLiteral("loginctl")));
        }
    }
}

TEST_F(SessionLockTest, WithoutEitherProgramItSaysSoAtOnce)
{
    qm::ProcessSessionLock lock;
    int failed = 0;
    QObject::connect(&lock, &qm::SessionLock::failed, [&failed] { ++failed; });
    EXPECT_FALSE(lock.available());
    EXPECT_FALSE(lock.lock());
    EXPECT_TRUE(lock.findChildren<QProcess *>().isEmpty());
    EXPECT_EQ(failed, 0);
}

} // namespace
