#pragma once
// Writing the shown text back as a document: where it goes and in which
// bytes. No widgets here.

#include "core/codepage.h"

#include <QString>
#include <QStringView>

namespace qm
{

// The name the save dialog gave, with ".txt" appended unless it already ends
// in ".txt" (exactly, case and all, as the program compares extensions).
QString withTxtExtension(const QString &chosen);

// True when a save writes to `currentFile` without asking: it names a file
// that exists (a link to one counts). A folder, a missing path and the empty
// path ask through the save dialog.
bool savesInPlace(const QString &currentFile);

// Writes `text` to `path` in `encoding` (a GBK document stays GBK, a UTF-8 one
// UTF-8 with its byte-order mark if it had one), replacing the file in one
// piece: a failed write leaves the old file as it was. The text's line breaks
// are written as they are. On failure `reason` gets the system's words.
bool saveDocumentText(const QString &path, QStringView text, codepage::Encoding encoding,
                      QString *reason);

} // namespace qm
