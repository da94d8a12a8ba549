#pragma once
// Reading a document's file from disk. Only a regular file is read (a
// symbolic link is followed to one), and no more than its size: a named
// pipe, a socket, a device or a folder is refused at once, without waiting
// for a writer or reading without end.

#include "core/document.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace qm
{

// The bytes of the regular file at `path`, at most as many as its size when
// it was opened (a file that grows meanwhile is read to that size). On
// failure `bytes` is left as it was.
ReadError readRegularFile(const QString &path, QByteArray &bytes);

// Reads the file at `path` into `doc` (see documentFromBytes). On failure
// `doc` is left as it was. With `textOnly`, a file that is not an .rtf and
// does not look like text (looksLikeText) is refused with NotText.
ReadError readDocumentFile(const QString &path, bool readWhole, Document &doc,
                           std::optional<codepage::Encoding> chosen = std::nullopt,
                           bool textOnly = false);

// The charset uchardet names for the bytes ("GB18030", "BIG5", "UTF-8", ...),
// empty when it cannot tell. This is the codepage::CharsetGuesser of the
// program; main() installs it.
QByteArray guessCharset(QByteArrayView bytes);

} // namespace qm
