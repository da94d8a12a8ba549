#pragma once
// The text-management window ("文本管理"): the `*.txt` files of one folder,
// with the splitter, the merger and deletion to the trash. Its drive, folder
// and file lists follow the main window's side bar and lead it in turn.
// Loaded hidden with the main window; "退 出" hides it as it is, the close
// box brings the main window back and has the next opening start afresh.
// A QDialog, so the desktop (and a screen reader) sees a dialog of the
// main window.

#include <QColor>
#include <QDialog>
#include <QIcon>
#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace qm
{

class AeroButton;
class Dialogs;
class DriveList;
class FileList;
class FolderList;
struct ReaderState;

// What the window takes from the main window.
struct TextToolsLinks {
    ReaderState *state = nullptr;
    Dialogs *dialogs = nullptr;
    // The side bar's lists, kept in step with the window's own.
    DriveList *driveList = nullptr;
    FolderList *folderList = nullptr;
    FileList *fileList = nullptr;
    // The colours and icon the window takes from the main window each
    // time it is loaded: its back, its buttons' face, its lists' back.
    std::function<QColor()> formBack;
    std::function<QColor()> buttonBack;
    std::function<QColor()> listBack;
    std::function<QIcon()> icon;
    // Brings the main window back (out of the tray too) with the focus.
    std::function<void()> restoreMainWindow;
    // Gives the main window the focus.
    std::function<void()> focusMainWindow;
};

class TextToolsWindow : public QDialog
{
    Q_OBJECT
public:
    // `owner` is the main window; the window stays on top of it.
    TextToolsWindow(const TextToolsLinks &links, QWidget *owner);

    // Shows the window at the current document's folder (when that file
    // exists), loading it afresh after it was closed with its close box.
    void open();
    // The program ends: the window goes without bringing anything back.
    void unloadAtShutdown();

    // The handlers of the window's controls (the buttons call them).
    void split();
    void merge();
    void deleteChosenFiles();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    void load();
    void applyColours();
    void place(QWidget *w, int leftTw, int topTw, int widthTw = -1, int heightTw = -1);
    void wireLists();
    void driveChanged();
    void folderChanged();
    void filesClicked();
    // Both windows' lists read afresh after files were written or moved.
    void refreshLists();
    void selectAllToggled(bool on);
    QList<int> chosenRows() const;

    TextToolsLinks m_links;
    bool m_loaded = false;

    QLabel *m_hintLabel, *m_sizeLabel, *m_partSizeCaption;
    DriveList *m_driveList;
    FolderList *m_folderList;
    FileList *m_fileList;
    QCheckBox *m_selectAllBox, *m_backupBox;
    QGroupBox *m_splitFrame, *m_mergeFrame;
    QLineEdit *m_partSizeField;
    AeroButton *m_splitButton, *m_mergeButton, *m_deleteButton, *m_quitButton;
};

} // namespace qm
