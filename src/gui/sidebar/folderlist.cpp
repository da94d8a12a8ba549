#include "gui/sidebar/folderlist.h"

#include "core/filepaths.h"

#include "gui/sidebar/filelist.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QStyle>
#include <algorithm>

namespace qm
{

namespace
{

constexpr int PathRole = Qt::UserRole;

bool isFolder(const QString &path)
{
    return QFileInfo(path).isDir();
}

} // namespace

FolderList::FolderList(QWidget *parent) : QTreeWidget(parent)
{
    setColumnCount(1);
    header()->hide();
    setRootIsDecorated(false);
    setItemsExpandable(false); // the chain down to the current folder stays open
    setExpandsOnDoubleClick(false);
    setUniformRowHeights(true);
    setIndentation(12); // the side bar is narrow; deep paths must still fit
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem *item) { enter(item); });
    m_path = QDir::cleanPath(QDir::currentPath());
    rebuild();
}

void FolderList::setPath(const QString &path)
{
    if (path.isEmpty())
        return;
    const QString base = m_path.isEmpty() ? QDir::currentPath() : m_path;
    const QString target = QDir::cleanPath(QDir(base).absoluteFilePath(path));
    if (!isFolder(target))
        return;
    if (target == m_path)
        return;
    m_path = target;
    rebuild();
    emit changed();
}

void FolderList::refresh()
{
    QString path = m_path;
    while (!isFolder(path) && path != QStringLiteral("/")) {
        const qsizetype slash = path.lastIndexOf(u'/');
        path = slash <= 0 ? QStringLiteral("/") : path.left(slash);
    }
    const bool moved = path != m_path;
    m_path = path;
    rebuild();
    if (moved)
        emit changed();
}

void FolderList::enter(QTreeWidgetItem *item)
{
    const QString target = itemPath(item);
    if (target.isEmpty())
        return;
    if (isFolder(target))
        setPath(target);
    else
        refresh(); // the folder went away since the list was read
}

QString FolderList::itemPath(const QTreeWidgetItem *item) const
{
    return item ? item->data(0, PathRole).toString() : QString();
}

QStringList FolderList::subfolders() const
{
    QStringList names;
    const QTreeWidgetItem *current = currentItem();
    if (current)
        for (int i = 0; i < current->childCount(); ++i)
            names << current->child(i)->text(0);
    return names;
}

void FolderList::rebuild()
{
    const QSignalBlocker block(this);
    clear();

    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);

    // The chain from the root down to the current folder.
    auto *node = new QTreeWidgetItem(this, QStringList(QStringLiteral("/")));
    node->setData(0, PathRole, QStringLiteral("/"));
    node->setIcon(0, open);
    QString walked;
    for (const QString &part : m_path.split(u'/', Qt::SkipEmptyParts)) {
        walked += u'/' + part;
        node = new QTreeWidgetItem(node, QStringList(part));
        node->setData(0, PathRole, walked);
        node->setIcon(0, open);
    }

    // Its subfolders. Hidden ones (a home holds dozens) only inside a hidden
    // folder, where the reader went on purpose. An unreadable folder gives
    // none.
    QDir::Filters which = QDir::Dirs | QDir::NoDotAndDotDot;
    if (insideHiddenFolder(m_path))
        which |= QDir::Hidden;
    QStringList names = QDir(m_path).entryList(which, QDir::NoSort);
    std::sort(names.begin(), names.end(), fileNameLess);
    const QString prefix = m_path.endsWith(u'/') ? m_path : m_path + u'/';
    for (const QString &name : names) {
        auto *child = new QTreeWidgetItem(node, QStringList(name));
        child->setData(0, PathRole, prefix + name);
        child->setIcon(0, closed);
    }

    expandAll();
    setCurrentItem(node);
    scrollToItem(node);
}

} // namespace qm
