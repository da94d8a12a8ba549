#include "core/textmerge.h"

#include "filebytes.h"
#include "smallfilesystem.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

using namespace qm;
using namespace qm::test;

namespace
{

TEST(ChosenRows, AllOrTheSelectedInListOrder)
{
    EXPECT_EQ(chosenRows(4, {2}, true), (QList<int>{0, 1, 2, 3}));
    EXPECT_EQ(chosenRows(5, {3, 0, 3, 9, -1}, false), (QList<int>{0, 3}));
    EXPECT_TRUE(chosenRows(5, {}, false).isEmpty());
    EXPECT_TRUE(chosenRows(0, {}, true).isEmpty());
}

TEST(MergeOutputPath, TxtAppendedUnlessThere)
{
    EXPECT_EQ(mergeOutputPath(QStringLiteral("/a/novel")), QStringLiteral("/a/novel.txt"));
    EXPECT_EQ(mergeOutputPath(QStringLiteral("/a/novel.txt")), QStringLiteral("/a/novel.txt"));
    EXPECT_EQ(mergeOutputPath(QStringLiteral("/a/novel.TXT")), QStringLiteral("/a/novel.TXT.txt"));
    EXPECT_EQ(mergeOutputPath(QString()), QString());
}

class MergeJobTest : public ::testing::Test
{
protected:
    QString file(const QString &name) const { return QDir(dir.path()).filePath(name); }
    QString backup(const QString &name) const
    {
        return QDir(dir.path()).filePath(kBackupFolderName + u'/' + name);
    }
    MergeJob::Result run(const QStringList &names, const QString &output, bool move)
    {
        MergeJob job(dir.path(), names, output, move);
        job.begin();
        while (!job.atEnd())
            job.step();
        return job.finish();
    }
    QStringList entries() const
    {
        return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    QTemporaryDir dir;
};

TEST_F(MergeJobTest, BytesJoinedInOrderWithNothingBetween)
{
    writeBytes(file("a.txt"), "\xBC\xD7"); // 甲, no line break at the end
    writeBytes(file("b.txt"), "\xD2\xD2\r\n");
    writeBytes(file("c.txt"), "");
    const auto result = run({"b.txt", "c.txt", "a.txt"}, file("out.txt"), false);
    EXPECT_TRUE(result.written);
    EXPECT_EQ(readBytes(file("out.txt")), "\xD2\xD2\r\n\xBC\xD7");
    EXPECT_EQ(entries(), (QStringList{"a.txt", "b.txt", "c.txt", "out.txt"}));
}

TEST_F(MergeJobTest, LongerOldOutputHoldsExactlyTheNewContent)
{
    writeBytes(file("a.txt"), "abc");
    writeBytes(file("out.txt"), QByteArray(5000, 'x'));
    EXPECT_TRUE(run({"a.txt"}, file("out.txt"), false).written);
    EXPECT_EQ(readBytes(file("out.txt")), "abc");
}

TEST_F(MergeJobTest, JoinedFilesMoveIntoTxtbakWhichIsReused)
{
    writeBytes(file("1.txt"), "one");
    writeBytes(file("2.txt"), "two");
    EXPECT_TRUE(run({"1.txt"}, file("out1.txt"), true).stayed.isEmpty());
    EXPECT_EQ(readBytes(backup("1.txt")), "one");
    const auto second = run({"2.txt"}, file("out2.txt"), true);
    EXPECT_TRUE(second.stayed.isEmpty());
    EXPECT_EQ(readBytes(backup("2.txt")), "two");
    EXPECT_EQ(readBytes(backup("1.txt")), "one");
    EXPECT_EQ(entries(), (QStringList{"out1.txt", "out2.txt"}));
}

TEST_F(MergeJobTest, SourceWhoseNameTxtbakHoldsStaysInPlace)
{
    writeBytes(file("a.txt"), "new a");
    writeBytes(file("b.txt"), "b");
    ASSERT_TRUE(QDir(dir.path()).mkdir(kBackupFolderName));
    writeBytes(backup("a.txt"), "old a");
    const auto result = run({"a.txt", "b.txt"}, file("out.txt"), true);
    EXPECT_TRUE(result.written);
    EXPECT_EQ(result.stayed, QStringList{"a.txt"});
    EXPECT_EQ(readBytes(file("a.txt")), "new a");
    EXPECT_EQ(readBytes(backup("a.txt")), "old a");
    EXPECT_EQ(readBytes(backup("b.txt")), "b");
    EXPECT_EQ(readBytes(file("out.txt")), "new ab");
}

TEST_F(MergeJobTest, OutputThatIsOneOfItsSourcesLosesNothing)
{
    for (bool move : {false, true}) {
        writeBytes(file("a.txt"), "AAA");
        writeBytes(file("b.txt"), "BBB");
        const auto result = run({"a.txt", "b.txt"}, file("a.txt"), move);
        EXPECT_TRUE(result.written) << move;
        EXPECT_EQ(readBytes(file("a.txt")), "AAABBB") << move;
        if (move) {
            EXPECT_EQ(readBytes(backup("a.txt")), "AAA");
            EXPECT_EQ(readBytes(backup("b.txt")), "BBB");
        } else {
            EXPECT_EQ(readBytes(file("b.txt")), "BBB");
        }
    }
}

TEST_F(MergeJobTest, CancelledMergeChangesNoFile)
{
    writeBytes(file("a.txt"), "AAA");
    writeBytes(file("b.txt"), "BBB");
    writeBytes(file("out.txt"), "old");
    MergeJob job(dir.path(), {"a.txt", "b.txt"}, file("out.txt"), true);
    ASSERT_TRUE(job.begin());
    job.step();
    job.cancel();
    EXPECT_EQ(entries(), (QStringList{"a.txt", "b.txt", "out.txt"}));
    EXPECT_EQ(readBytes(file("out.txt")), "old");
    EXPECT_FALSE(QFileInfo::exists(file(kBackupFolderName)));
}

// An output that could not be written whole moves no source and says why;
// an old output keeps its bytes and nothing is left aside.
TEST_F(MergeJobTest, OutputThatCannotBeWrittenMovesNothing)
{
    struct Case {
        const char *what;
        QString output;
        rlim_t sizeLimit; // 0: none
    };
    const Case cases[] = {
        {"no such folder", file("no/such/folder/out.txt"), 0},
        {"disk full at the last flush", file("out.txt"), 10},
        {"disk full on the way", file("out.txt"), 20000},
    };
    for (const Case &c : cases) {
        writeBytes(file("a.txt"), QByteArray(15000, 'a'));
        writeBytes(file("b.txt"), QByteArray(15000, 'b'));
        writeBytes(file("out.txt"), "old");
        const auto merge = [&] { return run({"a.txt", "b.txt"}, c.output, true); };
        MergeJob::Result result;
        if (c.sizeLimit != 0)
            withFileSizeLimit(c.sizeLimit, [&] {
                result = merge();
                return result.written;
            });
        else
            result = merge();
        EXPECT_FALSE(result.written) << c.what;
        EXPECT_FALSE(result.failure.isEmpty()) << c.what;
        EXPECT_EQ(entries(), (QStringList{"a.txt", "b.txt", "out.txt"})) << c.what;
        EXPECT_EQ(readBytes(file("out.txt")), "old") << c.what;
        EXPECT_FALSE(QFileInfo::exists(file(kBackupFolderName))) << c.what;
    }
}

// An output named like a source that would stay in place (txtbak holds its
// name, or txtbak is a file) would replace it: refused before anything is
// written. Named like a source that moves, it is fine (above).
TEST_F(MergeJobTest, OutputNamedLikeASourceThatStaysIsRefused)
{
    for (bool backupIsAFile : {false, true}) {
        QDir(file(kBackupFolderName)).removeRecursively();
        QFile::remove(file(kBackupFolderName));
        writeBytes(file("a.txt"), "new a");
        writeBytes(file("b.txt"), "b");
        if (backupIsAFile) {
            writeBytes(file(kBackupFolderName), "a file");
        } else {
            ASSERT_TRUE(QDir(dir.path()).mkdir(kBackupFolderName));
            writeBytes(backup("a.txt"), "old a");
        }
        MergeJob job(dir.path(), {"a.txt", "b.txt"}, file("a.txt"), true);
        EXPECT_FALSE(job.begin()) << backupIsAFile;
        EXPECT_TRUE(job.failure().contains(QStringLiteral("a.txt"))) << backupIsAFile;
        EXPECT_EQ(readBytes(file("a.txt")), "new a") << backupIsAFile;
        EXPECT_EQ(readBytes(file("b.txt")), "b") << backupIsAFile;
        EXPECT_EQ(entries(), (QStringList{"a.txt", "b.txt"}) +
                                 (backupIsAFile ? QStringList{"txtbak"} : QStringList{}))
            << backupIsAFile;
        // The same output without moving the sources joins into it.
        MergeJob kept(dir.path(), {"a.txt", "b.txt"}, file("a.txt"), false);
        ASSERT_TRUE(kept.begin()) << backupIsAFile;
        while (!kept.atEnd())
            kept.step();
        EXPECT_TRUE(kept.finish().written) << backupIsAFile;
        EXPECT_EQ(readBytes(file("a.txt")), "new ab") << backupIsAFile;
    }
}

// The output reached through a link to a source replaces that source's
// file: its old bytes are kept in txtbak first.
TEST_F(MergeJobTest, OutputThroughALinkToASourceKeepsIt)
{
    writeBytes(file("a.txt"), "AAA");
    writeBytes(file("b.txt"), "BBB");
    QTemporaryDir elsewhere;
    const QString link = elsewhere.filePath("merged.txt");
    ASSERT_TRUE(QFile::link(file("b.txt"), link));
    const auto result = run({"a.txt", "b.txt"}, link, true);
    ASSERT_TRUE(result.written);
    EXPECT_EQ(readBytes(link), "AAABBB");
    EXPECT_EQ(readBytes(backup("a.txt")), "AAA");
    EXPECT_EQ(readBytes(backup("b.txt")), "BBB");
}

TEST_F(MergeJobTest, FullAndReadOnlyFileSystems)
{
    SmallFileSystem fs;
    if (!fs.mounted())
        GTEST_SKIP() << fs.whyNot().toStdString();
    writeBytes(file("a.txt"), QByteArray(3000, 'a'));
    writeBytes(fs.filePath("s.txt"), "S");
    const auto refused = [&](const char *what) {
        const auto result = run({"a.txt"}, fs.filePath("out.txt"), true);
        EXPECT_FALSE(result.written) << what;
        EXPECT_FALSE(result.failure.isEmpty()) << what;
        EXPECT_EQ(entries(), QStringList{"a.txt"}) << what;
        EXPECT_EQ(QDir(fs.path()).entryList(QDir::Files | QDir::Hidden),
                  (QStringList{".filler", "s.txt"}))
            << what;
    };
    ASSERT_TRUE(fs.fill());
    refused("full");
    ASSERT_TRUE(fs.makeReadOnly());
    refused("read-only");

    // Sources on the read-only disk, output elsewhere: the output is
    // written, and the source that could not move says it stayed.
    MergeJob job(fs.path(), {"s.txt"}, file("out.txt"), true);
    ASSERT_TRUE(job.begin());
    job.step();
    const auto result = job.finish();
    EXPECT_TRUE(result.written);
    EXPECT_EQ(result.stayed, QStringList{"s.txt"});
    EXPECT_EQ(readBytes(file("out.txt")), "S");
    EXPECT_EQ(readBytes(fs.filePath("s.txt")), "S");
}

TEST_F(MergeJobTest, UnreadableSourceAddsNothing)
{
    writeBytes(file("a.txt"), "AAA");
    EXPECT_TRUE(run({"gone.txt", "a.txt"}, file("out.txt"), false).written);
    EXPECT_EQ(readBytes(file("out.txt")), "AAA");
}

} // namespace
