#pragma once
// The recovery file: a changed text that the program could not ask about
// (it was told to end by the system) is kept in the program folder, and the
// next start offers it back. Its own format, UTF-8 throughout:
//
//   Quillmere recovery 1
//   path=<the document's path, percent-encoded UTF-8; empty for a new text>
//   encoding=ansi|utf8|utf8bom|utf16le|utf16be
//   caret=<caret offset>
//   <an empty line>
//   <the text, UTF-8, line breaks as they were>
//
// Unknown keys are skipped, so a later version may add some.

#include "core/codepage.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

namespace qm
{

inline const QString kRecoveryFileName = QStringLiteral("Recovery.txt");

struct RecoveredText {
    QString documentPath;
    codepage::Encoding encoding = codepage::Encoding::Ansi;
    qint64 caret = 0;
    QString text;
    bool operator==(const RecoveredText &) const = default;
};

QByteArray recoveryBytes(const RecoveredText &recovered);
// nullopt when the bytes are not a recovery file (another first line, no
// empty line after the keys, an unknown encoding).
std::optional<RecoveredText> parseRecovery(QByteArrayView bytes);

// Writes the file in one piece (a failed write leaves any old one as it was).
bool writeRecoveryFile(const QString &path, const RecoveredText &recovered, QString *reason);
// nullopt when there is no such file or it cannot be read as one.
std::optional<RecoveredText> readRecoveryFile(const QString &path);

} // namespace qm
