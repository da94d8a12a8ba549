// Paths made absolute, and the document a command line names.
#include "core/filepaths.h"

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
