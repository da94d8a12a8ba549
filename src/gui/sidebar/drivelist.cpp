#include "gui/sidebar/drivelist.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QStorageInfo>
#include <algorithm>
#include <map>

namespace qm
{

namespace
{

bool isUnder(const QString &path, const QString &folder)
{
    return path == folder || path.startsWith(folder + u'/');
}

// The file name spelt out in full, with symbolic links resolved when the path
// exists (a file under a linked folder lives on the link's target).
QString resolvedPath(const QString &path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

} // namespace

DriveList::DriveList(QWidget *parent) : QComboBox(parent)
{
    setEditable(false);
    fill();
    connect(this, &QComboBox::currentIndexChanged, this, &DriveList::onIndexChanged);
    const QString start = mountPointOf(resolvedPath(QDir::currentPath()), mountPoints());
    setCurrentIndex(std::max(0, findData(start)));
    m_drive = drive();
}

bool DriveList::isListedFileSystem(const QByteArray &type, const QString &mountPoint)
{
    if (mountPoint == QStringLiteral("/"))
        return true;
    static const QSet<QByteArray> pseudo = {
        "proc",        "sysfs",     "cgroup",    "cgroup2",  "devtmpfs", "devpts",
        "securityfs",  "debugfs",   "tracefs",   "configfs", "pstore",   "bpf",
        "mqueue",      "hugetlbfs", "fusectl",   "autofs",   "efivarfs", "binfmt_misc",
        "rpc_pipefs",  "nsfs",      "selinuxfs", "ramfs",    "nfsd",     "fuse.gvfsd-fuse",
        "fuse.portal", "rootfs",    "none"};
    if (pseudo.contains(type))
        return false;
    for (const char *system : {"/proc", "/sys", "/dev", "/snap"})
        if (isUnder(mountPoint, QString::fromLatin1(system)))
            return false;
    if (isUnder(mountPoint, QStringLiteral("/run")))
        return mountPoint.startsWith(QStringLiteral("/run/media/"));
    return true;
}

QString DriveList::mountPointOf(const QString &path, const QStringList &mountPoints)
{
    QString best;
    for (const QString &m : mountPoints) {
        const bool holds = m == QStringLiteral("/") ? path.startsWith(u'/') : isUnder(path, m);
        if (holds && m.size() > best.size())
            best = m;
    }
    return best;
}

void DriveList::fill()
{
    // One entry per mount point; a later mount over the same point hides the
    // earlier one, as it does on disk.
    std::map<QString, QString> entries; // mount point -> label
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
        if (!volume.isValid() || !volume.isReady())
            continue;
        const QString root = QDir::cleanPath(volume.rootPath());
        if (!isListedFileSystem(volume.fileSystemType(), root))
            continue;
        // Containers bind single files (/etc/hosts) as mounts; only folders
        // can be browsed.
        if (!QFileInfo(root).isDir())
            continue;
        entries[root] = volume.name();
    }
    if (!entries.count(QStringLiteral("/")))
        entries[QStringLiteral("/")] = QString();

    const QSignalBlocker block(this);
    clear();
    for (const auto &[root, label] : entries) {
        const bool showLabel = !label.isEmpty() && label != root;
        addItem(showLabel ? root + QStringLiteral(" [") + label + u']' : root, root);
    }
}

QString DriveList::drive() const
{
    return currentData().toString();
}

QStringList DriveList::mountPoints() const
{
    QStringList roots;
    for (int i = 0; i < count(); ++i)
        roots << itemData(i).toString();
    return roots;
}

void DriveList::setDrive(const QString &path)
{
    if (path.isEmpty())
        return;
    const QString resolved = resolvedPath(path);
    QString root = mountPointOf(resolved, mountPoints());
    // A file system mounted since the list was read (a stick just plugged
    // in) holds the path more closely than what the list knows of.
    const QStorageInfo volume(resolved);
    if (volume.isValid()) {
        const QString actual = QDir::cleanPath(volume.rootPath());
        if (actual.size() > root.size() && isUnder(resolved, actual) &&
            isListedFileSystem(volume.fileSystemType(), actual)) {
            refresh();
            root = mountPointOf(resolved, mountPoints());
        }
    }
    const int index = findData(root);
    if (index >= 0)
        setCurrentIndex(index);
}

void DriveList::refresh()
{
    const QString before = m_drive;
    fill();
    int index = findData(before);
    if (index < 0)
        index = findData(QStringLiteral("/"));
    {
        const QSignalBlocker block(this);
        setCurrentIndex(index);
    }
    onIndexChanged();
}

void DriveList::onIndexChanged()
{
    const QString now = drive();
    if (now == m_drive)
        return;
    m_drive = now;
    emit changed();
}

} // namespace qm
