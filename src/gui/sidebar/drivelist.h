#pragma once
// The side bar's drive list (`driveList`): the mounted file systems a user keeps
// files on, by mount point. The drive of a path is the mount point that holds
// it. A QComboBox, so it is reachable through accessibility.

#include <QByteArray>

#include <QComboBox>
#include <QString>
#include <QStringList>

namespace qm
{

class DriveList : public QComboBox
{
    Q_OBJECT
    Q_PROPERTY(QString drive READ drive WRITE setDrive NOTIFY changed)
public:
    // Reads the mounted file systems and selects the drive of the process's
    // current folder.
    explicit DriveList(QWidget *parent = nullptr);

    // Mount point of the chosen entry ("/", "/home", "/media/u/USB"); "" only
    // when the list is empty.
    QString drive() const;

    // Selects the mount point holding `path` (a file or folder, existing or
    // not; a relative path counts from the current folder). A file system
    // mounted since the list was read is picked up. changed() is raised when
    // the chosen drive differs from before.
    void setDrive(const QString &path);

    // Re-reads the mounted file systems, keeping the chosen drive when it is
    // still mounted (else "/" is chosen and changed() raised).
    void refresh();

    // Mount points in list order (ascending, "/" first).
    QStringList mountPoints() const;

    // Whether a mounted file system belongs in the list: "/" always; not the
    // kernel's and the session's own file systems (proc, sysfs, cgroup,
    // devpts, ..., anything under /proc, /sys, /dev, and under /run except
    // removable media in /run/media), nor snap packages' images under /snap.
    // A tmpfs elsewhere (/tmp) is a place for files and stays.
    static bool isListedFileSystem(const QByteArray &type, const QString &mountPoint);

    // The longest of `mountPoints` holding the absolute, clean `path`
    // ("/home" holds "/home/u" but not "/homework"); "" when none does.
    static QString mountPointOf(const QString &path, const QStringList &mountPoints);

signals:
    // The chosen drive changed, by the user or by code.
    void changed();

private:
    void fill();
    void onIndexChanged();

    QString m_drive;
};

} // namespace qm
