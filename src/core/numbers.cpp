#include "core/numbers.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace qm
{

namespace
{

bool isDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

// Reads a decimal number starting at `start`. Returns the index just past it,
// or `start` when no number begins there.
qsizetype scanNumber(QStringView text, qsizetype start, double *value)
{
    const qsizetype n = text.size();
    qsizetype i = start;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    std::string intDigits;
    std::string fracDigits;
    while (i < n && isDigit(text[i]))
        intDigits += char(text[i++].unicode());
    if (i < n && text[i] == u'.') {
        qsizetype j = i + 1;
        while (j < n && isDigit(text[j]))
            fracDigits += char(text[j++].unicode());
        if (!intDigits.empty() || !fracDigits.empty())
            i = j;
    }
    if (intDigits.empty() && fracDigits.empty())
        return start;

    // An exponent counts only when at least one digit follows the marker.
    std::string expDigits;
    bool expNegative = false;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        qsizetype j = i + 1;
        bool neg = false;
        if (j < n && (text[j] == u'+' || text[j] == u'-')) {
            neg = text[j] == u'-';
            ++j;
        }
        if (j < n && isDigit(text[j])) {
            expNegative = neg;
            while (j < n && isDigit(text[j]))
                expDigits += char(text[j++].unicode());
            i = j;
        }
    }

    std::string buf = (intDigits.empty() ? std::string("0") : intDigits) + '.' +
                      (fracDigits.empty() ? std::string("0") : fracDigits);
    if (!expDigits.empty())
        buf += std::string(expNegative ? "e-" : "e") + expDigits;

    double result = 0;
    const auto [ptr, ec] = std::from_chars(buf.data(), buf.data() + buf.size(), result);
    Q_UNUSED(ptr);
    if (ec == std::errc::result_out_of_range) {
        // Too large or too small for a double: tell which by the decimal
        // magnitude (position of the first significant digit plus exponent).
        long long magnitude = 0;
        const auto firstSig = intDigits.find_first_not_of('0');
        if (firstSig != std::string::npos) {
            magnitude = qsizetype(intDigits.size() - firstSig);
        } else {
            const auto fracSig = fracDigits.find_first_not_of('0');
            magnitude = fracSig == std::string::npos ? 0 : -qsizetype(fracSig);
        }
        long long exponent = 0;
        for (char c : expDigits) {
            exponent = exponent * 10 + (c - '0');
            if (exponent > 1'000'000'000)
                break;
        }
        magnitude += expNegative ? -exponent : exponent;
        result = magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (ec != std::errc()) {
        result = 0;
    }
    *value = negative ? -result : result;
    return i;
}

// The whole text, blanks trimmed, as a decimal number.
std::optional<double> wholeNumber(QStringView text)
{
    const QStringView t = trimBlanks(text);
    double value = 0;
    if (t.isEmpty() || scanNumber(t, 0, &value) != t.size())
        return std::nullopt;
    return value;
}

std::optional<double> roundHalfEven(double value, double min, double max)
{
    if (!std::isfinite(value))
        return std::nullopt;
    const double floor = std::floor(value);
    const double diff = value - floor;
    double rounded = floor;
    if (diff > 0.5 || (diff == 0.5 && std::fmod(floor, 2.0) != 0))
        rounded = floor + 1;
    if (rounded < min || rounded > max)
        return std::nullopt;
    return rounded;
}

} // namespace

QStringView trimBlanks(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin] == u' ')
        ++begin;
    while (end > begin && text[end - 1] == u' ')
        --end;
    return text.sliced(begin, end - begin);
}

QString trimBlanks(const QString &text)
{
    const QStringView t = trimBlanks(QStringView(text));
    if (t.size() == text.size())
        return text;
    return t.toString();
}

double leadingNumber(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t' || text[i] == u'\n'))
        ++i;
    double value = 0;
    scanNumber(text, i, &value);
    return value;
}

std::optional<qint16> roundToInt16(double value)
{
    const auto r = roundHalfEven(value, std::numeric_limits<qint16>::min(),
                                 std::numeric_limits<qint16>::max());
    if (!r)
        return std::nullopt;
    return qint16(*r);
}

std::optional<qint32> roundToInt32(double value)
{
    const auto r = roundHalfEven(value, std::numeric_limits<qint32>::min(),
                                 std::numeric_limits<qint32>::max());
    if (!r)
        return std::nullopt;
    return qint32(*r);
}

std::optional<bool> toBool(QStringView text)
{
    const QStringView t = trimBlanks(text);
    if (t.compare(u"True", Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(u"False", Qt::CaseInsensitive) == 0)
        return false;
    const auto number = wholeNumber(t);
    if (!number)
        return std::nullopt;
    return *number != 0;
}

std::optional<qint16> toInt16(QStringView text)
{
    const auto number = wholeNumber(text);
    return number ? roundToInt16(*number) : std::nullopt;
}

std::optional<qint32> toInt32(QStringView text)
{
    const auto number = wholeNumber(text);
    return number ? roundToInt32(*number) : std::nullopt;
}

QString flagText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

QString numberText(float value)
{
    char buf[64];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    if (ec != std::errc())
        return QString::number(double(value));
    return QString::fromLatin1(buf, end - buf);
}

} // namespace qm
