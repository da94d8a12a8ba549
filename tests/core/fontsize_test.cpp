#include "core/fontsize.h"

#include <gtest/gtest.h>

#include <limits>

using namespace qm;

namespace
{

TEST(FontSize, StepsMoveBySizesAViewCanShowAndOtherwiseStay)
{
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double points, step, expected;
    } cases[] = {
        {18, 3, 21}, {18, -3, 15},    {10.5, 3, 13.5}, {4, -3, 1},     {3, -3, 3},
        {2, -3, 2},  {1635, 3, 1638}, {1636, 3, 1636}, {0.5, -3, 0.5}, {inf, 3, inf},
    };
    for (const Case &c : cases)
        EXPECT_EQ(steppedFontSize(c.points, c.step), c.expected) << c.points << " " << c.step;
}

TEST(FontSize, ShowableSizes)
{
    EXPECT_TRUE(isShowableFontSize(0.25));
    EXPECT_TRUE(isShowableFontSize(kMaxFontPoints));
    EXPECT_FALSE(isShowableFontSize(0));
    EXPECT_FALSE(isShowableFontSize(-3));
    EXPECT_FALSE(isShowableFontSize(kMaxFontPoints + 0.5));
    EXPECT_FALSE(isShowableFontSize(std::numeric_limits<double>::quiet_NaN()));
}

TEST(FontSize, TheFontDialogsRange)
{
    const std::pair<double, double> cases[] = {
        {9, 10},
        {10, 10},
        {10.5, 10.5},
        {72, 72},
        {96, 72},
        {-1, 10},
        {std::numeric_limits<double>::quiet_NaN(), 10},
    };
    for (const auto &[chosen, applied] : cases)
        EXPECT_EQ(fontDialogSize(chosen), applied) << chosen;
}

} // namespace
