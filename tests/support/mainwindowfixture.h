#pragma once
// A main window started in a private program folder, with scripted dialogs
// and fake foreign windows, plus helpers to write documents and to drive
// the window.

#include "core/codepage.h"
#include "fakedesktop.h"
#include "fakedialogs.h"
#include "faketrayhost.h"
#include "fakewindows.h"
#include "filebytes.h"
#include "gui/mainwindow/mainwindow.h"
#include "mainwindowparts.h"
#include "platform/paths.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <memory>

namespace qm::test
{

inline void writeGbk(const QString &path, const QString &text)
{
    writeBytes(path, codepage::encode(text));
}

// Delivers what the handlers queued, such as the page keystrokes.
inline void settle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

inline void press(QWidget *w, int key, const QString &text = {})
{
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(w, &e);
}

class MainWindowFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(programDir.isValid());
        ASSERT_TRUE(docs.isValid());
        setProgramFolderOverride(programDir.path());
    }
    void TearDown() override
    {
        if (form) {
            dialogs.messageAnswers.clear();
            form.reset();
        }
        setProgramFolderOverride(QString());
    }
    // Builds the window and runs its start-up with the given command line.
    MainWindow &start(const QString &commandLine = {})
    {
        form = std::make_unique<MainWindow>(dialogs, windows, *trayHost);
        form->useDesktopServices(browser, monitorPower, sessionLock);
        form->start(commandLine);
        return *form;
    }
    // Closes the window the way the user does; true when it closed.
    bool quit()
    {
        form->close();
        return !form->isVisible();
    }
    QString doc(const QString &name) const { return docs.filePath(name); }
    QString programFile(const QString &name) const { return programDir.filePath(name); }
    // A GBK document of 64 KB and more, so it opens in the rich view.
    QString largeDocument(const QString &name)
    {
        const QString path = doc(name);
        QString text;
        for (int i = 0; text.size() < 40000; ++i)
            text += QStringLiteral("第%1段，长篇小说的正文。\r\n").arg(i);
        writeGbk(path, text);
        return path;
    }

    QTemporaryDir programDir;
    QTemporaryDir docs;
    FakeDialogs dialogs;
    FakeForeignWindows windows;
    FakeBrowser browser;
    FakeMonitorPower monitorPower;
    FakeSessionLock sessionLock;
    // The desktop's own tray unless a test points this at `fakeTray`
    // before the window is built.
    SystemTrayHost systemTray;
    FakeTrayHost fakeTray;
    TrayHost *trayHost = &systemTray;
    std::unique_ptr<MainWindow> form;
};

} // namespace qm::test
