#pragma once
// The main window: owns the widgets and menus and wires them to the
// subsystems. Members are named as the user interface names them.

#include "core/options.h"
#include "core/readerstate.h"
#include "gui/history/historymenu.h"
#include "gui/mainwindow/documentloader.h"
#include "textview/readingview.h"

#include <QHash>
#include <QMainWindow>
#include <QRect>
#include <array>
#include <functional>
#include <optional>

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QRadioButton;
class QSystemTrayIcon;
class QTimer;
class QToolButton;

namespace qm
{

class AeroButton;
class Dialogs;
class DriveList;
class FileList;
class FolderList;
class ForeignWindows;
class ReadingView;

class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    MainWindow(Dialogs &dialogs, ForeignWindows &windows, QWidget *parent = nullptr);
    ~MainWindow() override;

    // Start-up: everything up to showing the window. `commandLine` is the
    // program's arguments joined with single blanks.
    void start(const QString &commandLine);
    // A later start of the program handed its command line over: the window
    // comes to the front (also from the tray) and opens what the command line
    // names, as at start-up.
    void openHandedOver(const QString &commandLine);

    // Exit command of the tray menu.
    void trayExitChosen();
    // The system asks the program to end (a logout, kill): the shutdown runs
    // without a question, as nobody may be there to answer it.
    void quitBySignal();
    void exitChosen();
    void openWithDialog();
    void openChosenFile();
    void dropFiles(const QStringList &paths);
    void toggleSideBar();
    void togglePageButtons();
    void minimizeToTray();
    void restoreFromTray();
    bool sideBarShown() const;
    bool trayAvailable() const;

    // Hooks filled in by the subsystems the form hosts. An empty hook is a
    // step whose part is not there (start-up and shutdown skip it).
    std::function<void()> saveCommand; // the Save command's place at exit
    std::function<void()> loadOptions;
    std::function<void()> saveOptions;
    std::function<void()> loadHistory;
    std::function<void()> saveHistory;    // writes, and reports a failure
    std::function<bool()> writeHistory;   // writes; false when that failed
    std::function<void()> endRunningFeed; // a running stealth feed ends, titles back
    std::function<void()> unloadOthers;
    std::function<void(int key)> formKeyDown;
    std::function<void(int index)> historyItemChosen; // Click of a `historyMenu` item

    ReaderState state;
    Dialogs &dialogs;
    ForeignWindows &windows;
    DocumentLoader *loader = nullptr;
    HistoryMenu *historyMenu = nullptr;
    // The rich view's content while the window is hidden in the tray.
    std::unique_ptr<ViewStash> richViewStash;
    QString stashedRichViewText() const
    {
        return richViewStash ? richViewStash->text() : QString();
    }
    int writeBackTicks = 0;
    qint32 feedPos = 0;
    QString feedChunk;
    QString feedText;

    // Menus and items.
    QMenu *fileMenu, *formatMenu, *editMenu, *toolsMenu, *conversionMenu, *novelSitesMenu,
        *recentMenu, *helpMenu;
    QMenu *fileListMenu, *trayMenu;
    QAction *openAction, *saveAction, *alwaysOnTopAction, *monitorOffAction, *exitAction;
    QAction *fontLargerAction, *fontSmallerAction, *boldAction, *textColourAction,
        *backColourAction, *fontAction;
    QAction *undoAction, *cutAction, *copyAction, *pasteAction, *deleteAction, *clearAction;
    QAction *pageButtonsAction, *sideBarAction, *stealthAction, *toTraditionalAction,
        *toSimplifiedAction, *textToolsAction, *settingsAction;
    std::array<QAction *, 7> novelSiteActions{};
    QAction *helpContentsAction, *homepageAction, *previousFileAction, *nextFileAction;
    QAction *deleteFolderAction, *deleteFileAction, *fileManagerAction, *trayOpenAction,
        *trayExitAction;

    // Controls.
    QWidget *client;
    ReadingView *plainView, *richView;
    QLabel *charCountLabel;
    QRadioButton *fileBrowserOption, *recentOption;
    DriveList *driveList;
    FolderList *folderList;
    FileList *fileList;
    QListWidget *recentList;
    AeroButton *sideBarToggle, *nextPageButton, *previousPageButton;
    QGroupBox *stealthPanel, *targetFrame;
    QWidget *lineCountFrame;
    AeroButton *stealthCloseButton, *startButton, *stopButton;
    std::array<QLabel *, 2> panelLabels{};
    QLineEdit *chunkSizeField, *intervalField;
    QToolButton *intervalDownButton, *intervalUpButton;
    std::array<QRadioButton *, 3> targetOptions{};
    QRadioButton *singleLineOption, *doubleLineOption;
    QTimer *writeBackTimer, *feedTimer, *captureTimer, *reminderTimer;
    QSystemTrayIcon *tray = nullptr;
    QIcon appIcon, hiddenStateIcon;

    // navigation
    // What the next-page button remembers of the page buttons' visibility,
    // for the settings file.
    PageButtonsMark pageButtonsMark = PageButtonsMark::Unset;
    // The caret recorded at the last page turn; "下一页" moves on to the next
    // file when the caret has not moved since.
    std::optional<qint64> endMark;
    // Minutes left of the eye-rest countdown.
    qint16 reminderMinutesLeft = 0;
    void nextPage();           // "下一页"
    void previousPage();       // "上一页"
    void stepSeries(int step); // -1 previous, +1 next file of the series
    void wireLayout();         // hover, side-bar list menus (called by wireNavigation)
    // Whether the desktop offers a tray right now; tests may stand in for it.
    std::function<bool()> trayHostPresent;
    // Whether a single click on the tray icon brings the window back.
    std::function<bool()> trayClickRestores;
    // While the window is hidden in the tray: brings it back should the tray
    // have gone away.
    void checkTrayStillThere();
    QTimer *trayWatchTimer = nullptr;

    // stealth
    class FloatingBar *floatingBar = nullptr;   // the floating text bar, hidden at start
    class StealthController *stealth = nullptr; // stealthPanel's handlers, feedTimer, captureTimer

signals:
    // The shutdown ran and the window closed: the program ends.
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    // Each subsystem's wiring lives in its own file (form1_<name>.cpp).
    void wireHistory();
    void wireOptions();
    void wireNavigation();
    void wireStealth();
    void registerTray();

    void buildMenus();
    void buildControls();
    void buildStealthPanel();
    void applyDefaults();
    void applyColours();
    void layoutClient();
    void setClientGeometry(QWidget *w, int leftTw, int topTw, int widthTw, int heightTw);
    bool runShutdown(); // false: the exit was cancelled
    // Tells the user, once a run, of the program files that could not be
    // written since the last call.
    void reportWriteFailures();
    void pointSideBarAt(const QString &path);
    // The keyboard goes to the view that shows the document, so paging and
    // the arrow keys act at once.
    void focusView();

    bool m_shutdownDone = false;
    bool m_inShutdown = false;
    bool m_askNothing = false;
    bool m_writeFailureReported = false;
    // Where the window stood when it last left the screen (its client
    // area), so it comes back there rather than where the window manager
    // would place a new window.
    std::optional<QRect> m_placeBeforeHide;
    bool m_sideBar = true;
    // The design places have been given to the client's controls.
    bool m_placed = false;
    // Each client control's place in twips, so that repeated layouts do not
    // accumulate pixel rounding.
    QHash<const QWidget *, QRect> m_twips;
};

} // namespace qm
