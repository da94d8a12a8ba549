// Wiring of the main window to its stealth subsystem: the panel Frame2, the
// step and capture timers and the floating bar.
#include "gui/controls/aerobutton.h"
#include "gui/sidebar/filelist.h"
#include "textview/readingview.h"
#include "gui/stealth/form3.h"
#include "gui/stealth/stealthcontroller.h"
#include "gui/mainwindow/form1.h"

#include <QAction>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>

namespace qm
{

namespace
{

// Selecting a choice runs its click behaviour, however it was selected; a
// click on the choice that is already selected runs it again (choosing
// another window for "指定窗口标题栏").
void onChoice(QRadioButton *button, QObject *context, std::function<void()> behaviour)
{
    QObject::connect(button, &QAbstractButton::toggled, context, [behaviour](bool on) {
        if (on)
            behaviour();
    });
    QObject::connect(button, &QAbstractButton::pressed, context, [button] {
        button->setProperty("qmSelectedBeforePress", button->isChecked());
    });
    QObject::connect(button, &QAbstractButton::clicked, context, [button, behaviour] {
        if (button->property("qmSelectedBeforePress").toBool())
            behaviour();
    });
}

} // namespace

void Form1::wireStealth()
{
    StealthParts parts;
    parts.mainWindow = this;
    parts.Text1 = Text1;
    parts.text12 = text12;
    parts.Frame2 = Frame2;
    parts.Text2 = Text2;
    parts.Text3 = Text3;
    parts.Command3 = Command3;
    parts.Command4 = Command4;
    parts.Option1 = Option1;
    parts.Frame4 = Frame4;
    parts.Option2 = Option2;
    parts.Option3 = Option3;
    parts.Timer2 = Timer2;
    parts.Timer3 = Timer3;
    parts.FeedText = &FeedText;
    parts.FeedPos = &FeedPos;
    parts.FeedChunk = &FeedChunk;
    // Minimising hides the window into the tray; without a tray it stays an
    // ordinary minimised window, never out of reach. A window already out of
    // sight is not minimised again (that would stash an emptied rich view).
    parts.minimizeMain = [this] {
        if (isHidden() || isMinimized())
            return;
        if (trayAvailable())
            minimizeToTray();
        else
            showMinimized();
    };
    parts.hideMain = [this] {
        if (trayAvailable())
            hide();
        else if (!isHidden() && !isMinimized())
            showMinimized();
    };
    parts.restoreMain = [this] { OpenMeClick(); };
    parts.richStash = [this] { return StashedRichText.get(); };

    // The bar is a window of its own, not a child of the main window, so it
    // stays up while the main window is hidden or minimised.
    auto bar = std::make_unique<Form3>();
    bar->hide();
    form3 = bar.get();
    stealth = new StealthController(parts, m, windows, dialogs, std::move(bar), this);

    connect(Command3, &QAbstractButton::clicked, stealth, &StealthController::Command3Click);
    connect(Command4, &QAbstractButton::clicked, stealth, &StealthController::Command4Click);
    connect(Command6, &QAbstractButton::clicked, stealth, &StealthController::Command6Click);
    connect(Command7, &QAbstractButton::clicked, stealth, &StealthController::Command7Click);
    connect(Text2, &QLineEdit::textChanged, stealth, &StealthController::Text2Change);
    connect(Text3, &QLineEdit::textChanged, stealth, &StealthController::Text3Change);
    // An interval of 0 keeps the timer idling; its events are no steps.
    connect(Timer2, &QTimer::timeout, stealth, [this] {
        if (stealth->feedIntervalMs() > 0)
            stealth->Timer2Timer();
    });
    connect(Timer3, &QTimer::timeout, stealth, &StealthController::Timer3Timer);
    // The line choice sits inside the target choice's frame; each is a group
    // of its own.
    auto *targets = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i)
        targets->addButton(Option1[i], i);
    auto *lines = new QButtonGroup(this);
    lines->addButton(Option2);
    lines->addButton(Option3);
    for (int i = 0; i < 3; ++i)
        onChoice(Option1[i], stealth, [this] { stealth->Option1Click(); });
    onChoice(Option2, stealth, [this] { stealth->Option2Click(); });
    onChoice(Option3, stealth, [this] { stealth->Option3Click(); });

    // After the panel's own toggle: the number fields take the file list's
    // colour.
    connect(btread, &QAction::triggered, this, [this] {
        const QColor back = File1->palette().color(QPalette::Base);
        for (QLineEdit *field : {Text2, Text3}) {
            QPalette p = field->palette();
            p.setColor(QPalette::Base, back);
            field->setPalette(p);
        }
    });

    // Shutdown: a running feed ends as the stop button ends it, so other
    // windows get their titles back and the place reached is recorded.
    StopFeed = [this] {
        stealth->stopFeed();
        stealth->RestoreTargetTitle();
    };
    UnloadOthers = [this, others = UnloadOthers] {
        if (others)
            others();
        form3->BarStop(); // the bar goes with the program
    };
}

} // namespace qm
