// The power-off dialog's rules: the countdown text, the ticks that switch
// the monitor off, and the once-a-minute repeat check.
#include "core/monitorcountdown.h"

#include <gtest/gtest.h>

#include <set>

using namespace qm::monitor;

TEST(MonitorCountdown, TextPutsABlankBeforeANumberOfZeroOrMoreAndAMinusBelow)
{
    const struct {
        int ticks;
        const char *text;
    } cases[] = {
        {0, "显示器将在 20秒内关闭!"}, {11, "显示器将在 9秒内关闭!"}, {20, "显示器将在 0秒内关闭!"},
        {21, "显示器将在-1秒内关闭!"}, {22, "显示器将在-2秒内关闭!"}, {25, "显示器将在-5秒内关闭!"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(countdownText(c.ticks), QString::fromUtf8(c.text)) << "ticks " << c.ticks;
}

TEST(MonitorCountdown, SwitchesOffAtTicks21And23To25AndEndsAt25)
{
    std::set<int> switchOffs;
    std::set<int> ends;
    for (int tick = 1; tick <= kLastTick; ++tick) {
        const CountdownStep step = countdownStep(tick);
        if (step.switchOff)
            switchOffs.insert(tick);
        if (step.finished)
            ends.insert(tick);
    }
    EXPECT_EQ(switchOffs, (std::set<int>{21, 23, 24, 25}));
    EXPECT_EQ(ends, std::set<int>{25});
}

TEST(MonitorCountdown, RepeatCheckSwitchesOffWhenTheMinuteChanged)
{
    const struct {
        std::optional<int> last;
        int minute;
        bool switchOff;
    } cases[] = {
        {std::nullopt, 0, false}, // no check yet counts as minute 0
        {std::nullopt, 15, true}, {15, 15, false}, {15, 16, true}, {59, 0, true}, {0, 0, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(repeatSwitchesOff(c.last, c.minute), c.switchOff)
            << "last " << c.last.value_or(-1) << " minute " << c.minute;
}
