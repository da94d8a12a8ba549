#include "core/chapterheadings.h"

#include <algorithm>

namespace qm::chapters
{

namespace
{

bool isBlank(QChar c)
{
    return c.isSpace() || c == u'\uFEFF';
}

bool isDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'０' && c <= u'９');
}

bool isChineseNumeral(QChar c)
{
    static constexpr char16_t kNumerals[] =
        u"零〇一二两三四五六七八九十百千万壹贰叁肆伍陆柒捌玖拾佰仟";
    return std::char_traits<char16_t>::find(kNumerals, std::size(kNumerals) - 1, c.unicode()) !=
           nullptr;
}

bool isOneOf(QChar c, QStringView set)
{
    return set.contains(c);
}

// Characters that may stand between a unit and its title.
bool isSeparator(QChar c)
{
    return isBlank(c) || isOneOf(c, u"：:、.．·-—_－~～(（[【《「<〈");
}

// After a unit, these make it part of a word or of a sentence: 回合, 节课,
// 节目, 话题, 篇幅, 章里, 章的…
constexpr QStringView kNotATitleStart =
    u"的了是在也都就还又和与中里上下时后前说着过被把给让对合课目题语文章节幅数次个位名号";

// Length of a number at text[p...] (one kind of numeral), 0 for none.
qsizetype numberLength(QStringView s, qsizetype p)
{
    constexpr qsizetype kLongest = 12;
    qsizetype q = p;
    if (q < s.size() && isDigit(s[q])) {
        while (q < s.size() && isDigit(s[q]))
            ++q;
    } else {
        while (q < s.size() && isChineseNumeral(s[q]))
            ++q;
    }
    return q - p <= kLongest ? q - p : 0;
}

// The line reads as a sentence (or the start of one).
bool readsAsSentence(QStringView line)
{
    if (line.contains(u'。'))
        return true;
    const QChar last = line.back();
    return isOneOf(last, u"，、；：,;:") || (last == u'.' && !line.endsWith(u"..."));
}

// A title after a unit at s[p...]: nothing, or after a separator, or
// directly unless the character there continues the unit as a word or the
// rest is a clause ("第十话不说，直接动手").
bool titleFits(QStringView s, qsizetype p)
{
    if (p >= s.size() || isSeparator(s[p]))
        return true;
    return !kNotATitleStart.contains(s[p]) && !s.sliced(p).contains(u'，');
}

// 第 number unit at s[p...], with the unit one of `units`; returns the
// position after the unit, or -1.
qsizetype numbered(QStringView s, qsizetype p, QStringView units)
{
    if (p >= s.size() || s[p] != u'第')
        return -1;
    const qsizetype n = numberLength(s, p + 1);
    if (n == 0 || p + 1 + n >= s.size() || !units.contains(s[p + 1 + n]))
        return -1;
    return p + 2 + n;
}

std::optional<HeadingKind> classify(QStringView s)
{
    constexpr QStringView kChapterUnits = u"章回节话篇幕";
    const QChar first = s.front();
    if (first == u'第') {
        qsizetype p = numbered(s, 0, kChapterUnits);
        if (p >= 0)
            return titleFits(s, p) ? std::optional(HeadingKind::Chapter) : std::nullopt;
        p = numbered(s, 0, u"卷部集");
        if (p < 0)
            return std::nullopt;
        const bool volume = s[p - 1] == u'卷';
        qsizetype q = p;
        while (q < s.size() && isBlank(s[q]))
            ++q;
        const qsizetype chapterEnd = numbered(s, q, kChapterUnits);
        if (chapterEnd >= 0)
            return titleFits(s, chapterEnd) ? std::optional(HeadingKind::Chapter) : std::nullopt;
        if (volume && titleFits(s, p))
            return HeadingKind::Volume;
        return std::nullopt;
    }
    static const QStringView kSpecials[] = {u"序章", u"序言", u"楔子", u"引子",
                                            u"前言", u"尾声", u"后记", u"番外"};
    for (QStringView word : kSpecials) {
        if (!s.startsWith(word))
            continue;
        const qsizetype p = word.size();
        if (p == s.size() || isSeparator(s[p]))
            return HeadingKind::Special;
        if (word == u"番外" &&
            (isChineseNumeral(s[p]) || isDigit(s[p]) || s[p] == u'篇' || s[p] == u'章'))
            return HeadingKind::Special;
        return std::nullopt;
    }
    if (s.startsWith(u"chapter", Qt::CaseInsensitive)) {
        qsizetype p = 7;
        const qsizetype blanks = p;
        while (p < s.size() && isBlank(s[p]))
            ++p;
        if (p == blanks)
            return std::nullopt;
        qsizetype digits = 0;
        while (p < s.size() && isDigit(s[p]))
            ++p, ++digits;
        if (digits == 0 || (p < s.size() && !isSeparator(s[p])))
            return std::nullopt;
        return HeadingKind::Chapter;
    }
    return std::nullopt;
}

// Whether a heading can start with c (a quick test that passes over most
// lines of a novel after one character).
bool canStartHeading(QChar c)
{
    return isOneOf(c, u"第序楔引前尾后番Cc");
}

QStringView trimmed(QStringView line)
{
    qsizetype b = 0, e = line.size();
    while (b < e && isBlank(line[b]))
        ++b;
    while (e > b && isBlank(line[e - 1]))
        --e;
    return line.sliced(b, e - b);
}

} // namespace

std::optional<HeadingKind> headingKind(QStringView line)
{
    const QStringView s = trimmed(line);
    if (s.isEmpty() || s.size() > kMaxHeadingLength || !canStartHeading(s.front()) ||
        readsAsSentence(s))
        return std::nullopt;
    return classify(s);
}

ScanStep scanHeadings(QStringView text, qint64 from, qint64 budget)
{
    ScanStep step;
    const qint64 n = text.size();
    const char16_t *data = text.utf16();
    qint64 pos = std::clamp<qint64>(from, 0, n);
    const qint64 stopAfter = pos + std::max<qint64>(budget, 1);
    while (pos < n && pos < stopAfter) {
        qint64 end = pos;
        while (end < n && data[end] != u'\n' && data[end] != u'\r')
            ++end;
        // Most lines are body text: one look at their first visible
        // character settles them, however long they are.
        qint64 b = pos;
        while (b < end && isBlank(QChar(data[b])))
            ++b;
        if (b < end && canStartHeading(QChar(data[b]))) {
            const QStringView line = text.sliced(pos, end - pos);
            if (const auto kind = headingKind(line))
                step.headings.push_back({pos, trimmed(line).toString(), *kind});
        }
        pos = end;
        if (pos < n && data[pos] == u'\r')
            ++pos;
        if (pos < n && data[pos] == u'\n' && (pos == end || data[pos - 1] == u'\r'))
            ++pos;
    }
    step.next = pos;
    return step;
}

std::vector<Heading> scanAll(QStringView text)
{
    return scanHeadings(text, 0, text.size()).headings;
}

qsizetype headingAt(const std::vector<Heading> &headings, qint64 offset)
{
    const auto it = std::upper_bound(headings.begin(), headings.end(), offset,
                                     [](qint64 o, const Heading &h) { return o < h.offset; });
    return qsizetype(it - headings.begin()) - 1;
}

QString progressFigure(qint64 caret, qint64 length)
{
    const double share =
        length > 0 ? 100.0 * double(std::clamp<qint64>(caret, 0, length)) / double(length) : 0.0;
    return QString::number(share, 'f', 1) + u'%';
}

} // namespace qm::chapters
