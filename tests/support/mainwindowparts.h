#pragma once
// The main window's parts as a test (or a screen reader) finds them: by
// object name, through the widget tree. Nothing here reaches into the
// window's members.

#include "gui/controls/aerobutton.h"
#include "gui/history/historycontroller.h"
#include "gui/history/historymenu.h"
#include "gui/mainwindow/documentloader.h"
#include "gui/navigation/navigation.h"
#include "gui/options/optionscontroller.h"
#include "gui/sidebar/drivelist.h"
#include "gui/sidebar/filelist.h"
#include "gui/sidebar/folderlist.h"
#include "gui/stealth/floatingbar.h"
#include "gui/stealth/stealthcontroller.h"
#include "gui/tray/traycontroller.h"
#include "textview/readingview.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QRadioButton>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QToolButton>

#include <array>

namespace qm::test::ui
{

// The descendant of `root` with this object name and type; a missing part
// fails the test that asked for it.
template <class T> T *part(const QObject &root, const QString &name)
{
    T *found = root.findChild<T *>(name);
    EXPECT_NE(found, nullptr) << "no part named " << name.toStdString();
    return found;
}

#define QM_UI_PART(Type, name)                                                                     \
    inline Type *name(const QObject &root)                                                         \
    {                                                                                              \
        return part<Type>(root, QStringLiteral(#name));                                            \
    }

QM_UI_PART(ReadingView, plainView)
QM_UI_PART(ReadingView, richView)
QM_UI_PART(QWidget, client)
QM_UI_PART(QLabel, charCountLabel)
QM_UI_PART(QListWidget, recentList)
QM_UI_PART(QRadioButton, fileBrowserOption)
QM_UI_PART(QRadioButton, recentOption)
QM_UI_PART(DriveList, driveList)
QM_UI_PART(FolderList, folderList)
QM_UI_PART(FileList, fileList)
QM_UI_PART(AeroButton, sideBarToggle)
QM_UI_PART(AeroButton, nextPageButton)
QM_UI_PART(AeroButton, previousPageButton)
QM_UI_PART(QGroupBox, stealthPanel)
QM_UI_PART(AeroButton, stealthCloseButton)
QM_UI_PART(AeroButton, startButton)
QM_UI_PART(AeroButton, stopButton)
QM_UI_PART(QLineEdit, chunkSizeField)
QM_UI_PART(QLineEdit, intervalField)
QM_UI_PART(QToolButton, intervalDownButton)
QM_UI_PART(QToolButton, intervalUpButton)
QM_UI_PART(QWidget, lineCountFrame)
QM_UI_PART(QRadioButton, singleLineOption)
QM_UI_PART(QRadioButton, doubleLineOption)
QM_UI_PART(QTimer, feedTimer)
QM_UI_PART(QTimer, captureTimer)
QM_UI_PART(QTimer, trayWatchTimer)
QM_UI_PART(QSystemTrayIcon, trayIcon)
QM_UI_PART(StealthController, stealthController)
QM_UI_PART(HistoryController, history)
QM_UI_PART(Navigation, navigation)
QM_UI_PART(TrayController, tray)
QM_UI_PART(HistoryMenu, historyMenu)
QM_UI_PART(DocumentLoader, documentLoader)
QM_UI_PART(QMenu, fileMenu)
QM_UI_PART(QMenu, editMenu)
QM_UI_PART(QMenu, recentMenu)
QM_UI_PART(QMenu, fileListMenu)
QM_UI_PART(QMenu, trayMenu)
QM_UI_PART(QAction, openAction)
QM_UI_PART(QAction, saveAction)
QM_UI_PART(QAction, alwaysOnTopAction)
QM_UI_PART(QAction, boldAction)
QM_UI_PART(QAction, pageButtonsAction)
QM_UI_PART(QAction, sideBarAction)
QM_UI_PART(QAction, stealthAction)
QM_UI_PART(QAction, previousFileAction)
QM_UI_PART(QAction, nextFileAction)
QM_UI_PART(QAction, deleteFolderAction)
QM_UI_PART(QAction, deleteFileAction)
QM_UI_PART(QAction, fileManagerAction)
QM_UI_PART(QAction, textToolsAction)
QM_UI_PART(QAction, toTraditionalAction)
QM_UI_PART(QAction, toSimplifiedAction)
QM_UI_PART(QAction, trayOpenAction)
QM_UI_PART(QAction, trayExitAction)

#undef QM_UI_PART

inline std::array<QRadioButton *, 3> targetOptions(const QObject &root)
{
    return {part<QRadioButton>(root, QStringLiteral("targetOption0")),
            part<QRadioButton>(root, QStringLiteral("targetOption1")),
            part<QRadioButton>(root, QStringLiteral("targetOption2"))};
}

// The floating bar is a window of its own, not a child of the main window.
inline FloatingBar *floatingBar(const QObject &)
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *bar = qobject_cast<FloatingBar *>(w); bar && bar->objectName() == u"floatingBar")
            return bar;
    }
    ADD_FAILURE() << "no floating bar";
    return nullptr;
}

} // namespace qm::test::ui
