// The path rules every part shares: what exists, and a path's folder.
#include "core/filepaths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace qm;

namespace
{

TEST(FilePaths, PathExistsForFilesAndFoldersOnly)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("小说1.txt"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QString folder = dir.filePath(QStringLiteral("书.txt"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString dangling = dir.filePath(QStringLiteral("gone.txt"));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("nowhere.txt")), dangling));

    const struct {
        QString path;
        bool exists;
    } cases[] = {
        {file, true},
        {folder, true}, // a folder counts, as the settings and series rules expect
        {dir.filePath(QStringLiteral("小说2.txt")), false},
        {dangling, false}, // a link to nothing is nothing
        {QString(), false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(pathExists(c.path), c.exists) << c.path.toStdString();
}

TEST(FilePaths, FolderOfKeepsTheLastSlash)
{
    EXPECT_EQ(folderOf(QStringLiteral("/home/li/小说/第1章.txt")),
              QStringLiteral("/home/li/小说/"));
    EXPECT_EQ(folderOf(QStringLiteral("/")), QStringLiteral("/"));
    EXPECT_EQ(folderOf(QStringLiteral("小说.txt")), QString());
}

} // namespace
