// Wiring of the main window to its text tools: the text-management window
// and the simplified/traditional conversion.
#include "gui/controls/aerobutton.h"
#include "gui/mainwindow/mainwindow.h"
#include "gui/sidebar/drivelist.h"
#include "gui/texttools/texttools.h"
#include "gui/texttools/texttoolswindow.h"

#include <QAction>

namespace qm
{

void MainWindow::wireTextTools()
{
    TextToolsLinks links;
    links.state = &state;
    links.dialogs = &dialogs;
    links.driveList = driveList;
    links.folderList = folderList;
    links.fileList = fileList;
    links.formBack = [this] { return palette().color(QPalette::Window); };
    links.buttonBack = [this] { return nextPageButton->backColour(); };
    links.listBack = [this] { return driveList->palette().color(QPalette::Base); };
    links.icon = [this] { return windowIcon(); };
    links.restoreMainWindow = [this] { restoreFromTray(); };
    links.focusMainWindow = [this] {
        activateWindow();
        focusView();
    };
    textTools = new TextTools(links, plainView, richView, this);

    connect(textToolsAction, &QAction::triggered, textTools, &TextTools::openWindow);
    connect(fileManagerAction, &QAction::triggered, textTools, &TextTools::openWindow);
    connect(toTraditionalAction, &QAction::triggered, textTools,
            [this] { textTools->convertViews(Script::Traditional); });
    connect(toSimplifiedAction, &QAction::triggered, textTools,
            [this] { textTools->convertViews(Script::Simplified); });
    unloadOthers = [this, others = unloadOthers] {
        textTools->window()->unloadAtShutdown();
        if (others)
            others();
    };
}

} // namespace qm
