// One reader per program folder: a later start's command line reaches the
// running reader, anything else sent to its socket has no effect.
#include "platform/readerinstance.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QtEndian>

#include <future>
#include <sys/socket.h>
#include <sys/un.h>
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

} // namespace
