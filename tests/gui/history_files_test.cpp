// Lishi.ly through restarts of the main window when it holds more than a
// header count says, when it cannot be read at all, and with paths its
// records cannot hold.
#include "mainwindowfixture.h"

#include "core/historyfile.h"
#include "textview/readingview.h"

#include <QAction>
#include <QDir>
#include <QFile>

using namespace qm;
using namespace qm::test;

namespace
{

class HistoryFilesTest : public MainWindowFixture
{
protected:
    QString lishi() const { return programFile(QStringLiteral("Lishi.ly")); }
    QString companion() const { return historyCompanionPath(lishi()); }
    QList<MessageRequest> reminders() const
    {
        QList<MessageRequest> found;
        for (const MessageRequest &m : dialogs.messages) {
            if (m.title == QStringLiteral("提醒"))
                found.append(m);
        }
        return found;
    }
    QString novel(const QString &path)
    {
        writeGbk(path, QStringLiteral("　　天地玄黄，宇宙洪荒。\r\n").repeated(20));
        return path;
    }
    QList<HistoryItem> menuEntries(MainWindow &f) const
    {
        QList<HistoryItem> items;
        for (int i = 1; i < ui::historyMenu(f)->count(); ++i)
            items.append(ui::historyMenu(f)->item(i));
        return items;
    }
    static QByteArray history(const QByteArray &count, int n)
    {
        QByteArray bytes = padded(count, 15) + padded("haha", 300);
        bytes.reserve(qsizetype(n + 1) * 315);
        for (int i = 1; i <= n; ++i)
            bytes += padded(QByteArray::number(i), 15) +
                     padded("/books/" + QByteArray::number(i) + ".txt", 300);
        return bytes;
    }
};

} // namespace

namespace qm
{
bool operator==(const HistoryItem &a, const HistoryItem &b)
{
    return a.caption == b.caption && a.tag == b.tag;
}
void PrintTo(const HistoryItem &e, std::ostream *os)
{
    *os << "{" << e.caption.toStdString() << ", " << e.tag.toStdString() << "}";
}
} // namespace qm

namespace
{

// A count that is negative (a 16-bit count that wrapped) is no reason to
// drop the records: all are read, written back under a true count, and
// nobody is bothered.
TEST_F(HistoryFilesTest, ANegativeCountHistoryIsReadWholeAndWrittenBack)
{
    writeBytes(lishi(), history("-5", 6));
    MainWindow &f = start();
    ASSERT_EQ(ui::historyMenu(f)->count(), 7);
    EXPECT_EQ(ui::historyMenu(f)->caption(6), QStringLiteral("/books/6.txt"));
    EXPECT_EQ(ui::historyMenu(f)->tag(6), QStringLiteral("6"));
    ASSERT_TRUE(quit());
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_EQ(readBytes(lishi()), encodeHistory(readHistoryFile(lishi())));
    QList<HistoryEntry> expected;
    for (int i = 1; i <= 6; ++i)
        expected.append({QStringLiteral("/books/%1.txt").arg(i), QString::number(i)});
    EXPECT_EQ(readHistoryFile(lishi()), expected);
    EXPECT_FALSE(QFile::exists(lishi() + ".bak"));
}

// 100,000 entries under a count that does not fit 16 bits: the program
// keeps the first 32,766 and the whole file is kept aside before anything
// is written; one reminder says where.
TEST_F(HistoryFilesTest, AHundredThousandEntryHistoryIsReadAndKeptAside)
{
    const QByteArray full = history("100001", 100000);
    ASSERT_EQ(full.size(), 100001 * 315);
    writeBytes(lishi(), full);
    MainWindow &f = start();
    ASSERT_EQ(ui::historyMenu(f)->count(), kHistoryMaxEntries + 1);
    EXPECT_EQ(ui::historyMenu(f)->caption(1), QStringLiteral("/books/1.txt"));
    EXPECT_EQ(ui::historyMenu(f)->caption(kHistoryMaxEntries),
              QStringLiteral("/books/%1.txt").arg(kHistoryMaxEntries));
    EXPECT_EQ(readBytes(lishi() + ".bak"), full);

    ui::documentLoader(f)->openDocument(novel(doc("新书.txt")));
    ASSERT_TRUE(quit());
    const QList<MessageRequest> shown = reminders();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].text.contains(QDir::toNativeSeparators(lishi() + ".bak")))
        << shown[0].text.toStdString();
    EXPECT_EQ(dialogs.messages.size(), 1);

    const QList<HistoryEntry> written = readHistoryFile(lishi());
    ASSERT_EQ(written.size(), kHistoryMaxEntries);
    EXPECT_EQ(written.first().path, doc("新书.txt"));
    EXPECT_EQ(written.last().path, QStringLiteral("/books/%1.txt").arg(kHistoryMaxEntries - 1));
    EXPECT_EQ(readBytes(lishi() + ".bak"), full);

    // What the program wrote reads whole: no second copy, no reminder.
    form.reset();
    dialogs.messages.clear();
    start();
    ASSERT_TRUE(quit());
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_FALSE(QFile::exists(lishi() + ".bak.2"));
}

// A history with no number in its header is not read, and not written over:
// it is kept under a name not yet taken, and one reminder for the run says
// so, however many writes follow.
TEST_F(HistoryFilesTest, AnUnreadableHistoryIsKeptAsBakWithOneReminder)
{
    const QByteArray garbage = QByteArray("\xff\xfe\x00garbage", 10).repeated(100);
    writeBytes(lishi(), garbage);
    writeBytes(lishi() + ".bak", "mine");
    MainWindow &f = start();
    EXPECT_EQ(ui::historyMenu(f)->count(), 1);
    EXPECT_EQ(readBytes(lishi() + ".bak.2"), garbage);
    EXPECT_FALSE(QFile::exists(lishi()));
    ui::documentLoader(f)->openDocument(novel(doc("甲.txt")));
    ui::documentLoader(f)->openDocument(novel(doc("乙.txt")));
    ASSERT_TRUE(quit());

    const QList<MessageRequest> shown = reminders();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].text.contains(QDir::toNativeSeparators(lishi() + ".bak.2")))
        << shown[0].text.toStdString();
    EXPECT_EQ(readBytes(lishi() + ".bak"), "mine");
    EXPECT_EQ(readBytes(lishi() + ".bak.2"), garbage);
    EXPECT_EQ(readHistoryFile(lishi()),
              (QList<HistoryEntry>{{doc("乙.txt"), "0"}, {doc("甲.txt"), "0"}}));
}

// A path longer than the 300 bytes of a record and a path with a character
// GBK lacks keep their places and carets across two restarts; Lishi.ly
// holds the ordinary entries only, as any reader of it expects.
TEST_F(HistoryFilesTest, PathsARecordCannotHoldSurviveTwoRestartsInTheirPlaces)
{
    // Five folders of 40 characters: 400 bytes of GBK before the name.
    QString folder = docs.path();
    for (int i = 0; i < 5; ++i) {
        folder += u'/' + QString(40, QChar(u'卷'));
        ASSERT_TRUE(QDir().mkpath(folder));
    }
    const QString longPath = novel(folder + QStringLiteral("/第7.txt"));
    ASSERT_GT(codepage::encode(longPath).size(), 400);
    const QString hangul = novel(doc(QStringLiteral("한국어.txt")));
    const QString a = novel(doc(QStringLiteral("a.txt")));
    const QString b = novel(doc(QStringLiteral("b.txt")));

    {
        MainWindow &f = start();
        int caret = 3;
        for (const QString &p : {a, longPath, b, hangul}) {
            ui::documentLoader(f)->openAt(p, caret);
            caret += 2;
        }
        ASSERT_TRUE(quit());
        form.reset();
    }
    const QList<HistoryItem> expected = {{hangul, "9"}, {b, "7"}, {longPath, "5"}, {a, "3"}};
    EXPECT_EQ(readHistoryFile(lishi()).size(), 4);
    // Lishi.ly: a header counting 3 items, then b and a, in GBK.
    const QByteArray records = readBytes(lishi());
    ASSERT_EQ(records.size(), 3 * 315);
    EXPECT_EQ(records.first(315), padded("3", 15) + padded("haha", 300));
    EXPECT_EQ(records.sliced(315, 315), padded("7", 15) + padded(codepage::encode(b), 300));
    EXPECT_EQ(records.sliced(630, 315), padded("3", 15) + padded(codepage::encode(a), 300));
    ASSERT_TRUE(QFile::exists(companion()));

    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        MainWindow &f = start();
        EXPECT_EQ(menuEntries(f), expected);
        ASSERT_TRUE(quit());
        form.reset();
    }

    // Chosen from the menu, the long path opens at its place.
    MainWindow &f = start();
    ui::historyMenu(f)->action(3)->trigger();
    EXPECT_EQ(f.state().currentFile, longPath);
    EXPECT_EQ(f.windowTitle(), longPath);
    EXPECT_EQ(ui::plainView(f)->caret(), 5);
    EXPECT_EQ(menuEntries(f),
              (QList<HistoryItem>{{longPath, "5"}, {hangul, "9"}, {b, "7"}, {a, "3"}}));
    ASSERT_TRUE(quit());
    form.reset();
    EXPECT_TRUE(dialogs.messages.isEmpty());

    // Clearing the history takes the companion with it.
    MainWindow &g = start();
    EXPECT_EQ(menuEntries(g).first().caption, longPath);
    ui::historyMenu(g)->clearAction()->trigger();
    EXPECT_FALSE(QFile::exists(lishi()));
    EXPECT_FALSE(QFile::exists(companion()));
}

} // namespace
