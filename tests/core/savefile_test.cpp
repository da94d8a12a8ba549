#include "core/savefile.h"

#include "filebytes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

using namespace qm;
using namespace qm::test;

namespace
{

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
