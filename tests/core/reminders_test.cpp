#include "core/codepage.h"
#include "core/reminders.h"
#include "core/savefile.h"

#include "filebytes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <string>

using namespace qm;
using namespace qm::test;

namespace
{

// Runs the countdown from its start for a number of minutes; '*' marks a
// minute that reminds, '.' one that does not, 'f' one under a running feed
// (which never reminds).
std::string reminderPattern(qint16 rest, const std::string &feedMinutes)
{
    std::string pattern;
    qint32 left = rest;
    for (char minute : feedMinutes) {
        const bool feed = minute == 'f';
        const ReminderTick t = reminderTick(rest, left, feed);
        left = t.minutesLeft;
        pattern += t.remind ? '*' : (feed ? 'f' : '.');
    }
    return pattern;
}

TEST(ReminderTick, RemindsEveryIntervalOfCountedMinutes)
{
    struct Case {
        qint16 rest;
        std::string minutes; // '-' a plain minute, 'f' one with a feed running
        std::string expected;
    } cases[] = {
        {1, "------", "******"},
        {2, "------", ".*.*.*"},
        {3, "-------", "..*..*."},
        {0, "-----", "....."},
        // A feed's minutes are not counted: ten of them delay the next rest by ten.
        {2, "-ffffffffff-", ".ffffffffff*"},
        {3, "-ff--f-", ".ff.*f."},
        // A negative interval, possible only in the run that took it, reminds
        // at every counted minute.
        {-5, "---f-", "***f*"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(reminderPattern(c.rest, c.minutes), c.expected) << c.rest << " " << c.minutes;
}

TEST(ReminderTick, ANewIntervalRestartsTheCountdownAtItsValue)
{
    // The settings set the countdown with the interval: 4 minutes from now.
    qint32 left = 4;
    for (int i = 1; i <= 3; ++i) {
        const ReminderTick t = reminderTick(4, left, false);
        EXPECT_FALSE(t.remind) << i;
        left = t.minutesLeft;
    }
    const ReminderTick fourth = reminderTick(4, left, false);
    EXPECT_TRUE(fourth.remind);
    EXPECT_EQ(fourth.minutesLeft, 4);
}

TEST(WriteBackClock, EveryFifthTickIsDue)
{
    WriteBackClock clock;
    std::string due;
    for (int i = 0; i < 12; ++i)
        due += clock.tick() ? '*' : '.';
    EXPECT_EQ(due, "....*....*..");
    EXPECT_EQ(clock.ticks(), 2);
}

class WriteBack : public ::testing::Test
{
protected:
    QString file(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        writeBytes(path, bytes);
        return path;
    }
    QTemporaryDir dir;
};

TEST_F(WriteBack, OnlyAnExistingFileThatIsNoRtf)
{
    const QString txt = file("a.txt", "x");
    const QString rtf = file("b.rtf", "{\\rtf1 x}");
    QDir(dir.path()).mkdir("folder.txt");
    EXPECT_TRUE(mayWriteBack(txt));
    EXPECT_FALSE(mayWriteBack(rtf));
    EXPECT_FALSE(mayWriteBack(QString()));
    EXPECT_FALSE(mayWriteBack(dir.filePath("missing.txt")));
    EXPECT_FALSE(mayWriteBack(dir.filePath("folder.txt")));

    Document doc;
    doc.path = rtf;
    EXPECT_FALSE(writeBack(rtf, "plain", doc));
    EXPECT_EQ(readBytes(rtf), "{\\rtf1 x}");
    EXPECT_FALSE(writeBack(dir.filePath("missing.txt"), "plain", doc));
    EXPECT_FALSE(QFile::exists(dir.filePath("missing.txt")));
}

TEST_F(WriteBack, KeepsTheDocumentsEncoding)
{
    const QString text = QStringLiteral("第一章\r\n天色已晚。€");
    struct Case {
        codepage::Encoding encoding;
        QByteArray expected;
    } cases[] = {
        {codepage::Encoding::Ansi, codepage::encode(text)},
        {codepage::Encoding::Utf8, text.toUtf8()},
        {codepage::Encoding::Utf8Bom, "\xEF\xBB\xBF" + text.toUtf8()},
    };
    for (const Case &c : cases) {
        const QString path = file("novel.txt", "old");
        Document doc;
        doc.path = path;
        doc.encoding = c.encoding;
        EXPECT_TRUE(writeBack(path, text, doc));
        EXPECT_EQ(readBytes(path), c.expected) << int(c.encoding);
    }
    // Real GBK bytes for the ANSI case.
    EXPECT_EQ(cases[0].expected.left(6), QByteArray("\xB5\xDA\xD2\xBB\xD5\xC2"));
}

TEST_F(WriteBack, AFailedWriteLeavesTheFileAndSaysNothing)
{
    const QString path = file("novel.txt", "the old text");
    Document doc;
    doc.path = path;
    // A failure noted earlier (a settings file) stays for its report.
    noteWriteFailure(dir.filePath("Options.ini"), QStringLiteral("disk full"));
    const QString longText(5000, QChar(u'字'));
    EXPECT_FALSE(withFileSizeLimit(64, [&] { return writeBack(path, longText, doc); }));
    EXPECT_EQ(readBytes(path), "the old text");
    const QList<WriteFailure> noted = takeWriteFailures();
    ASSERT_EQ(noted.size(), 1);
    EXPECT_EQ(noted.front().path, dir.filePath("Options.ini"));
}

} // namespace
