#pragma once
// Cutting a novel into numbered part files of about a chosen number of
// characters, each cut made after a "。" where one lies close enough to the
// end of its part. Lengths count UTF-16 units of the decoded text, never
// bytes; "blank" is U+0020 only.

#include "core/codepage.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace qm
{

// A part is cut after its last "。" only when at most this many characters
// follow it; the rest is carried to the start of the next part.
inline constexpr char16_t kCutMark = u'。';
inline constexpr qsizetype kCutWindow = 50;

// "<<<Quillmere为您分割，…精心制作！" + homepage + ">>>", one line.
QString splitBanner();

// What a typed part size means for a text of `textLength` characters.
enum class PartSizeVerdict {
    Split,          // split into parts of `size` characters
    LargerThanText, // more than the whole text: nothing to do, nothing said
    BelowOne,       // no usable size (empty box, 0, "."): refused
};
struct PartSize {
    PartSizeVerdict verdict = PartSizeVerdict::BelowOne;
    qsizetype size = 0; // the typed value rounded down, when verdict is Split
};
// The typed value is compared with the length unrounded (100.9 against a
// text of 100 characters is too large), then rounded down.
PartSize choosePartSize(double typed, qsizetype textLength);

// The folder the parts go to, beside the source: the entry name less its
// last four characters (its ".txt").
QString partFolderName(const QString &entryName);
// "1.txt", "2.txt", ... "12.txt".
QString partFileName(qsizetype number);
// The text of one part file: body, CR LF, banner, CR LF.
QString partFileText(QStringView body);

// Hands out the bodies of the parts one at a time, so a caller can show
// progress and stop between parts. The number of parts is fixed at the
// start: ⌊length of the text / size⌋ + 1 (the length counts the blanks at
// either end, which the parts then leave out). Every part but the last is
// cut after its last "。" when at most kCutWindow characters follow it;
// those characters, blanks trimmed, open the next part. The last part is
// never cut, and with a length that is a multiple of the size its own
// share is empty. Each step costs what its part is long.
class PartCutter
{
public:
    // `partSize` must be at least 1.
    PartCutter(QStringView text, qsizetype partSize);

    qsizetype partCount() const { return m_last + 1; }
    qsizetype partsDone() const { return m_next; }
    bool atEnd() const { return m_next > m_last; }
    // The body of the next part (blanks at both ends trimmed); empty past
    // the last part.
    QString nextBody();

private:
    QString m_text; // the whole text, blanks at both ends trimmed
    qsizetype m_size;
    qsizetype m_last; // number of the last part, counted from 0
    qsizetype m_next = 0;
    QString m_carried;
};

// A source file decoded in the reader's read mode (whole, or line by line
// with CR LF after every line), and the encoding its parts are written in.
struct SplitSource {
    QString text;
    codepage::Encoding encoding = codepage::Encoding::Ansi;
};
// Empty when the file cannot be read.
std::optional<SplitSource> readSplitSource(const QString &path, bool readWhole);

// Makes the part folder `name` in `folder` unless a folder or file of that
// name is there already. Returns the part folder's path. When no folder of
// that name stands there afterwards (a file holds the name, the folder
// could not be made), `whyNot` (when given) says why; else it is emptied.
QString makePartFolder(const QString &folder, const QString &name, QString *whyNot = nullptr);

// Writes part `number` (partFileText of `body`) into `partFolder` in the
// given encoding, replacing a file of that name. False when any byte could
// not be written (a full disk, a read-only folder, a file-size limit);
// `whyNot` (when given) then holds the system's words, and a part cut short
// is removed rather than left looking whole.
bool writePart(const QString &partFolder, qsizetype number, QStringView body,
               codepage::Encoding encoding, QString *whyNot = nullptr);

} // namespace qm
