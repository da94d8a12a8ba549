// The path rules every part shares: what exists, a path's folder, paths made
// absolute, and the document a command line names.
#include "core/filepaths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace qm;

TEST(AbsolutePathIn, TakesARelativePathInTheWorkingFolder)
{
    const struct {
        QString path, folder, absolute;
    } cases[] = {
        {"small.txt", "/home/u/sub", "/home/u/sub/small.txt"},
        {"./a/./b.txt", "/home/u", "/home/u/a/b.txt"},
        {"a//b.txt", "/home/u/", "/home/u/a/b.txt"},
        // ".." stays: "link/.." need not be the folder the link stands in.
        {"../b.txt", "/home/u/sub", "/home/u/sub/../b.txt"},
        {"link/../b.txt", "/w", "/w/link/../b.txt"},
        {"/abs/x.txt", "/elsewhere", "/abs/x.txt"},
        {"/abs/x.txt", QString(), "/abs/x.txt"},
        {"//abs/./x.txt", "/w", "/abs/x.txt"},
        {" 前有空格.txt", "/书", "/书/ 前有空格.txt"},
        // A name that looks like a resource path is a file name here.
        {":x.txt", "/w", "/w/:x.txt"},
        {"small.txt", QString(), QString()},
        {"small.txt", "relative/folder", QString()},
        {QString(), "/w", QString()},
        {".", "/", "/"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(absolutePathIn(c.path, c.folder), c.absolute)
            << c.path.toStdString() << " in " << c.folder.toStdString();
}

TEST(CommandLineDocument, QuoteRuleAnyNameAndAbsolute)
{
    const QString folder = QStringLiteral("/home/u/书");
    const struct {
        QString line, document;
    } cases[] = {
        {"小说 1.txt", "/home/u/书/小说 1.txt"},
        {"\"小说 1.txt\"", "/home/u/书/小说 1.txt"},
        {"\"/a/小说.txt", "/a/小说.txt"}, // only the leading quote is there
        {"/a/b.txt\"", "/a/b.txt"},
        // One quote each side goes, the rest stay: a name in the folder.
        {"\"\"/a/b.txt\"\"", "/home/u/书/\"/a/b.txt\""},
        {"notes.TXT", "/home/u/书/notes.TXT"},
        {"README", "/home/u/书/README"},
        {"a.text", "/home/u/书/a.text"},
        {"a.txt\" extra", "/home/u/书/a.txt\" extra"}, // a quote inside stays
        {"a.rtf", "/home/u/书/a.rtf"},
        {QString(), QString()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(commandLineDocument(c.line, folder), c.document) << c.line.toStdString();
    // A reader that was handed a path has no folder to take a relative one in.
    EXPECT_EQ(commandLineDocument(QStringLiteral("/a/b.txt"), QString()),
              QStringLiteral("/a/b.txt"));
    EXPECT_EQ(commandLineDocument(QStringLiteral("b.txt"), QString()), QString());
}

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
