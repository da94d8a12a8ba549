#pragma once
// Lishi.ly, the reading history on disk: records of 315 bytes, a 15-byte
// field A and a 300-byte field B, both left-aligned and padded with blanks,
// in the ANSI code page. Record 1 is the header (field A: the number of
// history menu items, that is entries + 1; field B: "haha"); record 1 + i
// holds entry i (field A: its caret position text; field B: its path).
//
// Other readers of Lishi.ly know only GBK and the 300-byte field, so an
// entry whose path a record cannot hold whole (see historyRecordHolds())
// is left out of it and kept in a companion file beside it, Lishi.ly.paths:
// UTF-8 text, one line an entry, each line ended by LF:
//
//     <item> TAB <caret> TAB <path> LF
//
// item is the entry's place in the whole history (1 for the most recent)
// in decimal digits; caret and path are the entry's tag and path, with
// backslash, tab, LF and CR written as \\ \t \n \r. Lines come in item
// order. Reading puts each entry back at its place among the entries of
// Lishi.ly, so the order of the whole history comes back exactly. A place
// beyond the list puts the entry at the end; a line that does not read this
// way (no two tabs, no item, a bad escape, invalid UTF-8, no LF at its end,
// an empty path) and a line whose path Lishi.ly already lists are passed
// over, so a stale or damaged companion never costs an entry of Lishi.ly.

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
// entries; a writer given more keeps the first (most recent) ones, and a
// reader keeps no more.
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

// True when a record of Lishi.ly holds `path` whole for every reader: its
// characters are all in GBK (no four-byte sequence) and their bytes fit the
// 300-byte field.
bool historyRecordHolds(QStringView path);

// The records of Lishi.ly for exactly these entries: (n + 1) * 315 bytes for
// n entries. path and tag are written with leading and trailing blanks
// removed; a text longer than its field is cut (see historyField()).
QByteArray encodeHistory(const QList<HistoryEntry> &entries);

// Reads entries from Lishi.ly's bytes. The header's field A gives the count
// of menu items by the leading-number rule; a count from 1 to 32767 makes
// records 2..count entries, as far as the file holds whole records. A count
// that is no such number (0, negative, or beyond 16 bits) cannot be the
// file's own, so every whole record after the header is an entry, up to
// kHistoryMaxEntries. Fields are read with leading and trailing blanks
// removed; bytes that are not valid text read as U+FFFD.
// `whole` (when given) is set to false when the bytes hold a history the
// entries do not take in whole: a header without a number, a header record
// cut short, or more uncounted records than the program keeps. Records
// beyond a header's count are what the writer of a shorter history left
// and are not part of it.
QList<HistoryEntry> decodeHistory(QByteArrayView bytes, bool *whole = nullptr);

// The two files' bytes for a history.
struct HistoryFiles {
    QByteArray records;   // Lishi.ly: the entries a record holds, in order
    QByteArray companion; // Lishi.ly.paths: the others; empty when none
};
// At most kHistoryMaxEntries entries are kept (the first ones).
HistoryFiles encodeHistoryFiles(const QList<HistoryEntry> &entries);
// The whole history: Lishi.ly's entries with the companion's put back at
// their places; `whole` as decodeHistory() sets it for `records`.
QList<HistoryEntry> decodeHistoryFiles(QByteArrayView records, QByteArrayView companion,
                                       bool *whole = nullptr);

// The companion file of a history file: its name with ".paths" added.
QString historyCompanionPath(const QString &historyFile);

// Writes Lishi.ly and its companion through saveWholeFile(), Lishi.ly
// first: a failed write leaves the old file untouched, and the companion is
// written (or, when no entry needs it, removed) only after Lishi.ly was.
// Returns false when a file could not be written.
bool writeHistoryFile(const QString &file, const QList<HistoryEntry> &entries);

// The entries of Lishi.ly and its companion; empty when Lishi.ly is missing
// (its companion is then not read: the history was cleared). Only a regular
// file is opened (after links), and no more of it is read than the entries
// it can give. `whole` (when given) is false when Lishi.ly exists but could
// not be read whole: not a regular file, not readable, or as decodeHistory()
// says.
QList<HistoryEntry> readHistoryFile(const QString &file, bool *whole = nullptr);

// Moves a history file that could not be read whole out of the way of the
// next write: renamed to "<file>.bak", or "<file>.bak.2", ".bak.3", ... when
// that name is taken (nothing is replaced). Returns the new path, or an
// empty text when it could not be moved (`reason` then says why).
QString keepHistoryAside(const QString &file, QString *reason = nullptr);

} // namespace qm
