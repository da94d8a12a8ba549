#pragma once
// The main window: owns the widgets and menus and wires them to the
// subsystems. Members are named as the user interface names them.

#include "gui/history/historymenu.h"
#include "gui/mainwindow/loader.h"
#include "textview/readingview.h"
#include "core/module1.h"

#include <QMainWindow>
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

class Form1 : public QMainWindow
{
    Q_OBJECT
public:
    Form1(Dialogs &dialogs, ForeignWindows &windows, QWidget *parent = nullptr);
    ~Form1() override;

    // Start-up: everything up to showing the window. `commandLine` is the
    // program's arguments joined with single blanks.
    void Load(const QString &commandLine);
    // A later start of the program handed its command line over: the window
    // comes to the front (also from the tray) and opens what the command line
    // names, as at start-up.
    void openHandedOver(const QString &commandLine);

    // Exit command of the tray menu.
    void closeMeClick();
    // The system asks the program to end (a logout, kill): the shutdown runs
    // without a question, as nobody may be there to answer it.
    void quitBySignal();
    void MUNexitClick();
    void OpenClick();
    void File1Click();
    void dropFiles(const QStringList &paths);
    void CmdleftClick();
    void ManuCmdVClick();
    void minimizeToTray();
    void OpenMeClick();
    bool sideBarShown() const;
    bool trayAvailable() const;

    // Hooks filled in by the subsystems the form hosts. An empty hook is a
    // step whose part is not there (start-up and shutdown skip it).
    std::function<void()> SaveCommand; // the Save command's place at exit
    std::function<void()> LoadOptions;
    std::function<void()> SaveOptions;
    std::function<void()> LoadHistory;
    std::function<void()> SaveHistory;
    std::function<void()> StopFeed; // a running stealth feed ends, titles back
    std::function<void()> UnloadOthers;
    std::function<void(int key)> FormKeyDown;
    std::function<void(int index)> LishiClick; // Click of a `Lishi` item

    Module1 m;
    Dialogs &dialogs;
    ForeignWindows &windows;
    DocumentLoader *loader = nullptr;
    HistoryMenu *Lishi = nullptr;
    // The rich view's content while the window is hidden in the tray.
    std::unique_ptr<ViewStash> StashedRichText;
    QString stashedRichText() const { return StashedRichText ? StashedRichText->text : QString(); }
    int TimerTicks = 0;
    qint32 FeedPos = 0;
    QString FeedChunk;
    QString FeedText;

    // Menus and items.
    QMenu *Munfile, *FONTA, *Edit, *ManuTools, *ManuJF, *Manufindread, *MANULI, *manuhelp;
    QMenu *ManuFile, *Meminico;
    QAction *Open, *Save, *ManuTop, *Manuclosesceen, *MUNexit;
    QAction *ZFSIZE, *Xfsize, *Fcuti, *Fcolor, *Bcolor, *ManuFont;
    QAction *Undo, *x, *Copy, *ZHT, *Del, *QIKONG;
    QAction *ManuCmdV, *ManuCB, *btread, *ManuJtoF, *ManuFtoJ, *frm2, *Manuoption;
    std::array<QAction *, 7> Manufindx{};
    QAction *about, *ManuMYsite, *ManuUpFile, *ManuDownFile;
    QAction *ManuDelFolder, *ManuDelF, *ManuFileoption, *OpenMe, *closeMe;

    // Controls.
    QWidget *client;
    ReadingView *Text1, *text12;
    QLabel *LabLenStr;
    QRadioButton *Option4, *Option5;
    DriveList *Drive1;
    FolderList *Dir1;
    FileList *File1;
    QListWidget *List1;
    AeroButton *Cmdleft, *Command1, *Command2;
    QGroupBox *Frame2, *Frame3;
    QWidget *Frame4;
    AeroButton *command5, *Command3, *Command4;
    std::array<QLabel *, 2> Label2{};
    QLineEdit *Text2, *Text3;
    QToolButton *Command6, *Command7;
    std::array<QRadioButton *, 3> Option1{};
    QRadioButton *Option2, *Option3;
    QTimer *Timer1, *Timer2, *Timer3, *Timer4;
    QSystemTrayIcon *tray = nullptr;
    QIcon Image1, Image2ico;

    // navigation
    void Command1Click();    // "下一页"
    void Command2Click();    // "上一页"
    void StepFile(int step); // -1 previous, +1 next file of the series
    void wireLayout();       // hover, side-bar list menus (called by wireNavigation)
    // Whether the desktop offers a tray right now; tests may stand in for it.
    std::function<bool()> TrayHostPresent;
    // Whether a single click on the tray icon brings the window back.
    std::function<bool()> TrayClickRestores;
    // While the window is hidden in the tray: brings it back should the tray
    // have gone away.
    void checkTrayStillThere();
    QTimer *TrayWatch = nullptr;

    // stealth
    class Form3 *form3 = nullptr;               // the floating text bar, hidden at start
    class StealthController *stealth = nullptr; // Frame2's handlers, Timer2, Timer3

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
    void pointSideBarAt(const QString &path);
    // The keyboard goes to the view that shows the document, so paging and
    // the arrow keys act at once.
    void focusView();

    bool m_shutdownDone = false;
    bool m_inShutdown = false;
    bool m_askNothing = false;
    // Where the window stood when it last left the screen (its client
    // area), so it comes back there rather than where the window manager
    // would place a new window.
    std::optional<QRect> m_placeBeforeHide;
    bool m_sideBar = true;
};

} // namespace qm
