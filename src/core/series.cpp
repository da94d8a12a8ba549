#include "core/series.h"

#include "core/filepaths.h"
#include "core/numbers.h"

#include <algorithm>

namespace qm
{

namespace
{

bool isAsciiDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

// Digit strings below are plain magnitudes, most significant digit first,
// without leading zeros ("0" for zero).
QString stripLeadingZeros(const QString &digits)
{
    qsizetype i = 0;
    while (i + 1 < digits.size() && digits.at(i) == u'0')
        ++i;
    return digits.isEmpty() ? QStringLiteral("0") : digits.mid(i);
}

int compareMagnitudes(const QString &a, const QString &b)
{
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return a.compare(b); // same length: digit order is code-unit order
}

QString addMagnitudes(const QString &a, const QString &b)
{
    QString out;
    out.reserve(std::max(a.size(), b.size()) + 1);
    int carry = 0;
    for (qsizetype i = a.size() - 1, j = b.size() - 1; i >= 0 || j >= 0 || carry; --i, --j) {
        int sum = carry;
        if (i >= 0)
            sum += a.at(i).unicode() - u'0';
        if (j >= 0)
            sum += b.at(j).unicode() - u'0';
        out.append(QChar(u'0' + sum % 10));
        carry = sum / 10;
    }
    std::reverse(out.begin(), out.end());
    return out;
}

// a - b for a >= b.
QString subtractMagnitudes(const QString &a, const QString &b)
{
    QString out;
    out.reserve(a.size());
    int borrow = 0;
    for (qsizetype i = a.size() - 1, j = b.size() - 1; i >= 0; --i, --j) {
        int d = a.at(i).unicode() - u'0' - borrow;
        if (j >= 0)
            d -= b.at(j).unicode() - u'0';
        borrow = d < 0 ? 1 : 0;
        out.append(QChar(u'0' + d + 10 * borrow));
    }
    std::reverse(out.begin(), out.end());
    return stripLeadingZeros(out);
}

} // namespace

SeriesName splitSeriesName(const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    const QString stem = dot < 0 ? fileName : fileName.left(dot);
    qsizetype start = stem.size();
    while (start > 0 && isAsciiDigit(stem.at(start - 1)))
        --start;
    return {trimBlanks(stem.left(start)), stem.mid(start)};
}

QString addToSeriesNumber(const QString &digits, qint64 delta)
{
    const QString n = stripLeadingZeros(digits);
    // The magnitude of delta as an unsigned value, so that the most negative
    // qint64 does not overflow when negated.
    const quint64 mag = delta < 0 ? 0 - quint64(delta) : quint64(delta);
    const QString d = QString::number(mag);
    if (delta >= 0)
        return addMagnitudes(n, d);
    if (compareMagnitudes(n, d) >= 0)
        return subtractMagnitudes(n, d);
    return u'-' + subtractMagnitudes(d, n);
}

QString seriesCandidate(const QString &curFile, int step)
{
    const QString path = trimBlanks(curFile);
    const qsizetype slash = path.lastIndexOf(u'/');
    const QString folder = folderOf(path);
    const SeriesName series = splitSeriesName(trimBlanks(path.mid(slash + 1)));
    return folder + series.prefix + addToSeriesNumber(series.number, step) + QStringLiteral(".txt");
}

} // namespace qm
