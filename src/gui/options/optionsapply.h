#pragma once
// Options.ini applied to the running program at start-up and collected from
// it at shutdown. The keys, their forms and defaults live in core/options.h;
// this is the widget side only.

#include "core/options.h"
#include "core/readerstate.h"

#include <QColor>
#include <QString>
#include <array>

class QAction;
class QLineEdit;
class QRadioButton;

namespace qm
{

class DriveList;
class FolderList;
class HistoryMenu;
class Navigation;
class ReadingView;

// What the settings are applied to and collected from.
struct OptionTargets {
    ReaderState *state = nullptr;
    ReadingView *plainView = nullptr;
    ReadingView *richView = nullptr;
    QLineEdit *chunkSizeField = nullptr;
    QLineEdit *intervalField = nullptr;
    QAction *saveAction = nullptr;
    QAction *editMenuAction = nullptr; // the "编辑(&E)" menu's action
    std::array<QRadioButton *, 3> targetOptions{};
    QRadioButton *singleLineOption = nullptr;
    QRadioButton *doubleLineOption = nullptr;
    HistoryMenu *historyMenu = nullptr;
    QAction *boldAction = nullptr;
    Navigation *navigation = nullptr; // the page buttons
    QAction *alwaysOnTopAction = nullptr;
    QAction *sideBarAction = nullptr;
    // The file browser, pointed at a drive and a folder.
    DriveList *driveList = nullptr;
    FolderList *folderList = nullptr;
};

QString optionsFilePath(); // Options.ini in the program folder

// Applies the values of the keys in `taken`, in start-up order; the targets
// of the other keys stay as they are.
void applyOptions(const OptionTargets &t, const Options &values, const OptionKeySet &taken);
// The values as the program holds them now.
Options collectOptions(const OptionTargets &t);

// The first run's values, while no settings file exists.
void applyDefaults(const OptionTargets &t);
void loadOptions(const OptionTargets &t, const QString &iniPath);
// Returns false when the file could not be written.
bool saveOptions(const OptionTargets &t, const QString &iniPath);

// "粗体": both views' text bold or not.
void setViewsBold(ReadingView *plainView, ReadingView *richView, bool bold);

// 0x00BBGGRR, the stored form of a colour.
qint32 colourValue(const QColor &c);
QColor colourFromValue(qint32 value);

} // namespace qm
