#pragma once
// historyMenu.ly, the reading history on disk: records of 315 bytes, a 15-byte
// field A and a 300-byte field B, both left-aligned and padded with blanks,
// in the ANSI code page. Record 1 is the header (field A: the number of
// history menu items, that is entries + 1; field B: "haha"); record 1 + i
// holds entry i (field A: its caret position text; field B: its path).

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>

namespace qm
{

inline constexpr int kHistoryRecordSize = 315;
inline constexpr int kHistoryTagWidth = 15;
inline constexpr int kHistoryPathWidth = 300;

// The header's count is a 16-bit number, so a file holds at most this many
// entries; a writer given more keeps the first (most recent) ones.
inline constexpr int kHistoryMaxEntries = 32766;

struct HistoryEntry {
    QString path; // the menu item's caption
    QString tag;  // the caret position as decimal text
    friend bool operator==(const HistoryEntry &, const HistoryEntry &) = default;
};

// The text in the ANSI code page, left-aligned in a field of `width` bytes
// and padded with blanks. A longer text is cut at a character boundary
// (never inside a double-byte character or a four-byte sequence), and the
// cut-off bytes become blanks.
QByteArray historyField(QStringView text, int width);

// The whole file's bytes: (n + 1) * 315 for n entries. path and tag are
// written with leading and trailing blanks removed.
QByteArray encodeHistory(const QList<HistoryEntry> &entries);

// Reads entries from the file's bytes: the header's field A gives the count
// of menu items by the leading-number rule as a 16-bit number (0 when it
// holds no number or one out of range), and records 2..count are entries,
// their fields with leading and trailing blanks removed. Bytes that are not
// valid text read as U+FFFD.
QList<HistoryEntry> decodeHistory(QByteArrayView bytes);

// Writes the whole file through QSaveFile: a failed write leaves the old file
// untouched. Returns false when the file could not be written.
bool writeHistoryFile(const QString &file, const QList<HistoryEntry> &entries);

// The entries of the file; empty when it is missing or unreadable.
QList<HistoryEntry> readHistoryFile(const QString &file);

} // namespace qm
