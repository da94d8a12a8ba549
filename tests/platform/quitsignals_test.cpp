// The process signals as the program takes them, each in a child process of
// its own (a signal's effects stay with the process): a quit signal reaches
// the event loop, a program that never gets back to it still ends, and a
// write past the file-size limit fails instead of ending the program.
#include "platform/quitsignals.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

// Runs `child` in a forked process and returns its wait status; a child
// still there after `bound` ms (far past any deadline it has) is killed.
int runChild(const std::function<void()> &child, int bound = 60000)
{
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        child();
        ::_exit(0);
    }
    EXPECT_GT(pid, 0);
    QElapsedTimer clock;
    clock.start();
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (clock.elapsed() > bound) {
            ADD_FAILURE() << "the child did not end";
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            break;
        }
        ::usleep(20000);
    }
    return status;
}

TEST(QuitSignalsTest, EachQuitSignalReachesTheEventLoop)
{
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        const int status = runChild([signal] {
            qm::QuitSignals quit;
            int received = 0;
            QObject::connect(&quit, &qm::QuitSignals::quitRequested,
                             [&](int number) { received = number; });
            ::raise(signal);
            for (int i = 0; i < 500 && !received; ++i) {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            }
            ::_exit(received == signal ? 0 : 1);
        });
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
}

// Stuck where no event loop runs: the deadline ends the process.
TEST(QuitSignalsTest, AProgramThatNeverGetsBackToItsEventLoopStillEnds)
{
    const int status = runChild([] {
        ::signal(SIGALRM, SIG_IGN); // as a parent may leave it: the default comes back
        qm::QuitSignals quit;
        ::raise(SIGTERM);
        for (;;)
            ::pause();
    });
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGALRM);
}

// With SIGXFSZ at its default and a small size limit.
TEST(QuitSignalsTest, AWritePastTheSizeLimitFailsInsteadOfEndingTheProgram)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray path = dir.filePath(QStringLiteral("big")).toLocal8Bit();
    const int status = runChild([&path] {
        ::signal(SIGXFSZ, SIG_DFL);
        qm::failWritesPastSizeLimit();
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 100;
        setrlimit(RLIMIT_FSIZE, &limit);
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0)
            ::_exit(2);
        char bytes[200] = {};
        const ssize_t first = ::write(fd, bytes, sizeof bytes); // stops at the limit
        const ssize_t second = ::write(fd, bytes, sizeof bytes);
        ::_exit(first == 100 && second == -1 && errno == EFBIG ? 0 : 1);
    });
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace
