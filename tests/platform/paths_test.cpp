// Where the reader keeps its files (portable beside the executable, installed
// under the user's XDG folders), and where the help text read.txt is looked
// for: the program folder, beside the executable, then the installed data
// folder <prefix>/share/quillmere.
#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace qm;

namespace
{

void touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("help");
}

// The folder decision alone, over what the executable's folder is and holds.
TEST(ProgramFolders, OneRuleDecidesPortableOrInstalled)
{
    struct Case {
        const char *exeFolder;
        bool holdsOptions;
        bool writable;
        FolderKind kind;
    };
    const Case cases[] = {
        // An install never writes into a bin folder, even as root, and even
        // when an older run left an Options.ini there.
        {"/usr/bin", false, false, FolderKind::Installed},
        {"/usr/bin", false, true, FolderKind::Installed},
        {"/usr/bin/", true, true, FolderKind::Installed},
        {"/home/li/.local/bin", false, true, FolderKind::Installed},
        {"/opt/quillmere/bin", true, false, FolderKind::Installed},
        // A folder of its own: a build folder, an unpacked copy, a test's
        // private folder.
        {"/home/li/quillmere/build", false, true, FolderKind::Portable},
        {"/tmp/qt-test-Xa12", false, true, FolderKind::Portable},
        // One that already holds its settings stays portable, writable or not.
        {"/media/usb/小说阅读", true, false, FolderKind::Portable},
        // Only the name "bin" counts, not a name that contains it.
        {"/home/li/binaries", false, true, FolderKind::Portable},
        {"/home/li/bin.old", true, false, FolderKind::Portable},
        {"/home/li/sbin-copy", false, false, FolderKind::Installed},
        // Read-only and without settings: nowhere to write beside it.
        {"/opt/quillmere", false, false, FolderKind::Installed},
    };
    for (const Case &c : cases)
        EXPECT_EQ(folderKind(QString::fromUtf8(c.exeFolder), c.holdsOptions, c.writable), c.kind)
            << c.exeFolder << " options " << c.holdsOptions << " writable " << c.writable;
}

// The rule applied to real folders: where each kind's files go.
TEST(ProgramFolders, PortableFilesBesideTheProgramInstalledOnesUnderTheXdgFolders)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString config = root.filePath(QStringLiteral("home/.config"));
    const QString data = root.filePath(QStringLiteral("home/.local/share"));

    const QString bin = root.filePath(QStringLiteral("prefix/bin"));
    QDir().mkpath(bin);
    touch(bin + QStringLiteral("/Options.ini"));
    const ProgramFolders installed = programFoldersFor(bin, config, data);
    EXPECT_EQ(installed.kind, FolderKind::Installed);
    EXPECT_EQ(installed.settings, config + QStringLiteral("/quillmere/"));
    EXPECT_EQ(installed.history, data + QStringLiteral("/quillmere/"));
    // Deciding creates nothing; the program makes the folders at its start.
    EXPECT_FALSE(QFileInfo::exists(config));

    const QString own = root.filePath(QStringLiteral("阅读器"));
    QDir().mkpath(own);
    const ProgramFolders portable = programFoldersFor(own, config, data);
    EXPECT_EQ(portable.kind, FolderKind::Portable);
    EXPECT_EQ(portable.settings, own + u'/');
    EXPECT_EQ(portable.history, own + u'/');
}

TEST(ProgramFolders, AReadOnlyFolderIsPortableOnlyWhenItHoldsItsSettings)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString config = root.filePath(QStringLiteral("config"));
    const QString data = root.filePath(QStringLiteral("data"));
    const QString bare = root.filePath(QStringLiteral("bare"));
    const QString settled = root.filePath(QStringLiteral("settled"));
    // A folder named Options.ini is no settings file.
    QDir().mkpath(bare + QStringLiteral("/Options.ini"));
    touch(settled + QStringLiteral("/Options.ini"));
    const auto readOnly = QFileDevice::ReadOwner | QFileDevice::ExeOwner;
    QFile::setPermissions(bare, readOnly);
    QFile::setPermissions(settled, readOnly);
    const bool asRoot = QFileInfo(bare).isWritable();
    if (!asRoot) {
        EXPECT_EQ(programFoldersFor(bare, config, data).kind, FolderKind::Installed);
        EXPECT_EQ(programFoldersFor(settled, config, data).kind, FolderKind::Portable);
    }
    for (const QString &folder : {bare, settled})
        QFile::setPermissions(folder, readOnly | QFileDevice::WriteOwner);
    if (asRoot)
        GTEST_SKIP() << "running as root: every folder may be written";
}

// An installed reader after an earlier version: it takes copies of the
// settings and the history that version left, and never overwrites its own.
TEST(ProgramFolders, AnInstalledReaderAdoptsWhatAnEarlierVersionLeft)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString bin = root.filePath(QStringLiteral("usr/bin"));
    const ProgramFolders f = programFoldersFor(bin, root.filePath(QStringLiteral("config")),
                                               root.filePath(QStringLiteral("data")));
    ASSERT_EQ(f.kind, FolderKind::Installed);
    QDir().mkpath(f.settings);
    QDir().mkpath(f.history);
    const auto write = [](const QString &path, const QByteArray &bytes) {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    const auto read = [](const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
    };
    // The settings beside the program; the history both beside it and in
    // the old settings folder: the one beside the program wins, with its
    // own companion.
    write(bin + QStringLiteral("/Options.ini"), "[OPTION]\r\nold=1\r\n");
    write(bin + QStringLiteral("/Lishi.ly"), "bin history");
    write(bin + QStringLiteral("/Lishi.ly.paths"), "bin companion");
    write(f.settings + QStringLiteral("Lishi.ly"), "config history");
    adoptEarlierFiles(f, bin);
    EXPECT_EQ(read(f.settings + QStringLiteral("Options.ini")), "[OPTION]\r\nold=1\r\n");
    EXPECT_EQ(read(f.history + QStringLiteral("Lishi.ly")), "bin history");
    EXPECT_EQ(read(f.history + QStringLiteral("Lishi.ly.paths")), "bin companion");
    // Copies: the old files stay where they were.
    EXPECT_TRUE(QFileInfo::exists(bin + QStringLiteral("/Lishi.ly")));

    // Its own files are never replaced.
    write(bin + QStringLiteral("/Options.ini"), "newer elsewhere");
    write(bin + QStringLiteral("/Lishi.ly"), "newer elsewhere");
    adoptEarlierFiles(f, bin);
    EXPECT_EQ(read(f.settings + QStringLiteral("Options.ini")), "[OPTION]\r\nold=1\r\n");
    EXPECT_EQ(read(f.history + QStringLiteral("Lishi.ly")), "bin history");

    // Only the old settings folder holds a history (no companion there).
    QFile::remove(f.history + QStringLiteral("Lishi.ly"));
    QFile::remove(f.history + QStringLiteral("Lishi.ly.paths"));
    QFile::remove(bin + QStringLiteral("/Lishi.ly"));
    adoptEarlierFiles(f, bin);
    EXPECT_EQ(read(f.history + QStringLiteral("Lishi.ly")), "config history");
    EXPECT_FALSE(QFileInfo::exists(f.history + QStringLiteral("Lishi.ly.paths")));

    // A portable copy takes nothing from anywhere.
    const QString own = root.filePath(QStringLiteral("portable"));
    QDir().mkpath(own);
    const ProgramFolders portable = programFoldersFor(own, root.filePath(QStringLiteral("c2")),
                                                      root.filePath(QStringLiteral("d2")));
    adoptEarlierFiles(portable, bin);
    EXPECT_FALSE(QFileInfo::exists(own + QStringLiteral("/Lishi.ly")));
    EXPECT_FALSE(QFileInfo::exists(own + QStringLiteral("/Options.ini")));
}

TEST(HelpText, ProgramFolderThenBesideTheProgramThenTheInstalledDataFolder)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    // An installed layout: <prefix>/bin/quillmere, <prefix>/share/quillmere,
    // and a profile in the user's configuration folder.
    const QString prefix = root.filePath(QStringLiteral("usr"));
    const QString bin = prefix + QStringLiteral("/bin");
    const QString profile = root.filePath(QStringLiteral("config/quillmere"));
    QDir().mkpath(bin);
    QDir().mkpath(profile);
    const QString installed = prefix + QStringLiteral("/share/quillmere/read.txt");
    const QString beside = bin + QStringLiteral("/read.txt");
    const QString own = profile + QStringLiteral("/read.txt");

    // None anywhere: the program folder's path, found missing by the caller.
    EXPECT_EQ(helpTextPath(profile, bin), own);
    touch(installed);
    EXPECT_EQ(helpTextPath(profile, bin), installed);
    touch(beside);
    EXPECT_EQ(helpTextPath(profile, bin), beside);
    touch(own);
    EXPECT_EQ(helpTextPath(profile, bin), own);
    // A folder of that name is no help text.
    QFile::remove(own);
    QDir().mkpath(own);
    EXPECT_EQ(helpTextPath(profile, bin), beside);
}

} // namespace
