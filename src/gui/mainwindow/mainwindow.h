#pragma once
// The main window: assembles the menus, the side bar, the two reading views
// and the subsystems (history, navigation, tray, stealth, options), and
// connects their signals. The rules live in the subsystems.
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
#include <array>

class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QRadioButton;
class QTimer;

namespace qm
{

class AeroButton;
class Dialogs;
class DocumentLoader;
class DriveList;
class FileList;
class FolderList;
class ForeignWindows;
class HistoryController;
class Navigation;
class OptionsController;
class ReadingView;
class StealthController;
class TextTools;
class TrayController;
class TrayHost;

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
    bool sideBarShown() const { return m_sideBar; }

public slots:
    // A later start of the program handed its command line over: the window
    // comes to the front (also from the tray) and opens what the command line
    // names, as at start-up.
    void openHandedOver(const QString &commandLine);
    // The system asks the program to end (a logout, kill): the shutdown runs
    // without a question, as nobody may be there to answer it.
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

    // Menus and items.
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

    // The client area: the side bar and the two views.
    QWidget *client;
    ReadingView *plainView, *richView;
    QLabel *charCountLabel;
    QRadioButton *fileBrowserOption, *recentOption;
    DriveList *driveList;
    FolderList *folderList;
    FileList *fileList;
    AeroButton *sideBarToggle;
    QTimer *writeBackTimer, *reminderTimer;
    int writeBackTicks = 0;
    // Minutes left of the eye-rest countdown.
    qint16 reminderMinutesLeft = 0;
    QIcon appIcon, standardIcon;

    bool m_shutdownDone = false;
    bool m_inShutdown = false;
    bool m_askNothing = false;
    bool m_sideBar = true;
    // The design places have been given to the client's controls.
    bool m_placed = false;
    TwipsPlaces m_places;
};

} // namespace qm
