// Wiring of the main window to the settings file.
#include "gui/mainwindow/mainwindow.h"
#include "gui/options/optionsapply.h"
#include "gui/sidebar/drivelist.h"
#include "gui/sidebar/folderlist.h"

#include <QAction>
#include <QMenu>

namespace qm
{

void MainWindow::wireOptions()
{
    OptionTargets t;
    t.state = &state;
    t.plainView = plainView;
    t.richView = richView;
    t.chunkSizeField = chunkSizeField;
    t.intervalField = intervalField;
    t.saveAction = saveAction;
    t.editMenuAction = editMenu->menuAction();
    t.targetOptions = targetOptions;
    t.singleLineOption = singleLineOption;
    t.doubleLineOption = doubleLineOption;
    t.historyMenu = historyMenu;
    t.boldAction = boldAction;
    t.nextPageButton = nextPageButton;
    t.previousPageButton = previousPageButton;
    t.pageButtonsMark = &pageButtonsMark;
    t.pageButtonsAction = pageButtonsAction;
    t.alwaysOnTopAction = alwaysOnTopAction;
    t.pointFileBrowser = [this](const QString &drive, const QString &folder) {
        driveList->setDrive(drive);
        folderList->setPath(folder);
    };
    loadOptions = [t] { qm::loadOptions(t, optionsFilePath()); };
    saveOptions = [t] { qm::saveOptions(t, optionsFilePath()); };
}

} // namespace qm
