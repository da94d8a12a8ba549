#include "core/numbers.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace qm;

namespace
{

struct NumberCase {
    const char16_t *text;
    double value;
};

TEST(LeadingNumber, ReadsTheLongestLeadingDecimalNumber)
{
    const NumberCase cases[] = {
        {u"2.5", 2.5},  {u"letters", 0},   {u"12abc", 12},  {u" 7", 7},  {u"\t\n7", 7},
        {u"1e3", 1000}, {u"1E+3x", 1000},  {u"2e-1", 0.2},  {u"1e", 1},  {u"1e+", 1},
        {u"-", 0},      {u"+", 0},         {u".5", 0.5},    {u"5.", 5},  {u".", 0},
        {u"-.5e1", -5}, {u"+4", 4},        {u"", 0},        {u"1 2", 1}, {u"1.5.5", 1.5},
        {u"--1", 0},    {u"14.25", 14.25}, {u"-2.5", -2.5}, {u"007", 7}, {u"3              ", 3},
        {u"\uFF11", 0}, {u"1e-999", 0},    {u"0e99999", 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(leadingNumber(c.text), c.value) << QString::fromUtf16(c.text).toStdString();
}

TEST(LeadingNumber, ExponentBeyondDoubleIsInfiniteAndRefusedByRounding)
{
    EXPECT_TRUE(std::isinf(leadingNumber(u"1e999")));
    EXPECT_LT(leadingNumber(u"-1e999"), 0);
    EXPECT_FALSE(roundToInt16(leadingNumber(u"1e999")));
    EXPECT_FALSE(roundToInt32(leadingNumber(u"-1e99999999999999999999")));
    EXPECT_FALSE(roundToInt32(std::nan("")));
}

struct Int16Case {
    const char16_t *text;
    std::optional<qint16> value;
};

// How "timlong" is read: the leading-number rule on the trimmed text, then
// rounded half to even into 16 bits.
TEST(RoundToInt16, HalfToEvenWithinSixteenBits)
{
    const Int16Case cases[] = {
        {u"2.5", 2},           {u"3.5", 4},
        {u"-2.5", -2},         {u"0.5", 0},
        {u"1.5", 2},           {u"2.51", 3},
        {u"letters", 0},       {u"40000", std::nullopt},
        {u"32767", 32767},     {u"32767.5", std::nullopt},
        {u"32766.5", 32766},   {u"-32768", -32768},
        {u"-32768.5", -32768}, {u"-32769", std::nullopt},
        {u" 45 ", 45},
    };
    for (const auto &c : cases)
        EXPECT_EQ(roundToInt16(leadingNumber(trimBlanks(QStringView(c.text)))), c.value)
            << QString::fromUtf16(c.text).toStdString();
}

TEST(RoundToInt32, HalfToEvenWithinThirtyTwoBits)
{
    EXPECT_EQ(roundToInt32(2147483647.0), 2147483647);
    EXPECT_EQ(roundToInt32(2147483646.5), 2147483646);
    EXPECT_EQ(roundToInt32(2147483647.5), std::nullopt);
    EXPECT_EQ(roundToInt32(2147483648.0), std::nullopt);
    EXPECT_EQ(roundToInt32(-2147483648.0), -2147483648);
    EXPECT_EQ(roundToInt32(-2147483648.5), -2147483648);
    EXPECT_EQ(roundToInt32(-2147483649.0), std::nullopt);
    EXPECT_EQ(roundToInt32(-0.5), 0);
    EXPECT_EQ(roundToInt32(-1.5), -2);
}

struct BoolCase {
    const char16_t *text;
    std::optional<bool> value;
};

TEST(ToBool, TrueFalseInAnyCaseOrAWholeNumber)
{
    const BoolCase cases[] = {
        {u"True", true},       {u"false", false},
        {u"TRUE", true},       {u"fAlSe", false},
        {u"1", true},          {u"0", false},
        {u"-1", true},         {u"2", true},
        {u"0.0", false},       {u"0.5", true},
        {u"1e3", true},        {u" True ", true},
        {u"", std::nullopt},   {u"yes", std::nullopt},
        {u"1x", std::nullopt}, {u"Truex", std::nullopt},
        {u"-", std::nullopt},  {u"   ", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(toBool(c.text), c.value) << QString::fromUtf16(c.text).toStdString();
}

struct Int32Case {
    const char16_t *text;
    std::optional<qint32> value;
};

TEST(ToInt, WholeTextNumberRoundedToTheTargetWidth)
{
    const Int32Case cases[] = {
        {u"16761024", 16761024},
        {u"-1", -1},
        {u"2.5", 2},
        {u"3.5", 4},
        {u" 42 ", 42},
        {u"1e3", 1000},
        {u"2147483647", 2147483647},
        {u"2147483648", std::nullopt},
        {u"-2147483648", -2147483648},
        {u"", std::nullopt},
        {u"abc", std::nullopt},
        {u"12abc", std::nullopt},
        {u"-", std::nullopt},
        {u"1 2", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(toInt32(c.text), c.value) << QString::fromUtf16(c.text).toStdString();

    EXPECT_EQ(toInt16(u"-32768"), -32768);
    EXPECT_EQ(toInt16(u"40000"), std::nullopt);
    EXPECT_EQ(toInt16(u"12abc"), std::nullopt);
}

TEST(TrimBlanks, RemovesOnlyOuterSpaces)
{
    EXPECT_EQ(trimBlanks(QString::fromUtf16(u"  a b  ")), u"a b");
    EXPECT_EQ(trimBlanks(QString::fromUtf16(u"\ta\u3000 ")), u"\ta\u3000");
    EXPECT_EQ(trimBlanks(QString::fromUtf16(u"    ")), u"");
    EXPECT_EQ(trimBlanks(QStringView(u" x")), u"x");
}

TEST(TextForms, FlagAndNumberTextsReadBack)
{
    EXPECT_EQ(flagText(true), u"True");
    EXPECT_EQ(flagText(false), u"False");
    EXPECT_EQ(numberText(18.0f), u"18");
    EXPECT_EQ(numberText(10.5f), u"10.5");
    EXPECT_EQ(numberText(14.25f), u"14.25");
    for (float f : {0.1f, 6.5f, 1e20f, 3.3333333f, -2.75f, 1e-7f})
        EXPECT_EQ(float(leadingNumber(numberText(f))), f) << numberText(f).toStdString();
}

} // namespace
