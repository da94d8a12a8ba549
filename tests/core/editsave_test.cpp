// The rules behind editing and saving: the name a save gets, where it goes,
// the bytes it writes, the break style of typed text, and the recovery file.
#include "core/documentsave.h"
#include "core/linebreaks.h"
#include "core/recoveryfile.h"
#include "core/savefile.h"

#include "filebytes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace qm;
using namespace qm::test;
using codepage::Encoding;

namespace
{

TEST(SaveName, TxtIsAppendedUnlessTheNameEndsInIt)
{
    const struct {
        const char *chosen, *saved;
    } cases[] = {
        {"/d/novel", "/d/novel.txt"},         {"/d/a.txt", "/d/a.txt"},
        {"/d/a.TXT", "/d/a.TXT.txt"}, // extensions compare exactly
        {"/d/a.txt.bak", "/d/a.txt.bak.txt"}, {"/d/小说.text", "/d/小说.text.txt"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(withTxtExtension(QString::fromUtf8(c.chosen)), QString::fromUtf8(c.saved))
            << c.chosen;
}

TEST(SaveName, OnlyAnExistingFileIsSavedWithoutTheDialog)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("a.txt");
    writeBytes(file, "x");
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.txt"));
    ASSERT_TRUE(QFile::link(file, dir.filePath("link.txt")));
    EXPECT_TRUE(savesInPlace(file));
    EXPECT_TRUE(savesInPlace(dir.filePath("link.txt")));
    EXPECT_FALSE(savesInPlace(dir.filePath("folder.txt")));
    EXPECT_FALSE(savesInPlace(dir.filePath("gone.txt")));
    EXPECT_FALSE(savesInPlace(QString()));
}

TEST(SaveDocument, KeepsTheEncodingAndTheBreaksAsTheyAre)
{
    QTemporaryDir dir;
    const QString text = QStringLiteral("第一行\r\n第二行\n€ 𠀀\r末");
    const struct {
        Encoding encoding;
        QByteArray bom;
    } cases[] = {
        {Encoding::Ansi, {}},
        {Encoding::Utf8, {}},
        {Encoding::Utf8Bom, "\xEF\xBB\xBF"},
        {Encoding::Utf16Le, "\xFF\xFE"},
    };
    for (const auto &c : cases) {
        const QString path = dir.filePath("doc.txt");
        QString reason;
        ASSERT_TRUE(saveDocumentText(path, text, c.encoding, &reason));
        const QByteArray bytes = readBytes(path);
        EXPECT_TRUE(bytes.startsWith(c.bom)) << int(c.encoding);
        EXPECT_EQ(codepage::decodeAs(bytes, c.encoding), text) << int(c.encoding);
        EXPECT_EQ(codepage::encodeDocument(text, c.encoding), bytes) << int(c.encoding);
    }
    // GBK is GBK: "第" is B5 DA.
    ASSERT_TRUE(saveDocumentText(dir.filePath("gbk.txt"), u"第", Encoding::Ansi, nullptr));
    EXPECT_EQ(readBytes(dir.filePath("gbk.txt")), QByteArray("\xB5\xDA"));
}

TEST(SaveDocument, AFailedWriteLeavesTheOldFileAndSaysWhy)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("doc.txt");
    writeBytes(path, "old");
    takeWriteFailures();
    QString reason;
    EXPECT_FALSE(withFileSizeLimit(
        2, [&] { return saveDocumentText(path, u"a longer new text", Encoding::Ansi, &reason); }));
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_EQ(readBytes(path), "old");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"doc.txt"});
    reason.clear();
    EXPECT_FALSE(
        saveDocumentText(dir.filePath("no/such/folder.txt"), u"x", Encoding::Ansi, &reason));
    EXPECT_FALSE(reason.isEmpty());
    // The document's failures are the caller's to report, not the program
    // files' list shown at the exit.
    EXPECT_TRUE(takeWriteFailures().isEmpty());
}

TEST(LineBreaks, TheFirstBreakGivesTheStyle)
{
    const struct {
        const char16_t *text;
        LineBreak style;
    } cases[] = {
        {u"", LineBreak::CrLf},          {u"no break at all", LineBreak::CrLf},
        {u"a\r\nb\nc", LineBreak::CrLf}, {u"a\nb\r\nc", LineBreak::Lf},
        {u"a\rb\r\n", LineBreak::Cr},    {u"ends in CR\r", LineBreak::Cr},
    };
    for (const auto &c : cases)
        EXPECT_EQ(firstBreakStyle(QStringView(c.text)), c.style)
            << QString::fromUtf16(c.text).toStdString();
}

TEST(LineBreaks, EveryBreakIsWrittenInTheStyle)
{
    const QString mixed = QStringLiteral("a\r\nb\nc\rd") + QChar(QChar::ParagraphSeparator) +
                          QStringLiteral("e\r\n\r\n");
    EXPECT_EQ(withBreaks(mixed, LineBreak::Lf), QStringLiteral("a\nb\nc\nd\ne\n\n"));
    EXPECT_EQ(withBreaks(mixed, LineBreak::CrLf), QStringLiteral("a\r\nb\r\nc\r\nd\r\ne\r\n\r\n"));
    EXPECT_EQ(withBreaks(mixed, LineBreak::Cr), QStringLiteral("a\rb\rc\rd\re\r\r"));
    // A lone CR before an LF elsewhere is not mistaken for half of a CR LF.
    EXPECT_EQ(withBreaks(QStringLiteral("\r\r\n\n"), LineBreak::Lf), QStringLiteral("\n\n\n"));
    // Text already in the style, and text without breaks, stay as they are.
    EXPECT_EQ(withBreaks(QStringLiteral("x\ny\n"), LineBreak::Lf), QStringLiteral("x\ny\n"));
    EXPECT_EQ(withBreaks(QStringLiteral("x\r\ny"), LineBreak::CrLf), QStringLiteral("x\r\ny"));
    EXPECT_EQ(withBreaks(QStringLiteral("无"), LineBreak::Cr), QStringLiteral("无"));
}

TEST(RecoveryFile, RoundTripsPathEncodingCaretAndText)
{
    const RecoveredText cases[] = {
        {QStringLiteral("/书/小说 1.txt"), Encoding::Ansi, 5, QStringLiteral("第一行\r\n第二行")},
        {QStringLiteral("/odd\nname%20=.txt"), Encoding::Utf8Bom, 0, QStringLiteral("a\nb\rc")},
        {QString(), Encoding::Utf16Be, 0, QString()},
        {QStringLiteral("/x.txt"), Encoding::Utf8, 2, QStringLiteral("\n\nstarts with breaks")},
    };
    for (const RecoveredText &r : cases) {
        const std::optional<RecoveredText> back = parseRecovery(recoveryBytes(r));
        ASSERT_TRUE(back) << r.documentPath.toStdString();
        EXPECT_EQ(*back, r) << r.documentPath.toStdString();
    }
}

TEST(RecoveryFile, WhatIsNoRecoveryFileIsRefused)
{
    const QByteArray good = recoveryBytes({QStringLiteral("/a.txt"), Encoding::Utf8, 1, "t"});
    ASSERT_TRUE(parseRecovery(good));
    QByteArray unknownKey = good;
    unknownKey.insert(good.indexOf("\n") + 1, "later=1\n");
    EXPECT_TRUE(parseRecovery(unknownKey));
    QByteArray badEncoding = good;
    badEncoding.replace("encoding=utf8", "encoding=ebcdic");
    const QByteArray refused[] = {
        {},
        "plain text\n\nnot ours",
        good.left(good.indexOf("\n\n") + 1), // cut before the empty line
        badEncoding,
    };
    for (const QByteArray &bytes : refused)
        EXPECT_FALSE(parseRecovery(bytes)) << bytes.toStdString();
}

TEST(RecoveryFile, WrittenWholeAndReadOnlyFromARegularFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(kRecoveryFileName);
    EXPECT_FALSE(readRecoveryFile(path));
    const RecoveredText r{QStringLiteral("/a.txt"), Encoding::Ansi, 3, QStringLiteral("文字")};
    QString reason;
    ASSERT_TRUE(writeRecoveryFile(path, r, &reason));
    EXPECT_EQ(readRecoveryFile(path), r);
    // A full disk leaves the file it had.
    const RecoveredText longer{r.documentPath, r.encoding, 0, QString(5000, u'字')};
    EXPECT_FALSE(withFileSizeLimit(64, [&] { return writeRecoveryFile(path, longer, &reason); }));
    EXPECT_EQ(readRecoveryFile(path), r);
    // A folder by that name is no recovery file.
    QTemporaryDir other;
    ASSERT_TRUE(QDir(other.path()).mkdir(kRecoveryFileName));
    EXPECT_FALSE(readRecoveryFile(other.filePath(kRecoveryFileName)));
}

} // namespace
