#pragma once
// The main window's two minute timers: the eye-rest countdown and the
// periodic write-back of an edited document.

#include "core/document.h"

#include <QString>
#include <QtGlobal>

namespace qm
{

// One minute of the eye-rest countdown. `minutesLeft` is what was left
// before the tick.
struct ReminderTick {
    qint32 minutesLeft = 0; // after the tick
    bool remind = false;    // the countdown ran out: time for the message
};

// Minutes during which a stealth feed runs, and every minute while the
// interval is 0, are not counted. Otherwise one minute goes; when fewer
// than one are left it is time to remind, and the countdown starts again at
// the interval. A negative interval (only possible within the run that took
// it) so reminds at every counted minute.
ReminderTick reminderTick(qint16 restMinutes, qint32 minutesLeft, bool feedRunning);

// Counts the write-back timer's ticks: every fifth one is due.
class WriteBackClock
{
public:
    static constexpr int kTicksPerWrite = 5;
    // Counts one tick; true on every fifth, when the count starts again.
    bool tick();
    int ticks() const { return m_ticks; }
    void reset() { m_ticks = 0; }

private:
    int m_ticks = 0;
};

// What the write-back may rewrite: an existing regular file that the
// document on screen came from or was saved to. Never an .rtf file, whose
// formatting the plain text would strip without the user asking; never a
// path that does not name a file (a document asked for but missing, or
// since deleted), which would be created with a text that is not its own.
bool mayWriteBack(const QString &target);

// Writes the shown text over `target` in the document's own encoding,
// through the safe save: a failed write leaves the file as it was. Nothing
// is reported, and the failure is not kept for the program-files report
// either (that report speaks of settings and history). False when nothing
// was written.
bool writeBack(const QString &target, const QString &shownText, const Document &document);

} // namespace qm
