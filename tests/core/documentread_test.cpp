// File extensions, the two read modes and the large-file rule.
#include "core/codepage.h"
#include "core/documentread.h"

#include "filebytes.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace qm;
using namespace qm::test;

TEST(fileExtension, Table)
{
    const struct {
        QString path;
        QString ext;
    } cases[] = {
        {QStringLiteral("/书/小说12.txt"), QStringLiteral("txt")},
        {QStringLiteral("/a/b.TXT"), QStringLiteral("TXT")},
        {QStringLiteral("/a.b/c"), QString()},
        {QStringLiteral("/a/c."), QString()},
        {QStringLiteral("noext"), QString()},
        {QStringLiteral("x.tar.gz"), QStringLiteral("gz")},
        {QStringLiteral(".txt"), QStringLiteral("txt")},
        {QString(), QString()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(fileExtension(c.path), c.ext) << c.path.toStdString();
}

TEST(LargeFile, BoundaryAt64KiB)
{
    EXPECT_FALSE(isLargeFile(0));
    EXPECT_FALSE(isLargeFile(65535));
    EXPECT_TRUE(isLargeFile(65536));
}

TEST(ReadModes, LineModeEndsLinesAtCrAndCrLfOnly)
{
    const struct {
        QByteArray bytes;
        QString lineMode;
    } cases[] = {
        {"x", QStringLiteral("x\r\n")},
        {"", QString()},
        {"a\r\nb\r\n", QStringLiteral("a\r\nb\r\n")},
        {"a\rb", QStringLiteral("a\r\nb\r\n")},
        {"a\nb", QStringLiteral("a\nb\r\n")},
        {"a\r\r\nb", QStringLiteral("a\r\n\r\nb\r\n")},
        {"\r\n", QStringLiteral("\r\n")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(decodeLines(c.bytes, codepage::Encoding::Ansi), c.lineMode)
            << c.bytes.toStdString();
}

TEST(ReadModes, BothModesReadGbkAndUtf8Files)
{
    QTemporaryDir dir;
    const QString gbk = dir.filePath(QStringLiteral("g.txt"));
    const QString utf = dir.filePath(QStringLiteral("u.txt"));
    const QString text = QStringLiteral("第一章　开始\r\n　　正文€");
    ASSERT_NO_FATAL_FAILURE(writeBytes(gbk, codepage::encode(text)));
    ASSERT_NO_FATAL_FAILURE(writeBytes(utf, "\xEF\xBB\xBF" + text.toUtf8()));
    EXPECT_EQ(readDocument(gbk, true).text, text);
    EXPECT_EQ(readDocument(gbk, false).text, text + QStringLiteral("\r\n"));
    const ReadResult u = readDocument(utf, true);
    EXPECT_EQ(u.text, text);
    EXPECT_EQ(u.encoding, codepage::Encoding::Utf8Bom);
    EXPECT_EQ(readDocument(utf, false).text, text + QStringLiteral("\r\n"));
    const ReadResult missing = readDocument(dir.filePath(QStringLiteral("none.txt")), true);
    EXPECT_FALSE(missing.ok);
    EXPECT_TRUE(missing.text.isEmpty());
}

TEST(ReadModes, Utf16FilesWithTheirMarkReadInBothModes)
{
    QTemporaryDir dir;
    const QString text = QStringLiteral("第一章　开始\r\n　　正文𠀀€\nx");
    const struct {
        const char *name;
        codepage::Encoding encoding;
    } cases[] = {{"le.txt", codepage::Encoding::Utf16Le}, {"be.txt", codepage::Encoding::Utf16Be}};
    for (const auto &c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        ASSERT_NO_FATAL_FAILURE(writeBytes(path, codepage::encodeDocument(text, c.encoding)));
        const ReadResult whole = readDocument(path, true);
        EXPECT_EQ(whole.encoding, c.encoding) << c.name;
        EXPECT_EQ(whole.text, text) << c.name;
        // Line mode: CR and CR LF end lines, the lone LF does not.
        EXPECT_EQ(readDocument(path, false).text,
                  QStringLiteral("第一章　开始\r\n　　正文𠀀€\nx\r\n"))
            << c.name;
        EXPECT_EQ(codepage::encodeDocument(whole.text, whole.encoding), readBytes(path)) << c.name;
    }
}
