#include "core/textfind.h"

#include <gtest/gtest.h>

using namespace qm;
using namespace qm::textfind;

namespace
{

using Offsets = std::vector<qint64>;

TEST(FindAll, FindsEveryPlaceAcrossTheWholeText)
{
    struct Case {
        const char16_t *text, *phrase;
        Qt::CaseSensitivity cs;
        Offsets expected;
    };
    const Case cases[] = {
        {u"他说：风起了。\r\n风起云涌，风停。", u"风", Qt::CaseSensitive, {3, 9, 14}},
        {u"风起", u"风起", Qt::CaseSensitive, {0}},
        {u"开头……结尾", u"结尾", Qt::CaseSensitive, {4}}, // at the very end
        {u"结尾", u"结尾了", Qt::CaseSensitive, {}},      // longer than what is left
        {u"没有这个词", u"那个", Qt::CaseSensitive, {}},
        {u"aaaaa", u"aa", Qt::CaseSensitive, {0, 2}}, // matches never overlap
        {u"", u"a", Qt::CaseSensitive, {}},
        {u"abc", u"", Qt::CaseSensitive, {}},
        // A line break is not a character of a phrase.
        {u"第一\r\n章", u"一\r\n章", Qt::CaseSensitive, {}},
        {u"第一\r\n章", u"一章", Qt::CaseSensitive, {}},
        {u"a\nb", u"\n", Qt::CaseSensitive, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(findAll(c.text, c.phrase, c.cs), c.expected)
            << QString::fromUtf16(c.text).toStdString() << " / "
            << QString::fromUtf16(c.phrase).toStdString();
}

TEST(FindAll, CaseRulesForLatinLetters)
{
    const QString text =
        QStringLiteral("Chapter one, CHAPTER two, chapter three, ＣＨＡＰＴＥＲ, 章");
    EXPECT_EQ(findAll(text, u"chapter", Qt::CaseSensitive), Offsets({26}));
    EXPECT_EQ(findAll(text, u"Chapter", Qt::CaseSensitive), Offsets({0}));
    EXPECT_EQ(findAll(text, u"chapter", Qt::CaseInsensitive), Offsets({0, 13, 26}));
    // Full-width letters fold among themselves, never onto the half-width ones.
    EXPECT_EQ(findAll(text, u"ｃｈａｐｔｅｒ", Qt::CaseInsensitive), Offsets({41}));
    EXPECT_EQ(findAll(text, u"ｃｈａｐｔｅｒ", Qt::CaseSensitive), Offsets({}));
    EXPECT_EQ(findAll(text, u"章", Qt::CaseInsensitive), Offsets({50}));
}

TEST(FindAll, AgreesWithAPlainSearchOnMixedText)
{
    // Candidates are found by one character of the phrase (a Latin letter or
    // digit first, one without case when case does not count) and compared
    // whole: every choice of that character must give what a plain search
    // from match to match gives.
    const QString alphabet = QStringLiteral("aAbB1KkSsſ\u212A一二章ＡａΣσς 。\r\n");
    QString text;
    std::uint32_t seed = 7;
    for (int i = 0; i < 20000; ++i) {
        seed = seed * 1664525u + 1013904223u;
        text += alphabet[int((seed >> 8) % std::uint32_t(alphabet.size()))];
    }
    const char16_t *phrases[] = {u"a",   u"ab",  u"Ab1", u"一章", u"章a",     u"k",
                                 u"sK",  u"ſ",   u"ａA", u"Σσ",   u"a一B",    u"1",
                                 u"K一", u"二 ", u"s二", u"ΣA1",  u"一二章一"};
    for (const char16_t *ph : phrases) {
        const QString phrase = QString::fromUtf16(ph);
        for (Qt::CaseSensitivity cs : {Qt::CaseSensitive, Qt::CaseInsensitive}) {
            Offsets plain;
            for (qsizetype i = text.indexOf(phrase, 0, cs); i >= 0;
                 i = text.indexOf(phrase, i + phrase.size(), cs))
                plain.push_back(i);
            EXPECT_EQ(findAll(text, phrase, cs), plain) << phrase.toStdString() << " " << cs;
        }
    }
    // Letters whose folding leaves ASCII: the Kelvin sign and the long s.
    EXPECT_EQ(findAll(u"\u212Aelvin", u"kelvin", Qt::CaseInsensitive), Offsets({0}));
    EXPECT_EQ(findAll(u"\u017Fun", u"SUN", Qt::CaseInsensitive), Offsets({0}));
}

TEST(FindAll, MatchesOnTheSeamOfTheSearchWindowsAreFoundOnce)
{
    // The search goes a megabyte at a time: put matches across and beside
    // every seam, and one at the very end.
    const qint64 window = qint64(1) << 20;
    QString text(3 * window + 5, u'一');
    const QString phrase = QStringLiteral("风起云涌");
    const Offsets at = {0, window - 2, window + 2, 2 * window - 4, 2 * window, text.size() - 4};
    for (qint64 o : at)
        text.replace(o, phrase.size(), phrase);
    EXPECT_EQ(findAll(text, phrase, Qt::CaseSensitive), at);
    // Many matches: the same as one plain pass over the whole text.
    Offsets pairs;
    for (qint64 i = text.indexOf(u"一一"); i >= 0; i = text.indexOf(u"一一", i + 2))
        pairs.push_back(i);
    EXPECT_EQ(findAll(text, u"一一", Qt::CaseSensitive), pairs);
}

TEST(FindAll, ACancelledSearchStops)
{
    const QString text(4 << 20, u'a');
    std::atomic<bool> cancel{true};
    EXPECT_TRUE(findAll(text, u"a", Qt::CaseSensitive, &cancel).empty());
}

TEST(FindSteps, NextAndPreviousWrapAroundTheText)
{
    const Offsets m = {10, 20, 30};
    struct Case {
        bool next;
        qint64 at;
        qsizetype index;
        bool wrapped;
    };
    const Case cases[] = {
        {true, 0, 0, false},   {true, 10, 0, false}, {true, 11, 1, false},  {true, 30, 2, false},
        {true, 31, 0, true},   {true, 999, 0, true}, {false, 31, 2, false}, {false, 30, 1, false},
        {false, 11, 0, false}, {false, 10, 2, true}, {false, 0, 2, true},
    };
    for (const Case &c : cases) {
        const Step s = c.next ? nextMatch(m, c.at) : previousMatch(m, c.at);
        EXPECT_EQ(s.index, c.index) << c.next << " " << c.at;
        EXPECT_EQ(s.wrapped, c.wrapped) << c.next << " " << c.at;
    }
    EXPECT_EQ(nextMatch({}, 0).index, -1);
    EXPECT_EQ(previousMatch({}, 0).index, -1);
}

TEST(FindSteps, CountCaption)
{
    EXPECT_EQ(countCaption(2, 41), QStringLiteral("第 3 / 41 处"));
    EXPECT_EQ(countCaption(-1, 41), QStringLiteral("第 0 / 41 处"));
    EXPECT_EQ(countCaption(-1, 0), QStringLiteral("无匹配"));
}

} // namespace
