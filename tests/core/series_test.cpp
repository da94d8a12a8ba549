#include "core/series.h"

#include <gtest/gtest.h>

#include <QString>

#include <limits>

using namespace qm;

namespace
{

struct SplitCase {
    const char16_t *name;
    const char16_t *prefix;
    const char16_t *number;
};

class SplitSeriesName : public ::testing::TestWithParam<SplitCase>
{
};

TEST_P(SplitSeriesName, PrefixAndNumber)
{
    const SplitCase &c = GetParam();
    const SeriesName s = splitSeriesName(QString::fromUtf16(c.name));
    EXPECT_EQ(s.prefix, QString::fromUtf16(c.prefix)) << QString::fromUtf16(c.name).toStdString();
    EXPECT_EQ(s.number, QString::fromUtf16(c.number)) << QString::fromUtf16(c.name).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Names, SplitSeriesName,
    ::testing::Values(
        SplitCase{u"小说12.txt", u"小说", u"12"}, SplitCase{u"12.txt", u"", u"12"},
        SplitCase{u"第3章.txt", u"第3章", u""}, SplitCase{u"part01.txt", u"part", u"01"},
        SplitCase{u"readme", u"readme", u""},
        // a blank before the number goes with the prefix's trimming
        SplitCase{u"小说 12.txt", u"小说", u"12"},
        // only the last "." starts the extension
        SplitCase{u"v1.2.txt", u"v1.", u"2"}, SplitCase{u"卷3.part7.rtf", u"卷3.part", u"7"},
        // full-width digits are text
        SplitCase{u"小说１２.txt", u"小说１２", u""}, SplitCase{u"小说１2.txt", u"小说１", u"2"},
        // a name that is all extension, and one ending in "."
        SplitCase{u".txt", u"", u""}, SplitCase{u"7.", u"", u"7"},
        // only U+0020 is trimmed: a full-width blank stays
        SplitCase{u"\u3000书 3.txt", u"\u3000书", u"3"}));

struct StepCase {
    const char16_t *curFile;
    int step;
    const char16_t *candidate;
};

class SeriesCandidate : public ::testing::TestWithParam<StepCase>
{
};

TEST_P(SeriesCandidate, NeighbourName)
{
    const StepCase &c = GetParam();
    EXPECT_EQ(seriesCandidate(QString::fromUtf16(c.curFile), c.step),
              QString::fromUtf16(c.candidate))
        << QString::fromUtf16(c.curFile).toStdString() << " step " << c.step;
}

INSTANTIATE_TEST_SUITE_P(
    Paths, SeriesCandidate,
    ::testing::Values(
        // next, then one skipped; previous, then one skipped
        StepCase{u"/books/小说12.txt", 1, u"/books/小说13.txt"},
        StepCase{u"/books/小说12.txt", 2, u"/books/小说14.txt"},
        StepCase{u"/books/小说12.txt", -1, u"/books/小说11.txt"},
        StepCase{u"/books/小说12.txt", -2, u"/books/小说10.txt"},
        StepCase{u"/books/12.txt", 1, u"/books/13.txt"},
        StepCase{u"/books/第3章.txt", 1, u"/books/第3章1.txt"},
        StepCase{u"/books/第3章.txt", -1, u"/books/第3章-1.txt"},
        // leading zeros are not kept
        StepCase{u"/books/part01.txt", 1, u"/books/part2.txt"},
        StepCase{u"/books/part010.txt", -1, u"/books/part9.txt"},
        StepCase{u"/books/readme", 1, u"/books/readme1.txt"},
        StepCase{u"/books/小说 12.txt", 1, u"/books/小说13.txt"},
        // below zero keeps the minus sign
        StepCase{u"/s/1.txt", -1, u"/s/0.txt"}, StepCase{u"/s/0.txt", -1, u"/s/-1.txt"},
        StepCase{u"/s/1.txt", -2, u"/s/-1.txt"}, StepCase{u"/s/99.txt", 1, u"/s/100.txt"},
        // no document: bare names
        StepCase{u"", 1, u"1.txt"}, StepCase{u"", -1, u"-1.txt"}, StepCase{u"   ", 1, u"1.txt"},
        // digits and dots in the folder belong to the folder
        StepCase{u"/books/卷2/小说9.txt", 1, u"/books/卷2/小说10.txt"},
        StepCase{u"/books/v1.0/readme", 1, u"/books/v1.0/readme1.txt"},
        StepCase{u"/books/2023/", 1, u"/books/2023/1.txt"},
        // the new file is always .txt
        StepCase{u"/books/小说12.rtf", 1, u"/books/小说13.txt"},
        StepCase{u"/books/小说12.TXT", 1, u"/books/小说13.txt"},
        StepCase{u"/books/小说１２.txt", 1, u"/books/小说１２1.txt"},
        // blanks around the path and around the name are trimmed
        StepCase{u"  /books/ 小说12.txt  ", 1, u"/books/小说13.txt"},
        // "\" is an ordinary character of a Linux file name, not a separator
        StepCase{u"/books/a\\b7.txt", 1, u"/books/a\\b8.txt"},
        // a relative path keeps its relative folder
        StepCase{u"books/3.txt", 1, u"books/4.txt"},
        // longer than any integer: exact decimal carry and borrow
        StepCase{u"/s/99999999999999999999999999.txt", 1, u"/s/100000000000000000000000000.txt"},
        StepCase{u"/s/100000000000000000000000000.txt", -2, u"/s/99999999999999999999999998.txt"},
        StepCase{u"/s/0000000000000000000000000000005.txt", -2, u"/s/3.txt"},
        StepCase{u"/s/18446744073709551615.txt", 1, u"/s/18446744073709551616.txt"}));

TEST(AddToSeriesNumber, ExtremeDeltas)
{
    // The widest deltas still come out exact, on both sides of zero.
    EXPECT_EQ(addToSeriesNumber(QString(), std::numeric_limits<qint64>::min()),
              QStringLiteral("-9223372036854775808"));
    EXPECT_EQ(addToSeriesNumber(QStringLiteral("9223372036854775807"),
                                std::numeric_limits<qint64>::max()),
              QStringLiteral("18446744073709551614"));
    EXPECT_EQ(addToSeriesNumber(QStringLiteral("9223372036854775808"),
                                std::numeric_limits<qint64>::min()),
              QStringLiteral("0"));
}

TEST(SeriesCandidate, HugeDigitRun)
{
    // A name of 100 000 nines: the neighbour is a one followed by zeros, built
    // without overflow.
    const QString nines(100000, u'9');
    const QString next = seriesCandidate(QStringLiteral("/s/") + nines + QStringLiteral(".txt"), 1);
    EXPECT_EQ(next, QStringLiteral("/s/1") + QString(100000, u'0') + QStringLiteral(".txt"));
}

} // namespace
