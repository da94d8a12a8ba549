// Settings and history that cannot be written: the user is told once a run,
// the files on disk stay whole, and Options.ini never names a book that
// Lishi.ly lacks.
#include "mainwindowfixture.h"

#include "core/historyfile.h"
#include "core/profilefile.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

using namespace qm;
using namespace qm::test;

namespace
{

class WriteFailuresTest : public MainWindowFixture
{
protected:
    QString lishi() const { return programFile(QStringLiteral("Lishi.ly")); }
    QString ini() const { return programFile(QStringLiteral("Options.ini")); }
    QString openpath() const
    {
        return readIniKey(ini(), QStringLiteral("OPTION"), QStringLiteral("Openpath"));
    }
    QString novel(const QString &name)
    {
        writeGbk(doc(name), QStringLiteral("　　天地玄黄，宇宙洪荒。\r\n").repeated(20));
        return doc(name);
    }
    // A first run that reads `books` in turn and ends normally.
    void firstRun(const QStringList &books)
    {
        MainWindow &f = start();
        for (const QString &b : books)
            ui::documentLoader(f)->openDocument(b);
        ASSERT_TRUE(quit());
        form.reset();
        ASSERT_TRUE(dialogs.messages.isEmpty());
    }
    QList<MessageRequest> reminders() const
    {
        QList<MessageRequest> found;
        for (const MessageRequest &m : dialogs.messages) {
            if (m.title == QStringLiteral("提醒"))
                found.append(m);
        }
        return found;
    }
    QStringList folderEntries() const
    {
        return QDir(programDir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
};

// A full disk while reading and at exit: the history (the larger file here)
// is refused, the settings fit. One reminder names the history file; both
// files are whole, and Openpath stays with the book the old history lists.
TEST_F(WriteFailuresTest, AFullDiskIsReportedOnceAndOpenpathFollowsTheHistory)
{
    QStringList books;
    for (int i = 0; i < 6; ++i)
        books.append(novel(QStringLiteral("旧%1.txt").arg(i)));
    firstRun(books);
    const QByteArray oldHistory = readBytes(lishi());
    ASSERT_EQ(oldHistory.size(), 7 * kHistoryRecordSize);
    ASSERT_EQ(openpath(), books.last());
    const QString fresh = novel(QStringLiteral("新书.txt"));

    // Options.ini is under 1000 bytes, Lishi.ly over 2000.
    ASSERT_LT(readBytes(ini()).size(), 1000);
    const bool closed = withFileSizeLimit(1000, [&] {
        MainWindow &f = start();
        ui::documentLoader(f)->openDocument(fresh); // the history write at open fails
        return quit();
    });
    ASSERT_TRUE(closed);

    const QList<MessageRequest> shown = reminders();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].text.contains(lishi())) << shown[0].text.toStdString();
    EXPECT_TRUE(shown[0].text.contains(QStringLiteral("File too large")) ||
                shown[0].text.contains(QStringLiteral("文件过大")))
        << shown[0].text.toStdString();
    EXPECT_FALSE(shown[0].text.contains(ini())) << shown[0].text.toStdString();

    EXPECT_EQ(readBytes(lishi()), oldHistory);
    EXPECT_EQ(openpath(), books.last());
    EXPECT_EQ(folderEntries(), (QStringList{"Lishi.ly", "Options.ini"}));
}

// Both files refused at exit: both are named in the one reminder.
TEST_F(WriteFailuresTest, BothFilesRefusedAtExitAreNamedInOneReminder)
{
    const QString book = novel(QStringLiteral("书.txt"));
    firstRun({book});
    const QByteArray oldHistory = readBytes(lishi());
    const QByteArray oldIni = readBytes(ini());

    const bool closed = withFileSizeLimit(16, [&] {
        MainWindow &f = start();
        f.state().restMinutes = 7; // a change the settings would keep
        return quit();
    });
    ASSERT_TRUE(closed);
    const QList<MessageRequest> shown = reminders();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].text.contains(lishi())) << shown[0].text.toStdString();
    EXPECT_TRUE(shown[0].text.contains(ini())) << shown[0].text.toStdString();
    EXPECT_EQ(readBytes(lishi()), oldHistory);
    EXPECT_EQ(readBytes(ini()), oldIni);
    EXPECT_EQ(folderEntries(), (QStringList{"Lishi.ly", "Options.ini"}));
}

// A program folder that turned read-only during the run.
TEST_F(WriteFailuresTest, AReadOnlyProgramFolderAtExitIsReported)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders";
    const QString book = novel(QStringLiteral("书.txt"));
    firstRun({book});

    MainWindow &f = start();
    ui::documentLoader(f)->openDocument(novel(QStringLiteral("另一本.txt")));
    const QByteArray oldHistory = readBytes(lishi());
    const QByteArray oldIni = readBytes(ini());
    ASSERT_EQ(::chmod(QFile::encodeName(programDir.path()).constData(), 0555), 0);
    f.state().restMinutes = 7;
    const bool closed = quit();
    ::chmod(QFile::encodeName(programDir.path()).constData(), 0755);
    ASSERT_TRUE(closed);

    const QList<MessageRequest> shown = reminders();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].text.contains(lishi())) << shown[0].text.toStdString();
    EXPECT_TRUE(shown[0].text.contains(ini())) << shown[0].text.toStdString();
    EXPECT_EQ(readBytes(lishi()), oldHistory);
    EXPECT_EQ(readBytes(ini()), oldIni);
}

// What a save that was cut short left beside the two files goes at the next
// start; anything else there stays.
TEST_F(WriteFailuresTest, LeftoversOfAnInterruptedSaveGoAtTheNextStart)
{
    writeBytes(programFile("Lishi.ly.LtEAmz"), "partial");
    writeBytes(programFile("Lishi.ly.paths.7hQ2xz"), "partial");
    writeBytes(programFile("Options.ini.Q9x2Ab"), "partial");
    writeBytes(programFile("Lishi.ly.bak"), "mine");
    writeBytes(programFile("notes.txt.LtEAmz"), "mine");
    start();
    EXPECT_EQ(folderEntries(), (QStringList{"Lishi.ly.bak", "notes.txt.LtEAmz"}));
}

} // namespace
