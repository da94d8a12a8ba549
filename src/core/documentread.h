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

} // namespace qm
