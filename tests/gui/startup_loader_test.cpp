// Start-up, the command line, openDocument and shutdown of the main window.
#include "mainwindowfixture.h"

#include "core/readerstate.h"
#include "core/version.h"
#include "gui/controls/aerobutton.h"
#include "gui/sidebar/folderlist.h"
#include "textview/readingview.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QRadioButton>
#include <QTextCharFormat>
#include <QUrl>

using namespace qm;
using namespace qm::test;

namespace
{

class StartupTest : public MainWindowFixture
{
};

TEST_F(StartupTest, FirstRunWithoutOptionsShowsTheHelpSentenceAndTheDefaults)
{
    MainWindow &f = start();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Quillmere V" QM_VERSION "     制作：Kestrin"));
    EXPECT_EQ(ui::plainView(f)->text(),
              QStringLiteral("为了更方便的使用本软件，请仔细阅读帮助说明，以了解更多特色功能."));
    EXPECT_TRUE(ui::plainView(f)->isLocked());
    EXPECT_TRUE(ui::richView(f)->isLocked());
    EXPECT_FALSE(ui::plainView(f)->isHidden());
    EXPECT_TRUE(ui::richView(f)->isHidden());
    EXPECT_TRUE(ui::nextPageButton(f)->isHidden());
    EXPECT_TRUE(ui::previousPageButton(f)->isHidden());
    EXPECT_FALSE(ui::pageButtonsAction(f)->isChecked());
    EXPECT_EQ(ui::navigation(f)->pageButtonsMark(), PageButtonsMark::FirstRunHidden);
    EXPECT_FALSE(ui::saveAction(f)->isVisible());
    EXPECT_FALSE(ui::editMenu(f)->menuAction()->isVisible());
    EXPECT_FALSE(ui::historyMenu(f)->action(0)->isEnabled());
    EXPECT_TRUE(ui::sideBarAction(f)->isChecked());
    EXPECT_TRUE(ui::targetOptions(f)[0]->isChecked());
    EXPECT_TRUE(ui::singleLineOption(f)->isChecked());
    EXPECT_EQ(ui::chunkSizeField(f)->text(), QStringLiteral("30"));
    EXPECT_EQ(ui::intervalField(f)->text(), QStringLiteral("6"));
    EXPECT_TRUE(f.state().nextPageOpensNextFile);
    EXPECT_TRUE(f.state().arrowsOpenFiles);
    EXPECT_TRUE(f.state().readWhole);
    EXPECT_TRUE(ui::stealthPanel(f)->isHidden());
    EXPECT_EQ(ui::folderList(f)->path(), QDir::cleanPath(specialFolderPath(5)));
    EXPECT_EQ(f.palette().color(QPalette::Window), QColor(220, 240, 250));
}

// The window, and with it the tray and the floating bar, shows the icon the
// install puts into the icon theme; "使用透明图标" (icorgb) still chooses the
// other, built-in picture.
TEST_F(StartupTest, TheWindowShowsTheInstalledApplicationIcon)
{
    const auto image = [](const QIcon &icon, int size) {
        return icon.pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32);
    };
    // Through a QIcon as well, so both pictures are converted alike.
    const auto installed = [&image](int size) {
        return image(
            QIcon(QStringLiteral(QM_SOURCE_DATA "/icons/io.github.quillmere.Quillmere-%1.png")
                      .arg(size)),
            size);
    };
    {
        MainWindow &f = start();
        for (int size : {16, 32, 64}) {
            ASSERT_FALSE(installed(size).isNull()) << size;
            EXPECT_EQ(image(f.windowIcon(), size), installed(size)) << size;
        }
        ASSERT_TRUE(quit());
    }
    writeGbk(programFile(QStringLiteral("Options.ini")),
             QStringLiteral("[OPTION]\r\nicorgb=True\r\n"));
    MainWindow &f = start();
    EXPECT_FALSE(f.windowIcon().isNull());
    EXPECT_NE(image(f.windowIcon(), 32), installed(32));
}

TEST_F(StartupTest, MenuBarHoldsEveryMenuInOrder)
{
    MainWindow &f = start();
    QStringList captions;
    for (QAction *a : f.menuBar()->actions())
        captions << a->text();
    EXPECT_EQ(captions, (QStringList{"文件(&F)", "格式(&O)", "编辑(&E)", "工具(&T)", "最近阅读(&L)",
                                     "帮助(&H)", "上一篇(&U)", "下一篇(&D)"}));
    QStringList file;
    for (QAction *a : ui::fileMenu(f)->actions())
        file << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(file, (QStringList{"打开(&O)", "保存(&S)", "窗口前端显示", "关闭显示器(&C)",
                                 "退出(&X)", "-", "以其他编码重新打开"}));
    QStringList history;
    for (QAction *a : ui::recentMenu(f)->actions())
        history << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(history,
              (QStringList{"继续上次阅读", "-", "清除阅读纪录", "-", "添加书签", "书签…"}));
    QStringList tray;
    for (QAction *a : ui::trayMenu(f)->actions())
        tray << a->text();
    EXPECT_EQ(tray, (QStringList{"打开", "退出"}));
}

// A text file opens whatever the case of its extension; a line that names
// no file opens nothing (a missing path only becomes the current file, as a
// missing history entry does).
TEST_F(StartupTest, CommandLineQuoteAndCaseRules)
{
    const QString path = doc(QStringLiteral("小说 1.txt"));
    writeGbk(path, QStringLiteral("命令行打开的小说"));
    const QString upper = doc(QStringLiteral("B.TXT"));
    writeGbk(upper, QStringLiteral("大写扩展名"));
    const QString extra = path + QStringLiteral("\" extra");
    const struct {
        QString line;
        QString text;        // empty: nothing opens
        QString currentFile; // afterwards
    } cases[] = {
        {QLatin1Char('"') + path + QLatin1Char('"'), QStringLiteral("命令行打开的小说"), path},
        {path, QStringLiteral("命令行打开的小说"), path},
        {QLatin1Char('"') + path, QStringLiteral("命令行打开的小说"), path}, // leading quote only
        {upper, QStringLiteral("大写扩展名"), upper},
        {extra, QString(), extra},
        {QString(), QString(), QString()},
    };
    for (const auto &c : cases) {
        MainWindow &f = start(c.line);
        SCOPED_TRACE(c.line.toStdString());
        EXPECT_EQ(f.windowTitle(), f.state().appTitle); // the caption stays appTitle
        EXPECT_EQ(f.state().currentFile, c.currentFile);
        if (!c.text.isEmpty()) {
            EXPECT_EQ(ui::plainView(f)->text(), c.text);
            EXPECT_EQ(ui::historyMenu(f)->caption(1), c.currentFile);
        } else {
            EXPECT_EQ(ui::historyMenu(f)->count(), 1);
        }
        EXPECT_TRUE(dialogs.messages.isEmpty());
        form.reset();
        QFile::remove(programFile(QStringLiteral("Lishi.ly")));
    }
}

TEST_F(StartupTest, SizeBoundaryChoosesTheView)
{
    MainWindow &f = start();
    const QString small = doc(QStringLiteral("small.txt"));
    const QString large = doc(QStringLiteral("large.txt"));
    writeBytes(small, QByteArray(65535, 'a'));
    writeBytes(large, QByteArray(65536, 'a'));
    ui::documentLoader(f)->openDocument(small);
    EXPECT_FALSE(ui::plainView(f)->isHidden());
    EXPECT_TRUE(ui::richView(f)->isHidden());
    EXPECT_EQ(ui::plainView(f)->length(), 65535);
    EXPECT_TRUE(ui::richView(f)->text().isEmpty());
    EXPECT_EQ(ui::charCountLabel(f)->text(), QStringLiteral("总字数：65535"));
    ui::documentLoader(f)->openDocument(large);
    EXPECT_TRUE(ui::plainView(f)->isHidden());
    EXPECT_FALSE(ui::richView(f)->isHidden());
    EXPECT_EQ(ui::richView(f)->length(), 65536);
    EXPECT_TRUE(ui::plainView(f)->text().isEmpty());
    EXPECT_EQ(ui::charCountLabel(f)->text(), QStringLiteral("总字数：65536"));
    EXPECT_EQ(f.windowTitle(), large);
    EXPECT_FALSE(f.state().document.changed);
}

TEST_F(StartupTest, CountFollowsTheShownViewWhileEditable)
{
    // With the views unlocked every change recounts: emptying the hidden
    // view must not overwrite the count of the shown one.
    MainWindow &f = start();
    ui::plainView(f)->setLocked(false);
    ui::richView(f)->setLocked(false);
    writeBytes(doc("large.txt"), QByteArray(70000, 'a'));
    writeBytes(doc("small.txt"), QByteArray(500, 'b'));
    ui::documentLoader(f)->openDocument(doc("large.txt"));
    EXPECT_EQ(ui::charCountLabel(f)->text(), QStringLiteral("总字数：70000"));
    ui::documentLoader(f)->openDocument(doc("small.txt"));
    EXPECT_EQ(ui::charCountLabel(f)->text(), QStringLiteral("总字数：500"));
    ui::plainView(f)->setCaret(500);
    ui::plainView(f)->replaceSelection(QStringLiteral("c"));
    EXPECT_EQ(ui::charCountLabel(f)->text(), QStringLiteral("总字数：501"));
    EXPECT_TRUE(f.state().document.changed);
}

TEST_F(StartupTest, OnlyAsciiBlanksAreTrimmedAndCapitalRtfIsPlain)
{
    MainWindow &f = start();
    const struct {
        QString name;
        QString content;
        QString shown;
    } cases[] = {
        {"blanks.txt", QStringLiteral("   正文  "), QStringLiteral("正文")},
        {"fullwidth.txt", QStringLiteral("　　正文\t"), QStringLiteral("　　正文\t")},
        {"breaks.txt", QStringLiteral("\r\n 正文 \r\n"), QStringLiteral("\r\n 正文 \r\n")},
        {"RICH.RTF", QStringLiteral("{\\rtf1 hi}"), QStringLiteral("{\\rtf1 hi}")},
    };
    for (const auto &c : cases) {
        writeGbk(doc(c.name), c.content);
        ui::documentLoader(f)->openDocument(doc(c.name));
        EXPECT_EQ(ui::plainView(f)->text(), c.shown) << c.name.toStdString();
        EXPECT_EQ(ui::charCountLabel(f)->text(), QStringLiteral("总字数：%1").arg(c.shown.size()));
    }
}

TEST_F(StartupTest, LineModeAddsCrLfToTheLastLine)
{
    MainWindow &f = start();
    f.state().readWhole = false;
    writeBytes(doc("x.txt"), "x");
    ui::documentLoader(f)->openDocument(doc("x.txt"));
    EXPECT_EQ(ui::plainView(f)->text(), QStringLiteral("x\r\n"));
    EXPECT_EQ(ui::charCountLabel(f)->text(), QStringLiteral("总字数：3"));
}

TEST_F(StartupTest, HistoryReorderingOfOpenDocument)
{
    MainWindow &f = start();
    QStringList paths;
    for (int i = 1; i <= 5; ++i) {
        paths << doc(QStringLiteral("%1.txt").arg(i));
        writeGbk(paths.last(), QStringLiteral("第%1篇").arg(i).repeated(10));
    }
    // Opened 1..5 with a caret recorded before leaving each: history 5,4,3,2,1.
    for (int i = 0; i < 5; ++i) {
        f.state().recordedCaret = i + 1;
        ui::documentLoader(f)->openDocument(paths[i]);
    }
    ASSERT_EQ(ui::historyMenu(f)->count(), 6);
    EXPECT_EQ(ui::historyMenu(f)->caption(5), paths[0]);
    // The 5th entry moves to the top; entries 1-4 shift down with their tags.
    f.state().recordedCaret = 9;
    ui::documentLoader(f)->openDocument(paths[0]);
    QStringList order;
    QStringList tags;
    for (int i = 1; i < ui::historyMenu(f)->count(); ++i) {
        order << ui::historyMenu(f)->caption(i);
        tags << ui::historyMenu(f)->tag(i);
    }
    EXPECT_EQ(order, (QStringList{paths[0], paths[4], paths[3], paths[2], paths[1]}));
    const QStringList expectedTags{"2", "9", "5", "4", "3"};
    EXPECT_EQ(tags, expectedTags);
    EXPECT_EQ(ui::plainView(f)->caret(), 2);

    // Opening the current document again keeps it on top and takes the caret
    // recorded a moment before.
    f.state().recordedCaret = 7;
    ui::documentLoader(f)->openDocument(paths[0]);
    EXPECT_EQ(ui::historyMenu(f)->caption(1), paths[0]);
    EXPECT_EQ(ui::historyMenu(f)->count(), 6);
    EXPECT_EQ(ui::plainView(f)->caret(), 7);

    // A missing path changes only the caption (and currentFile).
    const QString shown = ui::plainView(f)->text();
    ui::documentLoader(f)->openDocument(doc("missing.txt"));
    EXPECT_EQ(f.windowTitle(), f.state().appTitle);
    EXPECT_EQ(f.state().currentFile, doc("missing.txt"));
    EXPECT_EQ(ui::plainView(f)->text(), shown);
    EXPECT_EQ(ui::historyMenu(f)->count(), 6);
    EXPECT_EQ(ui::historyMenu(f)->caption(1), paths[0]);
    // The recent list mirrors the history by file name.
    ASSERT_EQ(ui::recentList(f)->count(), 6);
    EXPECT_EQ(ui::recentList(f)->item(0)->text(), QStringLiteral("继续上次阅读"));
    EXPECT_EQ(ui::recentList(f)->item(1)->text(), QStringLiteral("1.txt"));
}

TEST_F(StartupTest, CaretIsRestoredFarIntoALargeDocument)
{
    MainWindow &f = start();
    const QString path = doc("long.txt");
    QString text;
    for (int i = 0; text.size() < 150000; ++i)
        text += QStringLiteral("　　第%1段，天地玄黄，宇宙洪荒。\r\n").arg(i);
    writeGbk(path, text);
    ui::documentLoader(f)->openDocument(path);
    f.state().recordedCaret = 100000;
    writeGbk(doc("other.txt"), QStringLiteral("别的"));
    ui::documentLoader(f)->openDocument(doc("other.txt"));
    ui::documentLoader(f)->openDocument(path);
    EXPECT_FALSE(ui::richView(f)->isHidden());
    EXPECT_EQ(ui::richView(f)->caret(), 100000);
    EXPECT_EQ(ui::historyMenu(f)->tag(1), QStringLiteral("100000"));
}

TEST_F(StartupTest, DroppingThreeFilesOpensAllAndLeavesTheThird)
{
    MainWindow &f = start();
    QList<QUrl> urls;
    for (const char *name : {"a.txt", "b.log", "c.txt"}) {
        writeGbk(doc(name), QString::fromLatin1(name).repeated(3));
        urls << QUrl::fromLocalFile(doc(name));
    }
    QMimeData mime;
    mime.setUrls(urls);
    // The view is locked (read-only) and still takes the files.
    ASSERT_TRUE(ui::plainView(f)->isLocked());
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(ui::plainView(f)->viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(ui::plainView(f)->viewport(), &drop);
    EXPECT_EQ(ui::plainView(f)->text(), QStringLiteral("c.txtc.txtc.txt"));
    ASSERT_EQ(ui::historyMenu(f)->count(), 4);
    EXPECT_EQ(ui::historyMenu(f)->caption(1), doc("c.txt"));
    EXPECT_EQ(ui::historyMenu(f)->caption(2), doc("b.log"));
    EXPECT_EQ(ui::historyMenu(f)->caption(3), doc("a.txt"));
}

TEST_F(StartupTest, FilesDroppedOnAnEditableViewOpenAndAreNotInserted)
{
    MainWindow &f = start();
    // Editing on: both views unlocked, as the settings turn it on.
    ui::plainView(f)->setLocked(false);
    ui::richView(f)->setLocked(false);
    ui::saveAction(f)->setVisible(true);
    const QString small = doc(QStringLiteral("短篇.txt"));
    writeGbk(small, QStringLiteral("短篇正文"));
    const QString large = largeDocument(QStringLiteral("长篇.txt"));
    const QString dropped = doc(QStringLiteral("拖入.txt"));
    writeGbk(dropped, QStringLiteral("拖入的小说"));
    for (const QString &shown : {small, large}) {
        ui::documentLoader(f)->openDocument(shown);
        ReadingView *view = ui::documentLoader(f)->visibleView();
        SCOPED_TRACE(view->objectName().toStdString());
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(dropped)});
        mime.setText(QUrl::fromLocalFile(dropped).toString()); // as file managers offer it
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton,
                              Qt::NoModifier);
        QCoreApplication::sendEvent(view->viewport(), &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view->viewport(), &drop);
        EXPECT_EQ(f.state().currentFile, dropped);
        EXPECT_EQ(ui::plainView(f)->text(), QStringLiteral("拖入的小说"));
        EXPECT_FALSE(f.state().document.changed);
        EXPECT_EQ(ui::historyMenu(f)->caption(2), shown);
        // The novel on disk is untouched by the drop.
        EXPECT_FALSE(readBytes(shown).contains("file:"));
    }
}

TEST_F(StartupTest, TextAfterAnRtfDocumentIsPlainInTheViewsOwnFont)
{
    MainWindow &f = start();
    const QString rtf = doc(QStringLiteral("格式.rtf"));
    QFile::copy(QStringLiteral(QM_TEST_DATA "/richedit-gbk.rtf"), rtf);
    ui::documentLoader(f)->openDocument(rtf);
    ASSERT_FALSE(ui::richView(f)->isHidden());
    // The document starts with a bold heading in a larger size.
    ASSERT_EQ(ui::richView(f)->formatAt(0).fontWeight(), QFont::Bold);
    ASSERT_FALSE(ui::richView(f)->formats().empty());
    const QString large = largeDocument(QStringLiteral("长篇.txt"));
    ui::documentLoader(f)->openDocument(large);
    ASSERT_FALSE(ui::richView(f)->isHidden());
    EXPECT_TRUE(ui::richView(f)->formats().empty());
    // What is drawn is the view's font and colour, from the first character on.
    const QFont viewFont = ui::richView(f)->font();
    for (const qint64 at : {qint64(0), qint64(5), ui::richView(f)->length() / 2}) {
        const QTextCharFormat fmt = ui::richView(f)->formatAt(at);
        EXPECT_EQ(fmt.font(), viewFont) << at;
        EXPECT_EQ(fmt.fontWeight(), viewFont.weight()) << at;
        EXPECT_EQ(fmt.foreground().color(), ui::richView(f)->foreColor()) << at;
        EXPECT_FALSE(fmt.fontUnderline()) << at;
    }
}

TEST_F(StartupTest, OpenDialogAsksForTextFilesInTheDocumentsFolder)
{
    MainWindow &f = start();
    writeGbk(doc("a.txt"), QStringLiteral("甲"));
    dialogs.openAnswers.push_back(doc("a.txt"));
    ui::openAction(f)->trigger();
    ASSERT_EQ(dialogs.openRequests.size(), 1);
    EXPECT_EQ(dialogs.openRequests[0].title, QStringLiteral("打开文件"));
    EXPECT_EQ(dialogs.openRequests[0].filterName, QStringLiteral("文本文件(*.txt)"));
    EXPECT_EQ(ui::plainView(f)->text(), QStringLiteral("甲"));
    // Cancelled: nothing changes.
    ui::openAction(f)->trigger();
    EXPECT_EQ(dialogs.openRequests[1].initialFolder, docs.path() + u'/');
    EXPECT_EQ(f.state().currentFile, doc("a.txt"));
}

// What the reader sees of the document and the history.
struct Screen {
    QString text, caption, currentFile, count;
    QStringList history;
    QByteArray historyFile;
    bool operator==(const Screen &) const = default;
};

Screen screenOf(const MainWindow &f, const QString &historyFile)
{
    Screen s{ui::plainView(f)->text(),
             f.windowTitle(),
             f.state().currentFile,
             ui::charCountLabel(f)->text(),
             {},
             readBytes(historyFile)};
    for (int i = 0; i < ui::historyMenu(f)->count(); ++i)
        s.history << ui::historyMenu(f)->caption(i) + u'|' + ui::historyMenu(f)->tag(i);
    return s;
}

TEST_F(StartupTest, UnreadableFileFromTheOpenDialogLeavesTheDocumentAndTellsWhy)
{
    MainWindow &f = start();
    const QString shown = doc("a.txt");
    writeGbk(shown, QStringLiteral("甲乙丙"));
    ui::documentLoader(f)->openDocument(shown);
    ui::plainView(f)->setCaret(2);
    const struct {
        const char *name;
        QString path;
        std::function<void(const QString &)> beforeReturn;
        QString reason;
    } cases[] = {
        {"folder", doc("x.txt"), [](const QString &p) { QDir().mkdir(p); },
         QStringLiteral("这是一个文件夹，不是文件")},
        {"vanished", doc("gone.txt"),
         [](const QString &p) {
             writeGbk(p, QStringLiteral("丁"));
             QFile::remove(p);
         },
         QStringLiteral("文件不存在或已被移走")},
    };
    for (const auto &c : cases) {
        const Screen before = screenOf(f, programFile(QStringLiteral("Lishi.ly")));
        dialogs.messages.clear();
        dialogs.beforeOpenReturns = c.beforeReturn;
        dialogs.openAnswers.push_back(c.path);
        ui::openAction(f)->trigger();
        EXPECT_EQ(screenOf(f, programFile(QStringLiteral("Lishi.ly"))), before) << c.name;
        EXPECT_EQ(f.state().document.path, shown) << c.name;
        EXPECT_EQ(ui::plainView(f)->caret(), 2) << c.name;
        EXPECT_FALSE(ui::plainView(f)->isHidden()) << c.name;
        ASSERT_EQ(dialogs.messages.size(), 1) << c.name;
        EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("提醒")) << c.name;
        EXPECT_TRUE(dialogs.messages[0].text.contains(c.path)) << c.name;
        EXPECT_TRUE(dialogs.messages[0].text.contains(c.reason)) << c.name;
    }
    // A readable file still opens and says nothing.
    dialogs.messages.clear();
    dialogs.beforeOpenReturns = nullptr;
    writeGbk(doc("b.txt"), QStringLiteral("丁"));
    dialogs.openAnswers.push_back(doc("b.txt"));
    ui::openAction(f)->trigger();
    EXPECT_EQ(ui::plainView(f)->text(), QStringLiteral("丁"));
    EXPECT_EQ(f.state().currentFile, doc("b.txt"));
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(StartupTest, FolderOnTheCommandLineOpensNothingAndTellsWhy)
{
    const QString folder = doc("坏.txt");
    ASSERT_TRUE(QDir().mkdir(folder));
    MainWindow &f = start(folder);
    EXPECT_TRUE(f.state().currentFile.isEmpty());
    EXPECT_TRUE(f.state().document.path.isEmpty());
    EXPECT_FALSE(f.state().document.shown);
    EXPECT_EQ(ui::historyMenu(f)->count(), 1);
    EXPECT_EQ(f.windowTitle(), f.state().appTitle);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("提醒"));
    EXPECT_TRUE(dialogs.messages[0].text.contains(folder));
}

TEST_F(StartupTest, RtfDocumentShowsFormattedInTheRichView)
{
    MainWindow &f = start();
    const QString path = doc("page.rtf");
    QFile::copy(QStringLiteral(QM_TEST_DATA "/libreoffice-writer.rtf"), path);
    ui::documentLoader(f)->openDocument(path);
    EXPECT_FALSE(ui::richView(f)->isHidden());
    const QString text = ui::richView(f)->text();
    EXPECT_TRUE(text.contains(u'€'));
    EXPECT_TRUE(text.contains(QStringLiteral("✓")));
    EXPECT_FALSE(text.contains(QStringLiteral("\\rtf")));
    EXPECT_EQ(ui::charCountLabel(f)->text(), QStringLiteral("总字数：%1").arg(text.size()));
}

TEST_F(StartupTest, ExitPromptPaths)
{
    // Editing off: never asks, even after changes.
    {
        MainWindow &f = start();
        f.state().document.changed = true;
        EXPECT_TRUE(quit());
        EXPECT_TRUE(dialogs.messages.isEmpty());
        form.reset();
    }
    const struct {
        MsgResult answer;
        bool closes;
        int boxes;
    } cases[] = {
        {MsgResult::Cancel, false, 1},
        {MsgResult::Yes, false, 2}, // the save did not happen: "文件未保存"
        {MsgResult::No, true, 1},
    };
    for (const auto &c : cases) {
        dialogs.messages.clear();
        MainWindow &f = start();
        ui::saveAction(f)->setVisible(true);
        ui::plainView(f)->setText(QStringLiteral("改过的文字"));
        f.state().document.changed = true;
        dialogs.messageAnswers.push_back(c.answer);
        QFile::remove(programFile(QStringLiteral("Options.ini")));
        EXPECT_EQ(quit(), c.closes);
        ASSERT_EQ(dialogs.messages.size(), c.boxes);
        EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("文件已修改。\r\n\r\n是否保存文件？"));
        EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("Quillmere"));
        EXPECT_EQ(dialogs.messages[0].buttons, MsgButtons::YesNoCancel);
        if (c.boxes == 2) {
            EXPECT_EQ(dialogs.messages[1].text, QStringLiteral("文件未保存"));
            EXPECT_EQ(dialogs.messages[1].title, QStringLiteral("警告"));
            EXPECT_TRUE(f.state().document.changed);
        }
        if (!c.closes) {
            // The exit stopped before anything was written.
            EXPECT_EQ(ui::plainView(f)->text(), QStringLiteral("改过的文字"));
            EXPECT_FALSE(QFile::exists(programFile(QStringLiteral("Options.ini"))));
        }
        EXPECT_EQ(dialogs.messages[0].icon, MsgIcon::Warning);
        EXPECT_TRUE(dialogs.messages[0].systemModal);
        form.reset();
    }
    // Blank views never ask.
    dialogs.messages.clear();
    MainWindow &f = start();
    ui::saveAction(f)->setVisible(true);
    ui::plainView(f)->setText(QStringLiteral("   "));
    f.state().document.changed = true;
    EXPECT_TRUE(quit());
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

} // namespace
