#include "core/historyfile.h"

#include "filebytes.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace qm;
using namespace qm::test;

namespace qm
{
void PrintTo(const HistoryEntry &e, std::ostream *os)
{
    *os << "{" << e.path.toStdString() << ", " << e.tag.toStdString() << "}";
}
} // namespace qm

namespace
{

QByteArray record(const QByteArray &a, const QByteArray &b)
{
    return padded(a, kHistoryTagWidth) + padded(b, kHistoryPathWidth);
}

TEST(HistoryFile, HeaderRecordCountsMenuItems)
{
    const QByteArray bytes = encodeHistory({{"/a.txt", "0"}, {"/b.txt", "5"}});
    ASSERT_EQ(bytes.size(), 3 * 315);
    EXPECT_EQ(bytes.first(315), "3" + QByteArray(14, ' ') + "haha" + QByteArray(296, ' '));
    EXPECT_EQ(bytes.sliced(315, 315), record("0", "/a.txt"));
    EXPECT_EQ(bytes.sliced(630, 315), record("5", "/b.txt"));

    EXPECT_EQ(encodeHistory({}), record("1", "haha"));
}

TEST(HistoryFile, RoundTripThroughTheFile)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("Lishi.ly");
    // A longer old file is replaced whole, not overwritten in part.
    ASSERT_NO_FATAL_FAILURE(writeBytes(file, QByteArray(10 * 315, 'x')));

    const QList<HistoryEntry> entries = {
        {QString::fromUtf16(u"/home/读者/小说12.txt"), "123456"},
        {"/tmp/a b.txt", "0"},
        {QString::fromUtf16(u"/€/𠀀.txt"), ""},
    };
    ASSERT_TRUE(writeHistoryFile(file, entries));
    const QByteArray bytes = readBytes(file);
    ASSERT_EQ(bytes.size(), 4 * 315);
    // 读者 in GBK, written as bytes.
    EXPECT_TRUE(bytes.sliced(315 + 15).startsWith("/home/\xB6\xC1\xD5\xDF/"));
    EXPECT_EQ(readHistoryFile(file), entries);

    // Blanks around the texts are not stored.
    ASSERT_TRUE(writeHistoryFile(file, {{"  /x.txt  ", " 7 "}}));
    EXPECT_EQ(readHistoryFile(file), (QList<HistoryEntry>{{"/x.txt", "7"}}));
}

struct DecodeCase {
    const char *name;
    QByteArray bytes;
    QList<HistoryEntry> entries;
};

TEST(HistoryFile, ReaderFollowsTheHeaderCountWithinTheFile)
{
    const QByteArray a = record("10", "/a.txt");
    const QByteArray b = record("20", "/b.txt");
    const QByteArray c = record("30", "/c.txt");
    const HistoryEntry ea{"/a.txt", "10"}, eb{"/b.txt", "20"}, ec{"/c.txt", "30"};
    const DecodeCase cases[] = {
        {"exact", record("4", "haha") + a + b + c, {ea, eb, ec}},
        {"counts 5 over 3 records", record("5", "haha") + a + b + c, {ea, eb, ec}},
        {"records beyond the count", record("2", "haha") + a + b + c, {ea}},
        {"partial record at the end", record("3", "haha") + a + b.first(200), {ea}},
        {"short header", QByteArray("3   "), {}},
        {"empty file", QByteArray(), {}},
        {"count 0", record("0", "haha") + a, {}},
        {"count 1", record("1", "haha") + a, {}},
        {"negative count", record("-3", "haha") + a, {}},
        {"garbage count", record("abc", "haha") + a + b, {}},
        {"count out of 16 bits", record("40000", "haha") + a, {}},
        {"leading number", record(" 3xyz", "whatever") + a + b, {ea, eb}},
        {"half to even", record("2.5", "haha") + a + b, {ea}},
        {"binary header", QByteArray(315, '\xFF') + a, {}},
    };
    for (const auto &k : cases)
        EXPECT_EQ(decodeHistory(k.bytes), k.entries) << k.name;
}

TEST(HistoryFile, InvalidBytesDecodeToReplacementCharacters)
{
    const QByteArray bytes = record("2", "haha") + record("\xFF\x31", "/\xFF\x81.txt");
    const QList<HistoryEntry> entries = decodeHistory(bytes);
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].tag, QString::fromUtf16(u"\uFFFD1"));
    EXPECT_EQ(entries[0].path, QString::fromUtf16(u"/\uFFFD\uFFFD.txt"));
}

TEST(HistoryFile, LongTextsAreCutAtACharacterBoundary)
{
    // "/" and 200 double-byte characters: 401 bytes, cut to 1 + 149 * 2.
    const QString longPath = "/" + QString(200, QChar(u'读'));
    EXPECT_EQ(historyField(longPath, 300),
              "/" + QByteArray(149, 'x').replace("x", "\xB6\xC1") + " ");

    // A four-byte sequence that would cross the end is left out whole.
    const QString fourByte = "/" + QString(148, QChar(u'读')) + QString::fromUtf16(u"𠀀");
    const QByteArray field = historyField(fourByte, 300);
    ASSERT_EQ(field.size(), 300);
    EXPECT_TRUE(field.endsWith("\xB6\xC1   "));

    const QByteArray bytes = encodeHistory({{longPath, "12345678901234567890"}});
    ASSERT_EQ(bytes.size(), 2 * 315);
    const QList<HistoryEntry> back = decodeHistory(bytes);
    ASSERT_EQ(back.size(), 1);
    EXPECT_EQ(back[0].path, "/" + QString(149, QChar(u'读')));
    EXPECT_EQ(back[0].tag, "123456789012345");
}

TEST(HistoryFile, CountStaysWithinSixteenBits)
{
    QList<HistoryEntry> many(kHistoryMaxEntries + 1, HistoryEntry{"/p.txt", "1"});
    many.first().path = "/first.txt";
    many.last().path = "/dropped.txt";
    const QByteArray bytes = encodeHistory(many);
    EXPECT_EQ(bytes.size(), qsizetype(kHistoryMaxEntries + 1) * 315);
    EXPECT_EQ(bytes.first(15), "32767          ");
    const QList<HistoryEntry> back = decodeHistory(bytes);
    ASSERT_EQ(back.size(), kHistoryMaxEntries);
    EXPECT_EQ(back.first().path, "/first.txt");
    EXPECT_EQ(back.last().path, "/p.txt");
}

TEST(HistoryFile, WriteFailureAndMissingFile)
{
    QTemporaryDir dir;
    EXPECT_FALSE(writeHistoryFile(dir.filePath("no/such/Lishi.ly"), {{"/a.txt", "1"}}));
    EXPECT_TRUE(readHistoryFile(dir.filePath("Lishi.ly")).isEmpty());
    EXPECT_TRUE(readHistoryFile(dir.path()).isEmpty());
}

} // namespace
