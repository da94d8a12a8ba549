#include "core/savefile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <functional>
#include <sys/resource.h>

using namespace qm;

namespace
{

QByteArray readBytes(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// Runs `write` while files may grow to at most `limit` bytes: a full disk
// that holds for any user, root included. Nothing may print meanwhile.
bool withFileSizeLimit(rlim_t limit, const std::function<bool()> &write)
{
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = limit;
    setrlimit(RLIMIT_FSIZE, &small);
    const bool result = write();
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    return result;
}

TEST(SaveWholeFile, ReplacesTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("f");
    ASSERT_TRUE(saveWholeFile(path, QByteArray(5000, 'a')));
    ASSERT_TRUE(saveWholeFile(path, "short"));
    EXPECT_EQ(readBytes(path), "short");
    EXPECT_FALSE(saveWholeFile(dir.filePath("missing/f"), "x"));
}

TEST(SaveWholeFile, ShortWriteLeavesTheOldFileWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("f");
    ASSERT_TRUE(saveWholeFile(path, "old contents"));
    // Below Qt's buffer size (written at the flush) and above it (written at once).
    for (qsizetype size : {1000, 100000}) {
        const QByteArray big(size, 'x');
        EXPECT_FALSE(withFileSizeLimit(64, [&] { return saveWholeFile(path, big); })) << size;
        EXPECT_EQ(readBytes(path), "old contents") << size;
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"f"}) << size;
    }
}

} // namespace
