#pragma once
// The texts of the text-management window's size label: what one part of a
// split will be, what the chosen files hold, what the file being split
// holds. Sizes in K are ⌊bytes / 1024⌋ + 1, so an empty file counts 1K.

#include <QString>
#include <QStringView>

namespace qm
{

qint64 sizeInK(qint64 bytes);
// "59K".
QString sizeText(qint64 k);
// The estimate shown while the part size is typed: "约" ⌊v / 512 + 1⌋ "K",
// v the leading number of the box's text (30000 gives 约59K).
QString partEstimateText(QStringView boxText);

} // namespace qm
