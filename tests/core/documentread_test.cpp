// File extensions, the two read modes, the large-file rule and reading a
// document file into the document model.
#include "core/codepage.h"
#include "core/document.h"
#include "core/documentread.h"

#include "filebytes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/wait.h>
#include <unistd.h>

using namespace qm;
using namespace qm::test;

namespace
{
// The document a readable file gives.
Document readText(const QString &path, bool readWhole)
{
    Document doc;
    EXPECT_EQ(readDocumentFile(path, readWhole, doc), ReadError::None) << path.toStdString();
    return doc;
}
} // namespace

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
    EXPECT_EQ(readText(gbk, true).text, text);
    EXPECT_EQ(readText(gbk, false).text, text + QStringLiteral("\r\n"));
    const Document u = readText(utf, true);
    EXPECT_EQ(u.text, text);
    EXPECT_EQ(u.encoding, codepage::Encoding::Utf8Bom);
    EXPECT_EQ(readText(utf, false).text, text + QStringLiteral("\r\n"));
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
        const Document whole = readText(path, true);
        EXPECT_EQ(whole.encoding, c.encoding) << c.name;
        EXPECT_EQ(whole.text, text) << c.name;
        // Line mode: CR and CR LF end lines, the lone LF does not.
        EXPECT_EQ(readText(path, false).text, QStringLiteral("第一章　开始\r\n　　正文𠀀€\nx\r\n"))
            << c.name;
        EXPECT_EQ(codepage::encodeDocument(whole.text, whole.encoding), readBytes(path)) << c.name;
    }
}

namespace
{
// A document as the screen holds it, to see that a failed read leaves it.
Document shownDocument()
{
    Document doc;
    doc.path = QStringLiteral("/书/旧.txt");
    doc.text = QStringLiteral("旧的正文");
    doc.encoding = codepage::Encoding::Utf8;
    doc.changed = true;
    doc.shown = true;
    return doc;
}

void expectUnchanged(const Document &doc, const char *name)
{
    const Document old = shownDocument();
    EXPECT_EQ(doc.path, old.path) << name;
    EXPECT_EQ(doc.text, old.text) << name;
    EXPECT_EQ(doc.encoding, old.encoding) << name;
    EXPECT_TRUE(doc.runs.isEmpty()) << name;
    EXPECT_TRUE(doc.changed) << name;
    EXPECT_TRUE(doc.shown) << name;
}
} // namespace

TEST(ReadDocumentFile, FillsTheDocumentOrSaysWhyNot)
{
    QTemporaryDir dir;
    const QString text = QStringLiteral("第一章　开始\r\n　　正文");
    const QString gbk = dir.filePath(QStringLiteral("g.txt"));
    const QString utf = dir.filePath(QStringLiteral("u.txt"));
    const QString padded = dir.filePath(QStringLiteral("p.txt"));
    const QString folder = dir.filePath(QStringLiteral("x.txt"));
    ASSERT_NO_FATAL_FAILURE(writeBytes(gbk, codepage::encode(text)));
    ASSERT_NO_FATAL_FAILURE(writeBytes(utf, text.toUtf8()));
    ASSERT_NO_FATAL_FAILURE(writeBytes(padded, "   " + text.toUtf8() + "  "));
    ASSERT_TRUE(QDir().mkdir(folder));
    const struct {
        const char *name;
        QString path;
        bool readWhole;
        ReadError error;
        QString text;
        codepage::Encoding encoding;
    } cases[] = {
        {"GBK whole", gbk, true, ReadError::None, text, codepage::Encoding::Ansi},
        {"GBK by line", gbk, false, ReadError::None, text + QStringLiteral("\r\n"),
         codepage::Encoding::Ansi},
        {"UTF-8", utf, true, ReadError::None, text, codepage::Encoding::Utf8},
        {"blanks trimmed", padded, true, ReadError::None, text, codepage::Encoding::Utf8},
        {"folder", folder, true, ReadError::Folder, {}, {}},
        {"missing", dir.filePath(QStringLiteral("none.txt")), true, ReadError::Missing, {}, {}},
        {"empty path", QString(), true, ReadError::Missing, {}, {}},
    };
    for (const auto &c : cases) {
        Document doc = shownDocument();
        EXPECT_EQ(readDocumentFile(c.path, c.readWhole, doc), c.error) << c.name;
        if (c.error != ReadError::None) {
            expectUnchanged(doc, c.name);
            EXPECT_FALSE(readErrorText(c.error).isEmpty()) << c.name;
            continue;
        }
        EXPECT_EQ(doc.path, c.path) << c.name;
        EXPECT_EQ(doc.text, c.text) << c.name;
        EXPECT_EQ(doc.encoding, c.encoding) << c.name;
        EXPECT_EQ(doc.readWhole, c.readWhole) << c.name;
        EXPECT_TRUE(doc.runs.isEmpty()) << c.name;
        // A fresh read is neither changed nor shown yet.
        EXPECT_FALSE(doc.changed) << c.name;
        EXPECT_FALSE(doc.shown) << c.name;
    }
}

TEST(ReadDocumentFile, RichTextKeepsItsRunsAndBlanks)
{
    QTemporaryDir dir;
    const QString rtf = dir.filePath(QStringLiteral("r.rtf"));
    ASSERT_NO_FATAL_FAILURE(
        writeBytes(rtf, "{\\rtf1\\ansi\\ansicpg936 {\\b \\'b5\\'da\\'d2\\'bb} plain  }"));
    Document doc = shownDocument();
    ASSERT_EQ(readDocumentFile(rtf, false, doc), ReadError::None);
    EXPECT_EQ(doc.text, QStringLiteral("第一 plain  "));
    ASSERT_EQ(doc.runs.size(), 2);
    EXPECT_TRUE(doc.runs[0].bold);
    EXPECT_EQ(doc.runs[0].text, QStringLiteral("第一"));
    EXPECT_FALSE(doc.runs[1].bold);
    EXPECT_FALSE(doc.changed);

    // A file named .rtf that holds no rich text is its plain text.
    const QString plain = dir.filePath(QStringLiteral("p.rtf"));
    ASSERT_NO_FATAL_FAILURE(writeBytes(plain, QStringLiteral("纯文本").toUtf8()));
    ASSERT_EQ(readDocumentFile(plain, true, doc), ReadError::None);
    EXPECT_EQ(doc.text, QStringLiteral("纯文本"));
    EXPECT_TRUE(doc.runs.isEmpty());
    EXPECT_EQ(doc.encoding, codepage::Encoding::Utf8);
}

// Root reads any file, so the read runs in a child that gave root up.
TEST(ReadDocumentFile, NoPermissionIsReported)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QFile::setPermissions(
        dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                        QFileDevice::ReadOther | QFileDevice::ExeOther));
    const QString locked = dir.filePath(QStringLiteral("锁.txt"));
    ASSERT_NO_FATAL_FAILURE(writeBytes(locked, "secret"));
    ASSERT_TRUE(QFile::setPermissions(locked, {}));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(100);
        Document doc = shownDocument();
        const ReadError error = readDocumentFile(locked, true, doc);
        const bool kept = doc.text == shownDocument().text && doc.path == shownDocument().path;
        ::_exit(int(error) + (kept ? 0 : 50));
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_NE(WEXITSTATUS(status), 100) << "could not give up root";
    EXPECT_EQ(WEXITSTATUS(status), int(ReadError::NoPermission));
}
