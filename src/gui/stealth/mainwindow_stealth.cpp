// Wiring of the main window to its stealth subsystem: the panel stealthPanel, the
// step and capture timers and the floating bar.
#include "gui/controls/aerobutton.h"
#include "gui/mainwindow/mainwindow.h"
#include "gui/sidebar/filelist.h"
#include "gui/stealth/floatingbar.h"
#include "gui/stealth/stealthcontroller.h"
#include "textview/readingview.h"

#include <QAction>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <memory>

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
    // Whether the choice was selected when the press began; a click then
    // asks for its behaviour again.
    auto selectedBeforePress = std::make_shared<bool>(false);
    QObject::connect(button, &QAbstractButton::pressed, context,
                     [button, selectedBeforePress] { *selectedBeforePress = button->isChecked(); });
    QObject::connect(button, &QAbstractButton::clicked, context, [selectedBeforePress, behaviour] {
        if (*selectedBeforePress)
            behaviour();
    });
}

} // namespace

void MainWindow::wireStealth()
{
    StealthParts parts;
    parts.mainWindow = this;
    parts.plainView = plainView;
    parts.richView = richView;
    parts.stealthPanel = stealthPanel;
    parts.chunkSizeField = chunkSizeField;
    parts.intervalField = intervalField;
    parts.startButton = startButton;
    parts.stopButton = stopButton;
    parts.targetOptions = targetOptions;
    parts.lineCountFrame = lineCountFrame;
    parts.singleLineOption = singleLineOption;
    parts.doubleLineOption = doubleLineOption;
    parts.feedTimer = feedTimer;
    parts.captureTimer = captureTimer;
    parts.feedText = &feedText;
    parts.feedPos = &feedPos;
    parts.feedChunk = &feedChunk;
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
    parts.restoreMain = [this] { restoreFromTray(); };
    parts.richStash = [this] { return richViewStash.get(); };

    // The bar is a window of its own, not a child of the main window, so it
    // stays up while the main window is hidden or minimised.
    auto bar = std::make_unique<FloatingBar>();
    bar->hide();
    floatingBar = bar.get();
    stealth = new StealthController(parts, state, windows, dialogs, std::move(bar), this);

    connect(startButton, &QAbstractButton::clicked, stealth, &StealthController::startFeed);
    connect(stopButton, &QAbstractButton::clicked, stealth, &StealthController::stopFeed);
    connect(intervalDownButton, &QAbstractButton::clicked, stealth,
            &StealthController::intervalDown);
    connect(intervalUpButton, &QAbstractButton::clicked, stealth, &StealthController::intervalUp);
    connect(chunkSizeField, &QLineEdit::textChanged, stealth, &StealthController::chunkSizeEdited);
    connect(intervalField, &QLineEdit::textChanged, stealth, &StealthController::intervalEdited);
    // An interval of 0 keeps the timer idling; its events are no steps.
    connect(feedTimer, &QTimer::timeout, stealth, [this] {
        if (stealth->feedIntervalMs() > 0)
            stealth->feedStep();
    });
    connect(captureTimer, &QTimer::timeout, stealth, &StealthController::captureFrontWindow);
    // The line choice sits inside the target choice's frame; each is a group
    // of its own.
    auto *targets = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i)
        targets->addButton(targetOptions[i], i);
    auto *lines = new QButtonGroup(this);
    lines->addButton(singleLineOption);
    lines->addButton(doubleLineOption);
    for (int i = 0; i < 3; ++i)
        onChoice(targetOptions[i], stealth, [this] { stealth->targetChosen(); });
    onChoice(singleLineOption, stealth, [this] { stealth->singleLineChosen(); });
    onChoice(doubleLineOption, stealth, [this] { stealth->doubleLineChosen(); });

    // After the panel's own toggle: the number fields take the file list's
    // colour.
    connect(stealthAction, &QAction::triggered, this, [this] {
        const QColor back = fileList->palette().color(QPalette::Base);
        for (QLineEdit *field : {chunkSizeField, intervalField}) {
            QPalette p = field->palette();
            p.setColor(QPalette::Base, back);
            field->setPalette(p);
        }
    });

    // Shutdown: a running feed ends as the stop button ends it, so other
    // windows get their titles back and the place reached is recorded.
    endRunningFeed = [this] {
        stealth->endFeedAtShutdown();
        stealth->restoreTargetTitle();
    };
    unloadOthers = [this, others = unloadOthers] {
        if (others)
            others();
        floatingBar->stopFromBar(); // the bar goes with the program
    };
}

} // namespace qm
