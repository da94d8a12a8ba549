// File extensions, the two read modes, the large-file rule and the document
// a file's bytes give.
#include "core/codepage.h"
#include "core/document.h"
#include "core/documentread.h"

#include <gtest/gtest.h>

using namespace qm;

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

TEST(ReadModes, BothModesReadGbkAndUtf8)
{
    const QString path = QStringLiteral("/书/g.txt");
    const QString text = QStringLiteral("第一章　开始\r\n　　正文€");
    const QByteArray gbk = codepage::encode(text);
    const QByteArray utf = "\xEF\xBB\xBF" + text.toUtf8();
    EXPECT_EQ(documentFromBytes(path, gbk, true).text, text);
    EXPECT_EQ(documentFromBytes(path, gbk, false).text, text + QStringLiteral("\r\n"));
    const Document u = documentFromBytes(path, utf, true);
    EXPECT_EQ(u.text, text);
    EXPECT_EQ(u.encoding, codepage::Encoding::Utf8Bom);
    EXPECT_EQ(documentFromBytes(path, utf, false).text, text + QStringLiteral("\r\n"));
}

TEST(ReadModes, Utf16WithItsMarkReadsInBothModes)
{
    const QString text = QStringLiteral("第一章　开始\r\n　　正文𠀀€\nx");
    for (const codepage::Encoding encoding :
         {codepage::Encoding::Utf16Le, codepage::Encoding::Utf16Be}) {
        const QByteArray bytes = codepage::encodeDocument(text, encoding);
        const Document whole = documentFromBytes(QStringLiteral("/a/u.txt"), bytes, true);
        EXPECT_EQ(whole.encoding, encoding);
        EXPECT_EQ(whole.text, text);
        // Line mode: CR and CR LF end lines, the lone LF does not.
        EXPECT_EQ(documentFromBytes(QStringLiteral("/a/u.txt"), bytes, false).text,
                  QStringLiteral("第一章　开始\r\n　　正文𠀀€\nx\r\n"));
        EXPECT_EQ(codepage::encodeDocument(whole.text, whole.encoding), bytes);
    }
}

TEST(DocumentFromBytes, FillsEveryField)
{
    const QString text = QStringLiteral("第一章　开始\r\n　　正文");
    const struct {
        const char *name;
        QByteArray bytes;
        bool readWhole;
        QString text;
        codepage::Encoding encoding;
    } cases[] = {
        {"GBK whole", codepage::encode(text), true, text, codepage::Encoding::Ansi},
        {"GBK by line", codepage::encode(text), false, text + QStringLiteral("\r\n"),
         codepage::Encoding::Ansi},
        {"UTF-8", text.toUtf8(), true, text, codepage::Encoding::Utf8},
        {"blanks trimmed", "   " + text.toUtf8() + "  ", true, text, codepage::Encoding::Utf8},
        {"empty", QByteArray(), true, QString(), codepage::Encoding::Ansi},
    };
    const QString path = QStringLiteral("/书/小说.txt");
    for (const auto &c : cases) {
        const Document doc = documentFromBytes(path, c.bytes, c.readWhole);
        EXPECT_EQ(doc.path, path) << c.name;
        EXPECT_EQ(doc.text, c.text) << c.name;
        EXPECT_EQ(doc.encoding, c.encoding) << c.name;
        EXPECT_EQ(doc.readWhole, c.readWhole) << c.name;
        EXPECT_EQ(doc.fileSize, c.bytes.size()) << c.name;
        EXPECT_TRUE(doc.runs.isEmpty()) << c.name;
        // A fresh read is neither changed nor shown yet.
        EXPECT_FALSE(doc.changed) << c.name;
        EXPECT_FALSE(doc.shown) << c.name;
    }
}

TEST(DocumentFromBytes, RichTextKeepsItsRunsAndBlanks)
{
    const Document doc =
        documentFromBytes(QStringLiteral("/a/r.rtf"),
                          "{\\rtf1\\ansi\\ansicpg936 {\\b \\'b5\\'da\\'d2\\'bb} plain  }", false);
    EXPECT_EQ(doc.text, QStringLiteral("第一 plain  "));
    ASSERT_EQ(doc.runs.size(), 2);
    EXPECT_TRUE(doc.runs[0].bold);
    EXPECT_EQ(doc.runs[0].text, QStringLiteral("第一"));
    EXPECT_FALSE(doc.runs[1].bold);
    EXPECT_FALSE(doc.changed);

    // A file named .rtf that holds no rich text is its plain text.
    const Document plain =
        documentFromBytes(QStringLiteral("/a/p.rtf"), QStringLiteral("纯文本").toUtf8(), true);
    EXPECT_EQ(plain.text, QStringLiteral("纯文本"));
    EXPECT_TRUE(plain.runs.isEmpty());
    EXPECT_EQ(plain.encoding, codepage::Encoding::Utf8);
}
