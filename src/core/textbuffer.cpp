#include "core/textbuffer.h"

#include <algorithm>

namespace qm
{

namespace
{

bool isBreak(char16_t c)
{
    return c == u'\r' || c == u'\n';
}

// Two changes in a row as one: `first` took a text from state 0 to 1, `then`
// took it from 1 to 2; the result covers both, from 0 to 2.
EditRange combine(const EditRange &first, const EditRange &then)
{
    const qint64 lo = std::min(first.offset, then.offset);
    const qint64 hi = std::max(first.offset + first.inserted, then.offset + then.removed);
    return EditRange{lo, hi - (first.inserted - first.removed) - lo,
                     hi + (then.inserted - then.removed) - lo};
}

} // namespace

TextBuffer::TextBuffer() = default;

TextBuffer::TextBuffer(const QString &text) : m_text(text)
{
    // One pass over the text as loaded: a start after every LF, and after
    // every CR that no LF follows.
    const QChar *data = text.constData();
    const qint64 n = text.size();
    for (qint64 i = 0; i < n; ++i) {
        const char16_t c = data[i].unicode();
        if (c > u'\r') // nearly every character: one test
            continue;
        if (c == u'\n') {
            m_index.append(i + 1);
        } else if (c == u'\r') {
            if (i + 1 < n && data[i + 1].unicode() == u'\n')
                ++i;
            m_index.append(i + 1);
        }
    }
}

qint64 TextBuffer::length() const
{
    return m_text.length();
}

QChar TextBuffer::at(qint64 offset) const
{
    return offset >= 0 && offset < length() ? m_text.at(offset) : QChar();
}

QString TextBuffer::mid(qint64 offset, qint64 count) const
{
    // [offset, offset + count) cut to [0, length()): a range that starts
    // before the text keeps only its part inside.
    if (count <= 0 || offset >= length() || (offset < 0 && offset + count <= 0))
        return QString();
    if (offset < 0) {
        count += offset;
        offset = 0;
    }
    return m_text.mid(offset, std::min(count, length() - offset));
}

QString TextBuffer::toString() const
{
    if (m_text.isOriginal())
        return m_text.original();
    if (!m_joinedValid) {
        m_joined = m_text.mid(0, length());
        m_joinedValid = true;
    }
    return m_joined;
}

qint64 TextBuffer::paragraphCount() const
{
    return m_index.count();
}

qint64 TextBuffer::paragraphStart(qint64 paragraph) const
{
    return m_index.start(std::clamp<qint64>(paragraph, 0, paragraphCount() - 1));
}

int TextBuffer::breakLength(qint64 paragraph) const
{
    paragraph = std::clamp<qint64>(paragraph, 0, paragraphCount() - 1);
    if (paragraph + 1 == paragraphCount())
        return 0;
    const qint64 start = m_index.start(paragraph);
    const qint64 end = m_index.start(paragraph + 1);
    return end - start >= 2 && m_text.at(end - 1) == u'\n' && m_text.at(end - 2) == u'\r' ? 2 : 1;
}

qint64 TextBuffer::paragraphLength(qint64 paragraph) const
{
    paragraph = std::clamp<qint64>(paragraph, 0, paragraphCount() - 1);
    const qint64 end = paragraph + 1 < paragraphCount() ? m_index.start(paragraph + 1) : length();
    return end - m_index.start(paragraph) - breakLength(paragraph);
}

QString TextBuffer::paragraphText(qint64 paragraph) const
{
    return m_text.mid(paragraphStart(paragraph), paragraphLength(paragraph));
}

qint64 TextBuffer::paragraphAt(qint64 offset) const
{
    return m_index.find(std::clamp<qint64>(offset, 0, length()));
}

void TextBuffer::clipRange(qint64 &offset, qint64 &count) const
{
    offset = std::clamp<qint64>(offset, 0, length());
    count = std::clamp<qint64>(count, 0, length() - offset);
}

void TextBuffer::insert(qint64 offset, const QString &text)
{
    replace(offset, 0, text);
}

void TextBuffer::remove(qint64 offset, qint64 count)
{
    replace(offset, count, QString());
}

void TextBuffer::replace(qint64 offset, qint64 count, const QString &text, bool joinLastStep)
{
    clipRange(offset, count);
    if (count == 0 && text.isEmpty())
        return;
    Step step;
    step.offset = offset;
    step.removedLength = count;
    step.insertedLength = text.size();
    step.removedFormats = formatSlice(offset, count);
    if (!text.isEmpty()) {
        const CharFormat inherited = offset > 0 ? formatAt(offset - 1) : formatAt(offset + count);
        if (!(inherited == CharFormat()))
            step.insertedFormats.push_back(FormatSpan{0, step.insertedLength, inherited});
    }
    step.inserted = m_text.store(text);
    step.removed = splice(offset, count, step.inserted, step.insertedLength, step.insertedFormats);
    const bool join = joinLastStep && m_groupDepth == 0 && !m_undo.empty() && m_redo.empty();
    step.group = m_groupDepth > 0 ? m_openGroup : join ? m_undo.back().group : m_nextGroup++;
    m_undo.push_back(std::move(step));
    m_redo.clear();
}

std::vector<PieceTable::Piece> TextBuffer::splice(qint64 offset, qint64 removed,
                                                  const std::vector<PieceTable::Piece> &pieces,
                                                  qint64 inserted,
                                                  const std::vector<FormatSpan> &formats)
{
    std::vector<PieceTable::Piece> gone = m_text.replace(offset, removed, pieces);
    spliceFormats(offset, removed, inserted, formats);
    updateIndex(offset, removed, inserted);
    m_joined = QString();
    m_joinedValid = false;
    return gone;
}

void TextBuffer::updateIndex(qint64 offset, qint64 removed, qint64 inserted)
{
    // Whether p starts a paragraph depends only on the characters at p - 1
    // and p, so the starts that can change are those in [offset, offset +
    // removed] before the edit, which become [offset, offset + inserted].
    // That takes in a CR before the edit meeting an LF after it, and a CR LF
    // pulled apart by text put between its two characters.
    const qint64 first = std::max<qint64>(offset, 1);
    const qint64 last = offset + inserted;
    std::vector<qint64> added;
    if (first <= last) {
        const qint64 n = length();
        const qint64 from = first - 1;
        const qint64 to = std::min(last + 1, n);
        char16_t prev = 0;
        qint64 q = from;
        m_text.forEachChunk(from, to - from, [&](const QChar *data, qint64 count) {
            for (qint64 i = 0; i < count; ++i, ++q) {
                const char16_t c = data[i].unicode();
                if (q > from && (prev == u'\n' || (prev == u'\r' && c != u'\n')))
                    added.push_back(q);
                prev = c;
            }
        });
        // The end of the text after a break starts the empty last paragraph.
        if (last == n && isBreak(prev))
            added.push_back(n);
    }
    m_index.edit(first, offset + removed, inserted - removed, added);
}

void TextBuffer::beginUndoGroup()
{
    if (m_groupDepth++ == 0)
        m_openGroup = m_nextGroup++;
}

void TextBuffer::endUndoGroup()
{
    if (m_groupDepth > 0 && --m_groupDepth == 0)
        m_openGroup = -1;
}

bool TextBuffer::canUndo() const
{
    return !m_undo.empty();
}

bool TextBuffer::canRedo() const
{
    return !m_redo.empty();
}

std::optional<EditRange> TextBuffer::undo()
{
    if (m_undo.empty())
        return std::nullopt;
    const int group = m_undo.back().group;
    std::optional<EditRange> range;
    while (!m_undo.empty() && m_undo.back().group == group) {
        Step step = std::move(m_undo.back());
        m_undo.pop_back();
        splice(step.offset, step.insertedLength, step.removed, step.removedLength,
               step.removedFormats);
        const EditRange done{step.offset, step.insertedLength, step.removedLength};
        range = range ? combine(*range, done) : done;
        m_redo.push_back(std::move(step));
    }
    return range;
}

std::optional<EditRange> TextBuffer::redo()
{
    if (m_redo.empty())
        return std::nullopt;
    const int group = m_redo.back().group;
    std::optional<EditRange> range;
    while (!m_redo.empty() && m_redo.back().group == group) {
        Step step = std::move(m_redo.back());
        m_redo.pop_back();
        splice(step.offset, step.removedLength, step.inserted, step.insertedLength,
               step.insertedFormats);
        const EditRange done{step.offset, step.removedLength, step.insertedLength};
        range = range ? combine(*range, done) : done;
        m_undo.push_back(std::move(step));
    }
    return range;
}

void TextBuffer::clearUndo()
{
    m_undo.clear();
    m_redo.clear();
}

const std::vector<FormatSpan> &TextBuffer::formats() const
{
    return m_formats;
}

void TextBuffer::setFormats(std::vector<FormatSpan> spans)
{
    m_formats = std::move(spans);
    normaliseFormats();
}

void TextBuffer::restyle(const std::function<void(CharFormat &)> &change)
{
    for (FormatSpan &span : m_formats)
        change(span.format);
    normaliseFormats();
    for (std::vector<Step> *history : {&m_undo, &m_redo})
        for (Step &step : *history)
            for (std::vector<FormatSpan> *spans : {&step.removedFormats, &step.insertedFormats})
                for (FormatSpan &span : *spans)
                    change(span.format);
}

CharFormat TextBuffer::formatAt(qint64 offset) const
{
    const auto it =
        std::partition_point(m_formats.begin(), m_formats.end(),
                             [&](const FormatSpan &s) { return s.start + s.length <= offset; });
    return it != m_formats.end() && it->start <= offset ? it->format : CharFormat();
}

std::vector<FormatSpan> TextBuffer::formatSlice(qint64 offset, qint64 count) const
{
    std::vector<FormatSpan> out;
    if (count <= 0)
        return out; // a span over the offset holds none of nothing
    const qint64 end = offset + count;
    auto it = std::partition_point(m_formats.begin(), m_formats.end(), [&](const FormatSpan &s) {
        return s.start + s.length <= offset;
    });
    for (; it != m_formats.end() && it->start < end; ++it) {
        const qint64 from = std::max(it->start, offset);
        const qint64 to = std::min(it->start + it->length, end);
        out.push_back(FormatSpan{from - offset, to - from, it->format});
    }
    return out;
}

void TextBuffer::spliceFormats(qint64 offset, qint64 removed, qint64 inserted,
                               const std::vector<FormatSpan> &slice)
{
    // Each character keeps its format through an edit; only the characters
    // of [offset, offset + removed) give way to `slice` over the inserted
    // ones. Undo and redo are the same splice with the other slice.
    const qint64 end = offset + removed;
    const qint64 delta = inserted - removed;
    auto &f = m_formats;
    const auto first = std::partition_point(
        f.begin(), f.end(), [&](const FormatSpan &s) { return s.start + s.length <= offset; });
    const auto after =
        std::partition_point(first, f.end(), [&](const FormatSpan &s) { return s.start < end; });
    // A span over an insertion point (removed == 0) lies on both sides of it.
    const auto straddles = [&](const FormatSpan &s) { return s.start < offset; };
    std::vector<FormatSpan> middle;
    middle.reserve(slice.size() + 2);
    if (first != after && straddles(*first))
        middle.push_back(FormatSpan{first->start, offset - first->start, first->format});
    for (const FormatSpan &s : slice)
        middle.push_back(FormatSpan{offset + s.start, s.length, s.format});
    if (first != after) {
        const FormatSpan &last = *(after - 1);
        if (last.start + last.length > end)
            middle.push_back(FormatSpan{end + delta, last.start + last.length - end, last.format});
    }
    const size_t i = size_t(first - f.begin());
    const size_t j = size_t(after - f.begin());
    for (size_t k = j; k < f.size(); ++k)
        f[k].start += delta;
    f.erase(f.begin() + qsizetype(i), f.begin() + qsizetype(j));
    f.insert(f.begin() + qsizetype(i), middle.begin(), middle.end());

    // Spans that now touch with the same format become one, as everywhere else.
    const size_t lo = i > 0 ? i - 1 : 0;
    const size_t hi = std::min(f.size(), i + middle.size() + 1);
    size_t out = lo;
    for (size_t k = lo + 1; k < hi; ++k) {
        FormatSpan &prev = f[out];
        if (prev.start + prev.length == f[k].start && prev.format == f[k].format)
            prev.length += f[k].length;
        else
            f[++out] = std::move(f[k]);
    }
    if (hi > lo)
        f.erase(f.begin() + qsizetype(out) + 1, f.begin() + qsizetype(hi));
}

void TextBuffer::changeFormat(qint64 offset, qint64 count,
                              const std::function<void(CharFormat &)> &change)
{
    clipRange(offset, count);
    if (count == 0)
        return;
    const qint64 end = offset + count;
    std::vector<FormatSpan> out;
    out.reserve(m_formats.size() + 2);
    qint64 cursor = offset; // next position of [offset, end) not yet covered
    for (const FormatSpan &span : m_formats) {
        const qint64 s = span.start, e = span.start + span.length;
        if (e <= offset || s >= end) {
            if (s >= end && cursor < end) {
                CharFormat plain;
                change(plain);
                out.push_back(FormatSpan{cursor, end - cursor, plain});
                cursor = end;
            }
            out.push_back(span);
            continue;
        }
        if (s < offset)
            out.push_back(FormatSpan{s, offset - s, span.format});
        const qint64 from = std::max(s, offset), to = std::min(e, end);
        if (cursor < from) {
            CharFormat plain;
            change(plain);
            out.push_back(FormatSpan{cursor, from - cursor, plain});
        }
        CharFormat changed = span.format;
        change(changed);
        out.push_back(FormatSpan{from, to - from, changed});
        cursor = to;
        if (e > end)
            out.push_back(FormatSpan{end, e - end, span.format});
    }
    if (cursor < end) {
        CharFormat plain;
        change(plain);
        out.push_back(FormatSpan{cursor, end - cursor, plain});
    }
    m_formats = std::move(out);
    normaliseFormats();
}

void TextBuffer::normaliseFormats()
{
    // Sorted, clipped to the text, without overlaps, empty or plain spans,
    // and with touching spans of one format joined: one form for one set of
    // formats, so equal formatting compares equal.
    std::stable_sort(m_formats.begin(), m_formats.end(),
                     [](const FormatSpan &a, const FormatSpan &b) { return a.start < b.start; });
    std::vector<FormatSpan> out;
    out.reserve(m_formats.size());
    const CharFormat plain;
    qint64 covered = 0;
    for (FormatSpan &span : m_formats) {
        const qint64 start = std::max(span.start, covered);
        const qint64 end = std::min(span.start + span.length, length());
        if (end <= start || span.format == plain)
            continue;
        covered = end;
        if (!out.empty() && out.back().start + out.back().length == start &&
            out.back().format == span.format)
            out.back().length = end - out.back().start;
        else
            out.push_back(FormatSpan{start, end - start, std::move(span.format)});
    }
    m_formats = std::move(out);
}

} // namespace qm
