#include "core/textfind.h"

#include <algorithm>

namespace qm::textfind
{

namespace
{

// One character of the phrase that every match must hold at its place, so
// candidates are found by a scan for one character (vectorised by Qt) and
// only they are compared whole. Without case sensitivity the anchor must
// have no other case; an ASCII letter is looked for in both cases by a
// plain loop. With neither, Qt's own search does the work.
struct Anchor {
    enum Kind { Exact, AsciiEitherCase, None } kind = None;
    qsizetype index = 0;
    char16_t unit = 0; // for AsciiEitherCase: the lower-case letter
};

bool hasNoCase(QChar c)
{
    return !c.isSurrogate() && c.toCaseFolded() == c && c.toUpper() == c && c.toLower() == c &&
           c.toTitleCase() == c;
}

Anchor chooseAnchor(QStringView phrase, Qt::CaseSensitivity cs)
{
    // In a Chinese novel Latin letters and digits are rare: they make the
    // best anchors. Otherwise the first character that can serve.
    Anchor best;
    for (qsizetype i = 0; i < phrase.size(); ++i) {
        const QChar c = phrase[i];
        const bool ascii = c.unicode() < 0x80 && c.isLetterOrNumber();
        if (cs == Qt::CaseSensitive || hasNoCase(c)) {
            if (ascii)
                return {Anchor::Exact, i, c.unicode()};
            if (best.kind == Anchor::None)
                best = {Anchor::Exact, i, c.unicode()};
            continue;
        }
        // U+212A KELVIN SIGN folds to "k" and U+017F LONG S to "s": those
        // two letters would miss such matches if looked for as ASCII only.
        const char16_t lower = QChar::toLower(c.unicode());
        if (c.unicode() < 0x80 && lower >= u'a' && lower <= u'z' && lower != u'k' &&
            lower != u's' && best.kind == Anchor::None)
            best = {Anchor::AsciiEitherCase, i, lower};
    }
    return best;
}

// The first position in [from, to) of text where the anchor's character
// stands (either case for AsciiEitherCase), or -1.
qint64 findAnchor(QStringView text, const Anchor &a, qint64 from, qint64 to)
{
    if (a.kind == Anchor::Exact)
        return text.first(to).indexOf(QChar(a.unit), from);
    const char16_t *d = text.utf16();
    for (qint64 i = from; i < to; ++i) {
        if ((d[i] | 0x20) == a.unit)
            return i;
    }
    return -1;
}

} // namespace

std::vector<qint64> findAll(QStringView text, QStringView phrase, Qt::CaseSensitivity cs,
                            const std::atomic<bool> *cancel)
{
    std::vector<qint64> out;
    if (phrase.isEmpty() || phrase.contains(u'\r') || phrase.contains(u'\n'))
        return out;
    const Anchor anchor = chooseAnchor(phrase, cs);
    // The text is searched a window of starts at a time, so a cancel is
    // seen soon.
    constexpr qint64 kWindow = qint64(1) << 20;
    const qint64 n = text.size(), m = phrase.size();
    const qint64 lastStart = n - m; // a match starts at or before it
    qint64 pos = 0;                 // the first start still open
    while (pos <= lastStart) {
        if (cancel && cancel->load(std::memory_order_relaxed))
            break;
        const qint64 windowEnd = std::min(lastStart + 1, pos + kWindow); // starts before it
        for (;;) {
            qint64 start;
            if (anchor.kind == Anchor::None) {
                start = text.first(windowEnd + m - 1).indexOf(phrase, pos, cs);
            } else {
                const qint64 at =
                    findAnchor(text, anchor, pos + anchor.index, windowEnd + anchor.index);
                start = at < 0 ? -1 : at - anchor.index;
            }
            if (start < 0)
                break;
            if (anchor.kind == Anchor::None || text.sliced(start, m).compare(phrase, cs) == 0) {
                out.push_back(start);
                pos = start + m;
            } else {
                pos = start + 1;
            }
            if (pos >= windowEnd)
                break;
        }
        pos = std::max(pos, windowEnd);
    }
    return out;
}

Step nextMatch(const std::vector<qint64> &matches, qint64 from)
{
    if (matches.empty())
        return {};
    const auto it = std::lower_bound(matches.begin(), matches.end(), from);
    if (it == matches.end())
        return {0, true};
    return {qsizetype(it - matches.begin()), false};
}

Step previousMatch(const std::vector<qint64> &matches, qint64 before)
{
    if (matches.empty())
        return {};
    const auto it = std::lower_bound(matches.begin(), matches.end(), before);
    if (it == matches.begin())
        return {qsizetype(matches.size()) - 1, true};
    return {qsizetype(it - matches.begin()) - 1, false};
}

QString countCaption(qsizetype index, qsizetype count)
{
    if (count <= 0)
        return QStringLiteral("无匹配");
    return QStringLiteral("第 %1 / %2 处").arg(index < 0 ? 0 : index + 1).arg(count);
}

} // namespace qm::textfind
