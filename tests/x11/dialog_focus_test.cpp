// After a dialog closes the keyboard is in the text again, under a real
// window manager (openbox, started by the test under Xvfb) that may leave
// the focus where it likes: a Page Down sent where the X server has the
// focus pages the view. Without openbox, or when another window manager
// runs, the test skips.

#include "platform/dialogs.h"
#include "textview/readingview.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>

#include <functional>

// Xlib last: its macros clash with Qt headers.
#include "windowmanagerfixture.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

using namespace qm;
using namespace qm::test;

namespace
{

class DialogFocusX11 : public WindowManagerFixture
{
protected:
    // A key pressed on the keyboard: sent to the window the X server gives
    // the keyboard to, which may be none of ours.
    void pressWhereTheFocusIs(KeySym key)
    {
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(display, &focus, &revert);
        if (focus == None || focus == PointerRoot)
            return;
        XEvent e{};
        e.xkey.display = display;
        e.xkey.window = focus;
        e.xkey.root = root;
        e.xkey.time = CurrentTime;
        e.xkey.same_screen = True;
        e.xkey.keycode = XKeysymToKeycode(display, key);
        e.xkey.type = KeyPress;
        XSendEvent(display, focus, True, KeyPressMask, &e);
        e.xkey.type = KeyRelease;
        XSendEvent(display, focus, True, KeyReleaseMask, &e);
        XFlush(display);
    }
    // What a window manager may do as a dialog goes: give the keyboard to
    // no window at all.
    void dropTheFocus()
    {
        XSetInputFocus(display, None, RevertToNone, CurrentTime);
        XSync(display, False);
    }
    // Lets the window manager do what it does once a dialog has gone.
    static void pause(int ms)
    {
        QDeadlineTimer over(ms);
        waitUntil([&] { return over.hasExpired(); }, ms + 500);
    }

    QtDialogs realDialogs;
};

TEST_F(DialogFocusX11, APageKeyAfterADialogPagesTheText)
{
    startWindowManager();
    if (IsSkipped())
        return;
    QString text;
    for (int i = 0; i < 400; ++i)
        text += QStringLiteral("第%1行，用来翻页的正文。\r\n").arg(i);
    const QString book = doc(QStringLiteral("书.txt"));
    writeGbk(book, text);
    const QString small = doc(QStringLiteral("另一本.txt"));
    writeGbk(small, text);
    // 64 KB and more: the rich view shows it, the plain view goes.
    const QString large = largeDocument(QStringLiteral("长篇.txt"));

    // Qt's own dialogs, which the test can answer (a desktop's native one
    // would be another program's window).
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    form = std::make_unique<MainWindow>(realDialogs, windows, *trayHost);
    form->useDesktopServices(browser, monitorPower, sessionLock);
    form->start(book);
    MainWindow &f = *form;
    ASSERT_TRUE(waitUntil([&] { return QGuiApplication::focusWindow() == f.windowHandle(); }));
    ASSERT_EQ(QApplication::focusWidget(), ui::plainView(f));

    const auto chooseFile = [&](const QString &path) {
        return [&, path](QWidget *modal) {
            auto *d = qobject_cast<QFileDialog *>(modal);
            if (!d)
                return;
            // Typed into the name field, as a person does.
            if (auto *name = d->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                name->setText(path);
            QMetaObject::invokeMethod(d, "accept");
            dropTheFocus();
        };
    };
    const auto openDialog = [&] { ui::openAction(f)->trigger(); };
    // The dialogs a reader meets, each answered a moment after it shows.
    const struct {
        const char *what;
        std::function<void(QWidget *)> answer;
        std::function<void()> ask;
        const char *view;
    } cases[] = {
        {"open dialog, a long book", chooseFile(large), openDialog, "richView"},
        {"open dialog, a short book", chooseFile(small), openDialog, "plainView"},
        {"message box",
         [&](QWidget *modal) {
             if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                 box->accept();
                 dropTheFocus();
             }
         },
         [&] {
             MessageRequest r;
             r.text = QStringLiteral("提醒的话");
             r.title = QStringLiteral("提醒");
             realDialogs.message(&f, r);
         },
         "plainView"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QTimer answer;
        QElapsedTimer shown;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible())
                return;
            if (!shown.isValid())
                shown.start();
            else if (shown.elapsed() > 400)
                c.answer(modal);
        });
        answer.start(100);
        c.ask();
        answer.stop();
        pause(700);
        ReadingView *view = ui::documentLoader(f)->visibleView();
        EXPECT_EQ(view->objectName(), QLatin1String(c.view));
        const qint64 before = view->caret();
        pressWhereTheFocusIs(XK_Next);
        EXPECT_TRUE(waitUntil([&] { return view->caret() != before; }, 3000))
            << "Page Down did not reach the text";
        EXPECT_EQ(QApplication::focusWidget(), view);
    }
}

} // namespace
