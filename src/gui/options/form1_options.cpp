// Wiring of the main window to the settings file.
#include "gui/sidebar/drivelist.h"
#include "gui/sidebar/folderlist.h"
#include "gui/options/options.h"
#include "gui/mainwindow/form1.h"

#include <QAction>
#include <QMenu>

namespace qm
{

void Form1::wireOptions()
{
    OptionTargets t;
    t.m = &m;
    t.Text1 = Text1;
    t.text12 = text12;
    t.Text2 = Text2;
    t.Text3 = Text3;
    t.Save = Save;
    t.Edit = Edit->menuAction();
    t.Option1 = Option1;
    t.Option2 = Option2;
    t.Option3 = Option3;
    t.Lishi = Lishi;
    t.Fcuti = Fcuti;
    t.Command1 = Command1;
    t.Command2 = Command2;
    t.ManuCmdV = ManuCmdV;
    t.ManuTop = ManuTop;
    t.pointFileBrowser = [this](const QString &drive, const QString &folder) {
        Drive1->setDrive(drive);
        Dir1->setPath(folder);
    };
    LoadOptions = [t] { qm::LoadOptions(t, optionsFilePath()); };
    SaveOptions = [t] { qm::SaveOptions(t, optionsFilePath()); };
}

} // namespace qm
