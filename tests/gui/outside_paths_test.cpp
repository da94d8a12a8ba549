// Paths that come from outside the reader: the command line, a later start's
// hand-over and a click in the side bar. Special files are refused at once,
// every stored path is absolute, and a hand-over waits for long work.
#include "mainwindowfixture.h"

#include "core/historyfile.h"
#include "core/profilefile.h"
#include "gui/sidebar/filelist.h"
#include "gui/texttools/workprogress.h"
#include "textview/readingview.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>

#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace qm;
using namespace qm::test;

namespace
{

// A read that hangs (a pipe opened without O_NONBLOCK) would keep the test
// for good: the alarm ends the whole test program instead.
class HangGuard
{
public:
    HangGuard() { ::alarm(120); }
    ~HangGuard() { ::alarm(0); }
};

// A bound Unix socket at `path`, for the test's length.
class SocketFile
{
public:
    explicit SocketFile(const QString &path) : m_fd(::socket(AF_UNIX, SOCK_STREAM, 0))
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        if (m_fd < 0 || size_t(name.size()) >= sizeof address.sun_path)
            return;
        std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
        m_ok = ::bind(m_fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    }
    ~SocketFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool ok() const { return m_ok; }

private:
    int m_fd;
    bool m_ok = false;
};

// What the reader sees of the document and the history.
struct Screen {
    QString text, caption, currentFile, documentPath, count;
    qint64 caret = 0;
    QStringList history;
    bool operator==(const Screen &) const = default;
};

Screen screenOf(MainWindow &f)
{
    Screen s{ui::plainView(f)->text(),
             f.windowTitle(),
             f.state().currentFile,
             f.state().document.path,
             ui::charCountLabel(f)->text(),
             ui::plainView(f)->caret(),
             {}};
    for (int i = 0; i < ui::historyMenu(f)->count(); ++i)
        s.history << ui::historyMenu(f)->caption(i) + u'|' + ui::historyMenu(f)->tag(i);
    return s;
}

class OutsidePaths : public MainWindowFixture
{
protected:
    void TearDown() override
    {
        if (!savedFolder.isEmpty())
            QDir::setCurrent(savedFolder);
        MainWindowFixture::TearDown();
    }
    // Runs the rest of the test in `folder`, as a start from there would.
    void workIn(const QString &folder)
    {
        if (savedFolder.isEmpty())
            savedFolder = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(folder));
    }
    QString iniValue(const QString &key) const
    {
        return readIniKey(programFile(QStringLiteral("Options.ini")), QStringLiteral("OPTION"),
                          key);
    }

    struct Special {
        const char *name;
        QString reason;
    };
    // Every kind of thing a .txt name may stand for that is not a file to read.
    std::vector<Special> makeSpecialFiles()
    {
        const auto at = [this](const char *name) { return doc(QString::fromUtf8(name)); };
        EXPECT_EQ(::mkfifo(QFile::encodeName(at("管道.txt")).constData(), 0600), 0);
        EXPECT_TRUE(QFile::link(at("管道.txt"), at("到管道.txt")));
        EXPECT_TRUE(QFile::link(QStringLiteral("/dev/zero"), at("零.txt")));
        EXPECT_TRUE(QDir().mkdir(at("x.txt")));
        socket = std::make_unique<SocketFile>(at("套接字.txt"));
        EXPECT_TRUE(socket->ok());
        const QString pipe = QStringLiteral("这是一个管道（FIFO），不是普通文件");
        return {
            {"管道.txt", pipe},
            {"到管道.txt", pipe},
            {"零.txt", QStringLiteral("这是一个设备文件，不是普通文件")},
            {"x.txt", QStringLiteral("这是一个文件夹，不是文件")},
            {"套接字.txt", QStringLiteral("这是一个套接字，不是普通文件")},
        };
    }
    void expectToldWhy(const QString &path, const QString &reason, const char *name)
    {
        ASSERT_EQ(dialogs.messages.size(), 1) << name;
        EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("提醒")) << name;
        EXPECT_TRUE(dialogs.messages[0].text.startsWith(QStringLiteral("无法打开文件"))) << name;
        EXPECT_TRUE(dialogs.messages[0].text.contains(path)) << name;
        EXPECT_TRUE(dialogs.messages[0].text.contains(reason)) << name;
        dialogs.messages.clear();
    }

    QString savedFolder;
    std::unique_ptr<SocketFile> socket;
};

TEST_F(OutsidePaths, SpecialFilesAreRefusedAtOnceFromEveryWayIn)
{
    const HangGuard guard;
    const std::vector<Special> specials = makeSpecialFiles();

    // On the command line: the reader starts with nothing open and no
    // history entry.
    for (const Special &c : specials) {
        MainWindow &f = start(doc(QString::fromUtf8(c.name)));
        expectToldWhy(doc(QString::fromUtf8(c.name)), c.reason, c.name);
        EXPECT_TRUE(f.state().currentFile.isEmpty()) << c.name;
        EXPECT_TRUE(f.state().document.path.isEmpty()) << c.name;
        EXPECT_EQ(ui::historyMenu(f)->count(), 1) << c.name;
        EXPECT_EQ(f.windowTitle(), f.state().appTitle) << c.name;
        ASSERT_TRUE(quit());
        form.reset();
    }
    EXPECT_TRUE(iniValue(QStringLiteral("Openpath")).isEmpty());

    // Handed over, and clicked in the side bar after a listed file was
    // replaced: the book on screen stays as it was.
    const QString book = doc("书.txt");
    writeGbk(book, QStringLiteral("甲乙丙丁"));
    writeGbk(doc("换.txt"), QStringLiteral("戊"));
    MainWindow &f = start(book);
    ui::plainView(f)->setCaret(2);
    FileList *list = ui::fileList(f);
    list->setPath(docs.path());
    for (const Special &c : specials) {
        const QString path = doc(QString::fromUtf8(c.name));
        const Screen before = screenOf(f);
        f.openHandedOver(path);
        expectToldWhy(path, c.reason, c.name);
        EXPECT_EQ(screenOf(f), before) << c.name;

        // The list shows regular files only, so the special file comes in
        // under a listed name between the listing and the click.
        const QString swapped = doc("换.txt");
        ASSERT_TRUE(QFile::remove(swapped));
        ASSERT_TRUE(QFile::link(path, swapped));
        const QList<QListWidgetItem *> rows =
            list->findItems(QStringLiteral("换.txt"), Qt::MatchExactly);
        ASSERT_EQ(rows.size(), 1) << c.name;
        const int row = list->row(rows.first());
        list->clearSelection();
        list->setSelected(row, true);
        emit list->itemClicked(list->item(row)); // as the view does on a click
        expectToldWhy(swapped, c.reason, c.name);
        EXPECT_EQ(screenOf(f), before) << c.name;
        ASSERT_TRUE(QFile::remove(swapped));
        writeGbk(swapped, QStringLiteral("戊"));
        list->refresh();
    }
    ASSERT_TRUE(quit());
    EXPECT_EQ(iniValue(QStringLiteral("Openpath")), book);
}

// The desktop offers the reader for every text file: a text file opens
// whatever its name, from the command line, a hand-over or a drop; a file
// that is not text is refused with the reason and leaves the screen as it was.
TEST_F(OutsidePaths, TextOpensWhateverItsNameAndBinaryIsRefused)
{
    struct Named {
        const char *name;
        QByteArray bytes;
    };
    const Named texts[] = {
        {"notes.TXT", QByteArray("plain words\r\nsecond line")},
        {"README", QByteArray("\xd6\xd0\xce\xc4\r\n")}, // GBK 中文
        {"a.text", QByteArray("\xe4\xb8\xad\xe6\x96\x87\tok\f\x1a")},
        {"宽.TxT", QByteArray("\xff\xfe\x2d\x4e\x87\x65")}, // UTF-16 LE 中文
    };
    const Named binaries[] = {
        {"image.TXT", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
        {"program", QByteArray("\x7f"
                               "ELF\x02\x01\x01\0\0\0",
                               10)},
        {"control.txt", QByteArray("words\x01\x02\x03 more")},
    };
    const auto write = [this](const Named &n) {
        QFile file(doc(QString::fromUtf8(n.name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(n.bytes), n.bytes.size());
    };
    for (const Named &n : texts)
        write(n);
    for (const Named &n : binaries)
        write(n);
    const QString notText = QStringLiteral("文件内容不是文本（含有二进制数据）");

    for (const Named &n : texts) {
        const QString path = doc(QString::fromUtf8(n.name));
        MainWindow &f = start(path);
        EXPECT_TRUE(dialogs.messages.isEmpty()) << n.name;
        EXPECT_EQ(f.state().currentFile, path) << n.name;
        EXPECT_FALSE(ui::plainView(f)->text().isEmpty()) << n.name;
        ASSERT_TRUE(quit());
        form.reset();
    }
    EXPECT_EQ(ui::plainView(start(doc("notes.TXT")))->text(),
              QStringLiteral("plain words\r\nsecond line"));
    ASSERT_TRUE(quit());
    form.reset();

    for (const Named &n : binaries) {
        const QString path = doc(QString::fromUtf8(n.name));
        MainWindow &f = start(path);
        expectToldWhy(path, notText, n.name);
        EXPECT_TRUE(f.state().currentFile.isEmpty()) << n.name;
        for (int k = 1; k < ui::historyMenu(f)->count(); ++k)
            EXPECT_NE(ui::historyMenu(f)->caption(k), path) << n.name;
        ASSERT_TRUE(quit());
        form.reset();
    }

    // Handed over and dropped on the view: the same rule.
    const QString book = doc("书.txt");
    writeGbk(book, QStringLiteral("甲乙丙丁"));
    MainWindow &f = start(book);
    for (const Named &n : binaries) {
        const QString path = doc(QString::fromUtf8(n.name));
        const Screen before = screenOf(f);
        f.openHandedOver(path);
        expectToldWhy(path, notText, n.name);
        EXPECT_EQ(screenOf(f), before) << n.name;
        emit ui::plainView(f)->filesDropped({path});
        expectToldWhy(path, notText, n.name);
        EXPECT_EQ(screenOf(f), before) << n.name;
    }
    f.openHandedOver(doc("README"));
    EXPECT_EQ(f.state().currentFile, doc("README"));
    EXPECT_TRUE(ui::plainView(f)->text().startsWith(QStringLiteral("中文")));
    emit ui::plainView(f)->filesDropped({doc("a.text")});
    EXPECT_EQ(f.state().currentFile, doc("a.text"));
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(OutsidePaths, ARelativeCommandLineIsTakenInTheStartsOwnFolder)
{
    ASSERT_TRUE(QDir(docs.path()).mkdir(QStringLiteral("子")));
    const QString book = doc("子/小说.txt");
    writeGbk(book, QStringLiteral("子目录里的小说"));
    ASSERT_NO_FATAL_FAILURE(workIn(doc("子")));

    MainWindow &f = start(QStringLiteral("\"./小说.txt\""));
    EXPECT_EQ(f.state().currentFile, book);
    EXPECT_EQ(ui::plainView(f)->text(), QStringLiteral("子目录里的小说"));
    EXPECT_EQ(ui::historyMenu(f)->caption(1), book);

    // A handed-over path was made absolute by the start that sent it; a
    // relative one would name a file in this reader's folder, which is not
    // where it was meant, so it opens nothing.
    writeGbk(doc("子/别的.txt"), QStringLiteral("别的"));
    f.openHandedOver(QStringLiteral("别的.txt"));
    EXPECT_EQ(f.state().currentFile, book);
    EXPECT_EQ(ui::historyMenu(f)->count(), 2);
    EXPECT_TRUE(dialogs.messages.isEmpty());

    ASSERT_TRUE(quit());
    EXPECT_EQ(iniValue(QStringLiteral("Openpath")), book);
}

// While long work lets events through, a hand-over waits; it opens when the
// work has ended, as if it had come then.
TEST_F(OutsidePaths, AHandOverWaitsWhileLongWorkRuns)
{
    const QString first = doc("甲.txt");
    const QString second = doc("乙.txt");
    writeGbk(first, QStringLiteral("甲的正文"));
    writeGbk(second, QStringLiteral("乙的正文"));
    MainWindow &f = start(first);
    {
        const WorkProgress work(&f, QStringLiteral("正在工作……"), 10);
        f.openHandedOver(second);
        settle();
        EXPECT_EQ(f.state().currentFile, first);
        EXPECT_EQ(ui::plainView(f)->text(), QStringLiteral("甲的正文"));
    }
    EXPECT_EQ(f.state().currentFile, first); // not before the event loop runs
    settle();
    EXPECT_EQ(f.state().currentFile, second);
    EXPECT_EQ(ui::plainView(f)->text(), QStringLiteral("乙的正文"));
    EXPECT_EQ(ui::historyMenu(f)->caption(1), second);
    EXPECT_EQ(ui::historyMenu(f)->caption(2), first);
}

// The conversion lets events through once its progress shows. A hand-over
// that comes then opens the new book after the conversion, with its own
// text, count and place; the converted book keeps the place it was left at.
TEST_F(OutsidePaths, AHandOverDuringAConversionOpensTheNewBookAfterIt)
{
    // Both books are long, so both show in the rich view, which the
    // conversion writes when it ends.
    const QString second = doc("乙.txt");
    QString secondText;
    for (int i = 0; secondText.size() < 60000; ++i)
        secondText += QStringLiteral("乙书第%1段，头发。\r\n").arg(i);
    writeGbk(second, secondText);
    const QString first = doc("甲.txt");
    MainWindow &f = start();

    // The progress shows once the work looks like it takes half a second:
    // the book is made long enough for that on this machine.
    qsizetype length = 1 << 18;
    for (;;) {
        QString text;
        text.reserve(length + 64);
        for (int i = 0; text.size() < length; ++i)
            text += QStringLiteral("第%1段头发发展\r\n").arg(i);
        writeGbk(first, text);
        ui::documentLoader(f)->openDocument(first);
        QElapsedTimer clock;
        clock.start();
        ui::toTraditionalAction(f)->trigger();
        if (clock.elapsed() >= 1500 || length >= (qsizetype(1) << 26))
            break;
        length *= 4;
    }
    ASSERT_FALSE(ui::richView(f)->isHidden()); // a long book shows in the rich view

    bool cameDuringWork = false;
    QMetaObject::invokeMethod(
        &f,
        [&] {
            cameDuringWork = LongWork::instance().running();
            f.openHandedOver(second);
        },
        Qt::QueuedConnection);
    ui::toSimplifiedAction(f)->trigger();
    ASSERT_TRUE(cameDuringWork) << "the hand-over did not come while the conversion ran";
    // The conversion finished on the book it started with.
    EXPECT_EQ(f.state().currentFile, first);
    EXPECT_FALSE(ui::richView(f)->text().contains(QStringLiteral("頭")));
    settle();

    EXPECT_EQ(f.state().currentFile, second);
    EXPECT_EQ(f.state().document.path, second);
    EXPECT_FALSE(ui::richView(f)->isHidden());
    EXPECT_EQ(ui::richView(f)->text(), secondText);
    EXPECT_TRUE(ui::plainView(f)->text().isEmpty());
    EXPECT_EQ(ui::charCountLabel(f)->text(), QStringLiteral("总字数：%1").arg(secondText.size()));
    EXPECT_EQ(ui::historyMenu(f)->caption(1), second);
    EXPECT_EQ(ui::historyMenu(f)->tag(1), QStringLiteral("0"));
    EXPECT_EQ(ui::historyMenu(f)->caption(2), first);
    EXPECT_EQ(ui::historyMenu(f)->tag(2), QStringLiteral("0")); // the conversion's caret

    ASSERT_TRUE(quit());
    EXPECT_EQ(iniValue(QStringLiteral("Openpath")), second);
    EXPECT_LE(iniValue(QStringLiteral("selstratu")).toLongLong(), secondText.size());
    const QList<HistoryEntry> kept = readHistoryFile(programFile(QStringLiteral("Lishi.ly")));
    ASSERT_EQ(kept.size(), 2);
    EXPECT_EQ(kept[0].path, second);
    EXPECT_LE(kept[0].tag.trimmed().toLongLong(), secondText.size());
    EXPECT_EQ(kept[1].path, first);
}

} // namespace
