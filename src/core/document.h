#pragma once
// The document on screen: what was read from which file, how, and what has
// happened to it since. The views only show it.

#include "core/codepage.h"
#include "core/rtfreader.h"

#include <QList>
#include <QString>

#include <optional>

namespace qm
{

struct Document {
    QString path;
    // How the file was encoded on disk, so what is written from it keeps
    // that encoding.
    codepage::Encoding encoding = codepage::Encoding::Ansi;
    // The text as shown: for .txt with leading and trailing blanks removed,
    // for .rtf the plain text of its runs.
    QString text;
    // .rtf only: the text with its character formats (empty for plain text
    // and for an .rtf file that holds no rich text).
    QList<RtfRun> runs;
    bool changed = false;   // the shown text changed since load/save/clear
    bool shown = false;     // this run has shown it (until then the history's
                            // top entry and the caret are the last run's)
    bool readWhole = false; // read as one block, not line by line
    qint64 fileSize = 0;    // bytes read from the file
};

enum class ReadError {
    None,
    Missing,      // no such file (it may have vanished since it was chosen)
    Folder,       // the path names a folder
    NoPermission, // the file may not be read
    Io,           // opening or reading failed otherwise
    Pipe,         // a named pipe: reading it would wait for a writer
    Socket,       // a socket: nothing to read
    Device,       // a device: endless (/dev/zero) or with side effects
    NotText,      // the content is not text (see looksLikeText)
};

// The document the bytes of the file at `path` give: a .txt decoded in the
// given read mode (see decodeDocumentBytes) with its blanks trimmed, an .rtf
// as rich text (path, encoding, text, runs, readWhole, fileSize; the flags
// cleared). Reading the file is the platform's (readDocumentFile). With
// `chosen` the text is read in the encoding the reader chose for the file
// (see codepage::withMarkOf) instead of the one detected.
Document documentFromBytes(const QString &path, const QByteArray &bytes, bool readWhole,
                           std::optional<codepage::Encoding> chosen = std::nullopt);

// The reason shown to the reader.
QString readErrorText(ReadError error);

} // namespace qm
