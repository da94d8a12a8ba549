// Deleting to the freedesktop trash against real folders: where the file
// goes, what its restore information says, and that a trash that cannot
// take the file leaves it where it was.
#include "platform/trash.h"

#include "filebytes.h"
#include "smallfilesystem.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace qm;
using namespace qm::test;

namespace
{

class TrashTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        oldHome = qgetenv("HOME");
        oldData = qgetenv("XDG_DATA_HOME");
        qputenv("HOME", home.path().toLocal8Bit());
        qputenv("XDG_DATA_HOME", data().toLocal8Bit());
        ASSERT_TRUE(QDir().mkpath(books()));
    }
    void TearDown() override
    {
        qputenv("HOME", oldHome);
        qputenv("XDG_DATA_HOME", oldData);
    }
    QString data() const { return home.filePath(QStringLiteral("data")); }
    QString books() const { return home.filePath(QStringLiteral("书")); }
    QString trash(const QString &rest) const { return data() + QStringLiteral("/Trash/") + rest; }
    // Every entry below `folder`, relative to it, sorted.
    static QStringList tree(const QString &folder)
    {
        QStringList out = entriesBelow(folder);
        out.sort();
        return out;
    }
    static QStringList sorted(QStringList list)
    {
        list.sort();
        return list;
    }
    static QStringList entriesBelow(const QString &folder)
    {
        QStringList out;
        const QDir dir(folder);
        for (const QFileInfo &info : dir.entryInfoList(
                 QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name)) {
            out << info.fileName();
            if (info.isDir() && !info.isSymLink())
                for (const QString &inner : entriesBelow(info.filePath()))
                    out << info.fileName() + u'/' + inner;
        }
        return out;
    }

    QTemporaryDir home;
    QByteArray oldHome, oldData;
};

TEST_F(TrashTest, FileGoesToTheUsersTrashWithWhereItCameFrom)
{
    const QString path = books() + QStringLiteral("/第1章 a%b.txt");
    writeBytes(path, "one");
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    QString why = QStringLiteral("stale");
    ASSERT_TRUE(recycleFile(path, &why)) << why.toStdString();
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(readBytes(trash(QStringLiteral("files/第1章 a%b.txt"))), "one");

    const QByteArray info = readBytes(trash(QStringLiteral("info/第1章 a%b.txt.trashinfo")));
    const QList<QByteArray> lines = info.split('\n');
    ASSERT_EQ(lines.size(), 4) << info.constData();
    EXPECT_EQ(lines[0], "[Trash Info]");
    EXPECT_EQ(lines[1], "Path=" + QFile::encodeName(path).toPercentEncoding("/"));
    EXPECT_TRUE(lines[1].contains("%E7%AC%AC1%E7%AB%A0%20a%25b.txt"));
    ASSERT_TRUE(lines[2].startsWith("DeletionDate="));
    const QDateTime when =
        QDateTime::fromString(QString::fromLatin1(lines[2].mid(13)), Qt::ISODate);
    EXPECT_TRUE(when >= before && when <= QDateTime::currentDateTime()) << lines[2].constData();
    EXPECT_EQ(lines[3], "");

    // A second file of that name takes the next free name; the first stays.
    writeBytes(path, "two");
    ASSERT_TRUE(recycleFile(path));
    EXPECT_EQ(readBytes(trash(QStringLiteral("files/第1章 a%b.2.txt"))), "two");
    EXPECT_TRUE(readBytes(trash(QStringLiteral("info/第1章 a%b.2.txt.trashinfo")))
                    .startsWith("[Trash Info]\nPath="));
    EXPECT_EQ(readBytes(trash(QStringLiteral("files/第1章 a%b.txt"))), "one");
    // The trash is the user's alone.
    EXPECT_EQ(QFileInfo(data() + QStringLiteral("/Trash")).permissions() & 0x0077, 0);
}

// When the restore information cannot be written whole, the file stays and
// nothing is left in the trash.
TEST_F(TrashTest, RestoreInformationThatCannotBeWrittenKeepsTheFile)
{
    const QString path = books() + QStringLiteral("/a.txt");
    writeBytes(path, "A");
    QString why;
    EXPECT_FALSE(withFileSizeLimit(10, [&] { return recycleFile(path, &why); }));
    EXPECT_TRUE(why.startsWith(QStringLiteral("回收站的恢复信息无法写入："))) << why.toStdString();
    EXPECT_EQ(readBytes(path), "A");
    EXPECT_EQ(tree(data() + QStringLiteral("/Trash")), (QStringList{"files", "info"}));
}

TEST_F(TrashTest, MissingFileIsRefusedWithTheReason)
{
    QString why;
    EXPECT_FALSE(recycleFile(books() + QStringLiteral("/gone.txt"), &why));
    EXPECT_EQ(why, qt_error_string(ENOENT));
}

// A file on another file system goes to that file system's own trash, and
// a full or read-only one keeps the file where it is.
TEST_F(TrashTest, OtherFileSystemsFullOrReadOnly)
{
    SmallFileSystem fs;
    if (!fs.mounted())
        GTEST_SKIP() << fs.whyNot().toStdString();
    const QString own = QStringLiteral(".Trash-") + QString::number(::getuid());
    const QString path = fs.filePath(QStringLiteral("a.txt"));
    writeBytes(path, "A");
    ASSERT_TRUE(recycleFile(path));
    EXPECT_EQ(readBytes(fs.filePath(own + QStringLiteral("/files/a.txt"))), "A");
    // Relative to the top of the mount.
    EXPECT_TRUE(readBytes(fs.filePath(own + QStringLiteral("/info/a.txt.trashinfo")))
                    .startsWith("[Trash Info]\nPath=a.txt\nDeletionDate="));

    writeBytes(path, "B");
    ASSERT_TRUE(fs.fill());
    QString why;
    EXPECT_FALSE(recycleFile(path, &why));
    EXPECT_TRUE(why.endsWith(qt_error_string(ENOSPC))) << why.toStdString();
    EXPECT_EQ(readBytes(path), "B");
    const QStringList oneInTrash{
        own, own + QStringLiteral("/files"), own + QStringLiteral("/files/a.txt"),
        own + QStringLiteral("/info"), own + QStringLiteral("/info/a.txt.trashinfo")};
    EXPECT_EQ(tree(fs.path()), sorted(QStringList{".filler", "a.txt"} + oneInTrash));

    ASSERT_TRUE(fs.makeReadOnly());
    EXPECT_FALSE(recycleFile(path, &why));
    EXPECT_TRUE(why.endsWith(qt_error_string(EROFS))) << why.toStdString();
    EXPECT_EQ(readBytes(path), "B");
    EXPECT_EQ(tree(fs.path()), sorted(QStringList{".filler", "a.txt"} + oneInTrash));
}

} // namespace
