// The real program ended by SIGTERM while an edited text is unsaved: the
// text goes to the recovery file in the program folder, nobody is asked, and
// the next start offers it back.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include "core/codepage.h"
#include "core/recoveryfile.h"
#include "filebytes.h"
#include "programprocess.h"
#include "x11windows.h"

#include <X11/keysym.h>

#include <csignal>

using namespace qm;
using namespace qm::test;

namespace
{

class RecoveryX11 : public ProgramProcessTest
{
protected:
    // Types `keysym` into window `w` the way the X server delivers keys.
    void typeKey(Window w, KeySym keysym)
    {
        for (const int type : {KeyPress, KeyRelease}) {
            XEvent e{};
            e.xkey.type = type;
            e.xkey.display = display;
            e.xkey.window = w;
            e.xkey.root = root;
            e.xkey.time = CurrentTime;
            e.xkey.same_screen = True;
            e.xkey.keycode = XKeysymToKeycode(display, keysym);
            XSendEvent(display, w, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &e);
        }
        XFlush(display);
    }
    void startProgram(const QString &novel)
    {
        process.setProgram(program);
        process.setArguments({novel});
        process.start();
        ASSERT_TRUE(process.waitForStarted());
    }
    // Waits for a second top-level window of the process titled `title`
    // besides `main`.
    bool boxAppears(const QString &title, Window main)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 20000) {
            Window r = 0, parent = 0, *children = nullptr;
            unsigned n = 0;
            bool found = false;
            if (XQueryTree(display, root, &r, &parent, &children, &n)) {
                for (unsigned i = 0; i < n && !found; ++i)
                    found = children[i] != main && netName(children[i]) == title &&
                            windowPid(display, children[i]) == process.processId();
                if (children)
                    XFree(children);
            }
            if (found)
                return true;
            QThread::msleep(20);
        }
        return false;
    }
};

TEST_F(RecoveryX11, SigtermKeepsTheUnsavedTextAndTheNextStartOffersIt)
{
    const QString novel = dir.filePath(QStringLiteral("小说.txt"));
    const QByteArray original = codepage::encode(QStringLiteral("天地玄黄\r\n宇宙洪荒"));
    writeBytes(novel, original);
    // Editing on.
    writeBytes(dir.filePath(QStringLiteral("Options.ini")),
               "[OPTION]\r\nSaveVisible=True\r\nTxtlocked=False\r\n");

    ASSERT_NO_FATAL_FAILURE(startProgram(novel));
    const Window w = waitForWindow(kAppTitle);
    ASSERT_NE(w, Window(0)) << "the main window never appeared";
    XSetInputFocus(display, w, RevertToParent, CurrentTime);
    XFlush(display);
    QThread::msleep(1000); // the focus reaches the view
    for (KeySym k : {XK_x, XK_y, XK_z})
        typeKey(w, k);
    QThread::msleep(1000); // the keys are handled
    ::kill(pid_t(process.processId()), SIGTERM);
    ASSERT_TRUE(process.waitForFinished(20000));
    EXPECT_EQ(process.exitCode(), 0);

    // The document is as it was; the text is in the recovery file.
    EXPECT_EQ(readBytes(novel), original);
    const std::optional<RecoveredText> kept = readRecoveryFile(dir.filePath(kRecoveryFileName));
    ASSERT_TRUE(kept) << "no recovery file";
    EXPECT_EQ(kept->text, QStringLiteral("xyz天地玄黄\r\n宇宙洪荒"));
    EXPECT_EQ(kept->documentPath, novel);

    // The next start asks whether to bring it back.
    ASSERT_NO_FATAL_FAILURE(startProgram(QString()));
    const Window again = waitForWindow(kAppTitle);
    ASSERT_NE(again, Window(0));
    EXPECT_TRUE(boxAppears(QStringLiteral("Quillmere"), again)) << "no question at the start";
}

} // namespace
