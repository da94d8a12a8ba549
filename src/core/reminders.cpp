#include "core/reminders.h"

#include "core/documentread.h"
#include "core/savefile.h"

#include <QFileInfo>

namespace qm
{

ReminderTick reminderTick(qint16 restMinutes, qint32 minutesLeft, bool feedRunning)
{
    if (feedRunning || restMinutes == 0)
        return {minutesLeft, false};
    // A countdown of a previous, larger interval can only shrink; one far
    // below zero stays there without wrapping.
    const qint32 left = minutesLeft > INT32_MIN ? minutesLeft - 1 : minutesLeft;
    if (left >= 1)
        return {left, false};
    return {restMinutes, true};
}

bool WriteBackClock::tick()
{
    if (++m_ticks < kTicksPerWrite)
        return false;
    m_ticks = 0;
    return true;
}

bool mayWriteBack(const QString &target)
{
    if (target.isEmpty() || fileExtension(target) == QLatin1String("rtf"))
        return false;
    const QFileInfo info(target);
    return info.exists() && info.isFile();
}

bool writeBack(const QString &target, const QString &shownText, const Document &document)
{
    if (!mayWriteBack(target))
        return false;
    const QList<WriteFailure> before = takeWriteFailures();
    const bool written =
        saveWholeFile(target, codepage::encodeDocument(shownText, document.encoding));
    // Put back what was noted before; this write's own failure stays unsaid.
    takeWriteFailures();
    for (const WriteFailure &f : before)
        noteWriteFailure(f.path, f.reason);
    return written;
}

} // namespace qm
