#pragma once
// The ANSI code page of the program's files and of documents: Windows code
// page 936 for every character GBK holds, GB18030 four-byte sequences for the
// rest, so nothing is lost on a round trip. Documents that are valid UTF-8
// with non-ASCII text are recognised and written back as UTF-8.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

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

enum class Encoding { Ansi, Utf8, Utf8Bom, Utf16Le, Utf16Be };

// Utf16Le / Utf16Be when the bytes start with the UTF-16 byte-order mark
// FF FE / FE FF (Windows' "Unicode" text); Utf8Bom when they start with
// EF BB BF and are valid UTF-8; Utf8 when they are valid UTF-8 holding at
// least one non-ASCII byte; else Ansi.
Encoding detect(QByteArrayView bytes);

// Decodes a document's bytes in the encoding detect() names (a BOM is not
// part of the text).
QString decodeDocument(QByteArrayView bytes, Encoding *found = nullptr);
// Decodes bytes known to be in `encoding` (a byte-order mark is skipped).
QString decodeAs(QByteArrayView bytes, Encoding encoding);
QByteArray encodeDocument(QStringView text, Encoding encoding);

} // namespace qm::codepage
