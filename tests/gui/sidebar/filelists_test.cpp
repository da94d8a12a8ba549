#include "core/filepaths.h"
#include "gui/sidebar/drivelist.h"
#include "gui/sidebar/filelist.h"
#include "gui/sidebar/folderlist.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QStorageInfo>
#include <QTemporaryDir>

#include <cstring>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace qm;

namespace
{

void touch(const QString &path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write("x");
}

QStringList rows(const FileList &list)
{
    QStringList names;
    for (int i = 0; i < list.count(); ++i)
        names << list.fileName(i);
    return names;
}

void pressKey(QWidget *w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(w, &press);
}

class Folder : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(tmp.isValid()); }
    QString path(const QString &rel = QString()) const
    {
        return rel.isEmpty() ? QDir::cleanPath(tmp.path()) : QDir::cleanPath(tmp.filePath(rel));
    }
    QTemporaryDir tmp;
};

// ---------------------------------------------------------------- FileList

TEST(FileNameOrder, TextOrderIgnoringCaseThenExact)
{
    struct Case {
        const char16_t *a, *b;
        bool less;
    };
    for (const Case &c :
         {Case{u"10.txt", u"2.txt", true}, Case{u"2.txt", u"10.txt", false},
          Case{u"a.txt", u"B.txt", true}, Case{u"B.txt", u"b.txt", true},
          Case{u"b.txt", u"B.txt", false}, Case{u"x.txt", u"x.txt", false},
          Case{u".h.txt", u"1.txt", true}, Case{u"小说2.txt", u"小说10.txt", false}})
        EXPECT_EQ(fileNameLess(QString::fromUtf16(c.a), QString::fromUtf16(c.b)), c.less)
            << QString::fromUtf16(c.a).toStdString() << " < "
            << QString::fromUtf16(c.b).toStdString();
}

TEST_F(Folder, FileListShowsMatchingFilesInNameOrder)
{
    for (const char *name : {"2.txt", "10.txt", "1.txt", "b.txt", "B.txt", "A.txt", ".hidden.txt",
                             "NOTE.TXT", "x.rtf", "notes.txt.bak", "小说.txt"})
        touch(path(name));
    ASSERT_TRUE(QDir(path()).mkdir("folder.txt"));
    ASSERT_TRUE(QFile::link(path("nowhere"), path("dangling.txt")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe.txt")).constData(), 0600), 0);

    FileList list;
    list.setPath(path());
    EXPECT_EQ(list.path(), path());
    EXPECT_EQ(rows(list), (QStringList{"1.txt", "10.txt", "2.txt", "A.txt", "B.txt", "b.txt",
                                       "NOTE.TXT", "小说.txt"}));

    list.setPattern("*.rtf; *.bak");
    EXPECT_EQ(rows(list), (QStringList{"notes.txt.bak", "x.rtf"}));
    list.setPattern("*");
    EXPECT_EQ(list.count(), 10);
}

// A home is full of dot-files and dot-folders: they are listed only once
// the reader is inside a hidden folder, at any depth.
TEST_F(Folder, HiddenEntriesShowOnlyInsideAHiddenFolder)
{
    ASSERT_TRUE(QDir(path()).mkpath(".config/书/.more"));
    ASSERT_TRUE(QDir(path()).mkpath("plain/.inner"));
    for (const char *name : {".h.txt", "v.txt", ".config/.h.txt", ".config/v.txt",
                             ".config/书/.h.txt", "plain/.h.txt"})
        touch(path(name));
    const struct {
        const char *folder;
        QStringList files, subfolders;
    } cases[] = {
        {"", {"v.txt"}, {"plain"}},
        {"plain", {}, {}},
        {".config", {".h.txt", "v.txt"}, {"书"}},
        {".config/书", {".h.txt"}, {".more"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.folder);
        const QString folder = QDir::cleanPath(path(c.folder));
        FileList files;
        files.setPath(folder);
        EXPECT_EQ(rows(files), c.files);
        FolderList folders;
        folders.setPath(folder);
        EXPECT_EQ(folders.subfolders(), c.subfolders);
    }
    EXPECT_FALSE(insideHiddenFolder(QStringLiteral("/home/u/书")));
    EXPECT_FALSE(insideHiddenFolder(QStringLiteral("/home/u/a.b/c")));
    EXPECT_TRUE(insideHiddenFolder(QStringLiteral("/home/u/.local/share")));
    EXPECT_TRUE(insideHiddenFolder(QStringLiteral("/.x")));
}

// QDir takes a link to a special file for a file; the list shows only what
// a click could read.
TEST_F(Folder, FileListShowsOnlyWhatResolvesToARegularFile)
{
    touch(path("novel.txt"));
    ASSERT_TRUE(QFile::link(path("novel.txt"), path("to novel.txt")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(path("pipe"), path("to pipe.txt")));
    ASSERT_TRUE(QFile::link("/dev/zero", path("zero.txt")));
    ASSERT_TRUE(QDir(path()).mkdir("folder"));
    ASSERT_TRUE(QFile::link(path("folder"), path("to folder.txt")));
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path("socket.txt"));
    ASSERT_LT(size_t(name.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    ASSERT_EQ(::bind(sock, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);

    FileList list;
    list.setPath(path());
    EXPECT_EQ(rows(list), (QStringList{"novel.txt", "to novel.txt"}));
    ::close(sock);
}

TEST_F(Folder, FileListSelectionAndPaths)
{
    for (const char *name : {"1.txt", "2.txt", "3.txt"})
        touch(path(name));
    ASSERT_TRUE(QDir(path()).mkdir("other"));
    touch(path("other/9.txt"));

    FileList list;
    EXPECT_EQ(list.selectionMode(), QAbstractItemView::ExtendedSelection);
    list.setPath(path() + "/"); // a trailing "/" names the same folder
    EXPECT_EQ(list.path(), path());
    EXPECT_EQ(list.filePath(1), path("2.txt"));
    EXPECT_EQ(list.fileName(7), QString());
    EXPECT_EQ(list.filePath(-1), QString());

    list.setSelected(2, true);
    list.setSelected(0, true);
    EXPECT_EQ(list.selectedRows(), (QList<int>{0, 2}));

    // A re-read keeps the selection of the names still there, even when rows
    // shift underneath.
    touch(path("0.txt"));
    QFile::remove(path("3.txt"));
    list.refresh();
    EXPECT_EQ(rows(list), (QStringList{"0.txt", "1.txt", "2.txt"}));
    EXPECT_EQ(list.selectedRows(), (QList<int>{1}));
    list.setPath(path());
    EXPECT_EQ(list.selectedRows(), (QList<int>{1}));

    list.setPath(path("other"));
    EXPECT_EQ(rows(list), QStringList{"9.txt"});
    EXPECT_TRUE(list.selectedRows().isEmpty());
}

TEST_F(Folder, FileListClickComesFromTheUserOnly)
{
    for (const char *name : {"1.txt", "2.txt", "3.txt"})
        touch(path(name));
    FileList list;
    list.setPath(path());
    int clicks = 0;
    QObject::connect(&list, &FileList::fileChosen, [&] { ++clicks; });

    list.setSelected(0, true);
    list.refresh();
    EXPECT_EQ(clicks, 0);

    list.setCurrentRow(0);
    pressKey(&list, Qt::Key_Down);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(list.selectedRows(), (QList<int>{1}));
    pressKey(&list, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(list.selectedRows(), (QList<int>{1, 2}));
    pressKey(&list, Qt::Key_Down); // already on the last row: nothing moves
    EXPECT_EQ(clicks, 2);

    emit list.itemClicked(list.item(0)); // as the view does on a mouse click
    EXPECT_EQ(clicks, 3);
}

TEST_F(Folder, FileListOfAVanishedFolderIsEmpty)
{
    ASSERT_TRUE(QDir(path()).mkpath("gone"));
    touch(path("gone/1.txt"));
    FileList list;
    list.setPath(path("gone"));
    list.setSelected(0, true);
    ASSERT_EQ(list.count(), 1);

    ASSERT_TRUE(QDir(path("gone")).removeRecursively());
    list.refresh();
    EXPECT_EQ(list.count(), 0);
    EXPECT_TRUE(list.selectedRows().isEmpty());

    list.setPath(path("never/was"));
    EXPECT_EQ(list.count(), 0);
    list.setPath(QString());
    EXPECT_EQ(list.count(), 0);
}

// -------------------------------------------------------------- FolderList

// The texts of the chain from the root item down to the current item.
QStringList chain(const FolderList &list)
{
    QStringList texts;
    for (const QTreeWidgetItem *it = list.currentItem(); it; it = it->parent())
        texts.prepend(it->text(0));
    return texts;
}

TEST_F(Folder, FolderListShowsAncestorsThenSubfolders)
{
    for (const char *name : {"b", "a", ".hid", "10", "2", "B"})
        ASSERT_TRUE(QDir(path()).mkdir(name));
    touch(path("f.txt"));

    FolderList list;
    list.setPath(path());
    EXPECT_EQ(list.path(), path());

    QStringList expected{"/"};
    expected += path().split('/', Qt::SkipEmptyParts);
    EXPECT_EQ(chain(list), expected);
    EXPECT_EQ(list.itemPath(list.currentItem()), path());
    EXPECT_EQ(list.itemPath(list.topLevelItem(0)), QString("/"));
    EXPECT_EQ(list.topLevelItemCount(), 1);

    EXPECT_EQ(list.subfolders(), (QStringList{"10", "2", "a", "B", "b"}));
    const QTreeWidgetItem *first = list.currentItem()->child(0);
    EXPECT_EQ(list.itemPath(first), path("10"));
    EXPECT_TRUE(list.currentItem()->isExpanded());
}

TEST_F(Folder, FolderListChangeOnlyWhenTheFolderChanges)
{
    ASSERT_TRUE(QDir(path()).mkpath("a/b"));
    touch(path("a/file.txt"));
    FolderList list;
    list.setPath(path());
    int changes = 0;
    QObject::connect(&list, &FolderList::changed, [&] { ++changes; });

    list.setPath(path("a") + "/");
    EXPECT_EQ(list.path(), path("a"));
    EXPECT_EQ(changes, 1);
    list.setPath(path("a"));
    EXPECT_EQ(changes, 1);

    list.setPath("b"); // relative to the list's folder
    EXPECT_EQ(list.path(), path("a/b"));
    list.setPath("../..");
    EXPECT_EQ(list.path(), path());
    EXPECT_EQ(changes, 3);

    // Not a folder: refused, nothing changes.
    for (const QString &bad : {path("missing"), path("a/file.txt"), QString()})
        list.setPath(bad);
    EXPECT_EQ(list.path(), path());
    EXPECT_EQ(changes, 3);

    list.setPath("/");
    EXPECT_EQ(list.path(), QString("/"));
    EXPECT_EQ(chain(list), QStringList{"/"});
}

TEST_F(Folder, FolderListEntersAnActivatedFolder)
{
    ASSERT_TRUE(QDir(path()).mkpath("a/inner"));
    ASSERT_TRUE(QDir(path()).mkpath("z"));
    FolderList list;
    list.setPath(path());
    int changes = 0;
    QObject::connect(&list, &FolderList::changed, [&] { ++changes; });

    // Selecting a row alone does not move; Enter on it does.
    list.setCurrentItem(list.currentItem()->child(0));
    EXPECT_EQ(list.path(), path());
    pressKey(&list, Qt::Key_Return);
    EXPECT_EQ(list.path(), path("a"));
    EXPECT_EQ(list.subfolders(), QStringList{"inner"});
    EXPECT_EQ(changes, 1);

    // An ancestor in the chain goes back up.
    list.setCurrentItem(list.currentItem()->parent());
    pressKey(&list, Qt::Key_Return);
    EXPECT_EQ(list.path(), path());
    EXPECT_EQ(changes, 2);

    // A subfolder removed since the list was read: the list is re-read and
    // stays where it is.
    ASSERT_TRUE(QDir(path("z")).removeRecursively());
    QTreeWidgetItem *z = list.currentItem()->child(1);
    ASSERT_EQ(z->text(0), QString("z"));
    list.setCurrentItem(z);
    pressKey(&list, Qt::Key_Return);
    EXPECT_EQ(list.path(), path());
    EXPECT_EQ(list.subfolders(), QStringList{"a"});
    EXPECT_EQ(changes, 2);
}

TEST_F(Folder, FolderListMovesUpFromAVanishedFolder)
{
    ASSERT_TRUE(QDir(path()).mkpath("a/b/c"));
    FolderList list;
    list.setPath(path("a/b/c"));
    int changes = 0;
    QObject::connect(&list, &FolderList::changed, [&] { ++changes; });

    list.refresh(); // nothing vanished: no change
    EXPECT_EQ(changes, 0);

    ASSERT_TRUE(QDir(path("a")).removeRecursively());
    list.refresh();
    EXPECT_EQ(list.path(), path());
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(list.subfolders().isEmpty());
}

TEST_F(Folder, UnreadableFolderShowsWhatItCan)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind root";
    ASSERT_TRUE(QDir(path()).mkpath("locked/inside"));
    touch(path("locked/1.txt"));
    ASSERT_EQ(::chmod(QFile::encodeName(path("locked")).constData(), 0), 0);

    FolderList folders;
    folders.setPath(path("locked"));
    EXPECT_EQ(folders.path(), path("locked"));
    EXPECT_TRUE(folders.subfolders().isEmpty());
    FileList files;
    files.setPath(path("locked"));
    EXPECT_EQ(files.count(), 0);

    ::chmod(QFile::encodeName(path("locked")).constData(), 0700);
}

// --------------------------------------------------------------- DriveList

TEST(DriveList, WhichFileSystemsAreListed)
{
    struct Case {
        const char *type;
        const char *mount;
        bool listed;
    };
    for (const Case &c : {Case{"ext4", "/", true},
                          Case{"overlay", "/", true},
                          Case{"ext4", "/home", true},
                          Case{"vfat", "/media/u/STICK", true},
                          Case{"vfat", "/run/media/u/STICK", true},
                          Case{"tmpfs", "/tmp", true},
                          Case{"nfs4", "/mnt/share", true},
                          Case{"proc", "/proc", false},
                          Case{"sysfs", "/sys", false},
                          Case{"cgroup2", "/sys/fs/cgroup", false},
                          Case{"tmpfs", "/sys/fs/cgroup", false},
                          Case{"tmpfs", "/dev/shm", false},
                          Case{"devtmpfs", "/dev", false},
                          Case{"tmpfs", "/run", false},
                          Case{"tmpfs", "/run/user/1000", false},
                          Case{"fuse.portal", "/run/user/1000/doc", false},
                          Case{"squashfs", "/snap/core/1", false},
                          Case{"binfmt_misc", "/proc/sys/fs/binfmt_misc", false},
                          Case{"autofs", "/mnt/auto", false},
                          Case{"ext4", "/devices", true},
                          Case{"ext4", "/running", true}})
        EXPECT_EQ(DriveList::isListedFileSystem(c.type, c.mount), c.listed)
            << c.type << " " << c.mount;
}

TEST(DriveList, MountPointOfAPath)
{
    const QStringList mounts{"/", "/home", "/home/u/usb", "/homework"};
    struct Case {
        const char *path;
        const char *mount;
    };
    for (const Case &c : {Case{"/", "/"}, Case{"/etc/passwd", "/"}, Case{"/home", "/home"},
                          Case{"/home/u", "/home"}, Case{"/homework/x", "/homework"},
                          Case{"/home/u/usb", "/home/u/usb"}, Case{"/home/u/usb2/x", "/home"},
                          Case{"/home/u/usb/书/1.txt", "/home/u/usb"}, Case{"relative/x", ""}})
        EXPECT_EQ(DriveList::mountPointOf(c.path, mounts), QString(c.mount)) << c.path;
    EXPECT_EQ(DriveList::mountPointOf("/x", {"/home"}), QString());
}

TEST(DriveList, ListsTheRealMountsWithRootFirst)
{
    DriveList drives;
    const QStringList mounts = drives.mountPoints();
    ASSERT_FALSE(mounts.isEmpty());
    EXPECT_EQ(mounts.first(), QString("/"));
    EXPECT_FALSE(mounts.contains("/proc"));
    EXPECT_FALSE(mounts.contains("/sys"));
    EXPECT_FALSE(mounts.contains("/dev"));
    QStringList unique = mounts;
    EXPECT_EQ(unique.removeDuplicates(), 0);
    // Starts on the drive of the current folder.
    EXPECT_EQ(drives.drive(), DriveList::mountPointOf(QDir::current().canonicalPath(), mounts));
}

TEST_F(Folder, DriveOfAPathIsItsMountPoint)
{
    touch(path("1.txt"));
    DriveList drives;
    const QString actual = QDir::cleanPath(QStorageInfo(path()).rootPath());
    ASSERT_TRUE(drives.mountPoints().contains(actual)) << actual.toStdString();

    drives.setDrive(path("1.txt"));
    EXPECT_EQ(drives.drive(), actual);
    drives.setDrive(path("not/yet/there.txt"));
    EXPECT_EQ(drives.drive(), actual);

    // Every listed mount point is the drive of itself; changed() fires exactly
    // when the chosen drive moves.
    int changes = 0;
    QObject::connect(&drives, &DriveList::changed, [&] { ++changes; });
    int expected = 0;
    for (const QString &m : drives.mountPoints()) {
        const QString before = drives.drive();
        drives.setDrive(m);
        EXPECT_EQ(drives.drive(), m);
        expected += before != m;
        EXPECT_EQ(changes, expected);
    }
    drives.setDrive(QString()); // nothing to go by: stays
    EXPECT_EQ(changes, expected);
}

TEST_F(Folder, DriveFolderAndFileListsChainTogether)
{
    ASSERT_TRUE(QDir(path()).mkdir("books"));
    touch(path("books/2.txt"));
    touch(path("books/10.txt"));

    DriveList drives;
    FolderList folders;
    FileList files;
    QObject::connect(&drives, &DriveList::changed, &folders,
                     [&] { folders.setPath(drives.drive()); });
    QObject::connect(&folders, &FolderList::changed, &files,
                     [&] { files.setPath(folders.path()); });

    // Where a document is opened: its drive, then its folder.
    drives.setDrive(path("books/10.txt"));
    folders.setPath(path("books"));
    EXPECT_EQ(files.path(), path("books"));
    EXPECT_EQ(rows(files), (QStringList{"10.txt", "2.txt"}));

    // The folder is deleted: the folder list climbs out and the files follow.
    ASSERT_TRUE(QDir(path("books")).removeRecursively());
    folders.refresh();
    EXPECT_EQ(folders.path(), path());
    EXPECT_EQ(files.path(), path());
    EXPECT_EQ(files.count(), 0);
}

} // namespace
