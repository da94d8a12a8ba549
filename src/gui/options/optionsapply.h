#pragma once
// Options.ini: the 24 keys of section "OPTION", applied to the running
// program at start-up and written back at shutdown.

#include "core/readerstate.h"

#include <QColor>
#include <QString>
#include <array>
#include <functional>

class QAction;
class QLineEdit;
class QRadioButton;

namespace qm
{

class AeroButton;
class HistoryMenu;
class ReadingView;

// `optionKeys`, in the order of reading and writing.
const std::array<QString, 24> &optionKeys();

// What the settings are read from and applied to.
struct OptionTargets {
    ReaderState *state = nullptr;
    ReadingView *plainView = nullptr;
    ReadingView *richView = nullptr;
    QLineEdit *chunkSizeField = nullptr;
    QLineEdit *intervalField = nullptr;
    QAction *Save = nullptr;
    QAction *Edit = nullptr; // the "编辑(&E)" menu's action
    std::array<QRadioButton *, 3> targetOptions{};
    QRadioButton *singleLineOption = nullptr;
    QRadioButton *doubleLineOption = nullptr;
    HistoryMenu *historyMenu = nullptr;
    QAction *boldAction = nullptr;
    AeroButton *nextPageButton = nullptr;
    AeroButton *previousPageButton = nullptr;
    QAction *pageButtonsAction = nullptr;
    QAction *alwaysOnTopAction = nullptr;
    // Points the file browser at a drive (any path on it) and a folder.
    std::function<void(const QString &drivePath, const QString &folder)> pointFileBrowser;
};

QString optionsFilePath(); // Options.ini in the program folder

void loadOptions(const OptionTargets &t, const QString &iniPath);
// Returns false when the file could not be written.
bool saveOptions(const OptionTargets &t, const QString &iniPath);

// 0x00BBGGRR, the stored form of a colour.
qint32 colourValue(const QColor &c);
QColor colourFromValue(qint32 value);

} // namespace qm
