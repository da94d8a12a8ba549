// 找小说 and 访问主页 open their addresses in the (fake) browser, 内容
// opens read.txt through the loader, and the side bar's pop-up menu deletes
// a file or a folder to a private trash.
#include "core/webaddresses.h"
#include "gui/sidebar/filelist.h"
#include "gui/sidebar/folderlist.h"
#include "mainwindowfixture.h"
#include "mainwindowparts.h"
#include "textview/readingview.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>

using namespace qm;
using namespace qm::test;

namespace
{

class WebHelpDeleteTest : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // Deleted files go to a trash of the test's own, on the documents'
        // file system.
        oldData = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", doc(QStringLiteral("data")).toLocal8Bit());
    }
    void TearDown() override
    {
        MainWindowFixture::TearDown();
        qputenv("XDG_DATA_HOME", oldData);
    }
    QAction *action(const char *name)
    {
        return ui::part<QAction>(*form, QString::fromLatin1(name));
    }
    QString trashed(const QString &name) const
    {
        return doc(QStringLiteral("data/Trash/files/")) + name;
    }
    // A folder of documents with files, a hidden file and a subfolder.
    QString bookFolder()
    {
        const QString folder = doc(QStringLiteral("小说"));
        EXPECT_TRUE(QDir().mkpath(folder + QStringLiteral("/番外")));
        writeGbk(folder + QStringLiteral("/1.txt"), QStringLiteral("第一章"));
        writeGbk(folder + QStringLiteral("/2.txt"), QStringLiteral("第二章"));
        writeGbk(folder + QStringLiteral("/.note"), QStringLiteral("笔记"));
        writeGbk(folder + QStringLiteral("/番外/3.txt"), QStringLiteral("番外"));
        return folder;
    }
    void showFolder(const QString &folder)
    {
        ui::folderList(*form)->setPath(folder);
        ASSERT_EQ(ui::fileList(*form)->path(), folder);
    }

    QByteArray oldData;
};

TEST_F(WebHelpDeleteTest, EachWebItemOpensItsAddressFromTheTable)
{
    start();
    for (int i = 0; i < 7; ++i) {
        QAction *a = ui::part<QAction>(*form, QStringLiteral("novelSiteAction%1").arg(i));
        EXPECT_EQ(a->text(), novelSites()[std::size_t(i)].caption);
        a->trigger();
    }
    action("homepageAction")->trigger();
    QList<QUrl> expected;
    for (const WebShortcut &site : novelSites())
        expected << QUrl(site.address);
    expected << QUrl(homepageAddress());
    EXPECT_EQ(browser.opened, expected);
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(WebHelpDeleteTest, ABrowserThatCannotBeStartedIsReportedWithTheAddress)
{
    start();
    browser.works = false;
    action("novelSiteAction5")->trigger();
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].text.contains(novelSites()[5].address));
}

TEST_F(WebHelpDeleteTest, HelpOpensReadTxtFromTheProgramFolderAsADocument)
{
    const QString help = programFile(QStringLiteral("read.txt"));
    writeGbk(help, QStringLiteral("Quillmere 帮助\r\n打开小说：文件 → 打开。\r\n"));
    start();
    action("helpContentsAction")->trigger();
    EXPECT_EQ(form->state().currentFile, help);
    EXPECT_TRUE(ui::plainView(*form)->text().startsWith(QStringLiteral("Quillmere 帮助")));
    EXPECT_EQ(ui::historyMenu(*form)->caption(1), help);
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(WebHelpDeleteTest, HelpWithoutReadTxtDoesNothing)
{
    const QString book = doc(QStringLiteral("书.txt"));
    writeGbk(book, QStringLiteral("正文"));
    start(book);
    const QString caption = form->windowTitle();
    action("helpContentsAction")->trigger();
    EXPECT_EQ(form->state().currentFile, book);
    EXPECT_EQ(ui::plainView(*form)->text(), QStringLiteral("正文"));
    EXPECT_EQ(form->windowTitle(), caption);
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(WebHelpDeleteTest, FolderQuestionNamesTheFolderAndNoKeepsEverything)
{
    start();
    const QString folder = bookFolder();
    showFolder(folder);
    action("deleteFolderAction")->trigger();
    ASSERT_EQ(dialogs.messages.size(), 1);
    const MessageRequest &asked = dialogs.messages[0];
    EXPECT_EQ(asked.text, QStringLiteral("确实要删除文件夹") + folder + QStringLiteral("么？"));
    EXPECT_EQ(asked.title, QStringLiteral("Quillmere"));
    EXPECT_EQ(asked.buttons, MsgButtons::YesNo);
    EXPECT_EQ(asked.defaultButton, MsgResult::No);
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/1.txt")));
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/.note")));
}

TEST_F(WebHelpDeleteTest, FolderWithASubfolderLosesItsFilesToTheTrashAndStays)
{
    start();
    const QString folder = bookFolder();
    showFolder(folder);
    dialogs.messageAnswers = {MsgResult::Yes};
    action("deleteFolderAction")->trigger();
    for (const char *name : {"1.txt", "2.txt", ".note"}) {
        EXPECT_FALSE(QFileInfo::exists(folder + u'/' + QLatin1String(name))) << name;
        EXPECT_TRUE(QFileInfo::exists(trashed(QLatin1String(name)))) << name;
    }
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/番外/3.txt")));
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(ui::fileList(*form)->count(), 0);
    // The folder stayed, and the reader is told why.
    ASSERT_EQ(dialogs.messages.size(), 2);
    EXPECT_TRUE(dialogs.messages[1].text.contains(QStringLiteral("文件夹未删除")));
}

TEST_F(WebHelpDeleteTest, FolderOfFilesOnlyGoesAndTheListsMoveUp)
{
    start();
    const QString folder = doc(QStringLiteral("短篇"));
    ASSERT_TRUE(QDir().mkpath(folder));
    writeGbk(folder + QStringLiteral("/1.txt"), QStringLiteral("一"));
    showFolder(folder);
    dialogs.messageAnswers = {MsgResult::Yes};
    action("deleteFolderAction")->trigger();
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_TRUE(QFileInfo::exists(trashed(QStringLiteral("1.txt"))));
    EXPECT_EQ(ui::folderList(*form)->path(), QDir::cleanPath(docs.path()));
    EXPECT_EQ(ui::fileList(*form)->path(), QDir::cleanPath(docs.path()));
    EXPECT_EQ(dialogs.messages.size(), 1); // the question only
}

TEST_F(WebHelpDeleteTest, FileGoesToTheTrashOnlyWhenChosenAndAnsweredYes)
{
    start();
    const QString folder = bookFolder();
    showFolder(folder);
    FileList *files = ui::fileList(*form);
    ASSERT_EQ(files->count(), 2);

    // Nothing chosen: the question comes, nothing goes.
    dialogs.messageAnswers = {MsgResult::Yes};
    action("deleteFileAction")->trigger();
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("确实要删除文件么？"));
    EXPECT_EQ(dialogs.messages[0].defaultButton, MsgResult::No);
    EXPECT_EQ(files->count(), 2);

    // Chosen, answered No: stays.
    files->setSelected(1, true);
    action("deleteFileAction")->trigger();
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/2.txt")));

    // Chosen, answered Yes: to the trash, and the list follows.
    dialogs.messageAnswers = {MsgResult::Yes};
    action("deleteFileAction")->trigger();
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/2.txt")));
    EXPECT_TRUE(QFileInfo::exists(trashed(QStringLiteral("2.txt"))));
    EXPECT_EQ(files->count(), 1);
    EXPECT_EQ(files->fileName(0), QStringLiteral("1.txt"));
    EXPECT_EQ(dialogs.messages.size(), 3);
}

TEST_F(WebHelpDeleteTest, AFileTheTrashRefusesStaysAndIsReported)
{
    start();
    const QString folder = bookFolder();
    showFolder(folder);
    // A data folder that is a file: no trash can be made in it.
    writeBytes(doc(QStringLiteral("data")), "not a folder");
    ui::fileList(*form)->setSelected(0, true);
    dialogs.messageAnswers = {MsgResult::Yes};
    action("deleteFileAction")->trigger();
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/1.txt")));
    ASSERT_EQ(dialogs.messages.size(), 2);
    EXPECT_TRUE(dialogs.messages[1].text.contains(folder + QStringLiteral("/1.txt")));
}

} // namespace
