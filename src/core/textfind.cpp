#include "core/textfind.h"

#include <algorithm>

namespace qm::textfind
{

std::vector<qint64> findAll(QStringView text, QStringView phrase, Qt::CaseSensitivity cs,
                            const std::atomic<bool> *cancel)
{
    std::vector<qint64> out;
    if (phrase.isEmpty() || phrase.contains(u'\r') || phrase.contains(u'\n'))
        return out;
    // The text is searched a window at a time, so a cancel is seen soon; a
    // window reaches phrase-length-minus-one characters into the next one,
    // so a match on the seam is found in the window where it starts.
    constexpr qint64 kWindow = qint64(1) << 20;
    const qint64 n = text.size(), m = phrase.size();
    qint64 pos = 0;
    while (pos + m <= n) {
        if (cancel && cancel->load(std::memory_order_relaxed))
            break;
        const qint64 windowEnd = std::min(n, pos + kWindow + m - 1);
        const QStringView window = text.first(windowEnd);
        for (;;) {
            const qint64 at = window.indexOf(phrase, pos, cs);
            if (at < 0)
                break;
            out.push_back(at);
            pos = at + m;
        }
        // Every start left in this window was tried.
        pos = std::max(pos, windowEnd - m + 1);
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
