// The settings dialog "个性化设置", the eye-rest reminder, the write-back of
// an edited document and the window options, driven through the main window
// as the reader drives them. Timers are driven by calling their tick handlers.
#include "core/codepage.h"
#include "core/numbers.h"
#include "core/webaddresses.h"
#include "gui/controls/aerobutton.h"
#include "gui/controls/windowontop.h"
#include "gui/options/reminders.h"
#include "gui/options/settingsdialog.h"
#include "gui/texttools/texttoolswindow.h"
#include "mainwindowfixture.h"
#include "mainwindowparts.h"
#include "textview/readingview.h"

#include <QAction>
#include <QCheckBox>
#include <QFocusEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QWindow>

using namespace qm;
using namespace qm::test;

namespace
{

class SettingsTest : public MainWindowFixture
{
protected:
    void writeIni(const QString &lines)
    {
        writeGbk(programFile(QStringLiteral("Options.ini")),
                 QStringLiteral("[OPTION]\r\n") + lines);
    }
    QString iniText() const
    {
        return codepage::decode(readBytes(programFile(QStringLiteral("Options.ini"))));
    }
    Reminders *reminders() { return ui::part<Reminders>(*form, QStringLiteral("reminders")); }
    QAction *action(const char *name)
    {
        return ui::part<QAction>(*form, QString::fromLatin1(name));
    }
    SettingsDialog *openSettings()
    {
        action("settingsAction")->trigger();
        return ui::part<SettingsDialog>(*form, QStringLiteral("SettingsDialog"));
    }
    template <class T = QCheckBox> T *control(SettingsDialog *d, const char *name)
    {
        return ui::part<T>(*d, QString::fromLatin1(name));
    }
    // The messages of one title asked so far.
    qsizetype messagesTitled(const QString &title) const
    {
        return std::count_if(dialogs.messages.begin(), dialogs.messages.end(),
                             [&](const MessageRequest &m) { return m.title == title; });
    }
    // Ticks the reminder and writes down each minute: '*' with a message.
    std::string tickReminder(int minutes)
    {
        std::string pattern;
        for (int i = 0; i < minutes; ++i) {
            const qsizetype before = messagesTitled(QStringLiteral("时间提醒"));
            reminders()->reminderTick();
            pattern += messagesTitled(QStringLiteral("时间提醒")) > before ? '*' : '.';
        }
        return pattern;
    }
    void leaveField(QWidget *field)
    {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(field, &out);
    }
};

TEST_F(SettingsTest, TheReminderComesAfterItsIntervalOfCountedMinutes)
{
    struct Case {
        const char *timlong;
        std::string expected;
    } cases[] = {{"1", "*****"}, {"2", ".*.*."}, {"0", "....."}};
    for (const Case &c : cases) {
        writeIni(QStringLiteral("timlong=%1\r\n").arg(QString::fromLatin1(c.timlong)));
        start();
        EXPECT_EQ(tickReminder(5), c.expected) << c.timlong;
        form.reset();
    }
    const MessageRequest &m = dialogs.messages.constLast();
    EXPECT_EQ(m.text, QStringLiteral("为了您的眼睛健康，休息一下吧"));
    EXPECT_EQ(m.title, QStringLiteral("时间提醒"));
    EXPECT_EQ(m.buttons, MsgButtons::Ok);
    EXPECT_EQ(m.icon, MsgIcon::None);
    EXPECT_TRUE(m.systemModal);
}

TEST_F(SettingsTest, AFeedDelaysTheReminderByItsMinutes)
{
    writeIni(QStringLiteral("timlong=3\r\n"));
    start();
    StealthController *stealth = ui::stealthController(*form);
    EXPECT_EQ(tickReminder(1), ".");
    stealth->setFeedRunning(true);
    EXPECT_EQ(tickReminder(10), "..........");
    stealth->setFeedRunning(false);
    EXPECT_EQ(tickReminder(3), ".*.");
}

TEST_F(SettingsTest, NoReminderWhileTheWindowIsInTheTray)
{
    trayHost = &fakeTray;
    writeIni(QStringLiteral("timlong=2\r\n"));
    start();
    ui::tray(*form)->hideWindow();
    ASSERT_FALSE(form->isVisible());
    // The countdown runs and starts again meanwhile.
    EXPECT_EQ(tickReminder(5), ".....");
    ui::tray(*form)->restoreFromTray();
    ASSERT_TRUE(form->isVisible());
    EXPECT_EQ(tickReminder(3), "*.*");
}

class WriteBackTest : public SettingsTest
{
protected:
    Reminders *startWith(const QString &ini, const QString &document)
    {
        writeIni(ini);
        start();
        ui::documentLoader(*form)->openDocument(document);
        return reminders();
    }
};

TEST_F(WriteBackTest, EveryFifthTickWithEditingOnTheShownTextGoesToTheFile)
{
    const QString path = doc(QStringLiteral("novel.txt"));
    writeGbk(path, QStringLiteral("第一章\r\n天色已晚。"));
    Reminders *r = startWith(QStringLiteral("SaveVisible=True\r\n"), path);
    ReadingView *view = ui::plainView(*form);
    ASSERT_FALSE(view->isHidden());
    view->setCaret(view->length());
    view->replaceSelection(QStringLiteral("夜深了。"));
    const QByteArray expected = codepage::encode(QStringLiteral("第一章\r\n天色已晚。夜深了。"));
    const qsizetype messages = dialogs.messages.size();
    for (int i = 1; i <= 4; ++i) {
        r->writeBackTick();
        EXPECT_NE(readBytes(path), expected) << i;
    }
    r->writeBackTick();
    EXPECT_EQ(readBytes(path), expected);
    // Nothing said, and the text still counts as changed.
    EXPECT_EQ(dialogs.messages.size(), messages);
    EXPECT_TRUE(form->state().document.changed);
    // Five ticks on, again, changed or not.
    writeBytes(path, "changed on disk");
    for (int i = 1; i <= 4; ++i)
        r->writeBackTick();
    EXPECT_EQ(readBytes(path), "changed on disk");
    r->writeBackTick();
    EXPECT_EQ(readBytes(path), expected);
}

TEST_F(WriteBackTest, TheRichViewsTextGoesToTheFileOfALargeDocument)
{
    const QString path = largeDocument(QStringLiteral("large.txt"));
    Reminders *r = startWith(QStringLiteral("SaveVisible=True\r\n"), path);
    ReadingView *rich = ui::richView(*form);
    ASSERT_FALSE(rich->isHidden());
    rich->setCaret(0);
    rich->replaceSelection(QStringLiteral("序。"));
    const QString shown = rich->text();
    for (int i = 0; i < 5; ++i)
        r->writeBackTick();
    EXPECT_EQ(readBytes(path), codepage::encode(shown));
}

TEST_F(WriteBackTest, TheRichTextSetAsideInTheTrayIsWhatIsWritten)
{
    trayHost = &fakeTray;
    const QString path = largeDocument(QStringLiteral("large.txt"));
    Reminders *r = startWith(QStringLiteral("SaveVisible=True\r\n"), path);
    ReadingView *rich = ui::richView(*form);
    rich->setCaret(0);
    rich->replaceSelection(QStringLiteral("序。"));
    const QString shown = rich->text();
    // In the tray the rich view's content is set aside, the view empty.
    ui::tray(*form)->minimizeToTray();
    ASSERT_FALSE(form->isVisible());
    ASSERT_EQ(rich->length(), 0);
    for (int i = 0; i < 5; ++i)
        r->writeBackTick();
    EXPECT_EQ(readBytes(path), codepage::encode(shown));
}

TEST_F(WriteBackTest, NothingIsWrittenWithEditingOffOrForAnRtf)
{
    const QString txt = doc(QStringLiteral("novel.txt"));
    writeGbk(txt, QStringLiteral("正文"));
    const QString rtf = doc(QStringLiteral("rich.rtf"));
    writeBytes(rtf, readBytes(QStringLiteral(QM_TEST_DATA "/richedit-gbk.rtf")));
    struct Case {
        const char *what;
        QString ini;
        QString path;
    } cases[] = {
        {"editing off", QStringLiteral("SaveVisible=False\r\n"), txt},
        {"an .rtf", QStringLiteral("SaveVisible=True\r\n"), rtf},
    };
    for (const Case &c : cases) {
        Reminders *r = startWith(c.ini, c.path);
        ReadingView *view = ui::documentLoader(*form)->visibleView();
        view->setCaret(0);
        view->replaceSelection(QStringLiteral("改"));
        const QByteArray before = readBytes(c.path);
        for (int i = 0; i < 10; ++i)
            r->writeBackTick();
        EXPECT_EQ(readBytes(c.path), before) << c.what;
        // The ticks were counted all the same.
        EXPECT_EQ(r->writeBackTicks(), 0) << c.what;
        r->writeBackTick();
        EXPECT_EQ(r->writeBackTicks(), 1) << c.what;
        form.reset();
    }
}

TEST_F(SettingsTest, AlwaysOnTopActsAtOnceAndIsKept)
{
    start();
    QAction *onTop = action("alwaysOnTopAction");
    ASSERT_FALSE(isKeptOnTop(form.get()));
    const WId id = form->winId();
    onTop->trigger();
    EXPECT_TRUE(onTop->isChecked());
    EXPECT_TRUE(isKeptOnTop(form.get()));
    // The same window, still on screen.
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->winId(), id);
    EXPECT_TRUE(form->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(quit());
    EXPECT_TRUE(iniText().contains(QStringLiteral("\r\nTopshow=1\r\n")));

    // At the next start the window is on top, the menu item checked; turned
    // off, it is kept so.
    start();
    EXPECT_TRUE(isKeptOnTop(form.get()));
    EXPECT_TRUE(action("alwaysOnTopAction")->isChecked());
    action("alwaysOnTopAction")->trigger();
    EXPECT_FALSE(isKeptOnTop(form.get()));
    EXPECT_FALSE(form->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(quit());
    EXPECT_TRUE(iniText().contains(QStringLiteral("\r\nTopshow=0\r\n")));
}

TEST_F(SettingsTest, BoldActsOnBothViewsAtOnce)
{
    start();
    QAction *bold = action("boldAction");
    bold->trigger();
    EXPECT_TRUE(ui::plainView(*form)->font().bold());
    EXPECT_TRUE(ui::richView(*form)->font().bold());
    bold->trigger();
    EXPECT_FALSE(ui::plainView(*form)->font().bold());
    EXPECT_FALSE(ui::richView(*form)->font().bold());
    bold->trigger();
    EXPECT_TRUE(quit());
    EXPECT_TRUE(iniText().contains(QStringLiteral("\r\nFcuti=True\r\n")));
}

TEST_F(SettingsTest, TheDialogHasItsControlsCaptionsAndTips)
{
    start();
    SettingsDialog *d = openSettings();
    ASSERT_TRUE(d->isVisible());
    EXPECT_EQ(d->windowTitle(), QStringLiteral("个性化设置"));
    EXPECT_FALSE(d->isModal());
    EXPECT_EQ(d->parentWidget(), form.get());
    struct Case {
        const char *name;
        QString caption;
        QString tip;
    } cases[] = {
        {"pageButtonsBox", QStringLiteral("显示上下翻页按钮"), {}},
        {"smartNextBox", QStringLiteral("智能加载下一文件"), {}},
        {"editingBox", QStringLiteral("开启编辑+保存功能"),
         QStringLiteral("文件若有改动，退出时将提示保存")},
        {"arrowKeysBox", QStringLiteral("开启→键加载下一文件"), QStringLiteral("← →键加载文件")},
        {"lockBox", QStringLiteral("禁止修改文字"), QStringLiteral("锁定文字，禁止修改")},
        {"reminderBox", QStringLiteral("防眼疲劳提醒"), {}},
        {"readWholeOption", QStringLiteral("二进制方式读取文件"),
         QStringLiteral("乱码时，请更改文件读取方式")},
        {"readLinesOption", QStringLiteral("顺序方式读取文件"),
         QStringLiteral("乱码时，请更改文件读取方式")},
        {"customIconBox", QStringLiteral("自定义图标"),
         QStringLiteral("自定义窗口图标，图标格式ico")},
        {"iconStyleBox", QStringLiteral("使用透明图标"), QStringLiteral("程序重启后有效")},
        {"settingsOkButton", QStringLiteral("确 定"), {}},
        {"settingsQuitButton", QStringLiteral("退 出"), {}},
    };
    for (const Case &c : cases) {
        auto *b = control<QAbstractButton>(d, c.name);
        ASSERT_NE(b, nullptr) << c.name;
        EXPECT_EQ(b->text(), c.caption) << c.name;
        EXPECT_EQ(b->toolTip(), c.tip) << c.name;
    }
    EXPECT_EQ(control<QLabel>(d, "minutesLabel")->text(), QStringLiteral("分钟"));
    EXPECT_EQ(control<QLabel>(d, "homepageLink")->text(),
              QStringLiteral("→访问作者主页！进行留言。"));
    // The keyboard starts at the first box.
    EXPECT_EQ(d->focusWidget(), control(d, "pageButtonsBox"));
}

TEST_F(SettingsTest, OpeningFillsTheDialogFromTheState)
{
    writeIni(QStringLiteral(
        "timlong=0\r\nnextfile=False\r\nRnextfile=True\r\nFopenbin=False\r\n"
        "Npagevisible=true\r\nTxtlocked=True\r\nSaveVisible=False\r\nicorgb=True\r\n"));
    start();
    SettingsDialog *d = openSettings();
    // The reminder off: "30" in a disabled box.
    EXPECT_FALSE(control(d, "reminderBox")->isChecked());
    EXPECT_FALSE(control<QLineEdit>(d, "minutesField")->isEnabled());
    EXPECT_EQ(control<QLineEdit>(d, "minutesField")->text(), QStringLiteral("30"));
    EXPECT_TRUE(control(d, "pageButtonsBox")->isChecked());
    EXPECT_TRUE(control(d, "smartNextBox")->isEnabled());
    EXPECT_FALSE(control(d, "smartNextBox")->isChecked());
    EXPECT_TRUE(control(d, "lockBox")->isChecked());
    EXPECT_FALSE(control(d, "editingBox")->isChecked());
    EXPECT_TRUE(control(d, "arrowKeysBox")->isChecked());
    EXPECT_TRUE(control<QRadioButton>(d, "readLinesOption")->isChecked());
    EXPECT_TRUE(control(d, "iconStyleBox")->isChecked());
    EXPECT_FALSE(control(d, "customIconBox")->isChecked());
    // Filling changed nothing.
    EXPECT_EQ(form->state().restMinutes, 0);
    EXPECT_FALSE(form->state().nextPageOpensNextFile);
    EXPECT_FALSE(form->state().readWhole);

    // Clearing the page buttons hides them at once and disables smart
    // loading without changing its check.
    control(d, "smartNextBox")->click();
    ASSERT_TRUE(form->state().nextPageOpensNextFile);
    control(d, "pageButtonsBox")->click();
    EXPECT_TRUE(ui::nextPageButton(*form)->isHidden());
    EXPECT_TRUE(ui::previousPageButton(*form)->isHidden());
    EXPECT_FALSE(control(d, "smartNextBox")->isEnabled());
    EXPECT_TRUE(control(d, "smartNextBox")->isChecked());
    EXPECT_TRUE(form->state().nextPageOpensNextFile);
}

TEST_F(SettingsTest, ANegativeIntervalIsRefusedByOkButStaysAfterQuit)
{
    start();
    SettingsDialog *d = openSettings();
    control(d, "reminderBox")->click();
    auto *field = control<QLineEdit>(d, "minutesField");
    ASSERT_TRUE(field->isEnabled());
    field->setText(QStringLiteral("-5"));
    leaveField(field);
    control<AeroButton>(d, "settingsOkButton")->click();
    const MessageRequest &m = dialogs.messages.constLast();
    EXPECT_EQ(m.text, QStringLiteral("时间设定不可以小于0"));
    EXPECT_EQ(m.title, QStringLiteral("提醒"));
    EXPECT_EQ(m.icon, MsgIcon::None);
    EXPECT_TRUE(m.systemModal);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(form->state().restMinutes, -5);

    control<AeroButton>(d, "settingsQuitButton")->click();
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(form->state().restMinutes, -5);
    // So the reminder comes at every minute of this run.
    EXPECT_EQ(tickReminder(3), "***");
}

TEST_F(SettingsTest, OkAppliesTheIntervalAndRestartsTheCountdown)
{
    start();
    SettingsDialog *d = openSettings();
    control(d, "reminderBox")->click();
    control<QLineEdit>(d, "minutesField")->setText(QStringLiteral(" 2.5分"));
    control<AeroButton>(d, "settingsOkButton")->click();
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(form->state().restMinutes, 2);
    EXPECT_TRUE(ui::part<QTimer>(*form, QStringLiteral("reminderTimer"))->isActive());
    EXPECT_EQ(tickReminder(4), ".*.*");

    // Cleared and confirmed: the timer stops, the interval is 0.
    d = openSettings();
    EXPECT_TRUE(control(d, "reminderBox")->isChecked());
    EXPECT_EQ(control<QLineEdit>(d, "minutesField")->text(), QStringLiteral("2"));
    control(d, "reminderBox")->click();
    control<AeroButton>(d, "settingsOkButton")->click();
    EXPECT_EQ(form->state().restMinutes, 0);
    EXPECT_FALSE(ui::part<QTimer>(*form, QStringLiteral("reminderTimer"))->isActive());
}

TEST_F(SettingsTest, EditingUnlocksTheViewsAndClearingItLocksThemAsTheLockSays)
{
    start(); // first run: locked, editing off
    ASSERT_TRUE(ui::plainView(*form)->isLocked());
    SettingsDialog *d = openSettings();
    QCheckBox *editing = control(d, "editingBox");
    ASSERT_TRUE(control(d, "lockBox")->isChecked());
    editing->click();
    EXPECT_TRUE(ui::saveAction(*form)->isVisible());
    EXPECT_TRUE(ui::editMenu(*form)->menuAction()->isVisible());
    EXPECT_FALSE(ui::plainView(*form)->isLocked());
    EXPECT_FALSE(ui::richView(*form)->isLocked());
    EXPECT_FALSE(control(d, "lockBox")->isEnabled());
    EXPECT_FALSE(control(d, "arrowKeysBox")->isEnabled());

    editing->click();
    EXPECT_FALSE(ui::saveAction(*form)->isVisible());
    EXPECT_FALSE(ui::editMenu(*form)->menuAction()->isVisible());
    EXPECT_TRUE(ui::plainView(*form)->isLocked());
    EXPECT_TRUE(ui::richView(*form)->isLocked());
    EXPECT_TRUE(control(d, "lockBox")->isEnabled());

    // With the lock cleared first, clearing editing leaves the views open.
    control(d, "lockBox")->click();
    editing->click();
    editing->click();
    EXPECT_FALSE(ui::plainView(*form)->isLocked());
    EXPECT_TRUE(quit());
    EXPECT_TRUE(iniText().contains(QStringLiteral("\r\nTxtlocked=False\r\n")));
}

TEST_F(SettingsTest, TheIconStyleIsKeptOnlyByOk)
{
    start();
    SettingsDialog *d = openSettings();
    control(d, "iconStyleBox")->click();
    const MessageRequest &m = dialogs.messages.constLast();
    EXPECT_EQ(m.text, QStringLiteral("软件下次启动生效！"));
    EXPECT_EQ(m.title, QStringLiteral("敬告！"));
    EXPECT_EQ(m.icon, MsgIcon::Warning);
    EXPECT_FALSE(form->state().customIcon);
    control<AeroButton>(d, "settingsQuitButton")->click();
    EXPECT_FALSE(form->state().customIcon);

    d = openSettings();
    EXPECT_FALSE(control(d, "iconStyleBox")->isChecked());
    control(d, "iconStyleBox")->click();
    control<AeroButton>(d, "settingsOkButton")->click();
    EXPECT_TRUE(form->state().customIcon);
    EXPECT_TRUE(quit());
    EXPECT_TRUE(iniText().contains(QStringLiteral("\r\nicorgb=True\r\n")));
}

TEST_F(SettingsTest, ACancelledIconChoiceClearsTheBoxAndTheIcon)
{
    // An icon kept from an earlier run.
    QImage picture(32, 32, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(programFile(QStringLiteral("old.ico"))));
    writeIni(QStringLiteral("Iconame=old.ico\r\n"));
    start();
    ASSERT_EQ(form->state().iconFile, programFile(QStringLiteral("old.ico")));
    SettingsDialog *d = openSettings();
    QCheckBox *box = control(d, "customIconBox");
    ASSERT_TRUE(box->isChecked());
    EXPECT_TRUE(control<QLabel>(d, "iconPreview")->isVisible());

    // Cleared: the icon goes. Checked again and the dialog cancelled: the
    // box clears itself.
    box->click();
    EXPECT_TRUE(form->state().iconFile.isEmpty());
    box->click();
    ASSERT_EQ(dialogs.openRequests.size(), 1);
    const FileDialogRequest &r = dialogs.openRequests.front();
    EXPECT_EQ(r.title, QStringLiteral("打开文件"));
    EXPECT_EQ(r.filterName, QStringLiteral("图标文件(*.ico)"));
    EXPECT_EQ(r.pattern, QStringLiteral("*.ico"));
    EXPECT_EQ(QDir(r.initialFolder).absolutePath(), QDir(programDir.path()).absolutePath());
    EXPECT_FALSE(box->isChecked());
    EXPECT_TRUE(form->state().iconFile.isEmpty());
    EXPECT_FALSE(control<QLabel>(d, "iconPreview")->isVisible());
    EXPECT_TRUE(quit());
    EXPECT_TRUE(iniText().contains(QStringLiteral("\r\nIconame=\r\n")));
}

TEST_F(SettingsTest, AChosenIconIsCopiedIntoTheProgramFolderAndShown)
{
    QImage picture(24, 24, QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    const QString chosen = doc(QStringLiteral("my icon.png"));
    ASSERT_TRUE(picture.save(chosen));
    start();
    const qint64 before = form->windowIcon().cacheKey();
    SettingsDialog *d = openSettings();
    dialogs.openAnswers.push_back(chosen);
    control(d, "customIconBox")->click();
    const QString kept = programFile(QStringLiteral("my icon.png"));
    EXPECT_EQ(form->state().iconFile, kept);
    EXPECT_TRUE(QFile::exists(kept));
    EXPECT_TRUE(QFile::exists(chosen)); // the user's own file stays
    EXPECT_TRUE(control<QLabel>(d, "iconPreview")->isVisible());
    EXPECT_NE(form->windowIcon().cacheKey(), before);
    auto *tools = form->findChild<TextToolsWindow *>();
    ASSERT_NE(tools, nullptr);
    EXPECT_EQ(tools->windowIcon().cacheKey(), form->windowIcon().cacheKey());
    EXPECT_EQ(d->windowIcon().cacheKey(), form->windowIcon().cacheKey());
    EXPECT_EQ(form->windowIcon().pixmap(24).toImage().pixelColor(12, 12), QColor(Qt::blue));
    EXPECT_TRUE(quit());
    EXPECT_TRUE(iniText().contains(QStringLiteral("\r\nIconame=my icon.png\r\n")));
}

TEST_F(SettingsTest, TheLinkLightsUpAndOpensTheHomepage)
{
    start();
    SettingsDialog *d = openSettings();
    auto *link = control<QLabel>(d, "homepageLink");
    auto *frame = ui::part<LinkFrame>(*d, QStringLiteral("linkFrame"));
    const QColor back = d->palette().color(QPalette::Window);
    ASSERT_EQ(frame->fill(), back);
    EXPECT_EQ(frame->borderWidth(), 4);

    auto mouse = [](QWidget *w, QEvent::Type type, QPoint at, Qt::MouseButton button,
                    Qt::MouseButtons held) {
        QMouseEvent e(type, at, w->mapToGlobal(at), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &e);
    };
    // Over the dialog inside the frame, then outside it.
    mouse(d, QEvent::MouseMove, frame->geometry().topLeft() + QPoint(3, 3), Qt::NoButton,
          Qt::NoButton);
    EXPECT_EQ(frame->fill(), SettingsDialog::linkHoverFill());
    EXPECT_EQ(frame->borderWidth(), 2);
    mouse(d, QEvent::MouseMove, QPoint(2, 2), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(frame->fill(), back);
    EXPECT_EQ(frame->borderWidth(), 4);

    const QPoint at = link->rect().center();
    mouse(link, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(frame->fill(), SettingsDialog::linkHoverFill());
    mouse(link, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(frame->fill(), SettingsDialog::linkPressedFill());
    EXPECT_TRUE(browser.opened.isEmpty());
    mouse(link, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(frame->fill(), SettingsDialog::linkHoverFill());
    EXPECT_EQ(browser.opened, QList<QUrl>{QUrl(homepageAddress())});
}

TEST_F(SettingsTest, TheDialogStaysOnTopWhileTheReaderWasStartedSo)
{
    for (const bool onTop : {false, true}) {
        writeIni(QStringLiteral("Topshow=%1\r\n").arg(onTop ? 1 : 0));
        start();
        SettingsDialog *d = openSettings();
        EXPECT_EQ(isKeptOnTop(d), onTop);
        // The menu item changes the main window only, until the next start.
        action("alwaysOnTopAction")->trigger();
        control<AeroButton>(d, "settingsQuitButton")->click();
        d = openSettings();
        EXPECT_EQ(isKeptOnTop(d), onTop);
        form.reset();
    }
}

} // namespace
