#include "core/feedlogic.h"

#include "core/numbers.h"

#include <cmath>
#include <limits>

namespace qm::feed
{

namespace
{

constexpr qint64 kInt32Min = std::numeric_limits<qint32>::min();
constexpr qint64 kInt32Max = std::numeric_limits<qint32>::max();

bool fitsInt32(qint64 value)
{
    return value >= kInt32Min && value <= kInt32Max;
}

// a + b - c as 32-bit arithmetic evaluated left to right: empty when either
// partial result leaves 32 bits.
std::optional<qint64> addThenSubtract(qint64 a, qint32 b, qint32 c)
{
    const qint64 sum = a + b;
    if (!fitsInt32(a) || !fitsInt32(sum))
        return std::nullopt;
    const qint64 result = sum - c;
    if (!fitsInt32(result))
        return std::nullopt;
    return result;
}

// feedPos - feedChunkSize - 2; a negative caret is refused like one that leaves
// 32 bits.
std::optional<qint64> caretBefore(qint64 feedPos, qint32 chunkSize)
{
    const qint64 difference = feedPos - chunkSize;
    if (!fitsInt32(feedPos) || !fitsInt32(difference))
        return std::nullopt;
    const qint64 caret = difference - 2;
    if (caret < 0 || !fitsInt32(caret))
        return std::nullopt;
    return caret;
}

std::optional<int> intervalFor(double seconds)
{
    const auto ms = roundToInt32(seconds * 1000.0);
    if (!ms || *ms < 0 || *ms > kMaxIntervalMs)
        return std::nullopt;
    return int(*ms);
}

} // namespace

QString runningCaption()
{
    return QStringLiteral("安全阅读正在进行中……");
}

QString finishedCaption()
{
    return QStringLiteral("安全阅读结束");
}

std::optional<Start> start(const QString &viewText, qint64 caret)
{
    if (viewText.isEmpty())
        return std::nullopt;
    const qint64 pos = caret >= kInt32Max ? caret : caret + 1;
    return Start{trimBlanks(viewText), pos};
}

Step step(const QString &feedText, qint64 feedPos, qint32 chunkSize, Target target,
          const QString &previousChunk)
{
    Step result;
    result.feedPos = feedPos;

    // Cut the chunk. A position below 1 or a negative size cannot be cut and
    // leaves the previous chunk standing.
    QString chunk = previousChunk;
    if (feedPos >= 1 && chunkSize >= 0)
        chunk = trimBlanks(feedText.mid(qsizetype(feedPos) - 1, chunkSize));

    // End test, with the chunk size added: the step after the last piece of
    // text still shows an empty chunk. A limit beyond 32 bits ends the feed.
    const qint64 limit = qint64(feedText.size()) + chunkSize;
    if (!fitsInt32(limit) || feedPos > limit) {
        result.finished = true;
        result.chunk = chunk;
        result.caption = finishedCaption();
        return result;
    }

    // Line breaks never reach a title or the bar; the position still moves by
    // the full size, so a chunk with a line break shows fewer characters.
    chunk.remove(QLatin1Char('\n'));
    chunk.remove(QLatin1Char('\r'));
    result.chunk = trimBlanks(chunk);

    const qint32 back = target == Target::BarOneLine ? 1 : 0;
    if (const auto next = addThenSubtract(feedPos, chunkSize, back))
        result.feedPos = *next;

    result.caret = caretBefore(result.feedPos, chunkSize);
    result.caption = runningCaption();
    return result;
}

std::optional<qint64> stopCaret(qint64 feedPos, qint32 chunkSize)
{
    return caretBefore(feedPos, chunkSize);
}

bool fieldAcceptsChar(char16_t ch)
{
    return ch == 8 || (ch >= u'0' && ch <= u'9') || ch == u'.';
}

std::optional<qint32> chunkSize(QStringView text2)
{
    const double value = leadingNumber(text2);
    return roundToInt32(2.0 * std::floor(value / 2.0));
}

std::optional<qint32> chunkSizeAfterEdit(QStringView text2)
{
    if (text2.isEmpty())
        return std::nullopt;
    return chunkSize(text2);
}

std::optional<int> intervalMs(QStringView text3)
{
    return intervalFor(leadingNumber(text3));
}

QString text2AfterArrow(QStringView text2, Direction direction)
{
    const double value = leadingNumber(text2);
    return fieldNumberText(direction == Direction::Up ? value + 4 : value - 4);
}

std::optional<QString> text3AfterArrow(QStringView text3, Direction direction)
{
    const double value = leadingNumber(text3) + (direction == Direction::Up ? 1 : -1);
    if (!intervalFor(value))
        return std::nullopt;
    return fieldNumberText(value);
}

std::optional<QString> text3AfterSpin(QStringView text3, Direction direction)
{
    const double value = leadingNumber(text3);
    if (direction == Direction::Down && value == 1)
        return std::nullopt;
    const double next = direction == Direction::Up ? value + 0.5 : value - 0.5;
    if (!intervalFor(next))
        return std::nullopt;
    return fieldNumberText(next);
}

QString fieldNumberText(double value)
{
    if (!std::isfinite(value))
        return QString::number(value);
    if (value == 0)
        return QStringLiteral("0");
    // Fifteen significant digits, as many of them after the point as the
    // integer part leaves; then drop trailing zeros.
    const int integerDigits = int(std::floor(std::log10(std::fabs(value)))) + 1;
    const int decimals = qBound(0, 15 - integerDigits, 400);
    QString text = QString::number(value, 'f', decimals);
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    if (text == QLatin1String("-0"))
        return QStringLiteral("0");
    return text;
}

} // namespace qm::feed
