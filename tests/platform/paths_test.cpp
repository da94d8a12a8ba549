// Where the help text read.txt is looked for: the program folder, beside the
// executable, then the installed data folder <prefix>/share/quillmere.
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
