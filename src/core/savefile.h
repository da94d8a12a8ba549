#pragma once
// Replacing a file in one piece, and what is left when that was cut short.

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

namespace qm
{

// Writes `bytes` to a temporary file beside `path` and renames it over
// `path`, so a failed write (a read-only folder, a full disk) leaves the old
// file exactly as it was. Returns false when anything failed; the failure is
// then also kept for takeWriteFailures().
//
// QSaveFile::commit() alone is not enough: it flushes its buffer while
// closing and ignores an error there, so a short write would be renamed into
// place as a truncated file. The buffer is flushed and checked first.
bool saveWholeFile(const QString &path, QByteArrayView bytes);
// The same write for a file the caller reports itself (a document the user
// saves): nothing is kept for takeWriteFailures(); `reason`, when given,
// gets the system's words for a failure.
bool replaceWholeFile(const QString &path, QByteArrayView bytes, QString *reason = nullptr);

struct WriteFailure {
    QString path;
    QString reason; // the system's words
};

// Keeps a failed write of a program file so the user can be told of it.
void noteWriteFailure(const QString &path, const QString &reason);
// The failed writes of this thread since the last call, oldest first (at
// most a few dozen; a file that failed twice is there once, with its last
// reason). The list is emptied.
QList<WriteFailure> takeWriteFailures();

// True when `name` is a temporary file that saveWholeFile() makes while it
// writes `target` (the target's name, a dot and six letters or digits).
bool isSaveLeftover(const QString &name, const QString &target);

// Removes the temporary files that an interrupted saveWholeFile() of the
// files `targets` (names in `folder`) left behind. Only regular files whose
// names match isSaveLeftover() for one of the targets go. Returns the paths
// removed.
QStringList removeSaveLeftovers(const QString &folder, const QStringList &targets);

} // namespace qm
