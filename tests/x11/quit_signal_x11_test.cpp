// The real program asked to end by a quit signal at awkward moments: while a
// box waits for an answer, while its files cannot be written, under a
// file-size limit. Each time its shutdown runs once, nothing waits for a
// person, the process ends, and no window shows after the shutdown.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include "core/codepage.h"
#include "core/historyfile.h"
#include "core/profilefile.h"
#include "filebytes.h"
#include "programprocess.h"
#include "x11windows.h"

#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace qm;
using namespace qm::test;

namespace
{

const QString kReminder = QStringLiteral("提醒");

class QuitSignalX11 : public ProgramProcessTest
{
protected:
    QString file(const QString &name) const { return dir.filePath(name); }
    QString novel(const QString &name)
    {
        writeBytes(file(name),
                   codepage::encode(QStringLiteral("　　第一章\r\n天地玄黄，宇宙洪荒。\r\n")));
        return file(name);
    }
    // Settings and a history from an earlier run, for the shutdown to replace.
    void earlierRun(const QString &book)
    {
        writeBytes(file(QStringLiteral("Options.ini")),
                   codepage::encode(QStringLiteral("[OPTION]\r\ntimlong=5\r\n")));
        writeBytes(file(QStringLiteral("Lishi.ly")), encodeHistory({{book, QStringLiteral("12")}}));
    }
    void start(const QStringList &arguments)
    {
        process.setProgram(program);
        process.setArguments(arguments);
        process.start();
        ASSERT_TRUE(process.waitForStarted());
    }
    // The mapped top-level window of the running program titled `title`.
    Window shownWindow(const QString &title) { return shownWindow(root, title, 0); }
    Window shownWindow(Window w, const QString &title, int depth)
    {
        if (depth > 0 && netName(w) == title && windowPid(display, w) == process.processId()) {
            XWindowAttributes a{};
            if (XGetWindowAttributes(display, w, &a) && a.map_state == IsViewable)
                return w;
        }
        if (depth > 2)
            return 0;
        Window r = 0, parent = 0, *children = nullptr;
        unsigned n = 0;
        if (!XQueryTree(display, w, &r, &parent, &children, &n))
            return 0;
        Window found = 0;
        for (unsigned i = 0; i < n && !found; ++i)
            found = shownWindow(children[i], title, depth + 1);
        if (children)
            XFree(children);
        return found;
    }
    Window waitForShown(const QString &title)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 20000 && process.state() == QProcess::Running) {
            if (const Window w = shownWindow(title))
                return w;
            QThread::msleep(20);
        }
        return 0;
    }
    // Sends `signal` and waits for the end (bounded only against a hang),
    // watching that the main window does not show meanwhile.
    void signalAndWatchTheEnd(int signal)
    {
        ::kill(pid_t(process.processId()), signal);
        QElapsedTimer clock;
        clock.start();
        while (process.state() == QProcess::Running && clock.elapsed() < 30000) {
            if (shownWindow(kAppTitle))
                mainWindowShown = true;
            process.waitForFinished(20);
        }
        ASSERT_EQ(process.state(), QProcess::NotRunning) << "the program did not end";
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 0);
        standardError = QString::fromUtf8(process.readAllStandardError());
    }
    // The lines of standard error that report a failed write of `path`.
    QStringList failureLines(const QString &path) const
    {
        QStringList found;
        for (const QString &line : standardError.split(u'\n'))
            if (line.startsWith(QStringLiteral("quillmere: 无法保存 ") + path + u'：'))
                found.append(line);
        return found;
    }
    // The shutdown wrote the settings: every key, not only the earlier run's.
    bool settingsWritten() const
    {
        return !readIniKey(file(QStringLiteral("Options.ini")), QStringLiteral("OPTION"),
                           QStringLiteral("selstratu"))
                    .isEmpty();
    }
    // A later start in the folder is the reader itself (nothing left to hand
    // over to) and shows its window.
    void aLaterStartIsTheReader()
    {
        ASSERT_NO_FATAL_FAILURE(start({}));
        EXPECT_NE(waitForShown(kAppTitle), Window(0)) << "a later start showed no window";
        ASSERT_NO_FATAL_FAILURE(signalAndWatchTheEnd(SIGTERM));
    }

    bool mainWindowShown = false;
    QString standardError;
};

// What a window manager sends when the user closes a window.
void closeWindow(Display *display, Window w)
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

// The start-up box for a folder named like a novel: the signal ends the
// program there; the start-up does not carry on to show the main window.
TEST_F(QuitSignalX11, ASignalDuringTheStartUpBoxEndsTheProgramThere)
{
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        earlierRun(novel(QStringLiteral("旧书.txt")));
        const QString folder = file(QStringLiteral("文件夹.txt"));
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_NO_FATAL_FAILURE(start({folder}));
        ASSERT_NE(waitForShown(kReminder), Window(0)) << "the start-up box never showed";

        mainWindowShown = false;
        ASSERT_NO_FATAL_FAILURE(signalAndWatchTheEnd(signal));
        EXPECT_FALSE(mainWindowShown) << "the start-up went on after the shutdown";
        EXPECT_TRUE(settingsWritten());
        EXPECT_EQ(readHistoryFile(file(QStringLiteral("Lishi.ly"))).size(), 1);
        ASSERT_NO_FATAL_FAILURE(aLaterStartIsTheReader());
    }
}

// The user closed the window, the settings could not be written and the
// reminder says so: a signal then ends the program instead of being lost in
// a shutdown that waits for the box.
TEST_F(QuitSignalX11, ASignalWhileTheShutdownsReminderIsUpEndsTheProgram)
{
    const QString book = novel(QStringLiteral("书.txt"));
    earlierRun(book);
    // A folder in the place of Options.ini: no write can replace it, root's neither.
    QFile::remove(file(QStringLiteral("Options.ini")));
    ASSERT_TRUE(QDir().mkpath(file(QStringLiteral("Options.ini"))));
    ASSERT_NO_FATAL_FAILURE(start({book}));
    const Window main = waitForShown(kAppTitle);
    ASSERT_NE(main, Window(0)) << "the main window never showed";

    closeWindow(display, main);
    ASSERT_NE(waitForShown(kReminder), Window(0)) << "no reminder of the failed write";
    ASSERT_NO_FATAL_FAILURE(signalAndWatchTheEnd(SIGTERM));
    const QList<HistoryEntry> history = readHistoryFile(file(QStringLiteral("Lishi.ly")));
    ASSERT_EQ(history.size(), 1);
    EXPECT_EQ(history[0].path, book);
}

// Settings that cannot be written at a signal's shutdown: no box keeps the
// process alive; standard error names the file and the reason, and the
// history is written all the same.
TEST_F(QuitSignalX11, ASignalShutdownReportsAWriteItCannotDoOnStandardError)
{
    struct Case {
        const char *name;
        bool needsNonRoot;
        std::function<void(const QString &)> spoil;
    };
    const Case cases[] = {
        {"a folder in its place", false,
         [](const QString &ini) {
             QFile::remove(ini);
             ASSERT_TRUE(QDir().mkpath(ini));
         }},
        {"read-only", true,
         [](const QString &ini) {
             ASSERT_EQ(::chmod(QFile::encodeName(ini).constData(), 0444), 0);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsNonRoot && ::geteuid() == 0) {
            std::printf("skipped \"%s\": root writes over read-only files\n", c.name);
            continue;
        }
        const QString ini = file(QStringLiteral("Options.ini"));
        QFile::setPermissions(ini, QFile::ReadOwner | QFile::WriteOwner);
        QDir(ini).removeRecursively();
        const QString book = novel(QStringLiteral("书.txt"));
        earlierRun(book);
        ASSERT_NO_FATAL_FAILURE(c.spoil(ini));
        ASSERT_NO_FATAL_FAILURE(start({book}));
        ASSERT_NE(waitForShown(kAppTitle), Window(0)) << "the main window never showed";

        ASSERT_NO_FATAL_FAILURE(signalAndWatchTheEnd(SIGTERM));
        EXPECT_EQ(failureLines(ini).size(), 1) << standardError.toStdString();
        EXPECT_TRUE(failureLines(file(QStringLiteral("Lishi.ly"))).isEmpty())
            << standardError.toStdString();
        const QList<HistoryEntry> history = readHistoryFile(file(QStringLiteral("Lishi.ly")));
        ASSERT_EQ(history.size(), 1);
        EXPECT_EQ(history[0].path, book);
        QFile::setPermissions(ini, QFile::ReadOwner | QFile::WriteOwner);
    }
}

// Under a file-size limit, with SIGXFSZ at its default: writes past the
// limit fail and are reported instead of ending the reader, at the start-up
// (in a reminder) and in the signal's shutdown (on standard error); the old
// history stays whole.
TEST_F(QuitSignalX11, AWritePastTheFileSizeLimitFailsWithoutEndingTheReader)
{
    const QString book = novel(QStringLiteral("书.txt"));
    earlierRun(novel(QStringLiteral("旧书.txt")));
    const QByteArray oldHistory = readBytes(file(QStringLiteral("Lishi.ly")));
    ASSERT_EQ(oldHistory.size(), 2 * kHistoryRecordSize);
    process.setChildProcessModifier([] {
        std::signal(SIGXFSZ, SIG_DFL);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 300; // the lock file fits, a history record does not
        setrlimit(RLIMIT_FSIZE, &limit);
    });
    // The start-up's own write fails already: the reminder says so, and
    // the reader lives on behind it.
    ASSERT_NO_FATAL_FAILURE(start({book}));
    ASSERT_NE(waitForShown(kReminder), Window(0))
        << (process.state() == QProcess::NotRunning ? "the program ended" : "no reminder");

    ASSERT_NO_FATAL_FAILURE(signalAndWatchTheEnd(SIGTERM));
    const QStringList lines = failureLines(file(QStringLiteral("Lishi.ly")));
    ASSERT_EQ(lines.size(), 1) << standardError.toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("File too large")) ||
                lines[0].contains(QStringLiteral("文件过大")))
        << lines[0].toStdString();
    EXPECT_EQ(readBytes(file(QStringLiteral("Lishi.ly"))), oldHistory);
}

} // namespace
