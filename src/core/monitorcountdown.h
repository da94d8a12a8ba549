#pragma once
// The rules of the monitor power-off dialog: a countdown of one tick a
// second with its text, the ticks that switch the monitor off, and the
// repeat check that switches it off again once in every new minute.

#include <QString>
#include <optional>

namespace qm::monitor
{

// The countdown shows 20 seconds at its start.
inline constexpr int kCountdownSeconds = 20;
// At this tick the countdown ends (and locks the session when asked to).
inline constexpr int kLastTick = 25;

// "显示器将在" + the number 20 − ticks + "秒内关闭!". The number is written
// with one blank before it when it is 0 or more and with a minus sign when
// below: 0 ticks read "显示器将在 20秒内关闭!", 21 ticks "显示器将在-1秒内关闭!".
QString countdownText(int ticks);

struct CountdownStep {
    bool switchOff = false; // send the switch-off now
    bool finished = false;  // lock when asked, start again at 0, stop counting
};

// What the tick that brought the count to `ticks` does: a switch-off at
// every tick after 20 except 22 (21, 23, 24, 25), and the end at 25.
CountdownStep countdownStep(int ticks);

// The repeat check: a switch-off when the minute of the hour differs from
// the one seen at the previous check. No previous check counts as minute 0.
bool repeatSwitchesOff(std::optional<int> lastMinute, int minute);

} // namespace qm::monitor
