#include "gui/monitor/monitoroffdialog.h"

#include "core/monitorcountdown.h"
#include "core/twips.h"
#include "gui/controls/aerobutton.h"
#include "gui/controls/twipsplaces.h"
#include "platform/monitorpower.h"
#include "platform/sessionlock.h"
#include "textview/fonts.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>

namespace qm
{

namespace
{

// The design's 5475 x 2790 twips hold the frame too; the client keeps the
// buttons and a margin below them.
constexpr int kClientWidth = 5385;
constexpr int kClientHeight = 2685;
// Room for the notes below the buttons, when there are any.
constexpr int kNoteTop = 2610;
constexpr int kNoteHeight = 600;

void place(QWidget *w, int left, int top, int width = -1, int height = -1)
{
    if (width < 0) {
        w->adjustSize();
        w->move(twips::toPixels(left), twips::toPixels(top));
    } else {
        w->setGeometry(twips::toPixels(left), twips::toPixels(top), twips::toPixels(width),
                       twips::toPixels(height));
    }
}

} // namespace

MonitorOffDialog::MonitorOffDialog(MonitorPower &power, SessionLock &lock,
                                   std::optional<int> &lastMinute, std::function<QTime()> now,
                                   QWidget *owner)
    // Fixed border with a close box, no minimise or maximise button.
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_power(power), m_lock(lock), m_lastMinute(lastMinute), m_now(std::move(now))
{
    setObjectName(QStringLiteral("MonitorOffDialog"));
    setWindowTitle(QStringLiteral("关闭显示器 "));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(twips::toPixels(kClientWidth), twips::toPixels(kClientHeight));

    auto *notice =
        new QLabel(QStringLiteral("温馨提醒：手动关闭显示器电源，有损其使用寿命。"), this);
    notice->setObjectName(QStringLiteral("powerNotice"));
    notice->setFont(songti(10.5));
    place(notice, 360, 240);

    m_countdownLabel = new QLabel(QStringLiteral("显示器将在半分钟内关闭"), this);
    m_countdownLabel->setObjectName(QStringLiteral("countdownLabel"));
    m_countdownLabel->setFont(songti(15.75, true));
    m_countdownLabel->setStyleSheet(QStringLiteral("color: rgb(255,0,0);"));
    place(m_countdownLabel, 960, 840, 3855, 375);

    m_lockBox = new QCheckBox(QStringLiteral("同时锁定电脑"), this);
    m_lockBox->setObjectName(QStringLiteral("lockBox"));
    m_lockBox->setFont(songti(12));
    m_lockBox->setStyleSheet(QStringLiteral("color: black;"));
    place(m_lockBox, 1320, 1320, 2655, 375);

    m_nowButton = new AeroButton(QStringLiteral("立即执行"), this);
    m_nowButton->setObjectName(QStringLiteral("switchOffNowButton"));
    m_nowButton->setFont(songti(12));
    place(m_nowButton, 960, 1920, 1575, 615);
    m_exitButton = new AeroButton(QStringLiteral("退出"), this);
    m_exitButton->setObjectName(QStringLiteral("exitButton"));
    m_exitButton->setFont(songti(12));
    place(m_exitButton, 3000, 1920, 1575, 615);

    // What this system cannot do is said here, not left to a silent failure.
    m_noteLabel = new QLabel(this);
    m_noteLabel->setObjectName(QStringLiteral("noteLabel"));
    m_noteLabel->setFont(songti(9));
    m_noteLabel->setStyleSheet(QStringLiteral("color: rgb(128,0,0);"));
    m_noteLabel->setWordWrap(true);
    m_noteLabel->hide();
    if (!m_power.canSwitchOff())
        addNote(QStringLiteral("本机无法关闭显示器：显示服务器不支持 DPMS 电源管理。"));
    if (!m_lock.available()) {
        m_lockBox->setEnabled(false);
        addNote(QStringLiteral("本机无法锁定电脑：找不到 loginctl 或 xdg-screensaver。"));
    }
    connect(&m_lock, &SessionLock::failed, this,
            [this](const QString &why) { addNote(QStringLiteral("锁定电脑失败：") + why); });

    m_countdownTimer = new QTimer(this);
    m_countdownTimer->setObjectName(QStringLiteral("countdownTimer"));
    m_countdownTimer->setInterval(1000);
    connect(m_countdownTimer, &QTimer::timeout, this, &MonitorOffDialog::countdownTick);
    // The repeat check runs from the dialog's creation on.
    m_repeatTimer = new QTimer(this);
    m_repeatTimer->setObjectName(QStringLiteral("repeatTimer"));
    m_repeatTimer->setInterval(10000);
    connect(m_repeatTimer, &QTimer::timeout, this, &MonitorOffDialog::repeatCheck);
    m_repeatTimer->start();

    connect(m_nowButton, &QPushButton::clicked, this, &MonitorOffDialog::switchOffNow);
    connect(m_exitButton, &QPushButton::clicked, this, &QWidget::close);
}

void MonitorOffDialog::start()
{
    if (QWidget *owner = parentWidget()) {
        setWindowIcon(owner->windowIcon());
        const QColor back = owner->palette().color(QPalette::Window);
        paintBack(this, back);
        paintBack(m_lockBox, back);
    }
    m_ticks = 0;
    m_countdownLabel->setText(monitor::countdownText(m_ticks));
    m_countdownTimer->start();
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - QPoint(width() / 2, height() / 2));
}

void MonitorOffDialog::countdownTick()
{
    ++m_ticks;
    m_countdownLabel->setText(monitor::countdownText(m_ticks));
    const monitor::CountdownStep step = monitor::countdownStep(m_ticks);
    if (step.switchOff)
        switchOff();
    if (step.finished) {
        lockWhenAsked();
        m_ticks = 0;
        m_countdownTimer->stop();
        m_repeatTimer->start();
    }
}

void MonitorOffDialog::repeatCheck()
{
    if (monitor::repeatSwitchesOff(m_lastMinute, m_now().minute()))
        switchOff();
    m_lastMinute = m_now().minute();
}

void MonitorOffDialog::switchOffNow()
{
    switchOff();
    m_countdownTimer->stop();
    lockWhenAsked();
}

void MonitorOffDialog::done(int result)
{
    m_countdownTimer->stop();
    m_repeatTimer->stop();
    QDialog::done(result);
}

void MonitorOffDialog::switchOff()
{
    m_power.switchOff();
}

void MonitorOffDialog::lockWhenAsked()
{
    if (m_lockBox->isChecked())
        m_lock.lock();
}

void MonitorOffDialog::addNote(const QString &note)
{
    QString text = m_noteLabel->text();
    if (text.contains(note))
        return;
    if (!text.isEmpty())
        text += u'\n';
    m_noteLabel->setText(text + note);
    place(m_noteLabel, 360, kNoteTop, kClientWidth - 720, kNoteHeight);
    m_noteLabel->show();
    setFixedSize(twips::toPixels(kClientWidth), twips::toPixels(kNoteTop + kNoteHeight + 90));
}

} // namespace qm
