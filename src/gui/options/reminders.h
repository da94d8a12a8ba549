#pragma once
// The main window's minute timers: the eye-rest reminder (`reminderTimer`)
// and the write-back of the shown text while editing is on
// (`writeBackTimer`). The rules live in core/reminders.h; this drives them.

#include "core/reminders.h"

#include <QObject>
#include <functional>

class QTimer;
class QWidget;

namespace qm
{

class Dialogs;
struct ReaderState;

// What the timers look at in the main window.
struct ReminderLinks {
    ReaderState *state = nullptr;
    Dialogs *dialogs = nullptr;
    QWidget *window = nullptr; // the main window: the message only while it shows
    std::function<bool()> feedRunning;
    std::function<bool()> editingOn;
    // The text of the view that shows the document.
    std::function<QString()> shownText;
};

class Reminders final : public QObject
{
    Q_OBJECT
public:
    Reminders(const ReminderLinks &links, QObject *parent);

    // Start-up: the countdown at the interval, the tick count at 0, both
    // timers running.
    void start();

    // Minutes left of the eye-rest countdown.
    qint32 minutesLeft() const { return m_minutesLeft; }
    void setMinutesLeft(qint32 minutes) { m_minutesLeft = minutes; }
    // The reminder timer on or off ("确 定" of the settings dialog).
    void setReminderRunning(bool on);
    bool reminderRunning() const;
    int writeBackTicks() const { return m_clock.ticks(); }

public slots:
    void reminderTick();
    void writeBackTick();

private:
    ReminderLinks m_links;
    QTimer *m_reminderTimer;
    QTimer *m_writeBackTimer;
    qint32 m_minutesLeft = 0;
    WriteBackClock m_clock;
    // The message is up: ticks meanwhile count, but bring no second box.
    bool m_reminding = false;
};

} // namespace qm
