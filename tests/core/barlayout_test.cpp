#include "core/barlayout.h"

#include <gtest/gtest.h>

namespace
{

using namespace qm::bar;
namespace twips = qm::twips;

// A 1024 x 768 screen, and label sizes as the window code would measure them.
constexpr double kScreenW = 1024 * twips::kPerPixel;
constexpr double kScreenH = 768 * twips::kPerPixel;
constexpr double kMarkerW = twips::fromPixels(19), kMarkerH = twips::fromPixels(19);
constexpr double kLineH = twips::fromPixels(16);

Geometry createdBar()
{
    Geometry g;
    g.label1.width = kMarkerW;
    g.label1.height = kMarkerH;
    g.label2.width = twips::fromPixels(116); // "欢迎使用本软件!"
    g.label2.height = kLineH;
    g.label3.width = twips::fromPixels(120); // "欢迎使用本软件！"
    g.label3.height = kLineH;
    g.label4.width = twips::fromPixels(14); // "※", replaced by the marker's size
    g.label4.height = twips::fromPixels(14);
    g.bar.height = twips::fromPixels(120); // design height
    created(g);
    return g;
}

TEST(BarLayout, PlacedAThirdInAndAThirteenthUp)
{
    Geometry g;
    g.bar.height = 300;
    place(g, kScreenW, kScreenH);
    EXPECT_DOUBLE_EQ(g.bar.left, kScreenW / 3);
    // 768 pixels high: the bottom edge 886 twips, about 59 pixels, up.
    EXPECT_NEAR(kScreenH - (g.bar.top + g.bar.height), 886.15, 0.01);
    EXPECT_EQ(twips::toPixels(kScreenH - (g.bar.top + g.bar.height)), 59);
    EXPECT_EQ(twips::toPixels(g.bar.left), 341);
}

TEST(BarLayout, OneLineFeed)
{
    Geometry g = createdBar();
    EXPECT_EQ(g.label2.left, kMarkerW);
    EXPECT_FALSE(g.label4.visible);

    showAsTextBar(g, false, kScreenW, kScreenH);
    EXPECT_EQ(g.bar.width, kMarkerW + twips::fromPixels(116)); // marker plus the old line
    EXPECT_EQ(g.bar.height, kLineH);
    // Placed with the height from before this layout.
    EXPECT_NEAR(g.bar.top, kScreenH - twips::fromPixels(120) - kScreenH / 13, 1e-9);
    EXPECT_TRUE(g.label2.visible);
    EXPECT_FALSE(g.label3.visible);

    // A step writes a 30-character line: the bar is exactly as wide as the
    // line, which starts after the marker, so the line's end, a marker's
    // width of it, lies beyond the right edge.
    g.label2.width = twips::fromPixels(30 * 16);
    lineOneChanged(g, false);
    EXPECT_EQ(g.bar.width, twips::fromPixels(480));
    EXPECT_EQ(g.bar.height, kLineH);
    EXPECT_EQ(g.label2.left, kMarkerW);
    EXPECT_EQ(g.label2.left + g.label2.width - g.bar.width, kMarkerW);
    EXPECT_EQ(g.label1.height, kLineH); // the marker follows the line's height
}

TEST(BarLayout, TwoLineFeed)
{
    Geometry g = createdBar();
    showAsTextBar(g, true, kScreenW, kScreenH);
    EXPECT_EQ(g.bar.height, 2 * kLineH);
    EXPECT_EQ(g.label3.top, kLineH);
    EXPECT_TRUE(g.label3.visible);

    // First step: line 1 takes the old line 2, line 2 the new chunk.
    g.label2.width = g.label3.width;
    lineOneChanged(g, true);
    EXPECT_EQ(g.label3.top, kLineH + 30);
    EXPECT_EQ(g.label4.top, g.label3.top);
    g.label3.width = twips::fromPixels(30 * 16);
    lineTwoChanged(g);
    EXPECT_EQ(g.bar.width, kMarkerW + twips::fromPixels(480)); // the wider line
    EXPECT_EQ(g.bar.height, 2 * kLineH + 30);

    // A short last line: the bar keeps room for the wider first line.
    g.label2.width = g.label3.width;
    lineOneChanged(g, true);
    g.label3.width = twips::fromPixels(5 * 16);
    lineTwoChanged(g);
    EXPECT_EQ(g.bar.width, kMarkerW + twips::fromPixels(480));
    EXPECT_EQ(g.label3.left, kMarkerW);
}

TEST(BarLayout, ControlStrip)
{
    Geometry g = createdBar();
    EXPECT_EQ(g.label4.width, kMarkerW);
    showAsControlStrip(g, kScreenW, kScreenH);
    EXPECT_EQ(g.bar.height, kMarkerH);
    EXPECT_EQ(g.bar.width, kMarkerW + kMarkerW + 50);
    EXPECT_EQ(g.label4.left, kMarkerW);
    EXPECT_EQ(g.label4.top, 10);
    EXPECT_FALSE(g.label2.visible);
    EXPECT_FALSE(g.label3.visible);
    EXPECT_TRUE(g.label4.visible);
    // Placed after its height was set.
    EXPECT_NEAR(g.bar.top + g.bar.height, kScreenH - kScreenH / 13, 1e-9);
}

} // namespace
