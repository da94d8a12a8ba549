#include "gui/bookmarks/bookmarkwindow.h"

#include "core/historyfile.h"
#include "core/savefile.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "textview/readingview.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace qm
{

namespace
{
const QString kCaption = QStringLiteral("书签");

QString dateText(qint64 added)
{
    return QDateTime::fromSecsSinceEpoch(added).toLocalTime().toString(
        QStringLiteral("yyyy-MM-dd HH:mm"));
}
} // namespace

BookmarkWindow::BookmarkWindow(std::function<ReadingView *()> shownView,
                               std::function<QString()> documentPath, Dialogs &dialogs_,
                               QWidget *owner)
    : QWidget(owner, Qt::Window), m_shownView(std::move(shownView)),
      m_documentPath(std::move(documentPath)), dialogs(dialogs_), m_owner(owner)
{
    setObjectName(QStringLiteral("bookmarkWindow"));
    setWindowTitle(kCaption);
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("bookmarkList"));
    m_list->setAccessibleName(kCaption);
    m_list->setHeaderLabels(
        {QStringLiteral("书签"), QStringLiteral("位置"), QStringLiteral("日期")});
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    // A click opens; a label is edited only through 改名 (or F2).
    m_list->setEditTriggers(QAbstractItemView::EditKeyPressed);
    m_list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_list->header()->setStretchLastSection(false);
    m_list->installEventFilter(this);

    m_open = new QPushButton(QStringLiteral("打开"), this);
    m_open->setObjectName(QStringLiteral("openBookmarkButton"));
    m_rename = new QPushButton(QStringLiteral("改名"), this);
    m_rename->setObjectName(QStringLiteral("renameBookmarkButton"));
    m_delete = new QPushButton(QStringLiteral("删除"), this);
    m_delete->setObjectName(QStringLiteral("deleteBookmarkButton"));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_open);
    buttons->addWidget(m_rename);
    buttons->addWidget(m_delete);
    auto *column = new QVBoxLayout(this);
    column->addWidget(m_list);
    column->addLayout(buttons);
    resize(460, 360);

    connect(m_list, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *item) { openRow(m_list->indexOfTopLevelItem(item)); });
    // The list is filled again after a rename: not while the edit that made
    // it is still being committed.
    connect(m_list, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item, int changed) {
        if (m_filling || changed != 0)
            return;
        const int row = m_list->indexOfTopLevelItem(item);
        if (row < 0 || row >= m_shown.size())
            return;
        const Bookmark target = m_shown[row];
        const QString label = item->text(0);
        QMetaObject::invokeMethod(
            this,
            [this, target, label] {
                for (int i = 0; i < m_shown.size(); ++i) {
                    if (m_shown[i].path == target.path && m_shown[i].caret == target.caret)
                        renameRow(i, label);
                }
            },
            Qt::QueuedConnection);
    });
    connect(m_open, &QPushButton::clicked, this, [this] { openRow(currentRow()); });
    connect(m_rename, &QPushButton::clicked, this, [this] {
        if (QTreeWidgetItem *item = m_list->currentItem())
            m_list->editItem(item, 0);
    });
    connect(m_delete, &QPushButton::clicked, this, [this] { deleteRow(currentRow()); });
}

QString BookmarkWindow::filePath()
{
    return historyFolder() + QStringLiteral("Bookmarks.ini");
}

const QList<Bookmark> &BookmarkWindow::bookmarks()
{
    ensureLoaded();
    return m_all;
}

void BookmarkWindow::ensureLoaded()
{
    if (m_loaded)
        return;
    m_loaded = true;
    removeSaveLeftovers(QFileInfo(filePath()).absolutePath(), {QFileInfo(filePath()).fileName()});
    bool whole = true;
    m_all = readBookmarksFile(filePath(), &whole);
    if (!whole)
        keepDamagedFile();
}

void BookmarkWindow::keepDamagedFile()
{
    // A folder of that name is no file of ours; writes there fail anyway.
    if (QFileInfo(filePath()).isDir())
        return;
    QString reason;
    const QString kept = keepHistoryAside(filePath(), &reason);
    if (kept.isEmpty()) {
        m_heldReason = QStringLiteral("无法完整读取，也无法改名保留（%1），所以没有写入新的书签。")
                           .arg(reason);
        return;
    }
    MessageRequest m =
        notice(QStringLiteral("书签文件无法完整读取，原文件已改名保留，不会被新的书签覆盖：") +
               QStringLiteral("\r\n\r\n") + QDir::toNativeSeparators(kept));
    m.systemModal = false;
    dialogs.message(m_owner, m);
}

void BookmarkWindow::setAll(const QList<Bookmark> &list)
{
    m_all = list;
    if (!m_heldReason.isEmpty())
        noteWriteFailure(filePath(), m_heldReason);
    else
        writeBookmarksFile(filePath(), m_all);
    emit saved();
    refresh();
}

bool BookmarkWindow::addHere()
{
    const QString path = m_documentPath();
    ReadingView *view = m_shownView();
    if (path.isEmpty() || !view)
        return false;
    ensureLoaded();
    Bookmark mark;
    mark.path = path;
    mark.caret = view->readingPlace();
    mark.added = QDateTime::currentSecsSinceEpoch();
    mark.label = bookmarkLabel(view->text(), mark.caret);
    setAll(addBookmark(m_all, mark));
    return true;
}

void BookmarkWindow::showList()
{
    refresh();
    show();
    raise();
    activateWindow();
}

void BookmarkWindow::refresh()
{
    ensureLoaded();
    m_shown = bookmarksOf(m_all, m_documentPath());
    ReadingView *view = m_shownView();
    const qint64 length = view ? view->length() : 0;
    m_filling = true;
    m_list->clear();
    QList<QTreeWidgetItem *> rows;
    rows.reserve(m_shown.size());
    for (const Bookmark &b : m_shown) {
        auto *item =
            new QTreeWidgetItem({b.label, bookmarkPercent(b.caret, length), dateText(b.added)});
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        rows.append(item);
    }
    m_list->addTopLevelItems(rows);
    m_filling = false;
    const bool any = !m_shown.isEmpty();
    m_open->setEnabled(any);
    m_rename->setEnabled(any);
    m_delete->setEnabled(any);
}

int BookmarkWindow::currentRow() const
{
    return m_list->indexOfTopLevelItem(m_list->currentItem());
}

void BookmarkWindow::openRow(int row)
{
    ReadingView *view = m_shownView();
    if (row < 0 || row >= m_shown.size() || !view)
        return;
    view->setCaretAtTop(m_shown[row].caret);
    view->setFocus();
}

void BookmarkWindow::renameRow(int row, const QString &label)
{
    if (row < 0 || row >= m_shown.size())
        return;
    const Bookmark &target = m_shown[row];
    QList<Bookmark> list = m_all;
    for (Bookmark &b : list) {
        if (b.path == target.path && b.caret == target.caret)
            b.label = label;
    }
    setAll(list);
}

void BookmarkWindow::deleteRow(int row)
{
    if (row < 0 || row >= m_shown.size())
        return;
    const Bookmark target = m_shown[row];
    QList<Bookmark> list = m_all;
    list.removeIf(
        [&](const Bookmark &b) { return b.path == target.path && b.caret == target.caret; });
    setAll(list);
}

void BookmarkWindow::offerToClear()
{
    ensureLoaded();
    if (m_all.isEmpty() && !QFileInfo::exists(filePath()))
        return;
    if (dialogs.message(m_owner, question(QStringLiteral("阅读记录已清除。是否同时删除所有书签？"),
                                          MsgButtons::YesNo, MsgResult::No)) != MsgResult::Yes)
        return;
    m_all.clear();
    QFile::remove(filePath());
    // A file held back from writes goes with the rest when asked to.
    if (!QFileInfo::exists(filePath()))
        m_heldReason.clear();
    refresh();
}

bool BookmarkWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Keys typed into a label's editor go to the editor, not here.
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            openRow(currentRow());
            return true;
        }
        if (key->key() == Qt::Key_Delete) {
            deleteRow(currentRow());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace qm
