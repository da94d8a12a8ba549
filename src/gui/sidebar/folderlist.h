#pragma once
// The side bar's folder list (`folderList`): the classic directory list, showing
// the root, each folder on the way down to the current one, and the current
// folder's subfolders one level deeper. Activating a row (double-click, or
// Enter) enters that folder. A QTreeWidget, so the rows and their nesting are
// reachable through accessibility.

#include <QString>
#include <QStringList>
#include <QTreeWidget>

namespace qm
{

class FolderList : public QTreeWidget
{
    Q_OBJECT
    Q_PROPERTY(QString path READ path WRITE setPath NOTIFY changed)
public:
    // Starts at the process's current folder.
    explicit FolderList(QWidget *parent = nullptr);

    // The current folder, absolute and clean ("/" for the root, no trailing
    // "/" otherwise; symbolic links are kept as named).
    QString path() const { return m_path; }

    // Goes to a folder (a relative path counts from the current folder; a
    // trailing "/" is fine). changed() is raised only when the folder differs
    // from the current one, so two lists that follow each other settle. A
    // path that is not an existing folder is refused: nothing changes.
    void setPath(const QString &path);

    // Re-reads the subfolders. When the current folder has vanished the list
    // moves up to the nearest folder that still exists and raises changed().
    void refresh();

    // The folder a row stands for ("" for no row).
    QString itemPath(const QTreeWidgetItem *item) const;
    // The subfolders shown under the current folder, in list order.
    QStringList subfolders() const;

signals:
    void changed();

private:
    void rebuild();
    void enter(QTreeWidgetItem *item);

    QString m_path;
};

} // namespace qm
