#pragma once
// The ANSI code page of the program's files and of documents: Windows code
// page 936 for every character GBK holds, GB18030 four-byte sequences for the
// rest, so nothing is lost on a round trip. Documents that are valid UTF-8
// with non-ASCII text are recognised and written back as UTF-8.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>

namespace qm::codepage
{

// Bytes in code page 936 (plus GB18030 four-byte sequences) to text. A byte
// sequence that is not valid gives U+FFFD for its first byte and decoding
// goes on with the next byte.
QString decode(QByteArrayView bytes);

// Text to code page 936; characters GBK lacks become GB18030 four-byte
// sequences. Unpaired surrogates become "?".
QByteArray encode(QStringView text);

// Length of the longest start of the bytes, at most maxBytes long, that does
// not end inside a character as decode() reads them (for fixed-width fields).
qsizetype cutPoint(QByteArrayView bytes, qsizetype maxBytes);

// Ansi is GBK as code page 936 reads it, GB18030 four-byte sequences
// included. Gb18030 reads and writes the same bytes; it is kept apart so a
// document the reader marked as GB18030 says so. The UTF-16 kinds without
// "NoBom" start with their byte-order mark and are written with it.
enum class Encoding {
    Ansi,
    Utf8,
    Utf8Bom,
    Utf16Le,
    Utf16Be,
    Gb18030,
    Big5, // BIG5 with the HKSCS characters
    Utf16LeNoBom,
    Utf16BeNoBom,
};

// What a statistical detector calls the charset of the bytes ("GB18030",
// "BIG5", ...; empty when it cannot tell). The platform provides one.
using CharsetGuesser = QByteArray (*)(QByteArrayView bytes);
// The guesser detect() asks; none at first (then undecided text is GBK).
void setCharsetGuesser(CharsetGuesser guess);

// In this order:
// - Utf16Le / Utf16Be when the bytes start with the UTF-16 byte-order mark
//   FF FE / FE FF (Windows' "Unicode" text);
// - Utf16LeNoBom / Utf16BeNoBom for UTF-16 without the mark: NUL bytes (no
//   GBK or BIG5 text has one) mostly in the high-byte places of one order;
// - Utf8Bom when they start with EF BB BF and are valid UTF-8;
// - Ansi when they are valid UTF-8 whose non-ASCII sequences are all two
//   bytes that also read as GB2312 ideographs, none alone beside a Latin
//   letter (a short GBK text, "目录" is C4 BF C2 BC); else Utf8 when they
//   hold a non-ASCII byte; Ansi for ASCII only;
// - for the rest, UTF-16 without a mark when nine in ten of its units in one
//   byte order are CJK characters or punctuation, and in the other order
//   fewer than half;
// - Big5 when the guesser names BIG5 (or BIG5-HKSCS) and the start of the
//   bytes is valid BIG5;
// - else Ansi: GBK whenever the guess is anything else or nothing.
Encoding detect(QByteArrayView bytes);
Encoding detect(QByteArrayView bytes, CharsetGuesser guess);

// The encoding a reader's choice means for these bytes: UTF-8 with or
// without its mark, UTF-16 with or without its mark as the bytes start;
// other choices as they are.
Encoding withMarkOf(QByteArrayView bytes, Encoding chosen);

// The name the reader sees and Options.ini keeps ("GBK", "GB18030", "BIG5",
// "UTF-8", "UTF-16LE", "UTF-16BE"; the marked and unmarked kinds share one),
// and back (letter case ignored; nullopt for other names).
QString encodingName(Encoding encoding);
std::optional<Encoding> encodingNamed(QStringView name);

// Decodes a document's bytes in the encoding detect() names (a BOM is not
// part of the text).
QString decodeDocument(QByteArrayView bytes, Encoding *found = nullptr);
// Decodes bytes known to be in `encoding` (a byte-order mark is skipped).
// BIG5 pairs that are no character give U+FFFD for their first byte.
QString decodeAs(QByteArrayView bytes, Encoding encoding);
// Text in `encoding`, with its byte-order mark where the kind has one.
// Characters BIG5 lacks are written as "?".
QByteArray encodeDocument(QStringView text, Encoding encoding);

} // namespace qm::codepage
