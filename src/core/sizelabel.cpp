#include "core/sizelabel.h"

#include "core/numbers.h"

#include <cmath>

namespace qm
{

qint64 sizeInK(qint64 bytes)
{
    return bytes / 1024 + 1;
}

QString sizeText(qint64 k)
{
    return QString::number(k) + u'K';
}

QString partEstimateText(QStringView boxText)
{
    const double estimate = std::floor(leadingNumber(boxText) / 512 + 1);
    return QStringLiteral("约") + QString::number(estimate, 'f', 0) + u'K';
}

} // namespace qm
