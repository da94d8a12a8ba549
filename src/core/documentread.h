#pragma once
// Decoding a document file's bytes into one text, and the small text rules
// of the loader. No widgets here.

#include "core/codepage.h"

#include <QString>

namespace qm
{

// Text after the last "." when that "." lies after the last "/"; else "".
QString fileExtension(const QString &path);

// "总字数：" and the number of characters of the text.
QString charCountCaption(qsizetype count);

// The document is shown in the rich view from 65,536 bytes on.
constexpr bool isLargeFile(qint64 sizeInBytes)
{
    return sizeInBytes / 1024 + 1 > 64;
}

// readWhole = true: the whole file decoded at once. readWhole = false: line
// by line, each line followed by CR LF; CR and CR LF end a line, a lone LF
// does not. UTF-8 and UTF-16 documents are recognised in both modes.
QString decodeDocumentBytes(QByteArrayView bytes, bool readWhole, codepage::Encoding *found);
QString decodeLines(QByteArrayView bytes, codepage::Encoding encoding);

// Whether a file whose name says nothing (README, notes.TXT, a.text) holds
// text: its first 8 KiB have no NUL byte, and no control character other
// than tab, the line and page breaks, ESC and SUB (an old end-of-file mark).
// A UTF-16 document (with its byte-order mark) is text by that mark.
bool looksLikeText(QByteArrayView bytes);

} // namespace qm
