// Editing on: the edit menu acts on the view that shows the document, "保存"
// writes the document back (in its own encoding, breaks untouched) or asks
// for a name, the exit question guards changes, and a text the program could
// not ask about comes back at the next start.
#include "mainwindowfixture.h"

#include "core/recoveryfile.h"
#include "gui/editing/editcontroller.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>

using namespace qm;
using namespace qm::test;

namespace
{

class EditingTest : public MainWindowFixture
{
protected:
    // Editing switched on as the settings switch it on.
    MainWindow &startEditing(const QString &commandLine = {})
    {
        writeBytes(programFile(QStringLiteral("Options.ini")),
                   "[OPTION]\r\nSaveVisible=True\r\nTxtlocked=True\r\n");
        MainWindow &f = start(commandLine);
        EXPECT_TRUE(ui::saveAction(f)->isVisible());
        EXPECT_FALSE(ui::plainView(f)->isLocked());
        return f;
    }
    QAction *action(const char *name) const
    {
        return ui::part<QAction>(*form, QString::fromLatin1(name));
    }
    ReadingView *shown() const { return ui::documentLoader(*form)->visibleView(); }
    void typeAtEnd(const QString &text)
    {
        ReadingView *v = shown();
        v->setCaret(v->length());
        for (const QChar c : text)
            press(v, Qt::Key_unknown, QString(c));
    }
    QString recoveryFile() const { return programFile(kRecoveryFileName); }
    QList<MessageRequest> titled(const QString &title) const
    {
        QList<MessageRequest> found;
        for (const MessageRequest &m : dialogs.messages)
            if (m.title == title)
                found.append(m);
        return found;
    }
};

TEST_F(EditingTest, EditMenuActsOnWhicheverViewIsShown)
{
    MainWindow &f = startEditing();
    writeGbk(doc("short.txt"), QStringLiteral("甲乙丙丁"));
    for (const QString &path : {doc("short.txt"), largeDocument(QStringLiteral("long.txt"))}) {
        ui::documentLoader(f)->openDocument(path);
        ReadingView *view = shown();
        ReadingView *hidden = view == ui::plainView(f) ? ui::richView(f) : ui::plainView(f);
        const QString text = view->text();
        view->setSelection(0, 2);
        action("copyAction")->trigger();
        EXPECT_EQ(QGuiApplication::clipboard()->text(), text.left(2));
        action("cutAction")->trigger();
        EXPECT_EQ(view->text(), text.mid(2));
        view->setCaret(1);
        action("pasteAction")->trigger();
        EXPECT_EQ(view->text(), text.mid(2, 1) + text.left(2) + text.mid(3));
        view->setSelection(0, 1);
        action("deleteAction")->trigger();
        EXPECT_EQ(view->text(), text.left(2) + text.mid(3));
        action("undoAction")->trigger();
        EXPECT_EQ(view->text(), text.mid(2, 1) + text.left(2) + text.mid(3));
        EXPECT_TRUE(hidden->text().isEmpty()) << path.toStdString();
        EXPECT_TRUE(f.state().document.changed);
    }
}

TEST_F(EditingTest, SaveWritesAnExistingFileBackByteExactExceptForTheEdit)
{
    // A GBK and a UTF-8 document with every kind of break, and a UTF-8 one
    // with a byte-order mark: each is written back in its own encoding, its
    // breaks as they were, with only the typed text added.
    const QString text = QStringLiteral("第一行\r\n第二行\n第三行\r末行");
    const struct {
        const char *name;
        QByteArray bytes;
        QByteArray edited;
    } cases[] = {
        {"gbk.txt", codepage::encode(text), codepage::encode(text + QStringLiteral("。新"))},
        {"utf8.txt", text.toUtf8(), (text + QStringLiteral("。新")).toUtf8()},
        {"bom.txt", "\xEF\xBB\xBF" + text.toUtf8(),
         "\xEF\xBB\xBF" + (text + QStringLiteral("。新")).toUtf8()},
    };
    MainWindow &f = startEditing();
    for (const auto &c : cases) {
        const QString path = doc(QString::fromLatin1(c.name));
        writeBytes(path, c.bytes);
        ASSERT_EQ(ui::documentLoader(f)->openDocument(path), DocumentLoader::Opened::Shown);
        typeAtEnd(QStringLiteral("。新"));
        ASSERT_TRUE(f.state().document.changed);
        ui::saveAction(f)->trigger();
        EXPECT_EQ(readBytes(path), c.edited) << c.name;
        EXPECT_FALSE(f.state().document.changed) << c.name;
        EXPECT_EQ(f.windowTitle(), path);
    }
    EXPECT_TRUE(dialogs.saveRequests.isEmpty());
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(EditingTest, ClearThenSaveAsksForANameAndAppendsTxt)
{
    MainWindow &f = startEditing();
    writeGbk(doc("a.txt"), QStringLiteral("旧的"));
    ui::documentLoader(f)->openDocument(doc("a.txt"));
    const struct {
        QString answer;
        QString saved;
    } cases[] = {
        {doc("novel"), doc("novel.txt")},
        {doc("b.txt"), doc("b.txt")},
        {doc("a.txt"), doc("a.txt")}, // the name of an existing file: replaced
    };
    for (const auto &c : cases) {
        action("clearAction")->trigger();
        EXPECT_EQ(f.windowTitle(), kAppTitle);
        EXPECT_TRUE(ui::plainView(f)->text().isEmpty());
        EXPECT_TRUE(ui::richView(f)->text().isEmpty());
        EXPECT_TRUE(f.state().currentFile.isEmpty());
        EXPECT_FALSE(f.state().document.changed);
        typeAtEnd(QStringLiteral("新的"));
        press(shown(), Qt::Key_Return, QStringLiteral("\r"));
        typeAtEnd(QStringLiteral("第二行"));
        dialogs.saveAnswers.push_back(c.answer);
        ui::saveAction(f)->trigger();
        // A new text is GBK with CR LF breaks.
        EXPECT_EQ(readBytes(c.saved), codepage::encode(QStringLiteral("新的\r\n第二行")));
        EXPECT_EQ(f.state().currentFile, c.saved);
        EXPECT_EQ(f.windowTitle(), c.saved);
        EXPECT_FALSE(f.state().document.changed);
    }
    ASSERT_EQ(dialogs.saveRequests.size(), 3);
    EXPECT_EQ(dialogs.saveRequests[0].title, QStringLiteral("保存"));
    EXPECT_EQ(dialogs.saveRequests[0].filterName, QStringLiteral("文本文件(*.txt)"));
    EXPECT_EQ(dialogs.saveRequests[0].pattern, QStringLiteral("*.txt"));
    EXPECT_FALSE(QFile::exists(doc("novel")));

    // A cancelled dialog writes nothing and leaves the text changed.
    action("clearAction")->trigger();
    typeAtEnd(QStringLiteral("x"));
    ui::saveAction(f)->trigger();
    EXPECT_TRUE(f.state().document.changed);
    EXPECT_TRUE(f.state().currentFile.isEmpty());
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(EditingTest, AFailedSaveLosesNothingAndSaysWhy)
{
    MainWindow &f = startEditing();
    const QString path = doc("a.txt");
    writeGbk(path, QStringLiteral("原来的文字"));
    ui::documentLoader(f)->openDocument(path);
    typeAtEnd(QStringLiteral("加上的"));
    // The disk is full: the file keeps its old bytes.
    withFileSizeLimit(4, [&] {
        ui::saveAction(f)->trigger();
        return true;
    });
    EXPECT_EQ(readBytes(path), codepage::encode(QStringLiteral("原来的文字")));
    EXPECT_EQ(QDir(docs.path()).entryList(QDir::Files), QStringList{"a.txt"});
    // A folder nobody may write to (a read-only file system, root or not).
    action("clearAction")->trigger();
    typeAtEnd(QStringLiteral("新的"));
    dialogs.saveAnswers.push_back(QStringLiteral("/proc/novel"));
    ui::saveAction(f)->trigger();
    EXPECT_FALSE(QFile::exists(QStringLiteral("/proc/novel.txt")));
    EXPECT_TRUE(f.state().currentFile.isEmpty());

    const QList<MessageRequest> told = titled(QStringLiteral("提醒"));
    ASSERT_EQ(told.size(), 2);
    EXPECT_TRUE(told[0].text.contains(path));
    EXPECT_TRUE(told[1].text.contains(QStringLiteral("/proc/novel.txt")));
    for (const MessageRequest &m : told)
        EXPECT_GT(m.text.size(), m.text.indexOf(QStringLiteral("\r\n\r\n")) + 4); // a reason
    EXPECT_TRUE(f.state().document.changed);
    EXPECT_EQ(ui::plainView(f)->text(), QStringLiteral("新的"));
}

TEST_F(EditingTest, ExitQuestionSavesOnYesAndStaysWhenTheSaveFails)
{
    const QString path = doc("a.txt");
    // (answer, the file writable, closes, boxes, what the file holds after)
    const struct {
        MsgResult answer;
        bool diskFull;
        bool closes;
        QStringList titles;
        QString onDisk;
    } cases[] = {
        {MsgResult::Yes, false, true, {"Quillmere"}, "原文改"},
        {MsgResult::Yes, true, false, {"Quillmere", "提醒", "警告"}, "原文"},
        {MsgResult::No, false, true, {"Quillmere"}, "原文"},
        {MsgResult::Cancel, false, false, {"Quillmere"}, "原文"},
    };
    for (const auto &c : cases) {
        writeGbk(path, QStringLiteral("原文"));
        dialogs.messages.clear();
        MainWindow &f = startEditing();
        ui::documentLoader(f)->openDocument(path);
        typeAtEnd(QStringLiteral("改"));
        dialogs.messageAnswers.push_back(c.answer);
        bool closed = false;
        if (c.diskFull) {
            withFileSizeLimit(2, [&] {
                closed = quit();
                return true;
            });
        } else {
            closed = quit();
        }
        EXPECT_EQ(closed, c.closes);
        QStringList titles;
        for (const MessageRequest &m : dialogs.messages)
            titles << m.title;
        EXPECT_EQ(titles, c.titles);
        if (titles.size() == 3) {
            EXPECT_EQ(dialogs.messages[2].text, QStringLiteral("文件未保存"));
        }
        EXPECT_EQ(readBytes(path), codepage::encode(c.onDisk));
        if (!c.closes) {
            // Still changed, still on screen, nothing of the shutdown done.
            EXPECT_TRUE(f.state().document.changed);
            EXPECT_EQ(shown()->text(), QStringLiteral("原文改"));
            EXPECT_TRUE(f.isVisible());
        }
        form.reset();
    }
}

TEST_F(EditingTest, YesAfterAConversionSavesAndExits)
{
    const QString path = doc("a.txt");
    writeGbk(path, QStringLiteral("头发发展"));
    MainWindow &f = startEditing();
    ui::documentLoader(f)->openDocument(path);
    ui::toTraditionalAction(f)->trigger();
    ASSERT_EQ(ui::plainView(f)->text(), QStringLiteral("頭髮發展"));
    ASSERT_TRUE(f.state().document.changed);
    dialogs.messageAnswers.push_back(MsgResult::Yes);
    EXPECT_TRUE(quit());
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(readBytes(path), codepage::encode(QStringLiteral("頭髮發展")));
}

TEST_F(EditingTest, TextLeftBySignalComesBackAtTheNextStart)
{
    const QString path = doc("a.txt");
    writeGbk(path, QStringLiteral("第一行\n第二行"));
    {
        MainWindow &f = startEditing();
        ui::documentLoader(f)->openDocument(path);
        typeAtEnd(QStringLiteral("，未保存"));
        f.quitBySignal();
        EXPECT_FALSE(f.isVisible());
        EXPECT_TRUE(dialogs.messages.isEmpty()); // nobody was asked
        const std::optional<RecoveredText> kept = readRecoveryFile(recoveryFile());
        ASSERT_TRUE(kept);
        EXPECT_EQ(kept->text, QStringLiteral("第一行\n第二行，未保存"));
        EXPECT_EQ(kept->documentPath, path);
        form.reset();
    }
    // The file on disk is as it was.
    EXPECT_EQ(readBytes(path), codepage::encode(QStringLiteral("第一行\n第二行")));

    // Offered and taken: the text is back, changed, as its document's text.
    dialogs.messageAnswers.push_back(MsgResult::Yes);
    MainWindow &f = startEditing();
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("恢复未保存的文本？"));
    EXPECT_EQ(dialogs.messages[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(shown()->text(), QStringLiteral("第一行\n第二行，未保存"));
    EXPECT_TRUE(f.state().document.changed);
    EXPECT_EQ(f.state().currentFile, path);
    EXPECT_EQ(f.windowTitle(), path);
    // A break typed into it keeps the document's LF style; the save goes
    // to the document.
    press(shown(), Qt::Key_Return, QStringLiteral("\r"));
    // Any answer at the exit question removes the recovery file.
    dialogs.messageAnswers.push_back(MsgResult::Yes);
    EXPECT_TRUE(quit());
    EXPECT_EQ(readBytes(path), codepage::encode(QStringLiteral("第一行\n第二行，未保存\n")));
    EXPECT_FALSE(QFile::exists(recoveryFile()));
    form.reset();

    // Offered and refused: the file goes and nothing is shown; so does
    // what a write cut short left beside it.
    writeBytes(recoveryFile() + QStringLiteral(".a1B2c3"), "half");
    writeBytes(recoveryFile(),
               recoveryBytes({path, codepage::Encoding::Ansi, 0, QStringLiteral("旧文字")}));
    dialogs.messages.clear();
    dialogs.messageAnswers.push_back(MsgResult::No);
    MainWindow &g = startEditing();
    EXPECT_EQ(dialogs.messages.size(), 1);
    EXPECT_FALSE(QFile::exists(recoveryFile()));
    EXPECT_FALSE(QFile::exists(recoveryFile() + QStringLiteral(".a1B2c3")));
    EXPECT_FALSE(g.state().document.changed);
    EXPECT_NE(ui::plainView(g)->text(), QStringLiteral("旧文字"));
}

TEST_F(EditingTest, AnExitWithNothingToAskKeepsNoRecoveryFile)
{
    // Editing off, or nothing changed: a signal writes no recovery file,
    // and one left from before goes at a normal exit.
    for (const bool bySignal : {true, false}) {
        writeBytes(recoveryFile(), "stale");
        MainWindow &f = start();
        f.state().document.changed = true; // editing is off: never asked
        ui::plainView(f)->setText(QStringLiteral("改过"));
        if (bySignal)
            f.quitBySignal();
        else
            EXPECT_TRUE(quit());
        EXPECT_FALSE(QFile::exists(recoveryFile())) << bySignal;
        form.reset();
    }
}

} // namespace
