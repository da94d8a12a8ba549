// The shutdown a quit signal asks for: it runs once however many signals
// come, asks nobody anything, reports failed writes on standard error, and
// goes through even when the signal comes while the exit's own question is
// up.
#include "mainwindowfixture.h"

#include "core/historyfile.h"
#include "core/profilefile.h"

#include <QAction>
#include <QFile>

#include <cstdio>
#include <functional>
#include <unistd.h>

using namespace qm;
using namespace qm::test;

namespace
{

// Standard error (the descriptor itself) caught in a pipe while it lives: a
// pipe, unlike a file, takes lines under a file-size limit.
class CaughtStandardError
{
public:
    CaughtStandardError()
    {
        EXPECT_EQ(::pipe(m_pipe), 0);
        std::fflush(stderr);
        m_saved = ::dup(2);
        ::dup2(m_pipe[1], 2);
    }
    ~CaughtStandardError()
    {
        restore();
        ::close(m_pipe[0]);
    }
    // What was written; call once, with less than a pipe's buffer written.
    QStringList lines()
    {
        restore();
        QByteArray bytes;
        char buffer[4096];
        ssize_t n = 0;
        while ((n = ::read(m_pipe[0], buffer, sizeof buffer)) > 0)
            bytes.append(buffer, n);
        return QString::fromUtf8(bytes).split(u'\n', Qt::SkipEmptyParts);
    }

private:
    void restore()
    {
        if (m_saved < 0)
            return;
        std::fflush(stderr);
        ::dup2(m_saved, 2);
        ::close(m_saved);
        ::close(m_pipe[1]); // the reader then sees the end
        m_saved = -1;
    }
    int m_pipe[2] = {-1, -1};
    int m_saved = -1;
};

// Answers through FakeDialogs; the signal comes while a chosen box is up,
// and that box then answers as one closed without a button.
class SignalInsideDialogs final : public Dialogs
{
public:
    FakeDialogs answers;
    std::function<void()> signal;
    QString signalDuring; // the text of the box the signal comes in
    MsgResult message(QWidget *parent, const MessageRequest &r) override
    {
        if (signal && r.text == signalDuring) {
            answers.messages.append(r);
            signal();
            return r.buttons == MsgButtons::Ok ? MsgResult::Ok : MsgResult::Cancel;
        }
        return answers.message(parent, r);
    }
    QString openFile(QWidget *p, const FileDialogRequest &r) override
    {
        return answers.openFile(p, r);
    }
    QString saveFile(QWidget *p, const FileDialogRequest &r) override
    {
        return answers.saveFile(p, r);
    }
    std::optional<QFont> chooseFont(QWidget *p, const QFont &f) override
    {
        return answers.chooseFont(p, f);
    }
    std::optional<QColor> chooseColor(QWidget *p, const QColor &c) override
    {
        return answers.chooseColor(p, c);
    }
};

class QuitSignalTest : public MainWindowFixture
{
protected:
    QString novel(const QString &name)
    {
        writeGbk(doc(name), QStringLiteral("　　天地玄黄，宇宙洪荒。\r\n").repeated(20));
        return doc(name);
    }
};

TEST_F(QuitSignalTest, ShutsDownOnceAsksNothingAndReportsFailedWritesOnStandardError)
{
    const QString book = novel(QStringLiteral("书.txt"));
    MainWindow &f = start(book);
    ui::saveAction(f)->setVisible(true); // editing on, and the text changed
    f.state().document.changed = true;
    int closed = 0;
    QObject::connect(&f, &MainWindow::closed, [&] { ++closed; });

    CaughtStandardError caught;
    withFileSizeLimit(16, [&] {
        f.quitBySignal();
        f.quitBySignal(); // a second signal while or after the first
        return true;
    });
    const QStringList lines = caught.lines();

    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(f.quitBySignalAsked());
    EXPECT_FALSE(f.isVisible());
    // Neither the save question nor the reminder of the failed writes.
    EXPECT_TRUE(dialogs.messages.isEmpty());
    // One line for each file, with the system's reason.
    for (const QString &name : {QStringLiteral("Lishi.ly"), QStringLiteral("Options.ini")}) {
        SCOPED_TRACE(name.toStdString());
        QStringList found;
        for (const QString &line : lines)
            if (line.startsWith(QStringLiteral("quillmere: 无法保存 ") + programFile(name) + u'：'))
                found.append(line);
        ASSERT_EQ(found.size(), 1) << lines.join(u'\n').toStdString();
        EXPECT_TRUE(found[0].contains(QStringLiteral("File too large")) ||
                    found[0].contains(QStringLiteral("文件过大")))
            << found[0].toStdString();
    }
}

// The user chose to exit and the save question is up when the signal comes:
// the shutdown that question belongs to goes through, once, without saving.
TEST_F(QuitSignalTest, ASignalDuringTheExitsSaveQuestionLetsThatShutdownFinish)
{
    SignalInsideDialogs d;
    d.signalDuring = QStringLiteral("文件已修改。\r\n\r\n是否保存文件？");
    form = std::make_unique<MainWindow>(d, windows, *trayHost);
    MainWindow &f = *form;
    const QString book = novel(QStringLiteral("书.txt"));
    f.start(book);
    ui::saveAction(f)->setVisible(true);
    f.state().document.changed = true;
    int closed = 0;
    int saves = 0;
    QObject::connect(&f, &MainWindow::closed, [&] { ++closed; });
    QObject::connect(ui::saveAction(f), &QAction::triggered, [&] { ++saves; });
    d.signal = [&] { f.quitBySignal(); };

    f.close();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(saves, 0);
    ASSERT_EQ(d.answers.messages.size(), 1); // nothing after the question
    const QList<HistoryEntry> history = readHistoryFile(programFile(QStringLiteral("Lishi.ly")));
    ASSERT_EQ(history.size(), 1);
    EXPECT_EQ(history[0].path, book);
    EXPECT_EQ(readIniKey(programFile(QStringLiteral("Options.ini")), QStringLiteral("OPTION"),
                         QStringLiteral("Openpath")),
              book);
}

} // namespace
