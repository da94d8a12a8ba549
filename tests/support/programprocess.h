#pragma once
// Tests that run the real program as a process on the X display: a copy of
// the program in a private folder (so its settings and history stay there),
// the process, and a wait for the process's own main window.

#include "x11windows.h"

#include "core/version.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QThread>

namespace qm::test
{

inline const QString kAppTitle = QStringLiteral("Quillmere V" QM_VERSION "     制作：Kestrin");

class ProgramProcessTest : public ::testing::Test, protected X11Client
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(openDisplay());
        ASSERT_TRUE(dir.isValid());
        program = dir.filePath(QStringLiteral("quillmere"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(QM_PROGRAM), program));
        QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeOwner);
    }
    void TearDown() override
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
        if (display)
            XCloseDisplay(display);
    }

    // The top-level window titled `title` of the running process (of any
    // process once it has ended), once it is there; 0 if it never comes.
    Window waitForWindow(const QString &title)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 20000) {
            if (const Window found = findWindow(root, title, 0))
                return found;
            QThread::msleep(20);
        }
        return 0;
    }
    Window findWindow(Window w, const QString &title, int depth)
    {
        if (depth > 0 && netName(w) == title &&
            (process.state() == QProcess::NotRunning ||
             windowPid(display, w) == process.processId()))
            return w;
        if (depth > 2)
            return 0;
        Window r = 0, parent = 0, *children = nullptr;
        unsigned n = 0;
        if (!XQueryTree(display, w, &r, &parent, &children, &n))
            return 0;
        Window found = 0;
        for (unsigned i = 0; i < n && !found; ++i)
            found = findWindow(children[i], title, depth + 1);
        if (children)
            XFree(children);
        return found;
    }

    QTemporaryDir dir;
    QString program;
    QProcess process;
};

} // namespace qm::test
