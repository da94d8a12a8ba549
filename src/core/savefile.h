#pragma once
// Replacing a file in one piece.

#include <QByteArrayView>
#include <QString>

namespace qm
{

// Writes `bytes` to a temporary file beside `path` and renames it over
// `path`, so a failed write (a read-only folder, a full disk) leaves the old
// file exactly as it was. Returns false when anything failed.
//
// QSaveFile::commit() alone is not enough: it flushes its buffer while
// closing and ignores an error there, so a short write would be renamed into
// place as a truncated file. The buffer is flushed and checked first.
bool saveWholeFile(const QString &path, QByteArrayView bytes);

} // namespace qm
