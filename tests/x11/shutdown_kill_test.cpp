// The real program killed at random points of its shutdown writes: whatever
// moment the kill comes, Options.ini and Lishi.ly are each a complete old or
// new version, and what the cut save left behind goes at the next start.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include "core/codepage.h"
#include "core/historyfile.h"
#include "core/savefile.h"
#include "filebytes.h"
#include "programprocess.h"
#include "x11windows.h"

#include <csignal>
#include <ctime>

using namespace qm;
using namespace qm::test;

namespace
{

class ShutdownKillX11 : public ProgramProcessTest
{
protected:
    QString file(const QString &name) const { return dir.filePath(name); }
    QStringList leftovers() const
    {
        QStringList found;
        for (const QString &name : QDir(dir.path()).entryList(QDir::Files | QDir::Hidden)) {
            if (isSaveLeftover(name, QStringLiteral("Lishi.ly")) ||
                isSaveLeftover(name, QStringLiteral("Options.ini")))
                found.append(name);
        }
        return found;
    }
    // Starts the program on `novel` and asks it to end once its window is
    // there; returns when the signal was sent.
    void startAndAskToEnd(const QString &novel)
    {
        process.setProgram(program);
        process.setArguments({novel});
        process.start();
        ASSERT_TRUE(process.waitForStarted());
        ASSERT_TRUE(waitForWindow(kAppTitle)) << "the main window never appeared";
        ::kill(pid_t(process.processId()), SIGTERM);
    }
};

TEST_F(ShutdownKillX11, EveryKillLeavesEachFileAWholeOldOrNewVersion)
{
    const QString novel = file(QStringLiteral("小说.txt"));
    writeBytes(novel,
               codepage::encode(QStringLiteral("　　第一章\r\n天地玄黄。\r\n").repeated(50)));
    // A long history makes the shutdown writes take long enough to be hit.
    QList<HistoryEntry> entries;
    for (int i = 0; i < 20000; ++i)
        entries.append({QStringLiteral("/书架/第%1本.txt").arg(i), QString::number(i)});
    const QByteArray oldHistory = encodeHistory(entries);
    const QByteArray oldIni = codepage::encode(
        QStringLiteral("[OPTION]\r\nOpenpath=/书架/第0本.txt\r\nselstratu=0\r\ntimlong=5\r\n"));
    const auto restore = [&] {
        writeBytes(file(QStringLiteral("Lishi.ly")), oldHistory);
        writeBytes(file(QStringLiteral("Options.ini")), oldIni);
        for (const QString &name : leftovers())
            QFile::remove(file(name));
    };

    // One whole run gives the new versions, and how long the shutdown takes.
    restore();
    ASSERT_NO_FATAL_FAILURE(startAndAskToEnd(novel));
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(process.waitForFinished(20000));
    const qint64 shutdownUs = qMax<qint64>(clock.nsecsElapsed() / 1000, 1000);
    const QByteArray newHistory = readBytes(file(QStringLiteral("Lishi.ly")));
    const QByteArray newIni = readBytes(file(QStringLiteral("Options.ini")));
    ASSERT_NE(newHistory, oldHistory);
    ASSERT_NE(newIni, oldIni);

    int cutShort = 0;
    int historyNew = 0;
    int iniNew = 0;
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE(round);
        restore();
        ASSERT_NO_FATAL_FAILURE(startAndAskToEnd(novel));
        const qint64 delayUs = QRandomGenerator::global()->bounded(shutdownUs + shutdownUs / 4);
        const timespec pause{time_t(delayUs / 1000000), long(delayUs % 1000000) * 1000};
        nanosleep(&pause, nullptr);
        ::kill(pid_t(process.processId()), SIGKILL);
        ASSERT_TRUE(process.waitForFinished(20000));

        const QByteArray history = readBytes(file(QStringLiteral("Lishi.ly")));
        const QByteArray ini = readBytes(file(QStringLiteral("Options.ini")));
        EXPECT_TRUE(history == oldHistory || history == newHistory)
            << "Lishi.ly of " << history.size() << " bytes after a kill " << delayUs << " us in";
        EXPECT_TRUE(ini == oldIni || ini == newIni)
            << "Options.ini of " << ini.size() << " bytes after a kill " << delayUs << " us in";
        historyNew += history == newHistory;
        iniNew += ini == newIni;
        cutShort += !leftovers().isEmpty();
    }
    std::printf("kills: 30, Lishi.ly new %d, Options.ini new %d, left a temporary file %d\n",
                historyNew, iniNew, cutShort);

    // Whatever the last kill left, the next start clears it away.
    writeBytes(file(QStringLiteral("Lishi.ly.Kx81Zq")), "partial");
    process.setProgram(program);
    process.setArguments({});
    process.start();
    ASSERT_TRUE(process.waitForStarted());
    ASSERT_TRUE(waitForWindow(kAppTitle));
    EXPECT_EQ(leftovers(), QStringList());
}

} // namespace
