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
