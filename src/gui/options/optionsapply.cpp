#include "gui/options/optionsapply.h"

#include "core/fontsize.h"
#include "core/numbers.h"
#include "core/profilefile.h"
#include "gui/controls/aerobutton.h"
#include "gui/controls/optionbutton.h"
#include "gui/history/historymenu.h"
#include "gui/navigation/navigation.h"
#include "gui/sidebar/drivelist.h"
#include "gui/sidebar/folderlist.h"
#include "platform/paths.h"
#include "textview/readingview.h"

#include <QAction>
#include <QLineEdit>
#include <QRadioButton>

namespace qm
{

namespace
{
// Selects or clears one option button of an exclusive group. Selecting runs
// the button's click behaviour, as a click by the user would.
void setOption(QRadioButton *button, bool on)
{
    if (!button)
        return;
    if (on) {
        if (!button->isChecked())
            button->click();
        return;
    }
    clearOption(button);
}

void setFontSize(ReadingView *view, double size)
{
    // A missing or unreadable size (0) leaves the view's size as it is.
    if (!view || !isShowableFontSize(size))
        return;
    QFont f = view->font();
    f.setPointSizeF(size);
    view->setFont(f);
}

void setBold(ReadingView *view, bool bold)
{
    QFont f = view->font();
    f.setBold(bold);
    view->setFont(f);
}

} // namespace

void setViewsBold(ReadingView *plainView, ReadingView *richView, bool bold)
{
    setBold(plainView, bold);
    setBold(richView, bold);
}

QString optionsFilePath()
{
    return programFolder() + QStringLiteral("Options.ini");
}

qint32 colourValue(const QColor &c)
{
    return qint32(quint32(c.red()) | quint32(c.green()) << 8 | quint32(c.blue()) << 16);
}

QColor colourFromValue(qint32 value)
{
    const quint32 v = quint32(value);
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

void applyOptions(const OptionTargets &t, const Options &o, const OptionKeySet &taken)
{
    using K = OptionKey;
    ReaderState &state = *t.state;

    if (has(taken, K::TextBackColour))
        t.plainView->setBackColor(colourFromValue(o.textBackColour));
    if (has(taken, K::FontSize))
        setFontSize(t.plainView, o.fontSize);
    if (has(taken, K::TextColour))
        t.plainView->setForeColor(colourFromValue(o.textColour));
    if (has(taken, K::FontSize))
        setFontSize(t.richView, o.fontSize);

    if (has(taken, K::ChunkSize))
        t.chunkSizeField->setText(o.chunkSizeText);
    if (has(taken, K::Interval))
        t.intervalField->setText(o.intervalText);

    if (has(taken, K::SavePath))
        state.savePath = o.savePath;
    if (has(taken, K::OpenPath)) {
        state.openPath = o.openPath;
        state.resumePath = o.openPath;
    }

    const bool noOpenPath = trimBlanks(state.openPath).isEmpty();
    t.driveList->setDrive(noOpenPath ? o.folderPath : state.openPath);
    t.folderList->setPath(noOpenPath ? o.folderPath : folderOf(state.openPath));

    if (has(taken, K::EditingOn))
        t.saveAction->setVisible(o.editingOn);
    t.editMenuAction->setVisible(t.saveAction->isVisible());

    if (has(taken, K::FocusedTitleTarget))
        setOption(t.targetOptions[0], o.focusedTitleTarget);
    if (has(taken, K::RestMinutes))
        state.restMinutes = o.restMinutes;
    setOption(t.targetOptions[1], false); // a chosen window is never remembered
    if (has(taken, K::FloatingBarTarget))
        setOption(t.targetOptions[2], o.floatingBarTarget);
    if (has(taken, K::SingleLine))
        setOption(t.singleLineOption, o.singleLine);
    if (has(taken, K::DoubleLine))
        setOption(t.doubleLineOption, o.doubleLine);

    if (has(taken, K::ResumeCaret))
        t.historyMenu->setTag(0, o.resumeCaret);

    if (has(taken, K::Bold)) {
        t.boldAction->setChecked(o.bold);
        setViewsBold(t.plainView, t.richView, o.bold);
    }
    if (has(taken, K::PageButtons))
        t.navigation->showPageButtons(o.pageButtons == PageButtonsMark::Shown);
    if (has(taken, K::NextPageOpensNextFile))
        state.nextPageOpensNextFile = o.nextPageOpensNextFile;
    if (has(taken, K::Locked)) {
        t.plainView->setLocked(o.locked);
        t.richView->setLocked(o.locked);
    }
    if (t.saveAction->isVisible()) {
        t.plainView->setLocked(false);
        t.richView->setLocked(false);
    }
    if (has(taken, K::IconName))
        state.iconFile = o.iconName.isEmpty() ? QString() : programFolder() + o.iconName;
    if (has(taken, K::ArrowsOpenFiles))
        state.arrowsOpenFiles = o.arrowsOpenFiles;
    if (has(taken, K::ReadWhole))
        state.readWhole = o.readWhole;
    if (has(taken, K::CustomIcon))
        state.customIcon = o.customIcon;
    if (has(taken, K::AlwaysOnTop))
        state.alwaysOnTop = o.alwaysOnTop;
}

Options collectOptions(const OptionTargets &t)
{
    const ReaderState &state = *t.state;
    Options o;
    o.textBackColour = colourValue(t.plainView->backColor());
    o.fontSize = t.plainView->font().pointSizeF();
    o.textColour = colourValue(t.plainView->foreColor());
    o.chunkSizeText = t.chunkSizeField->text();
    o.intervalText = t.intervalField->text();
    o.savePath = state.savePath;
    o.openPath = state.currentFile;
    o.editingOn = t.saveAction->isVisible();
    o.folderPath = state.folderPath;
    o.focusedTitleTarget = t.targetOptions[0]->isChecked();
    o.restMinutes = state.restMinutes;
    o.floatingBarTarget = t.targetOptions[2]->isChecked();
    o.singleLine = t.singleLineOption->isChecked();
    o.doubleLine = t.doubleLineOption->isChecked();
    o.resumeCaret = QString::number(state.recordedCaret);
    o.bold = t.boldAction->isChecked();
    o.pageButtons = t.navigation->pageButtonsMark();
    o.nextPageOpensNextFile = state.nextPageOpensNextFile;
    o.locked = t.plainView->isLocked();
    o.iconName = state.iconFile.isEmpty()
                     ? QString()
                     : trimBlanks(state.iconFile.mid(state.iconFile.lastIndexOf(u'/') + 1));
    o.arrowsOpenFiles = state.arrowsOpenFiles;
    o.readWhole = state.readWhole;
    o.customIcon = state.customIcon;
    o.alwaysOnTop = t.alwaysOnTopAction->isChecked();
    return o;
}

void applyDefaults(const OptionTargets &t)
{
    const Options defaults;
    ReaderState &state = *t.state;
    t.chunkSizeField->setText(defaults.chunkSizeText);
    t.intervalField->setText(defaults.intervalText);
    const QString documents = specialFolderPath(5) + u'/';
    t.driveList->setDrive(documents);
    t.folderList->setPath(folderOf(documents));
    t.sideBarAction->setChecked(true);
    t.targetOptions[0]->setChecked(defaults.focusedTitleTarget);
    t.singleLineOption->setChecked(defaults.singleLine);
    t.saveAction->setVisible(defaults.editingOn);
    t.editMenuAction->setVisible(defaults.editingOn);
    t.historyMenu->setContinueEnabled(false);
    state.alwaysOnTop = defaults.alwaysOnTop;
    state.restMinutes = defaults.restMinutes;
    t.navigation->showPageButtons(false);
    t.navigation->setPageButtonsMark(defaults.pageButtons);
    state.nextPageOpensNextFile = defaults.nextPageOpensNextFile;
    state.arrowsOpenFiles = defaults.arrowsOpenFiles;
    t.plainView->setLocked(defaults.locked);
    t.richView->setLocked(defaults.locked);
    state.readWhole = defaults.readWhole;
    state.customIcon = defaults.customIcon;
}

void loadOptions(const OptionTargets &t, const QString &iniPath)
{
    Options values;
    const OptionKeySet taken = readOptions(ProfileFile(iniPath), values);
    applyOptions(t, values, taken);
}

bool saveOptions(const OptionTargets &t, const QString &iniPath)
{
    ProfileFile file(iniPath);
    writeOptions(file, collectOptions(t), pathExists(t.state->currentFile));
    return file.save();
}

} // namespace qm
