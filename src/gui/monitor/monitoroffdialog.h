#pragma once
// The monitor power-off dialog: counts 20 seconds down, switches the
// monitor off (and locks the session when asked), then keeps switching it
// off again once in every new minute while it stays open.

#include <QDialog>
#include <QTime>
#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QTimer;

namespace qm
{

class AeroButton;
class MonitorPower;
class SessionLock;

class MonitorOffDialog : public QDialog
{
    Q_OBJECT
public:
    // `lastMinute` is the minute of the hour seen at the last repeat check;
    // it outlives the dialog, so a later opening compares with it. `now`
    // gives the time of day. The repeat check runs from here on.
    MonitorOffDialog(MonitorPower &power, SessionLock &lock, std::optional<int> &lastMinute,
                     std::function<QTime()> now, QWidget *owner);

    // The opening: the owner's icon and colour, the count at 0, the
    // countdown running.
    void start();

    // The countdown timer's tick (once a second).
    void countdownTick();
    // The repeat timer's tick (every ten seconds).
    void repeatCheck();
    // 立即执行: switch off now, stop the countdown, lock when asked.
    void switchOffNow();

    int ticks() const { return m_ticks; }

protected:
    void done(int result) override;

private:
    void switchOff();
    void lockWhenAsked();
    void addNote(const QString &note);

    MonitorPower &m_power;
    SessionLock &m_lock;
    std::optional<int> &m_lastMinute;
    std::function<QTime()> m_now;
    qint16 m_ticks = 0;

    QLabel *m_countdownLabel;
    QLabel *m_noteLabel;
    QCheckBox *m_lockBox;
    AeroButton *m_nowButton;
    AeroButton *m_exitButton;
    QTimer *m_countdownTimer;
    QTimer *m_repeatTimer;
};

} // namespace qm
