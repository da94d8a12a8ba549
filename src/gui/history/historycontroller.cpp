#include "gui/history/historycontroller.h"

#include "core/historyfile.h"
#include "core/numbers.h"
#include "core/savefile.h"
#include "gui/history/historymenu.h"
#include "gui/options/optionsapply.h"
#include "platform/dialogs.h"
#include "platform/paths.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QListWidget>
#include <QScrollBar>

#include <cstdio>
#include <functional>

namespace qm
{

namespace
{
// Enter in the recent list opens the row the arrow keys moved to, as a
// click on it does; moving through the list opens nothing (every open
// refills the list).
class EnterOpensRow final : public QObject
{
public:
    EnterOpensRow(QListWidget *list, std::function<void()> open)
        : QObject(list), m_open(std::move(open))
    {
        list->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
            (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        m_open();
        return true;
    }

private:
    std::function<void()> m_open;
};

// The clicks on the list's rows while `swallowed` holds go nowhere: not to
// the selection, not to a row's `clicked`.
class ClicksSwallowed final : public QObject
{
public:
    ClicksSwallowed(QWidget *viewport, std::function<bool()> swallowed)
        : QObject(viewport), m_swallowed(std::move(swallowed))
    {
        viewport->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            return m_swallowed();
        default:
            return false;
        }
    }

private:
    std::function<bool()> m_swallowed;
};

// Row text of the recent list for a history caption: the file-name part.
QString recentRowText(const QString &caption)
{
    const QString t = trimBlanks(caption);
    return trimBlanks(t.mid(t.lastIndexOf(u'/') + 1));
}
} // namespace

HistoryController::HistoryController(ReaderState &state_, QMenu *recentMenu, QWidget *sideBar,
                                     Dialogs &dialogs_, QWidget *owner)
    : QObject(owner), state(state_), dialogs(dialogs_), m_owner(owner),
      m_menu(new HistoryMenu(recentMenu, this)), m_recentList(new QListWidget(sideBar))
{
    setObjectName(QStringLiteral("history"));
    m_menu->setObjectName(QStringLiteral("historyMenu"));
    m_recentList->setObjectName(QStringLiteral("recentList"));
    m_recentList->setAccessibleName(QStringLiteral("最近阅读"));
    m_recentList->hide();
    // Rows, not pixels: the row a click opened is put back under the pointer.
    m_recentList->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);

    connect(m_menu, &HistoryMenu::itemClicked, this, &HistoryController::openEntry);
    connect(m_menu, &HistoryMenu::clearClicked, this, [this] {
        clear();
        emit cleared();
        reportWriteFailures();
    });
    // A row of the recent list stands for the history item of the same index.
    auto openSelectedRow = [this] {
        const QList<QListWidgetItem *> selected = m_recentList->selectedItems();
        if (selected.isEmpty())
            return;
        openEntry(m_recentList->row(selected.first()));
    };
    // Opening refills the list in a new order: the second click of a
    // double-click would land on another book, select it and open it.
    new ClicksSwallowed(m_recentList->viewport(), [this] {
        return m_listOpened.isValid() &&
               m_listOpened.elapsed() < QApplication::doubleClickInterval();
    });
    connect(m_recentList, &QListWidget::itemClicked, this, [this, openSelectedRow] {
        const QList<QListWidgetItem *> selected = m_recentList->selectedItems();
        if (selected.isEmpty())
            return;
        // Where the clicked row stood, in rows from the top of the view.
        m_clickedRowOnScreen =
            m_recentList->row(selected.first()) - m_recentList->verticalScrollBar()->value();
        m_listOpened.start();
        openSelectedRow();
    });
    new EnterOpensRow(m_recentList, openSelectedRow);
}

QString HistoryController::filePath()
{
    return historyFolder() + QStringLiteral("Lishi.ly");
}

bool HistoryController::save()
{
    if (!m_heldReason.isEmpty()) {
        noteWriteFailure(filePath(), m_heldReason);
        return false;
    }
    QList<HistoryEntry> entries;
    entries.reserve(m_menu->count() - 1);
    for (int i = 1; i < m_menu->count(); ++i)
        entries.append({trimBlanks(m_menu->caption(i)), trimBlanks(m_menu->tag(i))});
    // A refused write (read-only folder, full disk) leaves the old file and
    // the menu in memory as they are.
    return writeHistoryFile(filePath(), entries);
}

void HistoryController::saveAndReport()
{
    save();
    reportWriteFailures();
}

void HistoryController::load()
{
    if (!m_leftoversChecked) {
        m_leftoversChecked = true;
        const QFileInfo history(filePath());
        removeSaveLeftovers(history.absolutePath(),
                            {history.fileName(),
                             QFileInfo(historyCompanionPath(filePath())).fileName(),
                             QFileInfo(optionsFilePath()).fileName()});
    }
    if (!pathExists(filePath()))
        return;
    bool whole = true;
    const QList<HistoryEntry> entries = readHistoryFile(filePath(), &whole);
    if (whole)
        m_heldReason.clear();
    else
        keepUnreadHistory();
    // Entries the menu already holds beyond the file's stay, as they would
    // if the file's were written over them one by one.
    QList<HistoryItem> items;
    items.reserve(qMax(entries.size(), qsizetype(m_menu->count() - 1)));
    for (const HistoryEntry &e : entries)
        items.append({e.path, e.tag});
    for (int i = int(entries.size()) + 1; i < m_menu->count(); ++i)
        items.append(m_menu->item(i));
    m_menu->setEntries(items);
}

void HistoryController::keepUnreadHistory()
{
    // A folder of that name is no history of ours; writes there fail anyway.
    if (QFileInfo(filePath()).isDir())
        return;
    QString reason;
    const QString kept = keepHistoryAside(filePath(), &reason);
    if (kept.isEmpty()) {
        m_heldReason =
            QStringLiteral("无法完整读取，也无法改名保留（%1），所以没有写入新的阅读记录。")
                .arg(reason);
        return;
    }
    m_heldReason.clear();
    if (m_keptAsideReported)
        return;
    m_keptAsideReported = true;
    MessageRequest m;
    m.text =
        QStringLiteral("阅读记录文件无法完整读取，原文件已改名保留，不会被新的阅读记录覆盖：") +
        QStringLiteral("\r\n\r\n") + QDir::toNativeSeparators(kept);
    m.title = QStringLiteral("提醒");
    m.icon = MsgIcon::Warning;
    dialogs.message(m_owner, m);
}

void HistoryController::refresh()
{
    saveAndReport();
    load();
}

void HistoryController::openEntry(int k)
{
    if (k < 0 || k >= m_menu->count())
        return;
    state.openPath = trimBlanks(m_menu->caption(k));
    // Read before anything moves: opening reorders the items.
    const qint64 caret = roundToInt32(leadingNumber(trimBlanks(m_menu->tag(k)))).value_or(0);
    const QString path = state.openPath != kContinueCaption ? state.openPath : state.resumePath;
    emit openRequested(path, caret);
}

void HistoryController::fillRecentList(bool saveBetween)
{
    m_recentList->clear();
    if (saveBetween)
        saveAndReport();
    QStringList rows;
    rows.reserve(m_menu->count());
    for (int i = 0; i < m_menu->count(); ++i)
        rows.append(recentRowText(m_menu->caption(i)));
    m_recentList->addItems(rows);
    if (m_clickedRowOnScreen >= 0 && m_recentList->count() > 1) {
        // The book just opened from the list is item 1 now: it stays
        // selected, and under the pointer as far as the list can scroll.
        m_recentList->setCurrentRow(1);
        m_recentList->verticalScrollBar()->setValue(qMax(0, 1 - m_clickedRowOnScreen));
    }
    m_clickedRowOnScreen = -1;
}

void HistoryController::clear()
{
    m_menu->removeEntries();
    QFile::remove(filePath());
    QFile::remove(historyCompanionPath(filePath()));
    // A history held back from writes goes with the rest when asked to.
    if (!QFileInfo::exists(filePath()))
        m_heldReason.clear();
    m_menu->setCaption(0, kContinueCaption);
    m_menu->setTag(0, QString());
}

void HistoryController::reportWriteFailures()
{
    const QList<WriteFailure> failures = takeWriteFailures();
    if (m_toStandardError) {
        for (const WriteFailure &f : failures) {
            QString line =
                QStringLiteral("quillmere: 无法保存 ") + f.path + QStringLiteral("：") + f.reason;
            line.replace(u'\n', u' ').replace(u'\r', u' ');
            std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
        }
        std::fflush(stderr);
        return;
    }
    // Once a run: a folder that refused one write refuses the next too.
    if (failures.isEmpty() || m_writeFailureReported)
        return;
    m_writeFailureReported = true;
    QString text = QStringLiteral("以下文件无法保存，其中的阅读记录或设置仍是上次保存的内容：");
    for (const WriteFailure &f : failures) {
        text += QStringLiteral("\r\n\r\n") + QDir::toNativeSeparators(f.path) +
                QStringLiteral("\r\n") + f.reason;
    }
    MessageRequest m;
    m.text = text;
    m.title = QStringLiteral("提醒");
    m.icon = MsgIcon::Warning;
    dialogs.message(m_owner, m);
}

void HistoryController::answerShutdown()
{
    emit writtenAtShutdown(save());
}

} // namespace qm
