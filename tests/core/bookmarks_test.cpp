#include "core/bookmarks.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace qm;

namespace qm
{
void PrintTo(const Bookmark &b, std::ostream *os)
{
    *os << "{" << b.path.toStdString() << ", " << b.caret << ", " << b.added << ", "
        << b.label.toStdString() << "}";
}
} // namespace qm

namespace
{

TEST(Bookmarks, LabelIsTheCaretLinesFirstTwentyCharacters)
{
    const QString emoji = QStringLiteral("\U0001F600");
    const struct {
        QString text;
        qint64 caret;
        QString label;
    } cases[] = {
        {QStringLiteral("第一章\r\n　　天色将晚，山路上行人渐少。远处传来几声钟响，惊起一群归鸟。"),
         10, QStringLiteral("天色将晚，山路上行人渐少。远处传来几声钟")},
        // The caret's own line, wherever on it the caret stands.
        {QStringLiteral("甲\n乙行\n丙"), 3, QStringLiteral("乙行")},
        {QStringLiteral("甲\n乙行\n丙"), 2, QStringLiteral("乙行")},
        {QStringLiteral("甲\n乙行\n丙"), 0, QStringLiteral("甲")},
        // Blank lines take the next line holding text; the end has none.
        {QStringLiteral("甲\r\n\r\n　 \t\r\n乙"), 3, QStringLiteral("乙")},
        {QStringLiteral("甲\n\n"), 2, QString()},
        {QString(), 0, QString()},
        // Out of range carets stand at the ends.
        {QStringLiteral("甲\n乙"), 99, QStringLiteral("乙")},
        {QStringLiteral("甲\n乙"), -5, QStringLiteral("甲")},
        // Controls become spaces; a cut leaves no trailing blank.
        {QStringLiteral("a\tb\x01"
                        "c"),
         0, QStringLiteral("a b c")},
        {QStringLiteral("一二三四五六七八九十一二三四五六七八九 二"), 0,
         QStringLiteral("一二三四五六七八九十一二三四五六七八九")},
        // A surrogate pair is one character and stays whole.
        {QString(19, u'x') + emoji + QStringLiteral("yz"), 0, QString(19, u'x') + emoji},
    };
    for (const auto &c : cases)
        EXPECT_EQ(bookmarkLabel(c.text, c.caret), c.label) << c.text.toStdString();
}

TEST(Bookmarks, AddReplacesTheSamePlaceAndKeepsTwoHundredPerDocument)
{
    QList<Bookmark> list;
    list = addBookmark(list, {QStringLiteral("/b.txt"), 5, 1, QStringLiteral("乙")});
    for (int i = 0; i < kMaxBookmarksPerDocument; ++i)
        list = addBookmark(list, {QStringLiteral("/a.txt"), i, 100 + i, QString::number(i)});
    ASSERT_EQ(list.size(), kMaxBookmarksPerDocument + 1);
    // One more: the oldest of /a.txt goes, /b.txt stays.
    list = addBookmark(list, {QStringLiteral("/a.txt"), 1000, 999, QStringLiteral("新")});
    ASSERT_EQ(list.size(), kMaxBookmarksPerDocument + 1);
    EXPECT_EQ(list.first().path, QStringLiteral("/b.txt"));
    EXPECT_EQ(list[1].caret, 1);
    EXPECT_EQ(list.last().label, QStringLiteral("新"));
    // The same place again replaces the old one and moves to the end.
    list = addBookmark(list, {QStringLiteral("/a.txt"), 1, 2000, QStringLiteral("再")});
    ASSERT_EQ(list.size(), kMaxBookmarksPerDocument + 1);
    EXPECT_EQ(list.last(), (Bookmark{QStringLiteral("/a.txt"), 1, 2000, QStringLiteral("再")}));
    EXPECT_EQ(
        std::count_if(list.begin(), list.end(), [](const Bookmark &b) { return b.caret == 1; }), 1);
}

TEST(Bookmarks, OfADocumentInCaretOrder)
{
    const QList<Bookmark> list{{"/a.txt", 50, 1, "c"},
                               {"/b.txt", 10, 2, "x"},
                               {"/a.txt", 5, 3, "a"},
                               {"/A.txt", 7, 4, "other case"},
                               {"/a.txt", 20, 5, "b"}};
    QStringList labels;
    for (const Bookmark &b : bookmarksOf(list, QStringLiteral("/a.txt")))
        labels << b.label;
    EXPECT_EQ(labels, (QStringList{"a", "b", "c"}));
    EXPECT_TRUE(bookmarksOf(list, QStringLiteral("/none.txt")).isEmpty());
}

TEST(Bookmarks, Percent)
{
    EXPECT_EQ(bookmarkPercent(0, 0), QStringLiteral("0.0%"));
    EXPECT_EQ(bookmarkPercent(3, 8), QStringLiteral("37.5%"));
    EXPECT_EQ(bookmarkPercent(1, 3), QStringLiteral("33.3%"));
    EXPECT_EQ(bookmarkPercent(8, 8), QStringLiteral("100.0%"));
    EXPECT_EQ(bookmarkPercent(80, 8), QStringLiteral("100.0%"));
    EXPECT_EQ(bookmarkPercent(-1, 8), QStringLiteral("0.0%"));
}

TEST(Bookmarks, RoundTripKeepsEveryCharacter)
{
    const QList<Bookmark> list{
        {QStringLiteral("/小说/第1卷\t\\新\n.txt"), 12345, 1765627200, QStringLiteral("天色将晚")},
        {QStringLiteral("/a b/[x];y.txt"), 0, 0, QStringLiteral("tab\there\\n\r")},
        {QStringLiteral("/e\U0001F600.txt"), 9000000000, 1, QString()},
    };
    const QByteArray bytes = encodeBookmarks(list);
    EXPECT_TRUE(bytes.startsWith("[Bookmarks]\n"));
    EXPECT_EQ(bytes.count('\n'), 4); // the escapes leave one line a bookmark
    bool whole = false;
    EXPECT_EQ(decodeBookmarks(bytes, &whole), list);
    EXPECT_TRUE(whole);
    EXPECT_EQ(encodeBookmarks({{"/a.txt", 3, 4, "甲"}}),
              QByteArray("[Bookmarks]\n/a.txt\t3\t4\t\xE7\x94\xB2\n"));
}

TEST(Bookmarks, DamagedBytesGiveWhatStillReads)
{
    const QByteArray good1 = "/a.txt\t1\t10\tone\n";
    const QByteArray good2 = "/b.txt\t2\t20\ttwo\n";
    const struct {
        const char *name;
        QByteArray bytes;
        int kept; // of good1, good2 around the damage
        bool whole;
    } cases[] = {
        {"comments and blank lines", "[Bookmarks]\n;x\n\n" + good1 + good2, 2, true},
        {"three fields", good1 + "/c.txt\t3\t30\n" + good2, 2, false},
        {"five fields", good1 + "/c.txt\t3\t30\tx\ty\n" + good2, 2, false},
        {"caret not digits", good1 + "/c.txt\t-3\t30\tx\n" + good2, 2, false},
        {"time not digits", good1 + "/c.txt\t3\t3e1\tx\n" + good2, 2, false},
        {"bad escape", good1 + "/c\\q.txt\t3\t30\tx\n" + good2, 2, false},
        {"escape at the end", good1 + "/c.txt\t3\t30\tx\\\n" + good2, 2, false},
        {"invalid UTF-8", good1 + "/c\xff.txt\t3\t30\tx\n" + good2, 2, false},
        {"empty path", good1 + "\t3\t30\tx\n" + good2, 2, false},
        {"caret too long", good1 + "/c.txt\t9999999999999999999\t30\tx\n" + good2, 2, false},
        {"cut short", good1 + good2 + "/c.txt\t3\t3", 2, false},
        {"cut inside a line", good1 + good2.first(5), 1, false},
        {"NUL bytes", QByteArray(40, '\0') + "\n" + good1, 1, false},
    };
    for (const auto &c : cases) {
        bool whole = !c.whole;
        const QList<Bookmark> got = decodeBookmarks(c.bytes, &whole);
        EXPECT_EQ(got.size(), c.kept) << c.name;
        EXPECT_EQ(whole, c.whole) << c.name;
        if (!got.isEmpty()) {
            EXPECT_EQ(got.first(), (Bookmark{"/a.txt", 1, 10, "one"})) << c.name;
        }
    }
}

TEST(Bookmarks, AFileOverTheLimitKeepsTheNewestAndIsNotWhole)
{
    QByteArray bytes;
    for (int i = 0; i < kMaxBookmarksPerDocument + 3; ++i)
        bytes += "/a.txt\t" + QByteArray::number(i) + "\t0\tx\n";
    bytes += "/b.txt\t1\t0\ty\n";
    bool whole = true;
    const QList<Bookmark> got = decodeBookmarks(bytes, &whole);
    EXPECT_FALSE(whole);
    ASSERT_EQ(got.size(), kMaxBookmarksPerDocument + 1);
    EXPECT_EQ(got.first().caret, 3);
    EXPECT_EQ(got.last().path, QStringLiteral("/b.txt"));
}

TEST(Bookmarks, FileRoundTripAndWhatIsNoFile)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Bookmarks.ini"));
    bool whole = false;
    EXPECT_TRUE(readBookmarksFile(file, &whole).isEmpty());
    EXPECT_TRUE(whole); // missing: nothing to keep
    const QList<Bookmark> list{{QStringLiteral("/书/甲.txt"), 7, 8, QStringLiteral("甲")}};
    ASSERT_TRUE(writeBookmarksFile(file, list));
    EXPECT_EQ(readBookmarksFile(file, &whole), list);
    EXPECT_TRUE(whole);

    const QString folder = dir.filePath(QStringLiteral("folder.ini"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.ini")));
    EXPECT_TRUE(readBookmarksFile(folder, &whole).isEmpty());
    EXPECT_FALSE(whole);
}

} // namespace
