#pragma once
// Line-break styles: a document keeps the breaks it was loaded with, and a
// break the user types or pastes takes the document's own style, so an edit
// never mixes two styles in one file. Text handed to other programs (the
// clipboard, the primary selection) has LF breaks, as Linux programs expect.

#include <QString>
#include <QStringView>

namespace qm
{

enum class LineBreak { CrLf, Lf, Cr };

// "\r\n", "\n" or "\r".
QStringView breakText(LineBreak style);

// The style of the first break of `text`: CR LF, a lone LF or a lone CR.
// A text without a break (a new document) is CR LF.
LineBreak firstBreakStyle(QStringView text);

// `text` with every break (CR LF, CR, LF, U+2028, U+2029) written in
// `style`. A CR LF is one break. The same (shared) string when nothing
// changes.
QString withBreaks(const QString &text, LineBreak style);

} // namespace qm
