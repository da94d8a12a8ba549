#include "core/readeroptions.h"

#include "core/encodingchoice.h"

#include <algorithm>

namespace qm
{

namespace
{
constexpr QStringView kBossKey = u"BossKey";
constexpr QStringView kSeconds = u"AutoTurnSeconds";
constexpr QStringView kSmooth = u"AutoTurnSmooth";
} // namespace

ReaderOptions readReaderOptions(const ProfileFile &file)
{
    ReaderOptions o;
    if (file.contains(kReaderSection, kBossKey))
        o.bossKey = file.value(kReaderSection, kBossKey);
    bool ok = false;
    const qlonglong seconds = file.value(kReaderSection, kSeconds).toLongLong(&ok);
    if (ok)
        o.autoTurnSeconds = int(
            std::clamp<qlonglong>(seconds, ReaderOptions::kMinSeconds, ReaderOptions::kMaxSeconds));
    const QString smooth = file.value(kReaderSection, kSmooth);
    if (smooth == u"1" || smooth == u"0")
        o.autoTurnSmooth = smooth == u"1";
    return o;
}

void writeReaderOptions(ProfileFile &file, const ReaderOptions &options)
{
    file.setValue(kReaderSection, kBossKey, options.bossKey);
    file.setValue(kReaderSection, kSeconds, QString::number(options.autoTurnSeconds));
    file.setValue(kReaderSection, kSmooth,
                  options.autoTurnSmooth ? QStringLiteral("1") : QStringLiteral("0"));
}

} // namespace qm
