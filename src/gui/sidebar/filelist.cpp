#include "gui/sidebar/filelist.h"

#include "core/filepaths.h"

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QSet>
#include <algorithm>

namespace qm
{

bool fileNameLess(const QString &a, const QString &b)
{
    const int folded = QString::compare(a, b, Qt::CaseInsensitive);
    if (folded != 0)
        return folded < 0;
    return a < b;
}

namespace
{

QString cleanFolder(const QString &folder)
{
    if (folder.isEmpty())
        return QString();
    return QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
}

} // namespace

FileList::FileList(QWidget *parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSortingEnabled(false); // rows are inserted in fileNameLess order
    setUniformItemSizes(true);
    connect(this, &QListWidget::itemClicked, this, [this] { emit fileChosen(); });
    setPath(QDir::currentPath());
}

void FileList::setPath(const QString &folder)
{
    const QString path = cleanFolder(folder);
    const bool same = path == m_path;
    m_path = path;
    reload(same);
}

void FileList::setPattern(const QString &pattern)
{
    if (pattern == m_pattern)
        return;
    m_pattern = pattern;
    reload(true);
}

void FileList::refresh()
{
    reload(true);
}

void FileList::reload(bool keepSelection)
{
    QSet<QString> selected;
    QString current;
    if (keepSelection) {
        for (int row : selectedRows())
            selected.insert(item(row)->text());
        if (currentItem())
            current = currentItem()->text();
    }

    QStringList filters;
    for (const QString &p : m_pattern.split(u';', Qt::SkipEmptyParts)) {
        const QString t = p.trimmed();
        if (!t.isEmpty())
            filters << t;
    }
    if (filters.isEmpty())
        filters << QStringLiteral("*");

    QStringList names;
    if (!m_path.isEmpty()) {
        // Hidden files show only inside a hidden folder. Only what resolves
        // to a regular file shows: QDir lists a link to a fifo, a socket or
        // a device as a file, and nothing could be read from them.
        const QDir dir(m_path);
        QDir::Filters which = QDir::Files;
        if (insideHiddenFolder(m_path))
            which |= QDir::Hidden;
        const QFileInfoList entries = dir.entryInfoList(filters, which, QDir::NoSort);
        for (const QFileInfo &entry : entries)
            if (entry.isFile())
                names << entry.fileName();
    }
    std::sort(names.begin(), names.end(), fileNameLess);

    // A re-read is not a user's selection: connected code hears nothing.
    const QSignalBlocker block(this);
    clear();
    addItems(names);
    for (int row = 0; row < count(); ++row) {
        QListWidgetItem *it = item(row);
        if (!current.isEmpty() && it->text() == current)
            setCurrentItem(it, QItemSelectionModel::NoUpdate);
        if (selected.contains(it->text()))
            it->setSelected(true);
    }
}

QString FileList::fileName(int row) const
{
    const QListWidgetItem *it = item(row);
    return it ? it->text() : QString();
}

QString FileList::filePath(int row) const
{
    const QListWidgetItem *it = item(row);
    if (!it)
        return QString();
    return m_path.endsWith(u'/') ? m_path + it->text() : m_path + u'/' + it->text();
}

bool FileList::isRowSelected(int row) const
{
    const QListWidgetItem *it = item(row);
    return it && it->isSelected();
}

void FileList::setSelected(int row, bool selected)
{
    if (QListWidgetItem *it = item(row))
        it->setSelected(selected);
}

QList<int> FileList::selectedRows() const
{
    QList<int> rows;
    for (int row = 0; row < count(); ++row)
        if (item(row)->isSelected())
            rows << row;
    return rows;
}

void FileList::keyPressEvent(QKeyEvent *event)
{
    const QList<int> before = selectedRows();
    const int row = currentRow();
    QListWidget::keyPressEvent(event);
    if (selectedRows() != before || currentRow() != row)
        emit fileChosen();
}

} // namespace qm
