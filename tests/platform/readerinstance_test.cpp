// One reader per program folder: a later start's command line reaches the
// running reader, anything else sent to its socket has no effect.
#include "platform/readerinstance.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QtEndian>

#include <csignal>
#include <cstring>
#include <future>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace qm;

namespace
{

// Runs the event loop until `done` or `ms` milliseconds have passed.
bool spinUntil(const std::function<bool()> &done, int ms = 5000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// A later start handing over, on a thread of its own (the reader answers
// from this thread's event loop).
bool handOverFromAnotherStart(const QString &folder, const QString &commandLine)
{
    auto result = std::async(std::launch::async, [folder, commandLine] {
        ReaderInstance later(folder);
        return later.handOver(commandLine);
    });
    spinUntil(
        [&] { return result.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
    return result.get();
}

// Runs the event loop for `ms` milliseconds.
void spinFor(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// The command lines a reader was given.
struct Received {
    explicit Received(ReaderInstance &reader)
    {
        QObject::connect(&reader, &ReaderInstance::commandLineReceived,
                         [this](const QString &line) { lines.append(line); });
    }
    QStringList lines;
};

QByteArray header(const char *magic, quint32 length)
{
    QByteArray bytes(magic, 4);
    char be[4];
    qToBigEndian(length, be);
    return bytes + QByteArray(be, 4);
}

class ReaderInstanceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(runtime.isValid());
        ASSERT_TRUE(folder.isValid());
        saved = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    }
    void TearDown() override { qputenv("XDG_RUNTIME_DIR", saved); }

    QTemporaryDir runtime; // private, as the user's runtime folder is
    QTemporaryDir folder;  // the program folder
    QByteArray saved;
};

TEST_F(ReaderInstanceTest, ALaterStartHandsItsCommandLineToTheRunningReader)
{
    ReaderInstance first(folder.path());
    ASSERT_EQ(first.listen(), ReaderInstance::ListenResult::Listening);
    Received received(first);

    // The same folder, also written differently, is the same reader.
    ReaderInstance second(folder.path() + QStringLiteral("/./"));
    EXPECT_EQ(second.serverName(), first.serverName());
    EXPECT_EQ(second.listen(), ReaderInstance::ListenResult::OtherReader);

    const QString line = QStringLiteral("\"/书/天 地.txt\"");
    EXPECT_TRUE(handOverFromAnotherStart(folder.path(), line));
    ASSERT_TRUE(spinUntil([&] { return received.lines.size() == 1; }));
    EXPECT_EQ(received.lines.at(0), line);

    // The longest command line that fits in a request, and an empty one.
    const QString longest(int(ReaderInstance::kMaxRequest - 8), u'a');
    EXPECT_TRUE(handOverFromAnotherStart(folder.path(), longest));
    EXPECT_TRUE(handOverFromAnotherStart(folder.path(), QString()));
    ASSERT_TRUE(spinUntil([&] { return received.lines.size() == 3; }));
    EXPECT_EQ(received.lines.at(1), longest);
    EXPECT_EQ(received.lines.at(2), QString());
    // One longer is never sent.
    EXPECT_FALSE(ReaderInstance(folder.path()).handOver(longest + u'a'));
}

// A reader that ends without returning from main gives up its socket and
// lock first: nothing is handed to it after, and the next start is the
// reader at once, its files gone from the runtime folder.
TEST_F(ReaderInstanceTest, AReleasedReaderTakesNothingAndLetsTheNextStartListen)
{
    ReaderInstance first(folder.path());
    ASSERT_EQ(first.listen(), ReaderInstance::ListenResult::Listening);
    ASSERT_TRUE(QFile::exists(first.serverName()));
    ASSERT_TRUE(QFile::exists(first.serverName() + QStringLiteral(".lock")));
    first.release();
    EXPECT_FALSE(QFile::exists(first.serverName()));
    EXPECT_FALSE(QFile::exists(first.serverName() + QStringLiteral(".lock")));
    EXPECT_FALSE(ReaderInstance(folder.path()).handOver(QStringLiteral("x.txt"), 500));

    ReaderInstance next(folder.path());
    ASSERT_EQ(next.listen(), ReaderInstance::ListenResult::Listening);
    Received received(next);
    EXPECT_TRUE(handOverFromAnotherStart(folder.path(), QStringLiteral("x.txt")));
    EXPECT_TRUE(spinUntil([&] { return received.lines.size() == 1; }));
    first.release(); // a second call does nothing to the new reader
    EXPECT_TRUE(handOverFromAnotherStart(folder.path(), QStringLiteral("y.txt")));
    EXPECT_TRUE(spinUntil([&] { return received.lines.size() == 2; }));
}

TEST_F(ReaderInstanceTest, AnotherProgramFolderIsAnotherReader)
{
    QTemporaryDir other;
    ReaderInstance a(folder.path());
    ReaderInstance b(other.path());
    EXPECT_NE(a.serverName(), b.serverName());
    ASSERT_EQ(a.listen(), ReaderInstance::ListenResult::Listening);
    EXPECT_FALSE(ReaderInstance(other.path()).handOver(QStringLiteral("x.txt"), 500));
    ASSERT_EQ(b.listen(), ReaderInstance::ListenResult::Listening);
    Received toA(a);
    Received toB(b);
    EXPECT_TRUE(handOverFromAnotherStart(other.path(), QStringLiteral("b.txt")));
    ASSERT_TRUE(spinUntil([&] { return toB.lines.size() == 1; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(toA.lines.size(), 0);
}

TEST_F(ReaderInstanceTest, ASocketLeftByACrashedReaderDoesNotStopTheNextStart)
{
    ReaderInstance reader(folder.path());
    // A bound socket file that nobody listens on any more.
    const QByteArray path = QFile::encodeName(reader.serverName());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    ASSERT_LT(size_t(path.size()), sizeof addr.sun_path);
    std::memcpy(addr.sun_path, path.constData(), size_t(path.size()));
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr), 0);
    ::close(fd);
    ASSERT_TRUE(QFile::exists(reader.serverName()));

    EXPECT_FALSE(ReaderInstance(folder.path()).handOver(QStringLiteral("x.txt"), 500));
    ASSERT_EQ(reader.listen(), ReaderInstance::ListenResult::Listening);
    Received received(reader);
    EXPECT_TRUE(handOverFromAnotherStart(folder.path(), QStringLiteral("x.txt")));
    EXPECT_TRUE(spinUntil([&] { return received.lines.size() == 1; }));
}

TEST_F(ReaderInstanceTest, AnythingButOneWellFormedRequestHasNoEffect)
{
    ReaderInstance reader(folder.path());
    ASSERT_EQ(reader.listen(), ReaderInstance::ListenResult::Listening);
    Received received(reader);
    const QByteArray good = ReaderInstance::encodeRequest(QStringLiteral("a.txt"));
    const struct {
        const char *what;
        QByteArray bytes;
        bool dropped; // the reader closes the connection at once
    } cases[] = {
        {"another protocol", QByteArray("GET / HTTP/1.0\r\n\r\n"), true},
        {"a later version", header("QMR2", 5) + "a.txt", true},
        {"a length over the bound", header("QMR1", 1u << 20), true},
        {"more than the bound", header("QMR1", 70000) + QByteArray(70000, 'a'), true},
        {"bytes after the request", good + "b.txt", true},
        {"not UTF-8", header("QMR1", 4) + "\xff\xfe\xfd\xfc", true},
        {"a NUL", header("QMR1", 5) + QByteArray("a\0txt", 5), true},
        {"cut short", header("QMR1", 50) + "a.txt", false},
        {"header cut short", QByteArray("QMR1\0", 5), false},
    };
    for (const auto &c : cases) {
        QLocalSocket socket;
        socket.connectToServer(reader.serverName());
        ASSERT_TRUE(socket.waitForConnected(2000)) << c.what;
        socket.write(c.bytes);
        socket.flush();
        // Dropped at once: well before the three seconds a slow client gets.
        if (c.dropped)
            EXPECT_TRUE(
                spinUntil([&] { return socket.state() == QLocalSocket::UnconnectedState; }, 1000))
                << c.what;
        else
            spinFor(300); // the reader is still waiting for the rest
        EXPECT_EQ(socket.readAll(), QByteArray()) << c.what << ": no answer";
        EXPECT_EQ(received.lines.size(), 0) << c.what;
        socket.abort();
    }
    // The decoder agrees, and takes the one good request.
    for (const auto &c : cases)
        EXPECT_FALSE(ReaderInstance::decodeRequest(c.bytes)) << c.what;
    EXPECT_EQ(ReaderInstance::decodeRequest(good), QStringLiteral("a.txt"));
    // And the reader still answers a later start.
    EXPECT_TRUE(handOverFromAnotherStart(folder.path(), QStringLiteral("c.txt")));
    ASSERT_TRUE(spinUntil([&] { return received.lines.size() == 1; }));
    EXPECT_EQ(received.lines.at(0), QStringLiteral("c.txt"));
}

// What another user's process gets from the reader's socket: run in a child
// that became `uid`, with system calls only (no Qt after the fork).
enum class Outcome { NotConnected = 10, ClosedWithoutAnswer = 11, Answered = 12, Failed = 13 };

Outcome connectAs(uid_t uid, const QString &name, const QByteArray &request)
{
    const QByteArray path = QFile::encodeName(name);
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::setgid(uid) != 0 || ::setuid(uid) != 0)
            ::_exit(int(Outcome::Failed));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::memcpy(addr.sun_path, path.constData(),
                    qMin(size_t(path.size()), sizeof addr.sun_path - 1));
        if (::connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0)
            ::_exit(int(Outcome::NotConnected));
        if (::write(fd, request.constData(), size_t(request.size())) < 0) {
            // The reader may have closed the connection already.
        }
        pollfd p{fd, POLLIN, 0};
        char reply[4];
        const bool answered = ::poll(&p, 1, 3000) > 0 && ::read(fd, reply, sizeof reply) > 0;
        ::_exit(int(answered ? Outcome::Answered : Outcome::ClosedWithoutAnswer));
    }
    int status = 0;
    QElapsedTimer t;
    t.start();
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (t.elapsed() > 10000) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return Outcome::Failed;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return WIFEXITED(status) ? Outcome(WEXITSTATUS(status)) : Outcome::Failed;
}

// Another user gets nowhere: the socket's permissions keep them out, and
// where those were opened up, the reader sees the peer's user and hangs up
// without an answer. The same request from this user is taken.
TEST_F(ReaderInstanceTest, AnotherUserIsRefused)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "becoming another user needs root";
    const uid_t nobody = 65534;
    ReaderInstance reader(folder.path());
    ASSERT_EQ(reader.listen(), ReaderInstance::ListenResult::Listening);
    Received received(reader);
    const QByteArray request = ReaderInstance::encodeRequest(QStringLiteral("a.txt"));

    EXPECT_EQ(connectAs(nobody, reader.serverName(), request), Outcome::NotConnected);

    const QByteArray socketPath = QFile::encodeName(reader.serverName());
    ASSERT_EQ(::chmod(QFile::encodeName(runtime.path()).constData(), 0755), 0);
    ASSERT_EQ(::chmod(socketPath.constData(), 0777), 0);
    EXPECT_EQ(connectAs(nobody, reader.serverName(), request), Outcome::ClosedWithoutAnswer);
    spinFor(300);
    EXPECT_EQ(received.lines.size(), 0);

    EXPECT_EQ(connectAs(::geteuid(), reader.serverName(), request), Outcome::Answered);
    ASSERT_TRUE(spinUntil([&] { return received.lines.size() == 1; }));
    EXPECT_EQ(received.lines.at(0), QStringLiteral("a.txt"));
}

} // namespace
