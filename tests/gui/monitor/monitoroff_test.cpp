// 文件 → 关闭显示器 driven through the main window, with a fake monitor, a
// fake session lock and a fake clock; the timers are driven by calling
// their tick handlers.
#include "gui/controls/aerobutton.h"
#include "gui/monitor/monitoroff.h"
#include "gui/monitor/monitoroffdialog.h"
#include "mainwindowfixture.h"
#include "mainwindowparts.h"

#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QTimer>

using namespace qm;
using namespace qm::test;

namespace
{

class MonitorOffTest : public MainWindowFixture
{
protected:
    // Opens the dialog from the menu at the given time of day.
    MonitorOffDialog *open(QTime at = QTime(10, 15, 30))
    {
        if (!form)
            start();
        now = at;
        auto *monitorOff = ui::part<MonitorOff>(*form, QStringLiteral("monitorOff"));
        monitorOff->setClock([this] { return now; });
        ui::part<QAction>(*form, QStringLiteral("monitorOffAction"))->trigger();
        return monitorOff->dialog();
    }
    static QString countdownText(const MonitorOffDialog *d)
    {
        return ui::part<QLabel>(*d, QStringLiteral("countdownLabel"))->text();
    }
    static QTimer *timer(const MonitorOffDialog *d, const char *name)
    {
        return ui::part<QTimer>(*d, QString::fromLatin1(name));
    }
    static QLabel *note(const MonitorOffDialog *d)
    {
        return ui::part<QLabel>(*d, QStringLiteral("noteLabel"));
    }
    // Closes the dialog and lets its deferred deletion run.
    void closeDialog(MonitorOffDialog *d)
    {
        QPointer<MonitorOffDialog> guard(d);
        ui::part<AeroButton>(*d, QStringLiteral("exitButton"))->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(guard.isNull());
    }

    QTime now;
};

TEST_F(MonitorOffTest, OpensCountingFrom20WithTheMainWindowHidden)
{
    MonitorOffDialog *d = open();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->isVisible());
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(d->windowTitle(), QStringLiteral("关闭显示器 "));
    EXPECT_EQ(countdownText(d), QStringLiteral("显示器将在 20秒内关闭!"));
    EXPECT_TRUE(timer(d, "countdownTimer")->isActive());
    EXPECT_EQ(timer(d, "countdownTimer")->interval(), 1000);
    EXPECT_TRUE(timer(d, "repeatTimer")->isActive());
    EXPECT_EQ(timer(d, "repeatTimer")->interval(), 10000);
    EXPECT_FALSE(note(d)->isVisible());
    EXPECT_EQ(monitorPower.switchOffs, 0);
}

TEST_F(MonitorOffTest, CountdownSwitchesOffAt21And23To25AndLocksAt25WhenAsked)
{
    for (bool lockAsked : {false, true}) {
        SCOPED_TRACE(lockAsked ? "lock asked" : "no lock");
        monitorPower.switchOffs = 0;
        sessionLock.locks = 0;
        MonitorOffDialog *d = open();
        ui::part<QCheckBox>(*d, QStringLiteral("lockBox"))->setChecked(lockAsked);
        QList<int> offAt;
        QMap<int, QString> texts;
        for (int tick = 1; tick <= 25; ++tick) {
            const int before = monitorPower.switchOffs;
            d->countdownTick();
            if (monitorPower.switchOffs != before)
                offAt << tick;
            texts[tick] = countdownText(d);
            if (tick < 25) {
                EXPECT_EQ(sessionLock.locks, 0) << "tick " << tick;
            }
        }
        EXPECT_EQ(offAt, (QList<int>{21, 23, 24, 25}));
        EXPECT_EQ(texts[20], QStringLiteral("显示器将在 0秒内关闭!"));
        EXPECT_EQ(texts[21], QStringLiteral("显示器将在-1秒内关闭!"));
        EXPECT_EQ(texts[22], QStringLiteral("显示器将在-2秒内关闭!"));
        EXPECT_EQ(sessionLock.locks, lockAsked ? 1 : 0);
        // The countdown is over: it stands at -5, the repeat check goes on.
        EXPECT_EQ(countdownText(d), QStringLiteral("显示器将在-5秒内关闭!"));
        EXPECT_EQ(d->ticks(), 0);
        EXPECT_FALSE(timer(d, "countdownTimer")->isActive());
        EXPECT_TRUE(timer(d, "repeatTimer")->isActive());
        closeDialog(d);
    }
}

TEST_F(MonitorOffTest, RepeatCheckSwitchesOffOnceInEveryNewMinuteAcrossOpenings)
{
    // The first check of the run at minute 0 sends nothing: no check before
    // counts as minute 0.
    MonitorOffDialog *d = open(QTime(10, 0, 5));
    d->repeatCheck();
    EXPECT_EQ(monitorPower.switchOffs, 0);
    now = QTime(10, 0, 55);
    d->repeatCheck();
    EXPECT_EQ(monitorPower.switchOffs, 0);
    now = QTime(10, 1, 5);
    d->repeatCheck();
    EXPECT_EQ(monitorPower.switchOffs, 1);
    d->repeatCheck();
    EXPECT_EQ(monitorPower.switchOffs, 1);
    closeDialog(d);

    // A later opening compares with the minute of the last check before.
    d = open(QTime(10, 1, 40));
    d->repeatCheck();
    EXPECT_EQ(monitorPower.switchOffs, 1);
    closeDialog(d);
    d = open(QTime(11, 30, 0));
    d->repeatCheck();
    EXPECT_EQ(monitorPower.switchOffs, 2);
}

TEST_F(MonitorOffTest, FirstRepeatCheckOutsideMinute0SwitchesOff)
{
    MonitorOffDialog *d = open(QTime(10, 15, 30));
    d->repeatCheck();
    EXPECT_EQ(monitorPower.switchOffs, 1);
}

TEST_F(MonitorOffTest, SwitchOffNowStopsTheCountdownAndLocksWhenAsked)
{
    for (bool lockAsked : {false, true}) {
        SCOPED_TRACE(lockAsked ? "lock asked" : "no lock");
        monitorPower.switchOffs = 0;
        sessionLock.locks = 0;
        MonitorOffDialog *d = open();
        ui::part<QCheckBox>(*d, QStringLiteral("lockBox"))->setChecked(lockAsked);
        d->countdownTick();
        d->countdownTick();
        ui::part<AeroButton>(*d, QStringLiteral("switchOffNowButton"))->click();
        EXPECT_EQ(monitorPower.switchOffs, 1);
        EXPECT_EQ(sessionLock.locks, lockAsked ? 1 : 0);
        EXPECT_FALSE(timer(d, "countdownTimer")->isActive());
        EXPECT_EQ(countdownText(d), QStringLiteral("显示器将在 18秒内关闭!"));
        EXPECT_TRUE(timer(d, "repeatTimer")->isActive());
        // A second click locks again.
        ui::part<AeroButton>(*d, QStringLiteral("switchOffNowButton"))->click();
        EXPECT_EQ(sessionLock.locks, lockAsked ? 2 : 0);
        closeDialog(d);
    }
}

TEST_F(MonitorOffTest, ClosingDuringTheCountdownStopsItAndBringsTheWindowBack)
{
    MonitorOffDialog *d = open();
    ui::part<QCheckBox>(*d, QStringLiteral("lockBox"))->setChecked(true);
    for (int i = 0; i < 5; ++i)
        d->countdownTick();
    QTimer *countdown = timer(d, "countdownTimer");
    QTimer *repeat = timer(d, "repeatTimer");
    QPointer<QTimer> countdownGuard(countdown);
    d->close();
    // Stopped at once, before the deferred deletion takes them away.
    if (countdownGuard) {
        EXPECT_FALSE(countdown->isActive());
        EXPECT_FALSE(repeat->isActive());
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(countdownGuard.isNull());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(ui::part<MonitorOff>(*form, QStringLiteral("monitorOff"))->dialog(), nullptr);
    EXPECT_EQ(monitorPower.switchOffs, 0);
    EXPECT_EQ(sessionLock.locks, 0);

    // Each opening starts again at 20.
    d = open();
    EXPECT_EQ(countdownText(d), QStringLiteral("显示器将在 20秒内关闭!"));
    EXPECT_EQ(d->ticks(), 0);
}

TEST_F(MonitorOffTest, SaysWhatThisSystemCannotDo)
{
    monitorPower.capable = false;
    sessionLock.installed = false;
    MonitorOffDialog *d = open();
    EXPECT_TRUE(note(d)->isVisible());
    EXPECT_TRUE(note(d)->text().contains(QStringLiteral("无法关闭显示器")));
    EXPECT_TRUE(note(d)->text().contains(QStringLiteral("无法锁定电脑")));
    EXPECT_FALSE(ui::part<QCheckBox>(*d, QStringLiteral("lockBox"))->isEnabled());
    // The note lies inside the dialog, below the buttons.
    const QRect buttons = ui::part<AeroButton>(*d, QStringLiteral("exitButton"))->geometry();
    EXPECT_GE(note(d)->geometry().top(), buttons.bottom());
    EXPECT_TRUE(d->rect().contains(note(d)->geometry()));
}

TEST_F(MonitorOffTest, ALockThatFailsLaterIsReportedInTheDialog)
{
    MonitorOffDialog *d = open();
    ui::part<QCheckBox>(*d, QStringLiteral("lockBox"))->setChecked(true);
    d->switchOffNow();
    EXPECT_FALSE(note(d)->isVisible());
    sessionLock.fail(QStringLiteral("loginctl lock-session 失败"));
    EXPECT_TRUE(note(d)->isVisible());
    EXPECT_TRUE(note(d)->text().contains(QStringLiteral("loginctl lock-session 失败")));
}

} // namespace
