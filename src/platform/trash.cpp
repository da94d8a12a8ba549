#include "platform/trash.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStorageInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace qm
{

namespace
{

// QFile::moveToTrash is not used: it writes the restore information without
// checking the write, so on a full disk the file went into the trash beside
// an empty ".trashinfo", and nothing could put it back.

constexpr int kMostNames = 10000;

QString systemWords(int err)
{
    return qt_error_string(err);
}

std::optional<struct stat> statOf(const QString &path, bool followLink)
{
    struct stat st {
    };
    const QByteArray name = QFile::encodeName(path);
    if ((followLink ? ::stat(name.constData(), &st) : ::lstat(name.constData(), &st)) != 0)
        return std::nullopt;
    return st;
}

// The device of `path`, or of the nearest folder above it that exists.
std::optional<dev_t> deviceAt(QString path)
{
    while (!path.isEmpty()) {
        if (const auto st = statOf(path, true))
            return st->st_dev;
        const QString up = QFileInfo(path).path();
        if (up == path)
            break;
        path = up;
    }
    return std::nullopt;
}

// A folder of ours at `path`: made with mode 0700 when missing; a file in
// its place, or someone else's folder, is refused, and so is a link unless
// `followLink` (the user's own trash may lead elsewhere).
bool ownFolder(const QString &path, QString *why, bool followLink = false)
{
    if (::mkdir(QFile::encodeName(path).constData(), 0700) != 0 && errno != EEXIST) {
        *why = systemWords(errno);
        return false;
    }
    const auto st = statOf(path, followLink);
    if (!st || !S_ISDIR(st->st_mode) || st->st_uid != ::getuid()) {
        *why = QStringLiteral("%1 不是可用的回收站文件夹").arg(path);
        return false;
    }
    return true;
}

struct TrashPlace {
    QString folder;   // holds "files" and "info"
    QString restorer; // the path written into the restore information
};

// The trash for a file on the device `device`, made when missing.
std::optional<TrashPlace> trashFor(const QString &absolute, dev_t device, QString *why)
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString home = data.isEmpty() ? QString() : data + QStringLiteral("/Trash");
    if (!home.isEmpty() && deviceAt(home) == device) {
        // Without the user's data folder nobody would find the trash.
        if (!QDir().mkpath(data)) {
            *why = QStringLiteral("无法建立文件夹 %1").arg(data);
            return std::nullopt;
        }
        if (!ownFolder(home, why, true))
            return std::nullopt;
        return TrashPlace{home, absolute};
    }

    // Another file system: its own trash at the top of its mount, so the
    // file moves by a rename and never by a copy.
    const QString top = QStorageInfo(QFileInfo(absolute).path()).rootPath();
    const auto topStat = top.isEmpty() ? std::nullopt : statOf(top, true);
    if (!topStat || topStat->st_dev != device) {
        *why = QStringLiteral("文件所在的文件系统上没有回收站");
        return std::nullopt;
    }
    const QString uid = QString::number(::getuid());
    QString folder;
    // A shared ".Trash" counts only when the system made it so: a real
    // folder with the sticky bit.
    const QString shared = top + QStringLiteral("/.Trash");
    if (const auto st = statOf(shared, false);
        st && S_ISDIR(st->st_mode) && (st->st_mode & S_ISVTX)) {
        QString ignored;
        if (ownFolder(shared + u'/' + uid, &ignored))
            folder = shared + u'/' + uid;
    }
    if (folder.isEmpty()) {
        const QString own = top + QStringLiteral("/.Trash-") + uid;
        if (!ownFolder(own, why))
            return std::nullopt;
        folder = own;
    }
    // Relative to the top of the mount, so it still holds when the file
    // system is mounted elsewhere.
    const QString topSlash = top.endsWith(u'/') ? top : top + u'/';
    const QString restorer =
        absolute.startsWith(topSlash) ? absolute.mid(topSlash.size()) : absolute;
    return TrashPlace{folder, restorer};
}

bool writeAll(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = ENOSPC;
            return false;
        }
        done += n;
    }
    return true;
}

// The name in the trash: the file's own, else "name.2.txt", "name.3.txt"...
QString candidateName(const QString &name, int number)
{
    if (number == 1)
        return name;
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot <= 0)
        return name + u'.' + QString::number(number);
    return name.left(dot) + u'.' + QString::number(number) + name.mid(dot);
}

} // namespace

bool recycleFile(const QString &path, QString *whyNot)
{
    QString why;
    const auto fail = [&](const QString &reason) {
        if (whyNot)
            *whyNot = reason;
        return false;
    };
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const auto source = statOf(absolute, false);
    if (!source)
        return fail(systemWords(errno));
    const auto place = trashFor(absolute, source->st_dev, &why);
    if (!place)
        return fail(why);
    const QString files = place->folder + QStringLiteral("/files");
    const QString info = place->folder + QStringLiteral("/info");
    if (!ownFolder(files, &why) || !ownFolder(info, &why))
        return fail(why);

    const QByteArray restore = QByteArrayLiteral("[Trash Info]\nPath=") +
                               QFile::encodeName(place->restorer).toPercentEncoding("/") +
                               QByteArrayLiteral("\nDeletionDate=") +
                               QDateTime::currentDateTime().toString(Qt::ISODate).toLatin1() +
                               QByteArrayLiteral("\n");
    const QString name = QFileInfo(absolute).fileName();
    for (int number = 1; number <= kMostNames; ++number) {
        const QString trashName = candidateName(name, number);
        const QString infoPath = info + u'/' + trashName + QStringLiteral(".trashinfo");
        const QByteArray infoName = QFile::encodeName(infoPath);
        // Made new, so the name is ours: another program trashing a file of
        // the same name at the same moment takes the next one.
        const int fd = ::open(infoName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return fail(QStringLiteral("回收站的恢复信息无法写入：") + systemWords(errno));
        }
        const QString target = files + u'/' + trashName;
        if (statOf(target, false)) {
            ::close(fd);
            ::unlink(infoName.constData());
            continue;
        }
        // Every byte of the restore information on disk before the file moves.
        bool written = writeAll(fd, restore) && ::fsync(fd) == 0;
        int err = errno;
        if (::close(fd) != 0 && written) {
            written = false;
            err = errno;
        }
        if (!written) {
            ::unlink(infoName.constData());
            return fail(QStringLiteral("回收站的恢复信息无法写入：") + systemWords(err));
        }
        const QByteArray from = QFile::encodeName(absolute);
        const QByteArray to = QFile::encodeName(target);
        int moved =
            ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE);
        if (moved != 0 && (errno == EINVAL || errno == ENOSYS)) // no such rename here
            moved = ::rename(from.constData(), to.constData());
        if (moved != 0) {
            err = errno;
            ::unlink(infoName.constData());
            if (err == EEXIST)
                continue;
            return fail(systemWords(err));
        }
        return true;
    }
    return fail(QStringLiteral("回收站中同名的文件太多"));
}

} // namespace qm
