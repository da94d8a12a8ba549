#pragma once
// Options.ini: the 24 keys of section "OPTION", applied to the running
// program at start-up and written back at shutdown.

#include "core/module1.h"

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

// `OptionKeys`, in the order of reading and writing.
const std::array<QString, 24> &OptionKeys();

// What the settings are read from and applied to.
struct OptionTargets {
    Module1 *m = nullptr;
    ReadingView *Text1 = nullptr;
    ReadingView *text12 = nullptr;
    QLineEdit *Text2 = nullptr;
    QLineEdit *Text3 = nullptr;
    QAction *Save = nullptr;
    QAction *Edit = nullptr; // the "编辑(&E)" menu's action
    std::array<QRadioButton *, 3> Option1{};
    QRadioButton *Option2 = nullptr;
    QRadioButton *Option3 = nullptr;
    HistoryMenu *Lishi = nullptr;
    QAction *Fcuti = nullptr;
    AeroButton *Command1 = nullptr;
    AeroButton *Command2 = nullptr;
    QAction *ManuCmdV = nullptr;
    QAction *ManuTop = nullptr;
    // Points the file browser at a drive (any path on it) and a folder.
    std::function<void(const QString &drivePath, const QString &folder)> pointFileBrowser;
};

QString optionsFilePath(); // Options.ini in the program folder

void LoadOptions(const OptionTargets &t, const QString &iniPath);
// Returns false when the file could not be written.
bool SaveOptions(const OptionTargets &t, const QString &iniPath);

// 0x00BBGGRR, the stored form of a colour.
qint32 colourValue(const QColor &c);
QColor colourFromValue(qint32 value);

} // namespace qm
