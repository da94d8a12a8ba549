#pragma once
// Names of a numbered series of files (小说12.txt, 小说13.txt, ...): how a
// file name splits into prefix and number, and which file comes next.

#include <QString>

namespace qm
{

struct SeriesName {
    QString prefix; // the stem before the number, trimmed of U+0020 blanks
    QString number; // the trailing ASCII digits of the stem, as written; may be empty
};

// Splits the last component of a path (no folder) into series prefix and
// number. The extension runs from the last "." of the name on; the stem is the
// rest. Only ASCII 0-9 are digits: full-width digits belong to the prefix.
SeriesName splitSeriesName(const QString &fileName);

// The decimal text of the series number plus delta. The number is a run of
// ASCII digits of any length (empty reads as 0; leading zeros are dropped);
// the sum is computed exactly on the digits, so a number too long for any
// integer type still gives its true neighbour. A negative result keeps its
// minus sign.
QString addToSeriesNumber(const QString &digits, qint64 delta);

// The file `step` places away from curFile in its series: folder + prefix +
// (number + step) + ".txt". The path is trimmed of blanks first; the folder
// is everything up to and including the last "/", the name the rest, trimmed.
// An empty curFile gives the bare names "1.txt" / "-1.txt".
QString seriesCandidate(const QString &curFile, int step);

} // namespace qm
