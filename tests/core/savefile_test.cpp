#include "core/savefile.h"

#include "filebytes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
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

// A failed write is kept with its file and the system's reason, once per
// file, until someone takes the list.
TEST(SaveWholeFile, FailuresAreKeptUntilTaken)
{
    QTemporaryDir dir;
    takeWriteFailures();
    const QString missing = dir.filePath("missing/f");
    EXPECT_FALSE(saveWholeFile(missing, "x"));
    EXPECT_FALSE(saveWholeFile(missing, "y"));
    const QString full = dir.filePath("full");
    EXPECT_FALSE(withFileSizeLimit(10, [&] { return saveWholeFile(full, QByteArray(100, 'x')); }));
    ASSERT_TRUE(saveWholeFile(dir.filePath("fine"), "ok"));

    const QList<WriteFailure> failures = takeWriteFailures();
    ASSERT_EQ(failures.size(), 2);
    EXPECT_EQ(failures[0].path, missing);
    EXPECT_FALSE(failures[0].reason.isEmpty());
    EXPECT_EQ(failures[1].path, full);
    EXPECT_FALSE(failures[1].reason.isEmpty());
    EXPECT_TRUE(takeWriteFailures().isEmpty());
}

TEST(SaveLeftovers, OnlyTheTemporaryNamesOfTheTargetsGo)
{
    QTemporaryDir dir;
    const QStringList targets{"Options.ini", "Lishi.ly"};
    const QStringList leftovers{"Lishi.ly.LtEAmz", "Options.ini.a1B2c3", "Lishi.ly.000000"};
    const QStringList kept{
        "Lishi.ly",        "Options.ini",      "Lishi.ly.LtEAm",       "Lishi.ly.LtEAmzz",
        "Lishi.ly.LtE-mz", "Lishi.ly.LtE.mz",  "lishi.ly.LtEAmz",      "xLishi.ly.LtEAmz",
        "Lishi.lyxLtEAmz", "novel.txt.LtEAmz", "Lishi.ly.\u4E00bcdef", "Options.ini.old",
    };
    for (const QString &name : leftovers + kept)
        writeBytes(dir.filePath(name), "data");
    // A folder and a link of the pattern are no files of ours.
    ASSERT_TRUE(QDir(dir.path()).mkdir("Options.ini.Dir123"));
    const QString outside = dir.filePath("outside");
    writeBytes(outside, "keep");
    ASSERT_TRUE(QFile::link(outside, dir.filePath("Lishi.ly.Link12")));

    QStringList removed = removeSaveLeftovers(dir.path(), targets);
    removed.sort();
    QStringList expected;
    for (const QString &name : leftovers)
        expected.append(dir.filePath(name));
    expected.sort();
    EXPECT_EQ(removed, expected);

    QStringList left =
        QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    left.sort();
    QStringList expectedLeft =
        kept + QStringList{"Options.ini.Dir123", "outside", "Lishi.ly.Link12"};
    expectedLeft.sort();
    EXPECT_EQ(left, expectedLeft);
    EXPECT_EQ(readBytes(outside), "keep");
}

} // namespace
