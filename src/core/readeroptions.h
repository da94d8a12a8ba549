#pragma once
// The reader's own settings beyond the original's: the system-wide boss key
// and automatic page turning, kept in section "Reader" of Options.ini as
// "BossKey" (the key in Qt's portable text, "Ctrl+Alt+Z"; empty: none),
// "AutoTurnSeconds" (1 to 600) and "AutoTurnSmooth" (1 smooth, 0 whole
// pages).

#include "core/profilefile.h"

#include <QString>

namespace qm
{

struct ReaderOptions {
    static constexpr int kMinSeconds = 1;
    static constexpr int kMaxSeconds = 600;

    QString bossKey = QStringLiteral("Ctrl+Alt+Z");
    int autoTurnSeconds = 8;
    bool autoTurnSmooth = false;

    bool operator==(const ReaderOptions &) const = default;
};

// What the file holds; a key that is missing or unreadable keeps its default
// (seconds out of range are brought into it).
ReaderOptions readReaderOptions(const ProfileFile &file);
// Sets the three keys in memory; every other line stays as it is.
void writeReaderOptions(ProfileFile &file, const ReaderOptions &options);

} // namespace qm
