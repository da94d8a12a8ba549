#include "core/codepage.h"
#include "core/textsplit.h"

#include "filebytes.h"
#include "smallfilesystem.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cerrno>

using namespace qm;
using namespace qm::test;

namespace
{

// `length` characters "字" with a "。" at each of the 1-based `marks`.
QString textWithMarks(qsizetype length, std::initializer_list<qsizetype> marks)
{
    QString text(length, QChar(u'字'));
    for (qsizetype m : marks)
        text[m - 1] = QChar(kCutMark);
    return text;
}

QStringList bodies(const QString &text, qsizetype size)
{
    PartCutter cutter(text, size);
    QStringList out;
    while (!cutter.atEnd())
        out << cutter.nextBody();
    return out;
}

TEST(PartCutter, WorkedExample)
{
    // S 100, L 230: the first part ends at its "。" (90), the second has its
    // last "。" 70 characters before its end and is written whole, the last
    // takes the rest.
    const QString text = textWithMarks(230, {90, 130});
    const QStringList parts = bodies(text, 100);
    ASSERT_EQ(parts.size(), 3);
    EXPECT_EQ(parts[0], text.mid(0, 90));
    EXPECT_EQ(parts[1], text.mid(90, 110));
    EXPECT_EQ(parts[2], text.mid(200, 30));
}

TEST(PartCutter, CutOnlyWhenAtMostFiftyCharactersFollowTheMark)
{
    struct Case {
        qsizetype mark;      // 1-based place of the only "。" in the first part
        qsizetype firstPart; // length of the first part's body
    };
    // 50 characters after the mark: cut; 51: written whole.
    for (const Case c : {Case{50, 50}, Case{49, 100}, Case{100, 100}, Case{1, 100}}) {
        const QString text = textWithMarks(250, {c.mark});
        const QStringList parts = bodies(text, 100);
        ASSERT_EQ(parts.size(), 3) << c.mark;
        EXPECT_EQ(parts[0], text.left(c.firstPart)) << c.mark;
        EXPECT_EQ(parts[1], text.mid(c.firstPart, 200 - c.firstPart)) << c.mark;
        EXPECT_EQ(parts[2], text.mid(200)) << c.mark;
    }
}

TEST(PartCutter, ShortChunkWithoutMarkIsCarriedWhole)
{
    // 30 characters, no mark: nothing follows "position 0" beyond the window,
    // so all of it moves on and the first part is empty.
    const QString text = textWithMarks(70, {});
    EXPECT_EQ(bodies(text, 30), (QStringList{QString(), text.left(30), text.mid(30)}));
}

TEST(PartCutter, LengthAMultipleOfTheSize)
{
    // The last part's own share is empty: it holds what was carried...
    const QString carried = textWithMarks(200, {180});
    EXPECT_EQ(bodies(carried, 100),
              (QStringList{carried.left(100), carried.mid(100, 80), carried.mid(180)}));
    // ...or nothing at all.
    const QString whole = textWithMarks(200, {});
    EXPECT_EQ(bodies(whole, 100), (QStringList{whole.left(100), whole.mid(100), QString()}));
}

TEST(PartCutter, BlanksAtTheEndsOfTextChunksAndCarriedTextAreDropped)
{
    // L 14, S 5: three parts of U = "ab。 cd ef gh". Chunk 1 "ab。 c" is cut
    // after "。" and carries "c"; chunk 2 "d ef " (trimmed "d ef") has no
    // mark, so "c" is written and "d ef" carried; the blank that stood
    // between chunks 2 and 3 is gone, the one inside "d ef" stays.
    EXPECT_EQ(bodies(QStringLiteral(" ab。 cd ef gh "), 5),
              (QStringList{QStringLiteral("ab。"), QStringLiteral("c"), QStringLiteral("d efgh")}));
    // A chunk's own leading blank goes before it meets the carried text:
    // chunk 2 " d。e" joins "c" as "cd。".
    EXPECT_EQ(bodies(QStringLiteral("ab。c d。ef"), 4),
              (QStringList{QStringLiteral("ab。"), QStringLiteral("cd。"), QStringLiteral("ef")}));
    // Only U+0020 is a blank: the ideographic space stays (the one chunk
    // has no mark and is carried whole into the last part).
    EXPECT_EQ(bodies(QStringLiteral("\u3000甲乙\u3000"), 4),
              (QStringList{QString(), QStringLiteral("\u3000甲乙\u3000")}));
}

TEST(PartCutter, EveryCharacterLandsInOnePartInOrder)
{
    QRandomGenerator random(7);
    for (int round = 0; round < 200; ++round) {
        const qsizetype length = random.bounded(1, 2000);
        QString text;
        for (qsizetype i = 0; i < length; ++i)
            text += random.bounded(12) == 0 ? QChar(kCutMark) : QChar(u'字');
        const qsizetype size = random.bounded(1, int(length) + 1);
        const QStringList parts = bodies(text, size);
        ASSERT_EQ(parts.size(), length / size + 1);
        EXPECT_EQ(parts.join(QString()), text) << length << " " << size;
        for (const QString &p : parts)
            EXPECT_LE(p.size(), size + kCutWindow);
    }
}

TEST(ChoosePartSize, ComparesUnroundedThenRoundsDown)
{
    struct Case {
        double typed;
        qsizetype length;
        PartSizeVerdict verdict;
        qsizetype size;
    };
    const Case cases[] = {
        {100.9, 100, PartSizeVerdict::LargerThanText, 0}, // rounded it would fit
        {100.9, 101, PartSizeVerdict::Split, 100},
        {100, 100, PartSizeVerdict::Split, 100},
        {30000, 29999, PartSizeVerdict::LargerThanText, 0},
        {1, 0, PartSizeVerdict::LargerThanText, 0}, // an empty text is never split
        {0, 0, PartSizeVerdict::BelowOne, 0},
        {0, 500, PartSizeVerdict::BelowOne, 0},
        {0.5, 500, PartSizeVerdict::BelowOne, 0},
        {-3, 500, PartSizeVerdict::BelowOne, 0},
        {1, 500, PartSizeVerdict::Split, 1},
    };
    for (const Case &c : cases) {
        const PartSize got = choosePartSize(c.typed, c.length);
        EXPECT_EQ(got.verdict, c.verdict) << c.typed << " " << c.length;
        EXPECT_EQ(got.size, c.size) << c.typed;
    }
}

TEST(SplitNames, FolderFileAndBanner)
{
    EXPECT_EQ(partFolderName(QStringLiteral("长篇小说.txt")), QStringLiteral("长篇小说"));
    EXPECT_EQ(partFileName(1), QStringLiteral("1.txt"));
    EXPECT_EQ(partFileName(12), QStringLiteral("12.txt"));
    EXPECT_EQ(
        splitBanner(),
        QStringLiteral("<<<Quillmere为您分割，安全第一，方便快捷，实用至上。“Kestrin”精心制作！"
                       "https://github.com/quillmere/quillmere>>>"));
}

TEST(SplitSource, LineModeEndsEveryLineWithCrLfWholeModeKeepsTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.txt");
    writeBytes(path, codepage::encode(u"甲\r\n乙\n丙\r丁"));
    const auto whole = readSplitSource(path, true);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->text, QStringLiteral("甲\r\n乙\n丙\r丁"));
    EXPECT_EQ(whole->encoding, codepage::Encoding::Ansi);
    const auto lines = readSplitSource(path, false);
    ASSERT_TRUE(lines);
    EXPECT_EQ(lines->text, QStringLiteral("甲\r\n乙\n丙\r\n丁\r\n"));
    EXPECT_FALSE(readSplitSource(dir.filePath("missing.txt"), true));
}

TEST(SplitSource, PartsAreWrittenInTheSourcesEncoding)
{
    QTemporaryDir dir;
    const QString banner = splitBanner();
    struct Case {
        codepage::Encoding encoding;
        QByteArray source;
    };
    const Case cases[] = {
        {codepage::Encoding::Ansi, codepage::encode(u"头发")},
        {codepage::Encoding::Utf8, QStringLiteral("头发").toUtf8()},
        {codepage::Encoding::Utf8Bom, "\xEF\xBB\xBF" + QStringLiteral("头发").toUtf8()},
    };
    for (const Case &c : cases) {
        const QString path = dir.filePath("s.txt");
        writeBytes(path, c.source);
        const auto source = readSplitSource(path, true);
        ASSERT_TRUE(source);
        EXPECT_EQ(source->encoding, c.encoding);
        ASSERT_TRUE(writePart(dir.path(), 1, source->text, source->encoding));
        EXPECT_EQ(readBytes(dir.filePath("1.txt")),
                  codepage::encodeDocument(
                      QStringLiteral("头发\r\n") + banner + QStringLiteral("\r\n"), c.encoding));
    }
}

TEST(SplitSource, PartFolderBesideTheSource)
{
    QTemporaryDir dir;
    QString why = QStringLiteral("stale");
    const QString made = makePartFolder(dir.path(), QStringLiteral("小说"), &why);
    EXPECT_EQ(made, QDir(dir.path()).filePath(QStringLiteral("小说")));
    EXPECT_TRUE(QFileInfo(made).isDir());
    EXPECT_EQ(why, QString());
    // Made already: used as it is.
    EXPECT_EQ(makePartFolder(dir.path(), QStringLiteral("小说"), &why), made);
    EXPECT_EQ(why, QString());
    // A file of that name blocks the folder, says so, and the parts cannot
    // be written.
    writeBytes(dir.filePath("blocked"), "x");
    const QString blocked = makePartFolder(dir.path(), QStringLiteral("blocked"), &why);
    EXPECT_FALSE(QFileInfo(blocked).isDir());
    EXPECT_EQ(why, QStringLiteral("已有同名文件，无法建立同名文件夹"));
    EXPECT_FALSE(writePart(blocked, 1, u"甲", codepage::Encoding::Ansi, &why));
    EXPECT_FALSE(why.isEmpty());
    EXPECT_EQ(readBytes(dir.filePath("blocked")), "x");
}

// A part that cannot be written whole says why and leaves no part cut short
// behind, whether the write fails at once or at the flush.
TEST(SplitSource, PartCutShortIsReportedAndRemoved)
{
    QTemporaryDir dir;
    const QString part = dir.filePath("1.txt");
    for (qsizetype length : {100, 40000}) {
        writeBytes(part, "an earlier split");
        QString why;
        EXPECT_FALSE(withFileSizeLimit(200, [&] {
            return writePart(dir.path(), 1, QString(length, QChar(u'字')), codepage::Encoding::Ansi,
                             &why);
        })) << length;
        EXPECT_FALSE(why.isEmpty()) << length;
        EXPECT_FALSE(QFileInfo::exists(part)) << length;
    }
}

// A disk that is really full, and one mounted read-only.
TEST(SplitSource, FullAndReadOnlyFileSystems)
{
    SmallFileSystem fs;
    if (!fs.mounted())
        GTEST_SKIP() << fs.whyNot().toStdString();
    QString why;
    const QString folder = makePartFolder(fs.path(), QStringLiteral("小说"), &why);
    ASSERT_EQ(why, QString());
    ASSERT_TRUE(fs.fill());
    EXPECT_FALSE(writePart(folder, 1, u"甲乙丙", codepage::Encoding::Ansi, &why));
    EXPECT_EQ(why, qt_error_string(ENOSPC));
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/1.txt")));

    ASSERT_TRUE(fs.makeReadOnly());
    makePartFolder(fs.path(), QStringLiteral("另一本"), &why);
    EXPECT_EQ(why, qt_error_string(EROFS));
    EXPECT_FALSE(writePart(folder, 1, u"甲", codepage::Encoding::Ansi, &why));
    EXPECT_FALSE(why.isEmpty());
}

} // namespace
