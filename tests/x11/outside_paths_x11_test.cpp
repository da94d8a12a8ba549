// The real program given paths from outside: special files on its command
// line and handed over by a later start are refused at once with a box, and
// relative paths are taken in the folder of the start that was given them.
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

#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace qm;
using namespace qm::test;

namespace
{

const QString kBoxTitle = QStringLiteral("提醒");

class OutsidePathsX11 : public ProgramProcessTest
{
protected:
    // What a window manager sends when the user closes a window.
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
    // Closes the box titled kBoxTitle and waits until it has gone, so the
    // next box looked for is a new one.
    void answerBox()
    {
        const Window box = waitForWindow(kBoxTitle);
        ASSERT_NE(box, Window(0)) << "no box said the file cannot be opened";
        closeWindow(box);
        QElapsedTimer clock;
        clock.start();
        while (findWindow(root, kBoxTitle, 0) && clock.elapsed() < 20000)
            QThread::msleep(20);
        ASSERT_EQ(findWindow(root, kBoxTitle, 0), Window(0)) << "the box stayed";
    }
    QString novelFile(const QString &path, const QString &word)
    {
        writeBytes(path, codepage::encode(QStringLiteral("　　%1，天地玄黄。\r\n").arg(word)));
        return path;
    }
    QString openPath() const
    {
        return readIniKey(dir.filePath(QStringLiteral("Options.ini")), QStringLiteral("OPTION"),
                          QStringLiteral("Openpath"));
    }
    QStringList historyPaths() const
    {
        QStringList paths;
        for (const HistoryEntry &e : readHistoryFile(dir.filePath(QStringLiteral("Lishi.ly"))))
            paths << e.path;
        return paths;
    }
    // Starts the reader and waits for its main window.
    Window startReader(const QStringList &arguments)
    {
        process.setProgram(program);
        process.setArguments(arguments);
        process.start();
        if (!process.waitForStarted())
            return 0;
        return waitForWindow(kAppTitle);
    }
    // A later start from `folder`: it hands over and ends at once.
    void handOver(const QString &argument, const QString &folder)
    {
        QProcess later;
        later.setWorkingDirectory(folder);
        later.start(program, {argument});
        ASSERT_TRUE(later.waitForFinished(20000)) << "the later start kept running";
        EXPECT_EQ(later.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(later.exitCode(), 0);
    }
    void closeReader(Window w)
    {
        closeWindow(w);
        ASSERT_TRUE(process.waitForFinished(20000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 0);
    }
};

// A bound Unix socket at `path`, for the test's length.
class SocketFile
{
public:
    explicit SocketFile(const QString &path) : m_fd(::socket(AF_UNIX, SOCK_STREAM, 0))
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        if (m_fd < 0 || size_t(name.size()) >= sizeof address.sun_path)
            return;
        std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
        m_ok = ::bind(m_fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    }
    ~SocketFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool ok() const { return m_ok; }

private:
    int m_fd;
    bool m_ok = false;
};

TEST_F(OutsidePathsX11, SpecialFilesOnTheCommandLineOrHandedOverAreRefusedWithABox)
{
    const QString pipe = dir.filePath(QStringLiteral("管道.txt"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QStringList specials = {
        pipe,
        dir.filePath(QStringLiteral("到管道.txt")),
        dir.filePath(QStringLiteral("零.txt")),
        dir.filePath(QStringLiteral("x.txt")),
        dir.filePath(QStringLiteral("套接字.txt")),
    };
    ASSERT_TRUE(QFile::link(pipe, specials[1]));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), specials[2]));
    ASSERT_TRUE(QDir().mkdir(specials[3]));
    const SocketFile socket(specials[4]);
    ASSERT_TRUE(socket.ok());

    // On the command line: the box comes before the window, which then
    // shows with nothing opened.
    for (const QString &path : specials) {
        SCOPED_TRACE(path.toStdString());
        process.setProgram(program);
        process.setArguments({path});
        process.start();
        ASSERT_TRUE(process.waitForStarted());
        ASSERT_NO_FATAL_FAILURE(answerBox());
        const Window w = waitForWindow(kAppTitle);
        ASSERT_NE(w, Window(0)) << "the main window never appeared";
        ASSERT_NO_FATAL_FAILURE(closeReader(w));
        EXPECT_TRUE(historyPaths().isEmpty());
        EXPECT_TRUE(openPath().isEmpty());
    }

    // Handed over to a running reader: a box each time, and the reader goes
    // on answering; the book it shows stays first.
    const QString book = novelFile(dir.filePath(QStringLiteral("书.txt")), QStringLiteral("书"));
    const Window w = startReader({book});
    ASSERT_NE(w, Window(0)) << "the main window never appeared";
    for (const QString &path : specials) {
        SCOPED_TRACE(path.toStdString());
        ASSERT_NO_FATAL_FAILURE(handOver(path, dir.path()));
        ASSERT_NO_FATAL_FAILURE(answerBox());
        ASSERT_EQ(process.state(), QProcess::Running);
    }
    const QString after = novelFile(dir.filePath(QStringLiteral("后.txt")), QStringLiteral("后"));
    ASSERT_NO_FATAL_FAILURE(handOver(after, dir.path()));
    ASSERT_NO_FATAL_FAILURE(closeReader(w));
    EXPECT_EQ(historyPaths(), (QStringList{after, book}));
    EXPECT_EQ(openPath(), after);
}

// The reader runs in its program folder, where a small.txt of its own lies;
// a start from a subfolder names that folder's small.txt.
TEST_F(OutsidePathsX11, RelativePathsAreTakenInTheFolderOfTheStartThatGotThem)
{
    const QString first = novelFile(dir.filePath(QStringLiteral("甲.txt")), QStringLiteral("甲"));
    novelFile(dir.filePath(QStringLiteral("small.txt")), QStringLiteral("程序目录里的"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    const QString sub = dir.filePath(QStringLiteral("sub"));
    const QString small =
        novelFile(dir.filePath(QStringLiteral("sub/small.txt")), QStringLiteral("子目录里的"));

    process.setWorkingDirectory(dir.path());
    const Window w = startReader({QStringLiteral("甲.txt")});
    ASSERT_NE(w, Window(0)) << "the main window never appeared";
    ASSERT_NO_FATAL_FAILURE(handOver(QStringLiteral("small.txt"), sub));
    ASSERT_NO_FATAL_FAILURE(closeReader(w));

    EXPECT_EQ(historyPaths(), (QStringList{small, first}));
    EXPECT_EQ(openPath(), small);
}

} // namespace
