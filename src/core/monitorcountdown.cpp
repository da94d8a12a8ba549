#include "core/monitorcountdown.h"

namespace qm::monitor
{

QString countdownText(int ticks)
{
    const int left = kCountdownSeconds - ticks;
    const QString number =
        left >= 0 ? u' ' + QString::number(left) : u'-' + QString::number(-qint64(left));
    return QStringLiteral("显示器将在") + number + QStringLiteral("秒内关闭!");
}

CountdownStep countdownStep(int ticks)
{
    CountdownStep step;
    step.switchOff = ticks > kCountdownSeconds && ticks != kCountdownSeconds + 2;
    step.finished = ticks == kLastTick;
    return step;
}

bool repeatSwitchesOff(std::optional<int> lastMinute, int minute)
{
    return minute != lastMinute.value_or(0);
}

} // namespace qm::monitor
