#include "core/textmerge.h"

#include "filebytes.h"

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

TEST_F(MergeJobTest, OutputThatCannotBeMadeStillMovesTheSources)
{
    writeBytes(file("a.txt"), "AAA");
    const auto result = run({"a.txt"}, file("no/such/folder/out.txt"), true);
    EXPECT_FALSE(result.written);
    EXPECT_EQ(readBytes(backup("a.txt")), "AAA");
}

TEST_F(MergeJobTest, UnreadableSourceAddsNothing)
{
    writeBytes(file("a.txt"), "AAA");
    EXPECT_TRUE(run({"gone.txt", "a.txt"}, file("out.txt"), false).written);
    EXPECT_EQ(readBytes(file("out.txt")), "AAA");
}

} // namespace
