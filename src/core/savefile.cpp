#include "core/savefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <utility>

namespace qm
{

namespace
{

constexpr qsizetype kMaxFailures = 32;

QList<WriteFailure> &failures()
{
    thread_local QList<WriteFailure> list;
    return list;
}

bool isLetterOrDigit(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

// The system's words for a failed write: the device has none after a
// failed flush ("Unknown error").
QString reasonOf(const QFileDevice &file, int err)
{
    if (err != 0)
        return qt_error_string(err);
    return file.errorString();
}

} // namespace

bool saveWholeFile(const QString &path, QByteArrayView bytes)
{
    QString reason;
    if (replaceWholeFile(path, bytes, &reason))
        return true;
    noteWriteFailure(path, reason);
    return false;
}

bool replaceWholeFile(const QString &path, QByteArrayView bytes, QString *reason)
{
    const auto failed = [reason](const QString &why) {
        if (reason)
            *reason = why;
        return false;
    };
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return failed(file.errorString());
    errno = 0;
    if (file.write(bytes.data(), bytes.size()) != bytes.size() || !file.flush()) {
        const QString why = reasonOf(file, errno);
        file.cancelWriting();
        return failed(why);
    }
    if (!file.commit())
        return failed(file.errorString());
    return true;
}

void noteWriteFailure(const QString &path, const QString &reason)
{
    QList<WriteFailure> &list = failures();
    list.removeIf([&](const WriteFailure &f) { return f.path == path; });
    if (list.size() >= kMaxFailures)
        list.removeFirst();
    list.append({path, reason});
}

QList<WriteFailure> takeWriteFailures()
{
    return std::exchange(failures(), {});
}

bool isSaveLeftover(const QString &name, const QString &target)
{
    // QSaveFile writes to "<target>.XXXXXX" (QTemporaryFile's template).
    constexpr qsizetype kRandom = 6;
    if (target.isEmpty() || name.size() != target.size() + 1 + kRandom ||
        !name.startsWith(target) || name[target.size()] != u'.')
        return false;
    for (qsizetype i = target.size() + 1; i < name.size(); ++i) {
        if (!isLetterOrDigit(name[i]))
            return false;
    }
    return true;
}

QStringList removeSaveLeftovers(const QString &folder, const QStringList &targets)
{
    QStringList removed;
    const QDir dir(folder);
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        const bool leftover = std::any_of(targets.begin(), targets.end(), [&](const QString &t) {
            return isSaveLeftover(name, t);
        });
        if (!leftover)
            continue;
        const QString path = dir.filePath(name);
        // A link is no file of ours, whatever its name.
        const QFileInfo info(path);
        if (info.isSymLink() || !info.isFile())
            continue;
        if (QFile::remove(path))
            removed.append(path);
    }
    return removed;
}

} // namespace qm
