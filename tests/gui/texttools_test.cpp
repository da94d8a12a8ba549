// The text-management window and the script conversion, driven through the
// main window as the reader drives them.
#include "core/codepage.h"
#include "core/textsplit.h"
#include "gui/controls/aerobutton.h"
#include "gui/sidebar/drivelist.h"
#include "gui/sidebar/filelist.h"
#include "gui/sidebar/folderlist.h"
#include "gui/texttools/texttoolswindow.h"
#include "mainwindowfixture.h"
#include "mainwindowparts.h"
#include "smallfilesystem.h"
#include "textview/readingview.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>

#include <cerrno>

using namespace qm;
using namespace qm::test;

namespace
{

void clickRow(FileList *list, int row, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    const QPoint at = list->visualItemRect(list->item(row)).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, list->viewport()->mapToGlobal(at),
                      Qt::LeftButton, Qt::LeftButton, mods);
    QCoreApplication::sendEvent(list->viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, list->viewport()->mapToGlobal(at),
                        Qt::LeftButton, Qt::NoButton, mods);
    QCoreApplication::sendEvent(list->viewport(), &release);
}

void type(QWidget *w, const QString &text)
{
    for (QChar c : text) {
        QKeyEvent e(QEvent::KeyPress, c == u'\b' ? Qt::Key_Backspace : 0, Qt::NoModifier, c);
        QCoreApplication::sendEvent(w, &e);
    }
}

QStringList names(const FileList *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->fileName(i);
    return out;
}

class TextToolsTest : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        ASSERT_TRUE(books.isValid());
        start();
        tools = form->findChild<TextToolsWindow *>(QStringLiteral("TextToolsWindow"));
        ASSERT_TRUE(tools);
        toolsFolders = tools->findChild<FolderList *>(QStringLiteral("toolsFolderList"));
        toolsFiles = tools->findChild<FileList *>(QStringLiteral("toolsFileList"));
        sizeLabel = tools->findChild<QLabel *>(QStringLiteral("sizeLabel"));
        partSize = tools->findChild<QLineEdit *>(QStringLiteral("partSizeField"));
        selectAll = tools->findChild<QCheckBox *>(QStringLiteral("selectAllBox"));
        backup = tools->findChild<QCheckBox *>(QStringLiteral("backupBox"));
        ASSERT_TRUE(toolsFolders && toolsFiles && sizeLabel && partSize && selectAll && backup);
    }
    QString book(const QString &name) const { return QDir(books.path()).filePath(name); }
    QString folder() const { return QDir::cleanPath(books.path()); }
    void openAt(const QString &path)
    {
        ui::folderList(*form)->setPath(path);
        ui::textToolsAction(*form)->trigger();
        settle();
    }
    void press(const char *button)
    {
        auto *b = tools->findChild<AeroButton *>(QString::fromLatin1(button));
        ASSERT_TRUE(b) << button;
        b->click();
    }
    QStringList said() const
    {
        QStringList out;
        for (const MessageRequest &m : dialogs.messages)
            out << m.text;
        return out;
    }

    QTemporaryDir books;
    TextToolsWindow *tools = nullptr;
    FolderList *toolsFolders = nullptr;
    FileList *toolsFiles = nullptr;
    QLabel *sizeLabel = nullptr;
    QLineEdit *partSize = nullptr;
    QCheckBox *selectAll = nullptr;
    QCheckBox *backup = nullptr;
};

TEST_F(TextToolsTest, OpensFromTheMenuAndTheSideBarAtTheDocumentsFolder)
{
    QDir(books.path()).mkdir(QStringLiteral("sub"));
    const QString path = book(QStringLiteral("sub/小说.txt"));
    writeGbk(path, QStringLiteral("正文。"));
    ui::documentLoader(*form)->openDocument(path);
    ui::folderList(*form)->setPath(folder());
    EXPECT_TRUE(tools->isHidden());
    for (QAction *open : {ui::textToolsAction(*form), ui::fileManagerAction(*form)}) {
        tools->hide();
        ui::folderList(*form)->setPath(folder());
        open->trigger();
        settle();
        EXPECT_TRUE(tools->isVisible());
        EXPECT_EQ(tools->windowTitle(), QStringLiteral("文本管理"));
        EXPECT_EQ(toolsFolders->path(), folder() + QStringLiteral("/sub"));
        EXPECT_EQ(ui::folderList(*form)->path(), folder() + QStringLiteral("/sub"));
        EXPECT_EQ(names(ui::fileList(*form)), QStringList{QStringLiteral("小说.txt")});
        EXPECT_EQ(names(toolsFiles), QStringList{QStringLiteral("小说.txt")});
    }
}

TEST_F(TextToolsTest, ListsFollowEachOtherBothWaysOnce)
{
    QDir(books.path()).mkdir(QStringLiteral("a"));
    QDir(books.path()).mkdir(QStringLiteral("b"));
    writeGbk(book(QStringLiteral("a/1.txt")), QStringLiteral("一"));
    writeGbk(book(QStringLiteral("b/2.txt")), QStringLiteral("二"));
    int mainMoves = 0, toolMoves = 0;
    QObject::connect(ui::folderList(*form), &FolderList::changed, [&] { ++mainMoves; });
    QObject::connect(toolsFolders, &FolderList::changed, [&] { ++toolMoves; });

    ui::folderList(*form)->setPath(book(QStringLiteral("a")));
    EXPECT_EQ(toolsFolders->path(), book(QStringLiteral("a")));
    EXPECT_EQ(names(toolsFiles), QStringList{QStringLiteral("1.txt")});
    EXPECT_EQ(mainMoves, 1);
    EXPECT_EQ(toolMoves, 1);

    toolsFolders->setPath(book(QStringLiteral("b")));
    EXPECT_EQ(ui::folderList(*form)->path(), book(QStringLiteral("b")));
    EXPECT_EQ(names(ui::fileList(*form)), QStringList{QStringLiteral("2.txt")});
    EXPECT_EQ(form->state().folderPath, book(QStringLiteral("b")));
    EXPECT_EQ(mainMoves, 2);
    EXPECT_EQ(toolMoves, 2);

    // The drives follow too: each list holds the same drive.
    auto *toolsDrives = tools->findChild<DriveList *>(QStringLiteral("toolsDriveList"));
    ASSERT_TRUE(toolsDrives);
    EXPECT_EQ(toolsDrives->drive(), ui::driveList(*form)->drive());
}

TEST_F(TextToolsTest, SizeLabelInItsFourStates)
{
    writeBytes(book(QStringLiteral("a.txt")), QByteArray(3000, 'a')); // 3K
    writeBytes(book(QStringLiteral("b.txt")), QByteArray(100, 'b'));  // 1K
    openAt(folder());
    EXPECT_EQ(sizeLabel->text(), QString());

    // While the size is typed: an estimate of one part. Keys that are no
    // digit, point or backspace are dropped, the paste key too.
    partSize->selectAll();
    type(partSize, QStringLiteral("12x000"));
    EXPECT_EQ(partSize->text(), QStringLiteral("12000"));
    EXPECT_EQ(sizeLabel->text(), QStringLiteral("约24K"));
    QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
    QCoreApplication::sendEvent(partSize, &paste);
    EXPECT_EQ(partSize->text(), QStringLiteral("12000"));
    // Delete removes the digit after the cursor, reported as X11 gives it (the
    // text DEL) and with no text at all; a typed DEL character does nothing.
    for (const QString &text : {QStringLiteral("\x7f"), QString()}) {
        partSize->setText(QStringLiteral("12000"));
        partSize->setCursorPosition(0);
        QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, text);
        QCoreApplication::sendEvent(partSize, &del);
        EXPECT_EQ(partSize->text(), QStringLiteral("2000")) << text.size();
    }
    QKeyEvent typedDel(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("\x7f"));
    QCoreApplication::sendEvent(partSize, &typedDel);
    EXPECT_EQ(partSize->text(), QStringLiteral("2000"));
    partSize->setText(QStringLiteral("12000"));

    // A click in the list: what the chosen files hold.
    clickRow(toolsFiles, 0);
    EXPECT_EQ(sizeLabel->text(), QStringLiteral("3K"));
    clickRow(toolsFiles, 1, Qt::ControlModifier);
    EXPECT_EQ(sizeLabel->text(), QStringLiteral("4K"));

    // A split: the size of the file split (too large a part size splits
    // nothing but still shows it).
    clickRow(toolsFiles, 1);
    press("splitButton");
    EXPECT_EQ(sizeLabel->text(), QStringLiteral("1K"));
    EXPECT_TRUE(dialogs.messages.isEmpty());

    // "全部选择" cleared: nothing. A folder change with it clear keeps the label.
    selectAll->click();
    EXPECT_EQ(toolsFiles->selectedRows(), (QList<int>{0, 1}));
    selectAll->click();
    EXPECT_TRUE(toolsFiles->selectedRows().isEmpty());
    EXPECT_EQ(sizeLabel->text(), QString());
    clickRow(toolsFiles, 0);
    ui::folderList(*form)->setPath(QDir::tempPath());
    EXPECT_EQ(sizeLabel->text(), QStringLiteral("3K"));
    // With it checked, a folder change clears it and the label.
    ui::folderList(*form)->setPath(folder());
    selectAll->click();
    ui::folderList(*form)->setPath(QDir::tempPath());
    EXPECT_FALSE(selectAll->isChecked());
    EXPECT_EQ(sizeLabel->text(), QString());
}

TEST_F(TextToolsTest, SplitWritesThePartsAndMovesBothWindowsIntoThem)
{
    // 230 characters, "。" at 90 and 130: parts of 90, 110 and 30.
    QString text(230, QChar(u'字'));
    text[89] = QChar(kCutMark);
    text[129] = QChar(kCutMark);
    writeGbk(book(QStringLiteral("长篇.txt")), text);
    writeGbk(book(QStringLiteral("雪夜.txt")), QStringLiteral("别的")); // listed after 长篇
    openAt(folder());
    partSize->setText(QStringLiteral("100"));
    clickRow(toolsFiles, names(toolsFiles).indexOf(QStringLiteral("长篇.txt")));
    clickRow(toolsFiles, names(toolsFiles).indexOf(QStringLiteral("雪夜.txt")),
             Qt::ControlModifier);
    press("splitButton");

    ASSERT_EQ(said(), QStringList{QStringLiteral("文本分割完毕,请继续阅读")});
    EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("提醒"));
    const QString parts = book(QStringLiteral("长篇"));
    const QString end = QStringLiteral("\r\n") + splitBanner() + QStringLiteral("\r\n");
    EXPECT_EQ(readBytes(parts + QStringLiteral("/1.txt")), codepage::encode(text.left(90) + end));
    EXPECT_EQ(readBytes(parts + QStringLiteral("/2.txt")),
              codepage::encode(text.mid(90, 110) + end));
    EXPECT_EQ(readBytes(parts + QStringLiteral("/3.txt")), codepage::encode(text.mid(200) + end));
    EXPECT_FALSE(QFileInfo::exists(book(QStringLiteral("雪夜"))));
    EXPECT_EQ(toolsFolders->path(), parts);
    EXPECT_EQ(ui::folderList(*form)->path(), parts);
    EXPECT_EQ(form->state().folderPath, parts);
    const QStringList written{QStringLiteral("1.txt"), QStringLiteral("2.txt"),
                              QStringLiteral("3.txt")};
    EXPECT_EQ(names(toolsFiles), written);
    EXPECT_EQ(names(ui::fileList(*form)), written);

    // Split again into fewer parts: 1.txt and 2.txt anew, 3.txt left alone.
    const QByteArray third = readBytes(parts + QStringLiteral("/3.txt"));
    ui::folderList(*form)->setPath(folder());
    partSize->setText(QStringLiteral("200"));
    clickRow(toolsFiles, names(toolsFiles).indexOf(QStringLiteral("长篇.txt")));
    press("splitButton");
    EXPECT_EQ(readBytes(parts + QStringLiteral("/1.txt")), codepage::encode(text.left(200) + end));
    EXPECT_EQ(readBytes(parts + QStringLiteral("/2.txt")), codepage::encode(text.mid(200) + end));
    EXPECT_EQ(readBytes(parts + QStringLiteral("/3.txt")), third);
}

TEST_F(TextToolsTest, SplitReadsInTheReadersReadMode)
{
    // "甲。乙\n丙" in parts of 5: the first part is cut after "。" either way;
    // line mode ends the last line with CR LF (a lone LF ends no line).
    writeBytes(book(QStringLiteral("a.txt")), codepage::encode(u"甲。乙\n丙"));
    openAt(folder());
    const QString end = QStringLiteral("\r\n") + splitBanner() + QStringLiteral("\r\n");
    struct Case {
        bool whole;
        const char16_t *second;
    };
    for (const Case c : {Case{true, u"乙\n丙"}, Case{false, u"乙\n丙\r\n"}}) {
        form->state().readWhole = c.whole;
        ui::folderList(*form)->setPath(folder());
        partSize->setText(QStringLiteral("5"));
        clickRow(toolsFiles, 0);
        press("splitButton");
        EXPECT_EQ(readBytes(book(QStringLiteral("a/1.txt"))),
                  codepage::encode(QStringLiteral("甲。") + end))
            << c.whole;
        EXPECT_EQ(readBytes(book(QStringLiteral("a/2.txt"))),
                  codepage::encode(QString::fromUtf16(c.second) + end))
            << c.whole;
    }
}

// A part that cannot be written stops the split, which says which part
// failed and why instead of reporting success; the lists stay at the source.
TEST_F(TextToolsTest, SplitThatCannotWriteAPartSaysWhichAndWhy)
{
    // 230 characters in parts of 100: 1.txt of 90 characters, 2.txt of 110.
    QString text(230, QChar(u'字'));
    text[89] = QChar(kCutMark);
    text[129] = QChar(kCutMark);
    const QString end = QStringLiteral("\r\n") + splitBanner() + QStringLiteral("\r\n");
    const QByteArray first = codepage::encode(text.left(90) + end);
    struct Case {
        const char *what;
        bool folderNameTaken;
        rlim_t sizeLimit; // 0: none
        int failedPart;
        QString reason;
    };
    const Case cases[] = {
        {"a file holds the part folder's name", true, 0, 1,
         QStringLiteral("已有同名文件，无法建立同名文件夹")},
        {"the disk fills at the second part", false, rlim_t(first.size()), 2,
         qt_error_string(EFBIG)},
    };
    const QString source = book(QStringLiteral("长篇.txt"));
    const QString parts = book(QStringLiteral("长篇"));
    writeGbk(source, text);
    const QByteArray sourceBytes = readBytes(source);
    for (const Case &c : cases) {
        QDir(parts).removeRecursively();
        QFile::remove(parts);
        if (c.folderNameTaken)
            writeBytes(parts, "not a folder");
        dialogs.messages.clear();
        openAt(folder());
        partSize->setText(QStringLiteral("100"));
        clickRow(toolsFiles, names(toolsFiles).indexOf(QStringLiteral("长篇.txt")));
        if (c.sizeLimit != 0)
            withFileSizeLimit(c.sizeLimit, [&] {
                press("splitButton");
                return true;
            });
        else
            press("splitButton");

        ASSERT_EQ(dialogs.messages.size(), 1) << c.what;
        EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("提醒")) << c.what;
        EXPECT_EQ(dialogs.messages[0].text,
                  QStringLiteral("文本分割未完成：第%1个文件无法写入，已分割出%2个文件。\r\n\r\n")
                          .arg(c.failedPart)
                          .arg(c.failedPart - 1) +
                      parts + QStringLiteral("/%1.txt\r\n").arg(c.failedPart) + c.reason)
            << c.what;
        EXPECT_EQ(toolsFolders->path(), folder()) << c.what;
        EXPECT_EQ(readBytes(source), sourceBytes) << c.what;
        if (c.folderNameTaken) {
            EXPECT_EQ(readBytes(parts), "not a folder") << c.what;
        } else {
            EXPECT_EQ(readBytes(parts + QStringLiteral("/1.txt")), first) << c.what;
            EXPECT_EQ(QDir(parts).entryList(QDir::Files), QStringList{QStringLiteral("1.txt")})
                << c.what;
        }
    }
}

TEST_F(TextToolsTest, PartSizeBelowOneOrNothingChosenSplitsNothing)
{
    writeGbk(book(QStringLiteral("a.txt")), QStringLiteral("甲乙丙丁"));
    openAt(folder());
    press("splitButton"); // nothing chosen
    clickRow(toolsFiles, 0);
    for (const char16_t *typed : {u"", u"0", u".", u"0.5"}) {
        partSize->setText(QString::fromUtf16(typed));
        press("splitButton");
    }
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(book(QStringLiteral("a"))));
}

TEST_F(TextToolsTest, MergeJoinsInListOrderAndMovesTheSources)
{
    writeBytes(book(QStringLiteral("1.txt")), "one\r\n");
    writeBytes(book(QStringLiteral("2.txt")), "two");
    writeBytes(book(QStringLiteral("10.txt")), "ten\r\n");
    openAt(folder());
    dialogs.saveAnswers.push_back(book(QStringLiteral("全本")));
    selectAll->click();
    press("mergeButton");

    ASSERT_EQ(dialogs.saveRequests.size(), 1);
    EXPECT_EQ(dialogs.saveRequests[0].title, QStringLiteral("保存"));
    EXPECT_EQ(dialogs.saveRequests[0].filterName, QStringLiteral("文本文件(*.txt)"));
    EXPECT_EQ(dialogs.saveRequests[0].initialFolder, programFolder());
    EXPECT_EQ(said(), QStringList{QStringLiteral("文本合并完毕,请继续阅读")});
    EXPECT_EQ(readBytes(book(QStringLiteral("全本.txt"))), "one\r\nten\r\ntwo");
    EXPECT_EQ(names(toolsFiles), QStringList{QStringLiteral("全本.txt")});
    // The side bar lists the same folder: the moved sources go from it too.
    EXPECT_EQ(names(ui::fileList(*form)), QStringList{QStringLiteral("全本.txt")});
    EXPECT_EQ(readBytes(book(QStringLiteral("txtbak/10.txt"))), "ten\r\n");
}

TEST_F(TextToolsTest, MergeSaysWhichSourcesStayed)
{
    writeBytes(book(QStringLiteral("a.txt")), "A");
    writeBytes(book(QStringLiteral("b.txt")), "B");
    QDir(books.path()).mkdir(QStringLiteral("txtbak"));
    writeBytes(book(QStringLiteral("txtbak/b.txt")), "old B");
    openAt(folder());
    dialogs.saveAnswers.push_back(book(QStringLiteral("ab.txt")));
    selectAll->click();
    press("mergeButton");
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].text.startsWith(QStringLiteral("文本合并完毕,请继续阅读")));
    EXPECT_TRUE(dialogs.messages[0].text.contains(QStringLiteral("b.txt")));
    EXPECT_FALSE(dialogs.messages[0].text.contains(QStringLiteral("a.txt")));
    EXPECT_EQ(names(toolsFiles), (QStringList{QStringLiteral("ab.txt"), QStringLiteral("b.txt")}));
    EXPECT_EQ(readBytes(book(QStringLiteral("txtbak/b.txt"))), "old B");
}

// An output that cannot be written moves no source and says why.
TEST_F(TextToolsTest, MergeThatCannotWriteItsOutputMovesNothing)
{
    writeBytes(book(QStringLiteral("a.txt")), QByteArray(3000, 'a'));
    writeBytes(book(QStringLiteral("b.txt")), QByteArray(3000, 'b'));
    openAt(folder());
    dialogs.saveAnswers.push_back(book(QStringLiteral("ab")));
    selectAll->click();
    ASSERT_TRUE(backup->isChecked());
    withFileSizeLimit(1000, [&] {
        press("mergeButton");
        return true;
    });
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].text,
              QStringLiteral("文本合并未完成，合并文件没有写入，原文件都未移动：\r\n\r\n") +
                  book(QStringLiteral("ab.txt")) + QStringLiteral("\r\n") + qt_error_string(EFBIG));
    EXPECT_EQ(QDir(books.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("a.txt"), QStringLiteral("b.txt")}));
    EXPECT_EQ(names(toolsFiles), (QStringList{QStringLiteral("a.txt"), QStringLiteral("b.txt")}));
}

// Named like a source that txtbak cannot take, the output would replace
// that source: refused before anything is written.
TEST_F(TextToolsTest, MergeOutputNamedLikeASourceThatStaysIsRefused)
{
    writeBytes(book(QStringLiteral("a.txt")), "A");
    writeBytes(book(QStringLiteral("b.txt")), "B");
    QDir(books.path()).mkdir(QStringLiteral("txtbak"));
    writeBytes(book(QStringLiteral("txtbak/b.txt")), "old B");
    openAt(folder());
    dialogs.saveAnswers.push_back(book(QStringLiteral("b.txt")));
    selectAll->click();
    press("mergeButton");
    ASSERT_EQ(dialogs.messages.size(), 1);
    const QString said = dialogs.messages[0].text;
    EXPECT_TRUE(
        said.startsWith(QStringLiteral("文本合并未完成，合并文件没有写入，原文件都未移动：")))
        << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("“b.txt”"))) << said.toStdString();
    EXPECT_EQ(readBytes(book(QStringLiteral("a.txt"))), "A");
    EXPECT_EQ(readBytes(book(QStringLiteral("b.txt"))), "B");
    EXPECT_EQ(readBytes(book(QStringLiteral("txtbak/b.txt"))), "old B");
    EXPECT_EQ(QDir(books.path()).entryList(QDir::Files),
              (QStringList{QStringLiteral("a.txt"), QStringLiteral("b.txt")}));
    EXPECT_EQ(QDir(book(QStringLiteral("txtbak"))).entryList(QDir::Files),
              QStringList{QStringLiteral("b.txt")});
}

// A disk mounted read-only: the split says its first part failed, and a
// merge into it writes nothing and moves no source.
TEST_F(TextToolsTest, SplitAndMergeOntoAReadOnlyDisk)
{
    SmallFileSystem disk;
    if (!disk.mounted())
        GTEST_SKIP() << disk.whyNot().toStdString();
    writeGbk(disk.filePath(QStringLiteral("长篇.txt")), QString(230, QChar(u'字')));
    ASSERT_TRUE(disk.makeReadOnly());
    openAt(disk.path());
    partSize->setText(QStringLiteral("100"));
    clickRow(toolsFiles, 0);
    press("splitButton");
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].text,
              QStringLiteral("文本分割未完成：第1个文件无法写入，已分割出0个文件。\r\n\r\n") +
                  disk.filePath(QStringLiteral("长篇/1.txt")) + QStringLiteral("\r\n") +
                  qt_error_string(EROFS));

    writeBytes(book(QStringLiteral("a.txt")), "A");
    writeBytes(book(QStringLiteral("b.txt")), "B");
    openAt(folder());
    dialogs.saveAnswers.push_back(disk.filePath(QStringLiteral("ab")));
    selectAll->click();
    press("mergeButton");
    ASSERT_EQ(dialogs.messages.size(), 2);
    EXPECT_TRUE(dialogs.messages[1].text.startsWith(
        QStringLiteral("文本合并未完成，合并文件没有写入，原文件都未移动：\r\n\r\n") +
        disk.filePath(QStringLiteral("ab.txt")) + QStringLiteral("\r\n")))
        << dialogs.messages[1].text.toStdString();
    EXPECT_EQ(QDir(books.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("a.txt"), QStringLiteral("b.txt")}));
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("长篇.txt")});
}

TEST_F(TextToolsTest, MergeAsksNothingWithoutFilesAndCancelChangesNothing)
{
    writeBytes(book(QStringLiteral("a.txt")), "A");
    openAt(folder());
    press("mergeButton");
    EXPECT_TRUE(dialogs.saveRequests.isEmpty());
    clickRow(toolsFiles, 0);
    press("mergeButton"); // the dialog is cancelled
    EXPECT_EQ(dialogs.saveRequests.size(), 1);
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_EQ(QDir(books.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("a.txt")});
}

// A private trash: the home and its data folder (not made yet) on the file
// system of the temporary folders; the program runs in another folder.
class PrivateTrash
{
public:
    PrivateTrash()
        : m_oldHome(qgetenv("HOME")), m_oldData(qgetenv("XDG_DATA_HOME")),
          m_oldFolder(QDir::currentPath())
    {
        qputenv("HOME", home.path().toLocal8Bit());
        qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toLocal8Bit());
        QDir::setCurrent(elsewhere.path());
    }
    ~PrivateTrash()
    {
        qputenv("HOME", m_oldHome);
        qputenv("XDG_DATA_HOME", m_oldData);
        QDir::setCurrent(m_oldFolder);
    }
    QString files() const { return home.path() + QStringLiteral("/data/Trash/files"); }
    QString info() const { return home.path() + QStringLiteral("/data/Trash/info"); }

    QTemporaryDir home, elsewhere;

private:
    QByteArray m_oldHome, m_oldData;
    QString m_oldFolder;
};

TEST_F(TextToolsTest, DeleteSendsTheChosenFilesToTheTrash)
{
    PrivateTrash trash;
    QTemporaryDir here(trash.home.path() + QStringLiteral("/books-XXXXXX"));
    writeBytes(here.filePath(QStringLiteral("a.txt")), "A");
    writeBytes(here.filePath(QStringLiteral("b.txt")), "B");
    openAt(here.path());
    clickRow(toolsFiles, 1);
    press("deleteButton"); // answered No
    EXPECT_EQ(names(toolsFiles).size(), 2);
    dialogs.messageAnswers.push_back(MsgResult::Yes);
    press("deleteButton");

    ASSERT_EQ(dialogs.messages.size(), 2);
    EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("确实要删除文件么？"));
    EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("Quillmere"));
    EXPECT_EQ(dialogs.messages[0].defaultButton, MsgResult::No);
    EXPECT_EQ(names(toolsFiles), QStringList{QStringLiteral("a.txt")});
    EXPECT_EQ(names(ui::fileList(*form)), QStringList{QStringLiteral("a.txt")});
    EXPECT_EQ(readBytes(trash.files() + QStringLiteral("/b.txt")), "B");
    EXPECT_TRUE(
        readBytes(trash.info() + QStringLiteral("/b.txt.trashinfo")).startsWith("[Trash Info]\n"));
    EXPECT_FALSE(QFileInfo::exists(trash.elsewhere.filePath(QStringLiteral("files"))));
}

// A trash that cannot take a file (here: its restore information cannot be
// written) leaves it in place, and the user is told which and why.
TEST_F(TextToolsTest, DeleteThatTheTrashRefusesKeepsTheFileAndSaysSo)
{
    PrivateTrash trash;
    QTemporaryDir here(trash.home.path() + QStringLiteral("/books-XXXXXX"));
    writeBytes(here.filePath(QStringLiteral("a.txt")), "A");
    writeBytes(here.filePath(QStringLiteral("b.txt")), "B");
    openAt(here.path());
    selectAll->click();
    dialogs.messageAnswers.push_back(MsgResult::Yes);
    withFileSizeLimit(10, [&] {
        press("deleteButton");
        return true;
    });
    ASSERT_EQ(dialogs.messages.size(), 2);
    const QString why = QStringLiteral("回收站的恢复信息无法写入：") + qt_error_string(EFBIG);
    EXPECT_EQ(dialogs.messages[1].text,
              QStringLiteral("下列文件无法移到回收站，仍在原处：\r\n\r\n") +
                  here.filePath(QStringLiteral("a.txt")) + QStringLiteral("\r\n") + why +
                  QStringLiteral("\r\n\r\n") + here.filePath(QStringLiteral("b.txt")) +
                  QStringLiteral("\r\n") + why);
    EXPECT_EQ(dialogs.messages[1].title, QStringLiteral("提醒"));
    EXPECT_EQ(names(toolsFiles), (QStringList{QStringLiteral("a.txt"), QStringLiteral("b.txt")}));
    EXPECT_TRUE(QDir(trash.files()).isEmpty());
    EXPECT_TRUE(QDir(trash.info()).isEmpty());
}

TEST_F(TextToolsTest, QuitHidesAsItIsCloseBoxStartsAfresh)
{
    openAt(folder());
    backup->setChecked(false);
    partSize->setText(QStringLiteral("500"));
    press("quitButton");
    EXPECT_TRUE(tools->isHidden());
    ui::textToolsAction(*form)->trigger();
    EXPECT_FALSE(backup->isChecked());
    EXPECT_EQ(partSize->text(), QStringLiteral("500"));

    form->hide();
    tools->close();
    EXPECT_TRUE(tools->isHidden());
    EXPECT_TRUE(form->isVisible()); // the close box brings the main window back
    ui::textToolsAction(*form)->trigger();
    EXPECT_TRUE(backup->isChecked());
    EXPECT_EQ(partSize->text(), QStringLiteral("30000"));
}

TEST_F(TextToolsTest, StaysOnTopWhileTheReaderDoes)
{
    for (bool onTop : {true, false}) {
        form->state().alwaysOnTop = onTop;
        ui::textToolsAction(*form)->trigger();
        EXPECT_EQ(bool(tools->windowFlags() & Qt::WindowStaysOnTopHint), onTop);
        EXPECT_TRUE(tools->isVisible());
        press("quitButton");
    }
}

TEST_F(TextToolsTest, ConversionTurnsBothViewsWhicheverShows)
{
    const QString simplified = QStringLiteral("头发发展，ABC 123。𠮷😀");
    const QString traditional = QStringLiteral("頭髮發展，ABC 123。𠮷😀");
    ui::plainView(*form)->setText(simplified + QStringLiteral("\r\n"));
    ui::richView(*form)->setText(QStringLiteral("后来"));
    ui::plainView(*form)->setLocked(true);
    ui::richView(*form)->setLocked(true);
    ui::plainView(*form)->setCaret(5);
    form->state().document.changed = false;

    ui::toTraditionalAction(*form)->trigger();
    EXPECT_EQ(ui::plainView(*form)->text(), traditional + QStringLiteral("\r\n"));
    EXPECT_EQ(ui::richView(*form)->text(), QStringLiteral("後來"));
    EXPECT_EQ(ui::plainView(*form)->caret(), 5); // the reader's place stays
    EXPECT_TRUE(form->state().document.changed);

    ui::toSimplifiedAction(*form)->trigger();
    EXPECT_EQ(ui::plainView(*form)->text(), simplified + QStringLiteral("\r\n"));
    EXPECT_EQ(ui::richView(*form)->text(), QStringLiteral("后来"));
}

TEST_F(TextToolsTest, ConversionKeepsTheTopLineAtTheSamePointOfTheText)
{
    QString text;
    for (int i = 0; i < 800; ++i)
        text += QStringLiteral("第%1段头发\r\n").arg(i, 3, 10, QLatin1Char('0'));
    ReadingView *view = ui::plainView(*form);
    view->setText(text);
    ui::richView(*form)->setText(QString());
    view->setLocked(true);
    const qint64 place = text.indexOf(QStringLiteral("第500段"));
    view->setCaretAtTop(place);
    ASSERT_EQ(view->topPosition(), place);
    for (QAction *convert : {ui::toTraditionalAction(*form), ui::toSimplifiedAction(*form)}) {
        SCOPED_TRACE(convert->text().toStdString());
        convert->trigger();
        EXPECT_EQ(view->topPosition(), place);
        EXPECT_EQ(view->caret(), place);
    }
    EXPECT_EQ(view->text(), text);
}

TEST_F(TextToolsTest, ConversionOfALongTextGoesInPiecesAndStaysWhole)
{
    // Pieces end at line breaks: the phrase "头发" at every break is
    // converted as one.
    QString text;
    for (int i = 0; text.size() < 70000; ++i)
        text += QStringLiteral("第%1段头发\r\n头发").arg(i);
    ui::plainView(*form)->setText(text);
    ui::richView(*form)->setText(QString());
    ui::toTraditionalAction(*form)->trigger();
    const QString converted = ui::plainView(*form)->text();
    EXPECT_EQ(converted.size(), text.size());
    EXPECT_EQ(converted.count(QStringLiteral("頭髮")), text.count(QStringLiteral("头发")));
    EXPECT_FALSE(converted.contains(QStringLiteral("发")));
}

} // namespace
