#pragma once
// The main window: assembles the menus, the side bar, the two reading views
// and the subsystems (history, navigation, tray, stealth, options,
// appearance), and connects their signals. The rules live in the subsystems.
//
// A subsystem plugs in by being constructed in the constructor with the
// parts it works on (menu actions are found by their object names), by
// having its signals connected there, and, when it has something to do at
// exit, by answering shuttingDown() (connected in the order the answers
// must come).

#include "core/readerstate.h"
#include "gui/controls/twipsplaces.h"

#include <QIcon>
#include <QMainWindow>
#include <QRect>
#include <QStringList>
#include <array>
#include <memory>

class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QRadioButton;
class QTimer;

namespace qm
{

class AeroButton;
class AppearanceCommands;
class BookmarkWindow;
class AutoTurn;
class ChapterWindow;
class Browser;
class Dialogs;
class DocumentLoader;
class DriveList;
class EditController;
class FindBar;
class FileList;
class FolderList;
class ForeignWindows;
class HistoryController;
class MonitorOff;
class MonitorPower;
class Navigation;
class OptionsController;
class ReaderOptionsController;
class ReadingView;
class Reminders;
class SettingsDialog;
class SessionLock;
class SideBarDeletion;
class StealthController;
class TextTools;
class TrayController;
class TrayHost;
class WebCommands;

class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    MainWindow(Dialogs &dialogs, ForeignWindows &windows, TrayHost &trayHost,
               QWidget *parent = nullptr);
    ~MainWindow() override;

    // Start-up: everything up to showing the window. `commandLine` is the
    // program's arguments joined with single blanks.
    void start(const QString &commandLine);

    // The state every part of the reader shares.
    ReaderState &state() { return m_state; }
    const ReaderState &state() const { return m_state; }
    // A quit signal asked for the shutdown: once closed() came, nothing of
    // what the signal interrupted may go on (a start-up half done, the
    // caller of a box), so the program ends without returning to it.
    bool quitBySignalAsked() const { return m_quitSignalled; }
    bool sideBarShown() const { return m_sideBar; }
    // The boss key and automatic page turning.
    ReaderOptionsController *readerOptions() const { return m_readerOptions; }
    AutoTurn *autoTurn() const { return m_autoTurn; }

    // The desktop's browser, the monitor's power and the session lock; the
    // window starts with the real ones. Tests hand in their fakes here.
    void useDesktopServices(Browser &browser, MonitorPower &monitor, SessionLock &lock);

public slots:
    // A later start of the program handed its command line over: the window
    // comes to the front (also from the tray) and opens what the command line
    // names, as at start-up. Its path must be absolute (the later start made
    // it so in its own folder). While long work runs (a conversion, a split,
    // a merge) the hand-over waits and comes when the work has ended.
    void openHandedOver(const QString &commandLine);
    // The system asks the program to end (a logout, kill): the one path of a
    // signal-driven shutdown. Nobody may be there, so nothing waits for a
    // person: no question is asked, the boxes and dialogs that are up close
    // (a shutdown waiting in one goes on), failed writes go to standard
    // error. The shutdown then runs as always (runShutdown(), where any step
    // for this case belongs) and closed() follows, once however many
    // signals come.
    void quitBySignal();

signals:
    // The exit goes ahead (nothing was left to save, or the user chose):
    // each subsystem does its part, in the order connected.
    void shuttingDown();
    // The shutdown ran and the window closed: the program ends.
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildMenus();
    void buildSettings();
    void buildControls();
    void buildSubsystems();
    void connectSubsystems();
    void wireSideBar();
    void applyColours();
    void layoutClient();
    void toggleSideBar();
    void openWithDialog();
    void showAbout();
    void openChosenFile();
    void dropFiles(const QStringList &paths);
    void pointSideBarAt(const QString &path);
    // The keyboard goes to the view that shows the document, so paging and
    // the arrow keys act at once.
    void focusView();
    bool runShutdown(); // false: the exit was cancelled
    void openWaitingHandOvers();
    // Runs the shutdown; when it went through, marks it done and emits
    // closed(). False when the user cancelled it.
    bool shutDown();

    ReaderState m_state;
    Dialogs &dialogs;
    ForeignWindows &windows;
    TrayHost &trayHost;

    // Subsystems.
    DocumentLoader *m_loader = nullptr;
    HistoryController *m_history = nullptr;
    Navigation *m_navigation = nullptr;
    TrayController *m_tray = nullptr;
    StealthController *m_stealth = nullptr;
    OptionsController *m_options = nullptr;
    TextTools *m_textTools = nullptr;
    Reminders *m_reminders = nullptr;
    SettingsDialog *m_settings = nullptr;
    EditController *m_editing = nullptr;
    MonitorOff *m_monitorOff = nullptr;
    WebCommands *m_web = nullptr;
    SideBarDeletion *m_deletion = nullptr;
    FindBar *m_findBar = nullptr;
    ChapterWindow *m_chapters = nullptr;
    BookmarkWindow *m_bookmarks = nullptr;
    AutoTurn *m_autoTurn = nullptr;
    ReaderOptionsController *m_readerOptions = nullptr;

    // The real desktop services, used unless others are handed in.
    std::unique_ptr<Browser> m_desktopBrowser;
    std::unique_ptr<MonitorPower> m_monitorPower;
    SessionLock *m_sessionLock = nullptr;
    AppearanceCommands *m_appearance = nullptr;

    // Menus and items.
    QMenu *reopenMenu = nullptr;
    QMenu *fileMenu, *formatMenu, *editMenu, *toolsMenu, *conversionMenu, *novelSitesMenu,
        *recentMenu, *helpMenu, *fileListMenu;
    QAction *openAction, *saveAction, *alwaysOnTopAction, *monitorOffAction, *exitAction;
    QAction *fontLargerAction, *fontSmallerAction, *boldAction, *textColourAction,
        *backColourAction, *fontAction;
    QAction *undoAction, *cutAction, *copyAction, *pasteAction, *deleteAction, *clearAction;
    QAction *pageButtonsAction, *sideBarAction, *stealthAction, *toTraditionalAction,
        *toSimplifiedAction, *textToolsAction, *settingsAction;
    std::array<QAction *, 7> novelSiteActions{};
    QAction *helpContentsAction, *homepageAction, *aboutAction, *previousFileAction,
        *nextFileAction;
    QAction *deleteFolderAction, *deleteFileAction, *fileManagerAction;
    QAction *findAction, *chaptersAction;
    QAction *addBookmarkAction = nullptr, *bookmarksAction = nullptr;
    QAction *autoTurnAction, *readerOptionsAction;

    // The client area: the side bar and the two views.
    QWidget *client;
    ReadingView *plainView, *richView;
    QLabel *charCountLabel;
    QRadioButton *fileBrowserOption, *recentOption;
    DriveList *driveList;
    FolderList *folderList;
    FileList *fileList;
    AeroButton *sideBarToggle;
    QIcon appIcon, standardIcon;

    // Command lines handed over while long work ran, oldest first.
    QStringList m_waitingHandOvers;
    bool m_shutdownDone = false;
    bool m_inShutdown = false;
    bool m_askNothing = false;
    bool m_quitSignalled = false;
    bool m_sideBar = true;
    // The design places have been given to the client's controls.
    bool m_placed = false;
    TwipsPlaces m_places;
};

} // namespace qm
