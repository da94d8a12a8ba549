// Reading a document's file: regular files (links followed) into the
// document model, and every other kind of file refused at once.
#include "core/codepage.h"
#include "core/document.h"
#include "platform/documentfile.h"

#include "filebytes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace qm;
using namespace qm::test;

namespace
{
// A document as the screen holds it, to see that a failed read leaves it.
Document shownDocument()
{
    Document doc;
    doc.path = QStringLiteral("/书/旧.txt");
    doc.text = QStringLiteral("旧的正文");
    doc.encoding = codepage::Encoding::Utf8;
    doc.changed = true;
    doc.shown = true;
    return doc;
}

bool unchanged(const Document &doc)
{
    const Document old = shownDocument();
    return doc.path == old.path && doc.text == old.text && doc.encoding == old.encoding &&
           doc.runs.isEmpty() && doc.changed && doc.shown;
}

void expectUnchanged(const Document &doc, const char *name)
{
    EXPECT_TRUE(unchanged(doc)) << name;
}

constexpr int kLeftChanged = 50;
constexpr int kCouldNotDropRoot = 100;
constexpr int kThrew = 101; // ran out of memory

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

struct ChildRead {
    bool ended = false; // the child ended by itself
    int error = -1;     // its ReadError, kLeftChanged added when the document changed
    int signal = 0;     // what stopped it otherwise
};

// Reads `path` in a child process that neither a hang nor an endless read
// can keep: an alarm stops it after ten seconds, and outside the address
// sanitizer (which needs the room) it cannot grow past 1 GiB.
ChildRead readInChild(const QString &path, bool dropRoot = false)
{
    const pid_t child = ::fork();
    if (child == 0) {
        ::alarm(10);
        if (!kAddressSanitizer) {
            const rlimit limit{rlim_t(1) << 30, rlim_t(1) << 30};
            ::setrlimit(RLIMIT_AS, &limit);
        }
        if (dropRoot && ::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(kCouldNotDropRoot);
        // The child never returns into the test program, not even when it
        // runs out of memory.
        try {
            Document doc = shownDocument();
            const ReadError error = readDocumentFile(path, true, doc);
            ::_exit(int(error) + (unchanged(doc) ? 0 : kLeftChanged));
        } catch (...) {
            ::_exit(kThrew);
        }
    }
    ChildRead r;
    if (child < 0)
        return r;
    int status = 0;
    if (::waitpid(child, &status, 0) != child)
        return r;
    r.ended = WIFEXITED(status);
    r.error = r.ended ? WEXITSTATUS(status) : -1;
    r.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return r;
}

// A listening Unix socket at `path`, open for the test's length.
class SocketFile
{
public:
    explicit SocketFile(const QString &path)
    {
        m_fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        if (m_fd < 0 || size_t(name.size()) >= sizeof address.sun_path)
            return;
        std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
        m_ok = ::bind(m_fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0 &&
               ::listen(m_fd, 1) == 0;
    }
    ~SocketFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool ok() const { return m_ok; }

private:
    int m_fd = -1;
    bool m_ok = false;
};

} // namespace

TEST(ReadDocumentFile, FillsTheDocumentOrSaysWhyNot)
{
    QTemporaryDir dir;
    const QString text = QStringLiteral("第一章　开始\r\n　　正文");
    const QString gbk = dir.filePath(QStringLiteral("g.txt"));
    const QString utf = dir.filePath(QStringLiteral("u.txt"));
    const QString linked = dir.filePath(QStringLiteral("链接.txt"));
    const QString rtf = dir.filePath(QStringLiteral("r.rtf"));
    ASSERT_NO_FATAL_FAILURE(writeBytes(gbk, codepage::encode(text)));
    ASSERT_NO_FATAL_FAILURE(writeBytes(utf, "  " + text.toUtf8()));
    ASSERT_TRUE(QFile::link(gbk, linked));
    ASSERT_NO_FATAL_FAILURE(writeBytes(rtf, "{\\rtf1\\ansi\\ansicpg936 {\\b \\'b5\\'da} x }"));
    const struct {
        const char *name;
        QString path;
        bool readWhole;
        QString text;
        codepage::Encoding encoding;
    } cases[] = {
        {"GBK whole", gbk, true, text, codepage::Encoding::Ansi},
        {"GBK by line", gbk, false, text + QStringLiteral("\r\n"), codepage::Encoding::Ansi},
        {"UTF-8, blanks trimmed", utf, true, text, codepage::Encoding::Utf8},
        {"a link to a file", linked, true, text, codepage::Encoding::Ansi},
        {"rich text", rtf, false, QStringLiteral("第 x "), codepage::Encoding::Ansi},
    };
    for (const auto &c : cases) {
        Document doc = shownDocument();
        ASSERT_EQ(readDocumentFile(c.path, c.readWhole, doc), ReadError::None) << c.name;
        EXPECT_EQ(doc.path, c.path) << c.name;
        EXPECT_EQ(doc.text, c.text) << c.name;
        EXPECT_EQ(doc.encoding, c.encoding) << c.name;
        EXPECT_EQ(doc.readWhole, c.readWhole) << c.name;
        EXPECT_EQ(doc.fileSize, QFileInfo(c.path).size()) << c.name;
        EXPECT_FALSE(doc.changed) << c.name;
        EXPECT_FALSE(doc.shown) << c.name;
    }
}

// Only a regular file is read. Everything else is answered at once with
// its reason, and the document on screen stays: each read runs in a child
// that a hang or an endless read could not keep.
TEST(ReadDocumentFile, EveryOtherKindOfFileIsRefusedAtOnce)
{
    QTemporaryDir dir;
    const auto at = [&dir](const char *name) { return dir.filePath(QString::fromUtf8(name)); };
    ASSERT_EQ(::mkfifo(QFile::encodeName(at("管道.txt")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(at("管道.txt"), at("到管道.txt")));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), at("零.txt")));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), at("空.txt")));
    ASSERT_TRUE(QDir().mkdir(at("x.txt")));
    ASSERT_TRUE(QFile::link(at("x.txt"), at("到文件夹.txt")));
    const SocketFile socket(at("套接字.txt"));
    ASSERT_TRUE(socket.ok());
    ASSERT_TRUE(QFile::link(at("无.txt"), at("断.txt")));
    ASSERT_TRUE(QFile::link(at("环.txt"), at("环.txt")));
    const struct {
        const char *name;
        ReadError error;
    } cases[] = {
        {"管道.txt", ReadError::Pipe},     {"到管道.txt", ReadError::Pipe},
        {"零.txt", ReadError::Device},     {"空.txt", ReadError::Device},
        {"x.txt", ReadError::Folder},      {"到文件夹.txt", ReadError::Folder},
        {"套接字.txt", ReadError::Socket}, {"断.txt", ReadError::Missing},
        {"环.txt", ReadError::Io},         {"无.txt", ReadError::Missing},
    };
    for (const auto &c : cases) {
        const ChildRead r = readInChild(at(c.name));
        EXPECT_TRUE(r.ended) << c.name << ": stopped by signal " << r.signal;
        EXPECT_EQ(r.error, int(c.error)) << c.name;
    }
    // The reasons the reader is told.
    EXPECT_EQ(readErrorText(ReadError::Pipe), QStringLiteral("这是一个管道（FIFO），不是普通文件"));
    EXPECT_EQ(readErrorText(ReadError::Socket), QStringLiteral("这是一个套接字，不是普通文件"));
    EXPECT_EQ(readErrorText(ReadError::Device), QStringLiteral("这是一个设备文件，不是普通文件"));
    EXPECT_EQ(readErrorText(ReadError::Folder), QStringLiteral("这是一个文件夹，不是文件"));
}

// Root reads any file, so the read runs in a child that gave root up.
TEST(ReadDocumentFile, NoPermissionIsReported)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QFile::setPermissions(
        dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                        QFileDevice::ReadOther | QFileDevice::ExeOther));
    const QString locked = dir.filePath(QStringLiteral("锁.txt"));
    ASSERT_NO_FATAL_FAILURE(writeBytes(locked, "secret"));
    ASSERT_TRUE(QFile::setPermissions(locked, {}));
    const ChildRead r = readInChild(locked, true);
    ASSERT_TRUE(r.ended) << "stopped by signal " << r.signal;
    ASSERT_NE(r.error, kCouldNotDropRoot) << "could not give up root";
    EXPECT_EQ(r.error, int(ReadError::NoPermission));
}

TEST(ReadDocumentFile, AnEmptyPathIsMissing)
{
    Document doc = shownDocument();
    EXPECT_EQ(readDocumentFile(QString(), true, doc), ReadError::Missing);
    expectUnchanged(doc, "empty path");
}
