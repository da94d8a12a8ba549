// The real program in a real X window: started with a GBK novel on its
// command line, closed like a window manager closes it, and what it kept.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include "core/codepage.h"
#include "core/profilefile.h"
#include "filebytes.h"
#include "programprocess.h"
#include "x11windows.h"

#include <X11/Xatom.h>

#include <csignal>

using namespace qm;
using namespace qm::test;

namespace
{

class ProgramX11 : public ProgramProcessTest
{
protected:
    // What a window manager sends when the user closes the window.
    void closeWindow(Window w)
    {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = w;
        e.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
        e.xclient.format = 32;
        e.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
        e.xclient.data.l[1] = CurrentTime;
        XSendEvent(display, w, False, NoEventMask, &e);
        XFlush(display);
    }

    // Every top-level window titled `title`.
    QList<Window> windowsTitled(Window w, const QString &title, int depth)
    {
        QList<Window> found;
        if (depth > 0 && netName(w) == title)
            found.append(w);
        if (depth > 2)
            return found;
        Window r = 0, parent = 0, *children = nullptr;
        unsigned n = 0;
        if (!XQueryTree(display, w, &r, &parent, &children, &n))
            return found;
        for (unsigned i = 0; i < n; ++i)
            found += windowsTitled(children[i], title, depth + 1);
        if (children)
            XFree(children);
        return found;
    }
    QString novelFile(const QString &name, int paragraphs)
    {
        const QString path = dir.filePath(name);
        QString text;
        for (int i = 1; i <= paragraphs; ++i)
            text += QStringLiteral("　　第%1段，天地玄黄，宇宙洪荒。\r\n").arg(i);
        writeBytes(path, codepage::encode(text));
        return path;
    }
    QString iniValue(const QString &folder, const QString &key)
    {
        return readIniKey(QDir(folder).filePath(QStringLiteral("Options.ini")),
                          QStringLiteral("OPTION"), key);
    }
};

TEST_F(ProgramX11, OpensANovelFromTheCommandLineAndKeepsItAtExit)
{
    const QString novel = dir.filePath(QStringLiteral("小说12.txt"));
    QString text;
    for (int i = 1; i <= 200; ++i)
        text += QStringLiteral("　　第%1段，天地玄黄，宇宙洪荒。\r\n").arg(i);
    writeBytes(novel, codepage::encode(text));

    process.setProgram(program);
    process.setArguments({novel});
    process.start();
    ASSERT_TRUE(process.waitForStarted());
    const Window w = waitForWindow(kAppTitle);
    ASSERT_NE(w, Window(0)) << "the main window never appeared";

    closeWindow(w);
    ASSERT_TRUE(process.waitForFinished(20000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);

    // The novel went through the loader: it heads the history and is the
    // document to continue with.
    const QByteArray history = readBytes(dir.filePath(QStringLiteral("Lishi.ly")));
    ASSERT_EQ(history.size(), 2 * 315);
    EXPECT_EQ(codepage::decode(history.mid(315 + 15, 300)).trimmed(), novel);
    EXPECT_EQ(readIniKey(dir.filePath(QStringLiteral("Options.ini")), QStringLiteral("OPTION"),
                         QStringLiteral("Openpath")),
              novel);
}

TEST_F(ProgramX11, EndsThroughItsOwnShutdownOnTheSignalsThatAskItTo)
{
    const QString novel = dir.filePath(QStringLiteral("小说.txt"));
    writeBytes(novel, codepage::encode(QStringLiteral("　　第一章\r\n天地玄黄，宇宙洪荒。\r\n")));
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(sig);
        QFile::remove(dir.filePath(QStringLiteral("Options.ini")));
        QFile::remove(dir.filePath(QStringLiteral("Lishi.ly")));
        process.setProgram(program);
        process.setArguments({novel});
        process.start();
        ASSERT_TRUE(process.waitForStarted());
        ASSERT_NE(waitForWindow(kAppTitle), Window(0)) << "the main window never appeared";

        ::kill(pid_t(process.processId()), sig);
        ASSERT_TRUE(process.waitForFinished(20000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 0);
        EXPECT_EQ(readIniKey(dir.filePath(QStringLiteral("Options.ini")), QStringLiteral("OPTION"),
                             QStringLiteral("Openpath")),
                  novel);
        EXPECT_EQ(readBytes(dir.filePath(QStringLiteral("Lishi.ly"))).size(), 2 * 315);
    }
}

// Two starts in one program folder make one reader: the second hands its
// file to the first and ends; a copy in another folder is a reader of its own.
TEST_F(ProgramX11, ASecondStartHandsItsFileToTheRunningReader)
{
    const QString first = novelFile(QStringLiteral("甲.txt"), 50);
    const QString second = novelFile(QStringLiteral("乙 二.txt"), 80);
    process.setProgram(program);
    process.setArguments({first});
    process.start();
    ASSERT_TRUE(process.waitForStarted());
    const Window w = waitForWindow(kAppTitle);
    ASSERT_NE(w, Window(0)) << "the main window never appeared";

    QProcess later;
    later.start(program, {second});
    ASSERT_TRUE(later.waitForFinished(10000)) << "the second start kept running";
    EXPECT_EQ(later.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(later.exitCode(), 0);
    EXPECT_EQ(process.state(), QProcess::Running);

    // A copy of the program in another folder is another reader.
    QTemporaryDir elsewhere;
    const QString otherProgram = elsewhere.filePath(QStringLiteral("quillmere"));
    ASSERT_TRUE(QFile::copy(program, otherProgram));
    QFile::setPermissions(otherProgram, QFile::permissions(otherProgram) | QFile::ExeOwner);
    QProcess other;
    other.start(otherProgram, {first});
    ASSERT_TRUE(other.waitForStarted());
    QElapsedTimer clock;
    clock.start();
    Window otherWindow = 0;
    while (clock.elapsed() < 20000 && !otherWindow) {
        for (Window x : windowsTitled(root, kAppTitle, 0))
            if (x != w)
                otherWindow = x;
        QThread::msleep(50);
    }
    EXPECT_NE(otherWindow, Window(0)) << "the copy in another folder showed no window";
    EXPECT_EQ(other.state(), QProcess::Running);

    closeWindow(w);
    ASSERT_TRUE(process.waitForFinished(20000));
    EXPECT_EQ(process.exitCode(), 0);
    if (otherWindow)
        closeWindow(otherWindow);
    else
        other.kill();
    ASSERT_TRUE(other.waitForFinished(20000));

    // The first reader opened the handed-over file: it is the document to
    // continue with, on top of the history, above the one it started with.
    EXPECT_EQ(iniValue(dir.path(), QStringLiteral("Openpath")), second);
    const QByteArray history = readBytes(dir.filePath(QStringLiteral("Lishi.ly")));
    ASSERT_EQ(history.size(), 3 * 315);
    EXPECT_EQ(codepage::decode(history.mid(315 + 15, 300)).trimmed(), second);
    EXPECT_EQ(codepage::decode(history.mid(630 + 15, 300)).trimmed(), first);
    // The other folder kept its own.
    EXPECT_EQ(iniValue(elsewhere.path(), QStringLiteral("Openpath")), first);
}

} // namespace
