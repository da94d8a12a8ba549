// Reading history and settings across runs of the main window, through the
// real Lishi.ly and Options.ini in a private program folder.
#include "mainwindowfixture.h"

#include "core/historyfile.h"
#include "core/profilefile.h"
#include "gui/controls/aerobutton.h"
#include "gui/options/optionsapply.h"
#include "gui/sidebar/folderlist.h"
#include "textview/readingview.h"

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>

#include <functional>

using namespace qm;
using namespace qm::test;

namespace
{

class HistoryOptionsTest : public MainWindowFixture
{
protected:
    QString lishi() const { return programFile(QStringLiteral("Lishi.ly")); }
    QString ini() const { return programFile(QStringLiteral("Options.ini")); }
    void writeIni(const QString &body) { writeGbk(ini(), body); }
    QString iniValue(const QString &key) const
    {
        return readIniKey(ini(), QStringLiteral("OPTION"), key);
    }
};

TEST_F(HistoryOptionsTest, OpeningABThenAAgainGivesABAndTheFileSaysSo)
{
    MainWindow &f = start();
    const QString a = doc("a.txt");
    const QString b = doc("b.txt");
    writeGbk(a, QStringLiteral("甲"));
    writeGbk(b, QStringLiteral("乙"));
    ui::documentLoader(f)->openDocument(a);
    ui::documentLoader(f)->openDocument(b);
    ui::documentLoader(f)->openDocument(a);
    ASSERT_EQ(ui::historyMenu(f)->count(), 3);
    EXPECT_EQ(ui::historyMenu(f)->caption(1), a);
    EXPECT_EQ(ui::historyMenu(f)->caption(2), b);
    const QByteArray bytes = readBytes(lishi());
    ASSERT_EQ(bytes.size(), 3 * 315);
    EXPECT_EQ(bytes.left(315), padded("3", 15) + padded("haha", 300));
    EXPECT_EQ(bytes.mid(315, 315), padded("0", 15) + padded(codepage::encode(a), 300));
    EXPECT_EQ(bytes.mid(630, 315), padded("0", 15) + padded(codepage::encode(b), 300));
}

TEST_F(HistoryOptionsTest, StartUpLoadsWhatADamagedFileHolds)
{
    // The header counts 5 items (4 entries) but only 3 entry records follow.
    QByteArray bytes = padded("5", 15) + padded("haha", 300);
    for (const char *p : {"/x/1.txt", "/x/2.txt", "/x/3.txt"})
        bytes += padded("12", 15) + padded(p, 300);
    writeBytes(lishi(), bytes);
    MainWindow &f = start();
    ASSERT_EQ(ui::historyMenu(f)->count(), 4);
    EXPECT_EQ(ui::historyMenu(f)->caption(3), QStringLiteral("/x/3.txt"));
    EXPECT_EQ(ui::historyMenu(f)->tag(3), QStringLiteral("12"));
    form.reset();
    // Garbage never stops the start.
    writeBytes(lishi(), QByteArray("\xff\xfe\x00garbage", 10).repeated(50));
    EXPECT_EQ(ui::historyMenu(start())->count(), 1);
}

// Counts the actions a menu gains and loses.
class ActionEvents : public QObject
{
public:
    int added = 0;
    int removed = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        added += e->type() == QEvent::ActionAdded;
        removed += e->type() == QEvent::ActionRemoved;
        return false;
    }
};

TEST_F(HistoryOptionsTest, ALargeHistoryBuildsItsMenuOnce)
{
    const int n = 10000;
    QByteArray bytes = padded(QByteArray::number(n + 1), 15) + padded("haha", 300);
    for (int i = 1; i <= n; ++i)
        bytes += padded(QByteArray::number(i * 7), 15) +
                 padded("/books/" + QByteArray::number(i) + ".txt", 300);
    writeBytes(lishi(), bytes);
    form = std::make_unique<MainWindow>(dialogs, windows, *trayHost);
    QMenu *menu = ui::historyMenu(*form)->menu();
    // "继续上次阅读", separator, clear, separator, the two bookmark items
    const qsizetype before = menu->actions().size();
    ActionEvents events;
    menu->installEventFilter(&events);
    form->start(QString());
    // Opened twice, as the user opens the menu.
    for (int i = 0; i < 2; ++i) {
        menu->popup(form->mapToGlobal(QPoint(10, 10)));
        QCoreApplication::processEvents();
        menu->hide();
    }
    menu->removeEventFilter(&events);

    MainWindow &f = *form;
    ASSERT_EQ(ui::historyMenu(f)->count(), n + 1);
    const QList<QAction *> actions = menu->actions();
    ASSERT_EQ(actions.size(), n + 6);
    for (int i : {1, 2, 5000, n}) {
        EXPECT_EQ(ui::historyMenu(f)->caption(i), QStringLiteral("/books/%1.txt").arg(i));
        EXPECT_EQ(ui::historyMenu(f)->tag(i), QString::number(i * 7));
        EXPECT_EQ(actions[i]->text(), ui::historyMenu(f)->caption(i));
        EXPECT_EQ(ui::historyMenu(f)->action(i), actions[i]);
    }
    EXPECT_TRUE(actions[n + 1]->isSeparator());
    EXPECT_EQ(actions[n + 2], ui::historyMenu(f)->clearAction());
    EXPECT_EQ(actions.last(), ui::part<QAction>(f, "bookmarksAction"));
    // Each entry's item is added once; the separator, the clear item and
    // the bookmark items move below them once.
    EXPECT_EQ(events.added, n + 5);
    EXPECT_EQ(events.removed, 5);
    EXPECT_EQ(before, 6);

    // A history item still opens its document after the late build.
    actions[n]->trigger();
    EXPECT_EQ(f.state().openPath, QStringLiteral("/books/%1.txt").arg(n));
}

TEST_F(HistoryOptionsTest, ClearingWhileTheRecentListShowsLeavesOneRow)
{
    writeIni(QStringLiteral("[OPTION]\r\nOpenpath=/old/path.txt\r\n"));
    MainWindow &f = start();
    writeGbk(doc("a.txt"), QStringLiteral("甲"));
    ui::documentLoader(f)->openDocument(doc("a.txt"));
    ui::recentOption(f)->click();
    ASSERT_FALSE(ui::recentList(f)->isHidden());
    ASSERT_EQ(ui::recentList(f)->count(), 2);
    ui::historyMenu(f)->clearAction()->trigger();
    ASSERT_EQ(ui::recentList(f)->count(), 1);
    EXPECT_EQ(ui::recentList(f)->item(0)->text(), QStringLiteral("继续上次阅读"));
    EXPECT_FALSE(QFile::exists(lishi()));
    EXPECT_EQ(ui::historyMenu(f)->count(), 1);
    EXPECT_EQ(iniValue(QStringLiteral("Openpath")), QString());
    // resumePath stays: continue reading still opens the last document.
    EXPECT_EQ(f.state().resumePath, QStringLiteral("/old/path.txt"));
}

TEST_F(HistoryOptionsTest, RowZeroOfTheRecentListContinuesReadingEvenWhileTheItemIsDisabled)
{
    const QString a = doc("a.txt");
    writeGbk(a, QStringLiteral("天地玄黄宇宙洪荒").repeated(20));
    writeIni(QStringLiteral("[OPTION]\r\nOpenpath=%1\r\nselstratu=42\r\n").arg(a));
    MainWindow &f = start();
    ui::historyMenu(f)->setContinueEnabled(false);
    ui::recentOption(f)->click();
    ui::recentList(f)->setCurrentRow(0);
    emit ui::recentList(f)->itemClicked(ui::recentList(f)->item(0));
    EXPECT_EQ(f.state().currentFile, a);
    EXPECT_EQ(ui::plainView(f)->caret(), 42);
    EXPECT_EQ(ui::historyMenu(f)->caption(1), a);
}

// Runs the event loop for `ms` milliseconds.
void waitFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// A click, or a double-click, at `at` in `w` as the window system delivers
// them: press and release, and for the second click of a double-click a
// press, the double-click and the release.
void clickAt(QWidget *w, QPoint at, bool twice = false)
{
    const auto send = [&](QEvent::Type type) {
        const Qt::MouseButtons buttons =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, at, w->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &e);
    };
    send(QEvent::MouseButtonPress);
    send(QEvent::MouseButtonRelease);
    if (!twice)
        return;
    send(QEvent::MouseButtonPress);
    send(QEvent::MouseButtonDblClick);
    send(QEvent::MouseButtonRelease);
}

// Opening from the recent list reorders it under the pointer: the second
// click of a double-click must not open the book that moved there. The book
// opened is selected, under the pointer where the list can scroll so far.
TEST_F(HistoryOptionsTest, ADoubleClickInTheRecentListOpensOnlyTheRowClicked)
{
    MainWindow &f = start();
    for (int i = 0; i < 30; ++i) {
        const QString book = doc(QStringLiteral("书%1.txt").arg(i));
        writeGbk(book, QStringLiteral("第%1本").arg(i));
        ui::documentLoader(f)->openDocument(book);
    }
    ui::recentOption(f)->click();
    QListWidget *list = ui::recentList(f);
    const auto pointAt = [&](int row) { return list->visualItemRect(list->item(row)).center(); };
    const auto rowAt = [&](QPoint p) { return list->row(list->itemAt(p)); };
    const struct {
        const char *what;
        int scroll; // the top row shown; -1: the end of the list
        int row;    // from the top of the list; -2: the last but one
        bool underPointer;
    } cases[] = {
        {"a row near the top", 0, 3, false},
        {"the top row shown", 5, 5, true},
        {"the second row shown", 5, 6, true},
        {"far down", -1, -2, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        waitFor(QApplication::doubleClickInterval() + 50);
        list->verticalScrollBar()->setValue(c.scroll < 0 ? list->verticalScrollBar()->maximum()
                                                         : c.scroll);
        const int row = c.row < 0 ? list->count() + c.row : c.row;
        ASSERT_GT(row, 1);
        const QString clicked = doc(list->item(row)->text());
        const QString wasFirst = ui::historyMenu(f)->caption(1);
        const QPoint at = pointAt(row);
        clickAt(list->viewport(), at, true);
        EXPECT_EQ(f.state().currentFile, clicked);
        EXPECT_EQ(ui::historyMenu(f)->caption(1), clicked);
        EXPECT_EQ(ui::historyMenu(f)->caption(2), wasFirst); // nothing else opened
        EXPECT_EQ(list->currentRow(), 1);
        EXPECT_TRUE(list->item(1)->isSelected());
        EXPECT_TRUE(list->viewport()->rect().contains(list->visualItemRect(list->item(1))));
        if (c.underPointer) {
            EXPECT_EQ(rowAt(at), 1);
        }
    }

    // A click after the interval opens again.
    waitFor(QApplication::doubleClickInterval() + 50);
    const QString third = doc(list->item(3)->text());
    clickAt(list->viewport(), pointAt(3));
    EXPECT_EQ(ui::historyMenu(f)->caption(1), third);
}

TEST_F(HistoryOptionsTest, FirstRunWritesEveryKeyButOpenpathInTableOrder)
{
    start();
    EXPECT_TRUE(quit());
    const QString body = codepage::decode(readBytes(ini()));
    QStringList keys;
    for (const QString &line : body.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        if (!line.startsWith(u'['))
            keys << line.section(u'=', 0, 0);
    QStringList expected;
    for (const OptionKeyInfo &k : optionKeyTable())
        if (k.key != OptionKey::OpenPath)
            expected << k.name.toString();
    EXPECT_EQ(keys, expected);
    EXPECT_TRUE(body.startsWith(QStringLiteral("[OPTION]\r\n")));
    EXPECT_EQ(iniValue("textBackColor"), QStringLiteral("16761024"));
    EXPECT_EQ(iniValue("textFontSize"), QStringLiteral("18"));
    EXPECT_EQ(iniValue("text2str"), QStringLiteral("30"));
    EXPECT_EQ(iniValue("Npagevisible"), QStringLiteral("False"));
    EXPECT_EQ(iniValue("Topshow"), QStringLiteral("0"));
    EXPECT_EQ(iniValue("Txtlocked"), QStringLiteral("True"));
    EXPECT_EQ(iniValue("Dirpath"), QDir::cleanPath(specialFolderPath(5)));
}

TEST_F(HistoryOptionsTest, ValueConversionsAtStartUp)
{
    const struct {
        QString line;
        std::function<void(MainWindow &)> check;
    } cases[] = {
        {"Topshow=True", [](MainWindow &f) { EXPECT_FALSE(f.state().alwaysOnTop); }},
        {"Topshow=1",
         [](MainWindow &f) {
             EXPECT_TRUE(f.state().alwaysOnTop);
             EXPECT_TRUE(ui::alwaysOnTopAction(f)->isChecked());
         }},
        {"Topshow=2", [](MainWindow &f) { EXPECT_TRUE(f.state().alwaysOnTop); }},
        {"timlong=2.5", [](MainWindow &f) { EXPECT_EQ(f.state().restMinutes, 2); }},
        {"timlong=3.5", [](MainWindow &f) { EXPECT_EQ(f.state().restMinutes, 4); }},
        {"timlong=letters", [](MainWindow &f) { EXPECT_EQ(f.state().restMinutes, 0); }},
        {"timlong=40000", [](MainWindow &f) { EXPECT_EQ(f.state().restMinutes, 0); }},
        {"timlong=-5", [](MainWindow &f) { EXPECT_EQ(f.state().restMinutes, 0); }},
        {"Txtlocked=True\r\nSaveVisible=True",
         [](MainWindow &f) {
             EXPECT_FALSE(ui::plainView(f)->isLocked());
             EXPECT_FALSE(ui::richView(f)->isLocked());
             EXPECT_TRUE(ui::editMenu(f)->menuAction()->isVisible());
         }},
        {"Txtlocked=true\r\nSaveVisible=0",
         [](MainWindow &f) { EXPECT_TRUE(ui::plainView(f)->isLocked()); }},
        // A custom icon that is not there is forgotten at start-up.
        {"Iconame=icons/a.ico", [](MainWindow &f) { EXPECT_EQ(f.state().iconFile, QString()); }},
        {"Npagevisible=true",
         [](MainWindow &f) {
             EXPECT_FALSE(ui::nextPageButton(f)->isHidden());
             EXPECT_TRUE(ui::pageButtonsAction(f)->isChecked());
             EXPECT_EQ(ui::navigation(f)->pageButtonsMark(), PageButtonsMark::Shown);
         }},
        // A flag that fails its conversion leaves the designed state.
        {"Npagevisible=\r\nSaveVisible=maybe\r\nnextfile=",
         [](MainWindow &f) {
             EXPECT_FALSE(ui::nextPageButton(f)->isHidden());
             EXPECT_TRUE(ui::saveAction(f)->isVisible());
             EXPECT_FALSE(f.state().nextPageOpensNextFile);
             EXPECT_TRUE(f.state().readWhole);
         }},
        {"option10=False\r\noption12=False",
         [](MainWindow &f) {
             for (auto *o : ui::targetOptions(f))
                 EXPECT_FALSE(o->isChecked());
         }},
        {"text2str= 24 \r\ntextFontSize=10.5\r\nFcuti=True",
         [](MainWindow &f) {
             EXPECT_EQ(ui::chunkSizeField(f)->text(), QStringLiteral("24"));
             EXPECT_DOUBLE_EQ(ui::plainView(f)->font().pointSizeF(), 10.5);
             EXPECT_DOUBLE_EQ(ui::richView(f)->font().pointSizeF(), 10.5);
             EXPECT_TRUE(ui::plainView(f)->font().bold());
             EXPECT_TRUE(ui::boldAction(f)->isChecked());
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        writeIni(QStringLiteral("[OPTION]\r\n") + c.line + QStringLiteral("\r\n"));
        MainWindow &f = start();
        EXPECT_TRUE(ui::historyMenu(f)->action(0)->isEnabled());
        c.check(f);
        form.reset();
    }
}

TEST_F(HistoryOptionsTest, IconameWithAFolderPartJoinsTheProgramFolder)
{
    QDir(programDir.path()).mkpath(QStringLiteral("icons"));
    QFile::copy(QStringLiteral(QM_TEST_DATA "/richedit-gbk.rtf"), programFile("icons/a.ico"));
    writeIni(QStringLiteral("[OPTION]\r\nIconame= icons/a.ico \r\n"));
    MainWindow &f = start();
    EXPECT_EQ(f.state().iconFile, programFile("icons/a.ico"));
    EXPECT_TRUE(quit());
    EXPECT_EQ(iniValue("Iconame"), QStringLiteral("a.ico"));
}

TEST_F(HistoryOptionsTest, AHandEditedFileKeepsEverythingButOurKeys)
{
    const QByteArray before = "; my notes\r\n"
                              "[Other]\r\n"
                              "keep = me\r\n"
                              "\r\n"
                              "[option]\r\n"
                              "  TIMLONG =  7\r\n"
                              "; a comment inside\r\n"
                              "Savepath=/sv\r\n"
                              "\r\n"
                              "[Tail]\r\n"
                              "x=1\r\n";
    writeBytes(ini(), before);
    MainWindow &f = start();
    EXPECT_EQ(f.state().restMinutes, 7);
    EXPECT_EQ(f.state().savePath, QStringLiteral("/sv"));
    EXPECT_TRUE(quit());
    const QString after = codepage::decode(readBytes(ini()));
    EXPECT_TRUE(
        after.startsWith(QStringLiteral("; my notes\r\n[Other]\r\nkeep = me\r\n\r\n[option]\r\n")));
    EXPECT_TRUE(after.contains(QStringLiteral("; a comment inside\r\nSavepath=/sv\r\n")));
    EXPECT_TRUE(after.endsWith(QStringLiteral("[Tail]\r\nx=1\r\n")));
    EXPECT_EQ(after.count(QStringLiteral("[")), 3);
    EXPECT_EQ(readIniKey(ini(), "Tail", "x"), QStringLiteral("1"));
    EXPECT_EQ(iniValue("timlong"), QStringLiteral("7"));
    // Replaced in place under the file's own spelling, not added again.
    EXPECT_EQ(after.count(QStringLiteral("timlong"), Qt::CaseInsensitive), 1);
}

TEST_F(HistoryOptionsTest, AFullRunContinuesReadingAfterARestart)
{
    const QString novel = doc("小说.txt");
    writeGbk(novel, QStringLiteral("　　天地玄黄，宇宙洪荒。\r\n").repeated(400));
    {
        MainWindow &f = start(novel);
        EXPECT_FALSE(ui::historyMenu(f)->action(0)->isEnabled()); // first run: no settings yet
        ui::plainView(f)->setCaret(1234);
        f.state().recordedCaret = ui::plainView(f)->caret();
        EXPECT_TRUE(quit());
        form.reset();
    }
    EXPECT_EQ(iniValue("Openpath"), novel);
    EXPECT_EQ(iniValue("selstratu"), QStringLiteral("1234"));
    MainWindow &f = start();
    ASSERT_TRUE(ui::historyMenu(f)->action(0)->isEnabled());
    ASSERT_EQ(ui::historyMenu(f)->count(), 2);
    EXPECT_EQ(ui::historyMenu(f)->tag(1), QStringLiteral("1234"));
    ui::historyMenu(f)->action(0)->trigger();
    EXPECT_EQ(f.state().currentFile, novel);
    EXPECT_EQ(ui::plainView(f)->caret(), 1234);
    // The file browser starts in the document's folder.
    EXPECT_EQ(f.windowTitle(), novel);
}

// The place written for a document at shutdown is a caret of that document,
// also when the last caret event was in the document opened before it.
TEST_F(HistoryOptionsTest, ThePlaceStoredAtExitBelongsToTheDocumentOnScreen)
{
    const QString novel = doc(QStringLiteral("小说.txt"));
    const QString part1 = doc(QStringLiteral("连载1.txt"));
    const QString part2 = doc(QStringLiteral("连载2.txt"));
    for (const QString &p : {novel, part1, part2})
        writeGbk(p, QStringLiteral("　　天地玄黄，宇宙洪荒。\r\n").repeated(400));
    writeBytes(lishi(), padded("2", 15) + padded("haha", 300) + padded("2535", 15) +
                            padded(codepage::encode(novel), 300));
    const struct {
        const char *how;
        std::function<void(MainWindow &)> open;
        QString opened;
        QString expected;
    } cases[] = {
        {"history item", [](MainWindow &f) { ui::historyMenu(f)->action(2)->trigger(); }, novel,
         "2535"},
        {"series step", [](MainWindow &f) { ui::nextFileAction(f)->trigger(); }, part2, "0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.how);
        const QByteArray before = readBytes(lishi());
        {
            MainWindow &f = start(part1);
            // The reader leaves the caret at 700 in the first document.
            ui::plainView(f)->setCaret(700);
            QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
            QCoreApplication::sendEvent(ui::plainView(f), &out);
            ASSERT_EQ(f.state().recordedCaret, 700);
            c.open(f);
            ASSERT_EQ(f.state().currentFile, c.opened);
            EXPECT_TRUE(quit());
            form.reset();
        }
        const QList<HistoryEntry> entries = readHistoryFile(lishi());
        ASSERT_GE(entries.size(), 2);
        EXPECT_EQ(entries[0].path, c.opened);
        EXPECT_EQ(entries[0].tag, c.expected);
        EXPECT_EQ(entries[1].path, part1);
        EXPECT_EQ(entries[1].tag, QStringLiteral("700"));
        writeBytes(lishi(), before);
    }
}

TEST_F(HistoryOptionsTest, DeletedDocumentKeepsTheOldOpenpath)
{
    writeIni(QStringLiteral("[OPTION]\r\nOpenpath=/before.txt\r\n"));
    MainWindow &f = start();
    writeGbk(doc("gone.txt"), QStringLiteral("甲"));
    ui::documentLoader(f)->openDocument(doc("gone.txt"));
    QFile::remove(doc("gone.txt"));
    EXPECT_TRUE(quit());
    EXPECT_EQ(iniValue("Openpath"), QStringLiteral("/before.txt"));
}

} // namespace

namespace
{

using namespace qm;
using namespace qm::test;

class SavedPlaceTest : public MainWindowFixture
{
protected:
    QString ini() const { return programFile(QStringLiteral("Options.ini")); }
    QString iniValue(const QString &key) const
    {
        return readIniKey(ini(), QStringLiteral("OPTION"), key);
    }
};

// The last run's document keeps its saved place until this run has shown
// it: a start that opens another file, or none, must not reset it to 0.
TEST_F(SavedPlaceTest, ARunThatDidNotShowTheDocumentKeepsItsPlace)
{
    const QString x = doc("x.txt");
    const QString y = doc("y.txt");
    writeGbk(x, QStringLiteral("天地玄黄").repeated(500));
    writeGbk(y, QStringLiteral("宇宙洪荒"));
    writeBytes(programFile("Lishi.ly"), padded("2", 15) + padded("haha", 300) + padded("1234", 15) +
                                            padded(codepage::encode(x), 300));
    writeGbk(ini(), QStringLiteral("[OPTION]\r\nOpenpath=%1\r\nselstratu=1234\r\n").arg(x));

    // A run that opens nothing and quits.
    start();
    EXPECT_TRUE(quit());
    form.reset();
    EXPECT_EQ(iniValue("selstratu"), QStringLiteral("1234"));
    EXPECT_EQ(iniValue("Openpath"), x);

    // A run that starts with another file on the command line.
    MainWindow &f = start(y);
    ASSERT_EQ(ui::historyMenu(f)->count(), 3);
    EXPECT_EQ(ui::historyMenu(f)->caption(2), x);
    EXPECT_EQ(ui::historyMenu(f)->tag(2), QStringLiteral("1234"));
    ui::history(f)->openEntry(2);
    EXPECT_EQ(ui::plainView(f)->caret(), 1234);
}

TEST_F(SavedPlaceTest, FileBrowserStartsAtTheDocumentsFolderOrAtDirpath)
{
    QDir(docs.path()).mkpath(QStringLiteral("books/other"));
    const QString novel = doc("books/小说.txt");
    writeGbk(novel, QStringLiteral("甲"));
    const QString other = QDir::cleanPath(doc("books/other"));
    const struct {
        QString body;
        QString folder;
    } cases[] = {
        {QStringLiteral("Openpath=%1\r\nDirpath=%2").arg(novel, other),
         QDir::cleanPath(doc("books"))},
        {QStringLiteral("Openpath=\r\nDirpath=%1").arg(other), other},
    };
    for (const auto &c : cases) {
        writeGbk(ini(), QStringLiteral("[OPTION]\r\n") + c.body + QStringLiteral("\r\n"));
        MainWindow &f = start();
        EXPECT_EQ(ui::folderList(f)->path(), c.folder) << c.body.toStdString();
        EXPECT_EQ(f.state().folderPath, c.folder);
        form.reset();
    }
}

// A folder list that starts where it already stands (the process's current
// folder) still names its folder in Options.ini.
TEST_F(SavedPlaceTest, DirpathKeepsTheFolderTheListsStartAt)
{
    QDir(docs.path()).mkpath(QStringLiteral("books"));
    const QString books = QDir::cleanPath(doc("books"));
    const QString novel = doc("books/小说.txt");
    writeGbk(novel, QStringLiteral("甲"));
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(books));
    const struct {
        const char *what;
        QString body;
    } cases[] = {
        {"from Dirpath", QStringLiteral("Openpath=\r\nDirpath=%1").arg(books)},
        {"from Openpath", QStringLiteral("Openpath=%1\r\nDirpath=%2").arg(novel, books)},
    };
    for (const auto &c : cases) {
        writeGbk(ini(), QStringLiteral("[OPTION]\r\n") + c.body + QStringLiteral("\r\n"));
        MainWindow &f = start();
        EXPECT_EQ(ui::folderList(f)->path(), books) << c.what;
        EXPECT_TRUE(quit());
        form.reset();
        EXPECT_EQ(iniValue("Dirpath").toStdString(), books.toStdString()) << c.what;
    }
    QDir::setCurrent(before);
}

TEST_F(SavedPlaceTest, DesignedColoursAndIconWhateverTheDesktopSays)
{
    // A dark desktop theme does not leak into the designed black text.
    const QPalette before = QApplication::palette();
    QPalette light = before;
    light.setColor(QPalette::Text, QColor(230, 230, 230));
    QApplication::setPalette(light);
    writeBytes(programFile("bad.ico"), "not a picture");
    writeGbk(ini(), QStringLiteral("[OPTION]\r\nIconame=bad.ico\r\nicorgb=True\r\n"));
    MainWindow &f = start();
    QApplication::setPalette(before);
    EXPECT_EQ(ui::plainView(f)->foreColor(), QColor(0, 0, 0));
    // A custom icon file that is no picture leaves the built-in one (the
    // window shows it, as icorgb=True asks).
    EXPECT_FALSE(f.windowIcon().pixmap(32).isNull());
    EXPECT_TRUE(quit());
    EXPECT_EQ(iniValue("textforeColor"), QStringLiteral("0"));
}

} // namespace
