#include "gui/options/reminders.h"

#include "core/readerstate.h"
#include "platform/dialogs.h"

#include <QTimer>
#include <QWidget>

namespace qm
{

namespace
{
constexpr int kMinute = 60000;
}

Reminders::Reminders(const ReminderLinks &links, QObject *parent)
    : QObject(parent), m_links(links), m_reminderTimer(new QTimer(this)),
      m_writeBackTimer(new QTimer(this))
{
    setObjectName(QStringLiteral("reminders"));
    m_reminderTimer->setObjectName(QStringLiteral("reminderTimer"));
    m_reminderTimer->setInterval(kMinute);
    m_writeBackTimer->setObjectName(QStringLiteral("writeBackTimer"));
    m_writeBackTimer->setInterval(kMinute);
    connect(m_reminderTimer, &QTimer::timeout, this, &Reminders::reminderTick);
    connect(m_writeBackTimer, &QTimer::timeout, this, &Reminders::writeBackTick);
}

void Reminders::start()
{
    m_minutesLeft = m_links.state->restMinutes;
    m_clock.reset();
    m_reminderTimer->start();
    m_writeBackTimer->start();
}

void Reminders::setReminderRunning(bool on)
{
    if (on)
        m_reminderTimer->start();
    else
        m_reminderTimer->stop();
}

bool Reminders::reminderRunning() const
{
    return m_reminderTimer->isActive();
}

void Reminders::reminderTick()
{
    const bool feed = m_links.feedRunning && m_links.feedRunning();
    const ReminderTick t = qm::reminderTick(m_links.state->restMinutes, m_minutesLeft, feed);
    m_minutesLeft = t.minutesLeft;
    if (!t.remind)
        return;
    if (m_links.window && m_links.window->isVisible() && !m_reminding) {
        m_reminding = true;
        MessageRequest m;
        m.text = QStringLiteral("为了您的眼睛健康，休息一下吧");
        m.title = QStringLiteral("时间提醒");
        m.systemModal = true;
        m_links.dialogs->message(m_links.window, m);
        m_reminding = false;
    }
    // The next rest counts from when this message went.
    m_minutesLeft = m_links.state->restMinutes;
}

void Reminders::writeBackTick()
{
    if (!m_clock.tick())
        return;
    if (!m_links.editingOn || !m_links.editingOn())
        return;
    const ReaderState &state = *m_links.state;
    if (!mayWriteBack(state.currentFile))
        return;
    writeBack(state.currentFile, m_links.shownText ? m_links.shownText() : QString(),
              state.document);
}

} // namespace qm
