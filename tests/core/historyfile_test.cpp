#include "core/historyfile.h"

#include "core/savefile.h"
#include "filebytes.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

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
        {QString::fromUtf16(u"/€/读.txt"), ""},
    };
    ASSERT_TRUE(writeHistoryFile(file, entries));
    const QByteArray bytes = readBytes(file);
    ASSERT_EQ(bytes.size(), 4 * 315);
    // 读者 in GBK, written as bytes.
    EXPECT_TRUE(bytes.sliced(315 + 15).startsWith("/home/\xB6\xC1\xD5\xDF/"));
    EXPECT_EQ(readHistoryFile(file), entries);
    EXPECT_FALSE(QFile::exists(historyCompanionPath(file)));

    // Blanks around the texts are not stored.
    ASSERT_TRUE(writeHistoryFile(file, {{"  /x.txt  ", " 7 "}}));
    EXPECT_EQ(readHistoryFile(file), (QList<HistoryEntry>{{"/x.txt", "7"}}));
}

struct DecodeCase {
    const char *name;
    QByteArray bytes;
    QList<HistoryEntry> entries;
    bool whole;
};

TEST(HistoryFile, ReaderFollowsTheHeaderCountWithinTheFile)
{
    const QByteArray a = record("10", "/a.txt");
    const QByteArray b = record("20", "/b.txt");
    const QByteArray c = record("30", "/c.txt");
    const HistoryEntry ea{"/a.txt", "10"}, eb{"/b.txt", "20"}, ec{"/c.txt", "30"};
    const DecodeCase cases[] = {
        {"exact", record("4", "haha") + a + b + c, {ea, eb, ec}, true},
        {"counts 5 over 3 records", record("5", "haha") + a + b + c, {ea, eb, ec}, true},
        {"records beyond the count", record("2", "haha") + a + b + c, {ea}, true},
        {"partial record at the end", record("3", "haha") + a + b.first(200), {ea}, true},
        {"count 1", record("1", "haha") + a, {}, true},
        {"empty file", QByteArray(), {}, true},
        {"leading number", record(" 3xyz", "whatever") + a + b, {ea, eb}, true},
        {"half to even", record("2.5", "haha") + a + b, {ea}, true},
        {"largest count", record("32767", "haha") + a + b, {ea, eb}, true},
        // A number that is no count of items: the records say how many.
        {"count 0", record("0", "haha") + a + b, {ea, eb}, true},
        {"negative count", record("-3", "haha") + a + b + c, {ea, eb, ec}, true},
        {"count out of 16 bits", record("40000", "haha") + a + b, {ea, eb}, true},
        {"count beyond a double", record("9e999", "haha") + a, {ea}, true},
        {"uncounted, partial record", record("-1", "haha") + a + b.first(20), {ea}, true},
        // No history this program can read.
        {"short header", QByteArray("3   "), {}, false},
        {"garbage count", record("abc", "haha") + a + b, {}, false},
        {"sign without digits", record("-.", "haha") + a, {}, false},
        {"binary header", QByteArray(315, '\xFF') + a, {}, false},
    };
    for (const auto &k : cases) {
        bool whole = !k.whole;
        EXPECT_EQ(decodeHistory(k.bytes, &whole), k.entries) << k.name;
        EXPECT_EQ(whole, k.whole) << k.name;
    }
}

// A header count that does not fit 16 bits, or is negative, as a writer of
// a longer history than 16 bits count leaves it: the records are read as far
// as they go, up to the entries the program keeps; a file with more is not
// read whole.
TEST(HistoryFile, UncountedRecordsAreReadUpToTheEntriesKept)
{
    const auto history = [](const QByteArray &count, int n) {
        QByteArray bytes = record(count, "haha");
        bytes.reserve(qsizetype(n + 1) * 315);
        for (int i = 1; i <= n; ++i)
            bytes += record(QByteArray::number(i), "/books/" + QByteArray::number(i) + ".txt");
        return bytes;
    };
    const struct {
        QByteArray count;
        int records;
        int read;
        bool whole;
    } cases[] = {
        {"100001", 100000, kHistoryMaxEntries, false},
        {"-31071", 100000, kHistoryMaxEntries, false}, // 100001 in 16 bits
        {"-5", 7, 7, true},
        {"65536", kHistoryMaxEntries, kHistoryMaxEntries, true},
        {"-1", kHistoryMaxEntries + 1, kHistoryMaxEntries, false},
    };
    QTemporaryDir dir;
    const QString file = dir.filePath("Lishi.ly");
    for (const auto &k : cases) {
        SCOPED_TRACE(k.count.toStdString() + " over " + std::to_string(k.records));
        ASSERT_NO_FATAL_FAILURE(writeBytes(file, history(k.count, k.records)));
        bool whole = !k.whole;
        const QList<HistoryEntry> entries = readHistoryFile(file, &whole);
        EXPECT_EQ(whole, k.whole);
        ASSERT_EQ(entries.size(), k.read);
        EXPECT_EQ(entries.first(), (HistoryEntry{"/books/1.txt", "1"}));
        EXPECT_EQ(entries.last().path, QStringLiteral("/books/%1.txt").arg(k.read));
    }
}

TEST(HistoryFile, FilesThatCannotBeReadAreNotWhole)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("Lishi.ly");
    bool whole = false;
    EXPECT_TRUE(readHistoryFile(file, &whole).isEmpty()); // missing: nothing to lose
    EXPECT_TRUE(whole);

    // A FIFO is answered at once, never opened.
    ASSERT_EQ(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
    whole = true;
    EXPECT_TRUE(readHistoryFile(file, &whole).isEmpty());
    EXPECT_FALSE(whole);
    ASSERT_TRUE(QFile::remove(file));

    whole = true;
    EXPECT_TRUE(readHistoryFile(dir.path(), &whole).isEmpty());
    EXPECT_FALSE(whole);

    if (::geteuid() != 0) {
        ASSERT_NO_FATAL_FAILURE(writeBytes(file, encodeHistory({{"/a.txt", "1"}})));
        ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::WriteOwner));
        whole = true;
        EXPECT_TRUE(readHistoryFile(file, &whole).isEmpty());
        EXPECT_FALSE(whole);
    }
}

TEST(HistoryFile, AnUnreadHistoryIsKeptAsideUnderAFreeName)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("Lishi.ly");
    ASSERT_NO_FATAL_FAILURE(writeBytes(file, "first"));
    EXPECT_EQ(keepHistoryAside(file), file + ".bak");
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(readBytes(file + ".bak"), "first");

    // Nothing kept earlier is replaced.
    ASSERT_NO_FATAL_FAILURE(writeBytes(file, "second"));
    ASSERT_NO_FATAL_FAILURE(writeBytes(file + ".bak.2", "mine"));
    EXPECT_EQ(keepHistoryAside(file), file + ".bak.3");
    EXPECT_EQ(readBytes(file + ".bak"), "first");
    EXPECT_EQ(readBytes(file + ".bak.2"), "mine");
    EXPECT_EQ(readBytes(file + ".bak.3"), "second");

    QString reason;
    EXPECT_TRUE(keepHistoryAside(file, &reason).isEmpty()); // nothing there now
    EXPECT_FALSE(reason.isEmpty());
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

TEST(HistoryFile, WhatARecordHolds)
{
    const QString gbk150 = QString(150, QChar(u'读'));
    const struct {
        QString path;
        bool holds;
    } cases[] = {
        {"/home/a/1.txt", true},
        {QString::fromUtf16(u"/小说/€12.txt"), true},
        {"/" + QString(299, u'a'), true},
        {"/" + QString(300, u'a'), false},
        {gbk150, true}, // 300 bytes
        {gbk150 + u'a', false},
        {QString::fromUtf16(u"/한국/1.txt"), false}, // Hangul: not in GBK
        {QString::fromUtf16(u"/𠀀.txt"), false},     // beyond the BMP
        {QString::fromUtf16(u"/�.txt"), false},      // what an invalid byte reads as
        {QStringLiteral("/a") + QChar(0xD800) + QStringLiteral(".txt"), false},
        {QString(), true},
    };
    for (const auto &k : cases)
        EXPECT_EQ(historyRecordHolds(k.path), k.holds) << k.path.toStdString();
}

// A path longer than a record and one with a character GBK lacks go to the
// companion file; Lishi.ly holds the others in their order, as every reader
// of it expects, and the two files give back the whole history.
TEST(HistoryFile, PathsARecordCannotHoldGoToTheCompanion)
{
    const QString longPath = "/books/" + QString(150, QChar(u'长')) + "/第7.txt"; // 316 bytes
    const QString hangul = QString::fromUtf16(u"/books/한국어.txt");
    const QString odd = QString::fromUtf16(u"/books/𠀀\\tab\t\\nl\n\\r\r.txt");
    const QList<HistoryEntry> entries = {
        {"/books/a.txt", "1"}, {longPath, "2"},       {"/books/b.txt", "3"},
        {hangul, ""},          {"/books/c.txt", "5"}, {odd, "6"},
    };
    const HistoryFiles files = encodeHistoryFiles(entries);
    EXPECT_EQ(files.records, encodeHistory({entries[0], entries[2], entries[4]}));
    const QByteArray companion = "2\t2\t" + longPath.toUtf8() + "\n4\t\t" + hangul.toUtf8() +
                                 "\n6\t6\t/books/\xF0\xA0\x80\x80\\\\tab\\t\\\\nl\\n\\\\r\\r.txt\n";
    EXPECT_EQ(files.companion, companion);
    EXPECT_EQ(decodeHistoryFiles(files.records, files.companion), entries);

    // Through the files, twice, as two restarts read and write them.
    QTemporaryDir dir;
    const QString file = dir.filePath("Lishi.ly");
    ASSERT_TRUE(writeHistoryFile(file, entries));
    ASSERT_TRUE(writeHistoryFile(file, readHistoryFile(file)));
    EXPECT_EQ(readHistoryFile(file), entries);
    EXPECT_EQ(readBytes(file), files.records);
    EXPECT_EQ(readBytes(historyCompanionPath(file)), companion);

    // Once no entry needs it, the companion goes.
    ASSERT_TRUE(writeHistoryFile(file, {entries[0]}));
    EXPECT_FALSE(QFile::exists(historyCompanionPath(file)));
    EXPECT_EQ(readHistoryFile(file), (QList<HistoryEntry>{entries[0]}));

    // Without Lishi.ly the history was cleared: a companion left behind is
    // not read.
    ASSERT_TRUE(writeHistoryFile(file, entries));
    ASSERT_TRUE(QFile::remove(file));
    EXPECT_TRUE(readHistoryFile(file).isEmpty());
}

// A companion that another writer of Lishi.ly left stale, or that was
// damaged, never costs an entry of Lishi.ly; its good lines still count.
TEST(HistoryFile, AStaleOrDamagedCompanionKeepsLishiWhole)
{
    const QByteArray records = encodeHistory({{"/a.txt", "1"}, {"/b.txt", "2"}, {"/c.txt", "3"}});
    const HistoryEntry a{"/a.txt", "1"}, b{"/b.txt", "2"}, c{"/c.txt", "3"};
    const HistoryEntry x{QString::fromUtf16(u"/한.txt"), "9"};
    const HistoryEntry y{QString::fromUtf16(u"/국.txt"), "8"};
    const QByteArray lx = QString::fromUtf16(u"	9	/한.txt").toUtf8();
    const QByteArray ly = QString::fromUtf16(u"	8	/국.txt").toUtf8();
    const struct {
        const char *name;
        QByteArray companion;
        QList<HistoryEntry> entries;
    } cases[] = {
        {"none", "", {a, b, c}},
        {"first and last", "1" + lx + "\n5" + ly + "\n", {x, a, b, c, y}},
        {"beyond the list", "2" + lx + "\n40" + ly + "\n", {a, x, b, c, y}},
        {"out of order", "5" + ly + "\n1" + lx + "\n", {x, a, b, c, y}},
        {"same place twice", "2" + lx + "\n2" + ly + "\n", {a, x, y, b, c}},
        {"line ending of an editor", "2" + lx + "\r\n", {a, x, b, c}},
        {"no LF at the end", "2" + lx + "\n3" + ly, {a, x, b, c}},
        {"path Lishi.ly lists", "1\t7\t/b.txt\n2" + lx + "\n", {a, x, b, c}},
        {"bad lines",
         "0" + lx + "\n-1" + lx + "\nx" + lx + "\n" + lx + "\n2\t9\n2\t9\t\n" +
             "2\t9\t/\\q.txt\n2\t9\t/\xFF.txt\n1234567890" + lx + "\n\n\n3" + ly + "\n",
         {a, b, y, c}},
        {"binary", QByteArray(4096, '\0'), {a, b, c}},
    };
    for (const auto &k : cases) {
        bool whole = false;
        EXPECT_EQ(decodeHistoryFiles(records, k.companion, &whole), k.entries) << k.name;
        EXPECT_TRUE(whole) << k.name;
    }
}

// The companion is written only with Lishi.ly: when Lishi.ly is refused, the
// pair on disk stays as it was.
TEST(HistoryFile, ACompanionIsNotWrittenWithoutItsHistory)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("Lishi.ly");
    const QList<HistoryEntry> before = {{"/a.txt", "1"}, {"/" + QString(400, u'x'), "2"}};
    ASSERT_TRUE(writeHistoryFile(file, before));
    const QByteArray oldRecords = readBytes(file);
    const QByteArray oldCompanion = readBytes(historyCompanionPath(file));
    ASSERT_FALSE(oldCompanion.isEmpty());

    QList<HistoryEntry> after = before;
    for (int i = 0; i < 10; ++i)
        after.prepend({QStringLiteral("/new%1.txt").arg(i), "0"});
    const bool written =
        withFileSizeLimit(oldRecords.size() + 100, [&] { return writeHistoryFile(file, after); });
    EXPECT_FALSE(written);
    EXPECT_EQ(readBytes(file), oldRecords);
    EXPECT_EQ(readBytes(historyCompanionPath(file)), oldCompanion);
    EXPECT_EQ(readHistoryFile(file), before);
    takeWriteFailures();
}

} // namespace
