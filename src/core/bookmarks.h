#pragma once
// Bookmarks.ini, the places marked in documents, beside Lishi.ly: UTF-8
// text, a header line "[Bookmarks]" and then one line a bookmark, each
// ended by LF:
//
//     <path> TAB <caret> TAB <added> TAB <label> LF
//
// path is the document's path and label the text shown for the bookmark,
// both with backslash, tab, LF and CR written as \\ \t \n \r; caret is the
// marked offset and added the time it was marked (seconds since 1970 UTC),
// both in decimal digits. Lines come in the order the bookmarks were added,
// oldest first. Blank lines and lines starting with "[" or ";" are passed
// over. A line that does not read this way (not four fields, a caret or
// time that is not digits, a bad escape, invalid UTF-8, an empty path, no
// LF at its end) is left out and the file counts as damaged, so a file cut
// short or spoilt by hand gives every bookmark it still holds.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>

namespace qm
{

// A document keeps at most this many bookmarks.
inline constexpr int kMaxBookmarksPerDocument = 200;
// A label is at most this many characters (code points) of its line.
inline constexpr int kBookmarkLabelLength = 20;

struct Bookmark {
    QString path;
    qint64 caret = 0;
    qint64 added = 0; // seconds since 1970 UTC
    QString label;
    friend bool operator==(const Bookmark &, const Bookmark &) = default;
};

// The label for a bookmark at `caret` in `text`: the first
// kBookmarkLabelLength characters of the caret's line (the text between
// the line breaks, CR or LF, around it), leading and trailing blanks
// (space, tab, U+3000, U+00A0) dropped and control characters within it
// (a tab among them) made spaces. A caret on a line of blanks takes the first line after it that
// holds more; at the end of the text, the label is empty. A pair of
// surrogates counts as one character and is never split. A caret beyond
// the text stands at its end, a negative one at its start.
QString bookmarkLabel(QStringView text, qint64 caret);

// `list` with `mark` added at the end. A bookmark of the same path and
// caret is replaced (it moves to the end, with the new label and time).
// When the path then has more than kMaxBookmarksPerDocument bookmarks, its
// oldest (first in the list) go; other documents' bookmarks stay as they
// are.
QList<Bookmark> addBookmark(QList<Bookmark> list, const Bookmark &mark);

// The bookmarks of `path`, in the order of their carets (then of adding).
QList<Bookmark> bookmarksOf(const QList<Bookmark> &list, const QString &path);

// The share of a text of `length` characters before `caret`, in percent
// with one decimal, e.g. "37.5%"; "0.0%" for an empty text, at most "100.0%".
QString bookmarkPercent(qint64 caret, qint64 length);

// The bytes of Bookmarks.ini for `list`, in its order.
QByteArray encodeBookmarks(const QList<Bookmark> &list);

// The bookmarks the bytes hold, in file order. Lines that do not read are
// left out (see above). A path with more than kMaxBookmarksPerDocument
// keeps its last (newest) ones. `whole` (when given) is set to false when
// anything was left out: a bad line or bookmarks over the limit.
QList<Bookmark> decodeBookmarks(QByteArrayView bytes, bool *whole = nullptr);

// Writes the file through saveWholeFile(). False when it failed.
bool writeBookmarksFile(const QString &file, const QList<Bookmark> &list);

// The bookmarks of the file; empty when it is missing. Only a regular file
// is read (after links). `whole` (when given) is false when the file exists
// but was not read whole: not a regular file, not readable, or as
// decodeBookmarks() says.
QList<Bookmark> readBookmarksFile(const QString &file, bool *whole = nullptr);

} // namespace qm
