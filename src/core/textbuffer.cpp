#include "core/textbuffer.h"

#include <algorithm>

namespace qm
{

TextBuffer::TextBuffer() : m_starts{0} {}

TextBuffer::TextBuffer(const QString &text) : m_text(text)
{
    rebuildIndex();
}

void TextBuffer::rebuildIndex()
{
    m_starts.assign(1, 0);
    const QChar *data = m_text.constData();
    const qint64 n = m_text.size();
    for (qint64 i = 0; i < n; ++i) {
        const char16_t c = data[i].unicode();
        if (c == u'\r') {
            if (i + 1 < n && data[i + 1].unicode() == u'\n')
                ++i;
            m_starts.push_back(i + 1);
        } else if (c == u'\n') {
            m_starts.push_back(i + 1);
        }
    }
}

qint64 TextBuffer::length() const
{
    return m_text.size();
}

QChar TextBuffer::at(qint64 offset) const
{
    return offset >= 0 && offset < length() ? m_text.at(offset) : QChar();
}

QString TextBuffer::mid(qint64 offset, qint64 count) const
{
    clipRange(offset, count);
    return m_text.mid(offset, count);
}

QString TextBuffer::toString() const
{
    return m_text;
}

qint64 TextBuffer::paragraphCount() const
{
    return qint64(m_starts.size());
}

qint64 TextBuffer::paragraphStart(qint64 paragraph) const
{
    paragraph = std::clamp<qint64>(paragraph, 0, paragraphCount() - 1);
    return m_starts[size_t(paragraph)];
}

int TextBuffer::breakLength(qint64 paragraph) const
{
    paragraph = std::clamp<qint64>(paragraph, 0, paragraphCount() - 1);
    if (paragraph + 1 == paragraphCount())
        return 0;
    const qint64 start = m_starts[size_t(paragraph)];
    const qint64 end = m_starts[size_t(paragraph) + 1];
    return end - start >= 2 && m_text.at(end - 1) == u'\n' && m_text.at(end - 2) == u'\r' ? 2 : 1;
}

qint64 TextBuffer::paragraphLength(qint64 paragraph) const
{
    paragraph = std::clamp<qint64>(paragraph, 0, paragraphCount() - 1);
    const qint64 end =
        paragraph + 1 < paragraphCount() ? m_starts[size_t(paragraph) + 1] : length();
    return end - m_starts[size_t(paragraph)] - breakLength(paragraph);
}

QString TextBuffer::paragraphText(qint64 paragraph) const
{
    return m_text.mid(paragraphStart(paragraph), paragraphLength(paragraph));
}

qint64 TextBuffer::paragraphAt(qint64 offset) const
{
    offset = std::clamp<qint64>(offset, 0, length());
    const auto it = std::upper_bound(m_starts.begin(), m_starts.end(), offset);
    return qint64(it - m_starts.begin()) - 1;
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

void TextBuffer::replace(qint64 offset, qint64 count, const QString &text)
{
    clipRange(offset, count);
    if (count == 0 && text.isEmpty())
        return;
    applyEdit(offset, count, text, true);
}

void TextBuffer::applyEdit(qint64 offset, qint64 count, const QString &text, bool record)
{
    if (record) {
        const int group = m_groupDepth > 0 ? m_openGroup : m_nextGroup++;
        m_undo.push_back(Step{offset, m_text.mid(offset, count), text, group});
        m_redo.clear();
    }
    m_text.replace(offset, count, text);
    moveFormats(offset, count, text.size());
    rebuildIndex();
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
    EditRange range{};
    bool first = true;
    while (!m_undo.empty() && m_undo.back().group == group) {
        Step step = std::move(m_undo.back());
        m_undo.pop_back();
        applyEdit(step.offset, step.inserted.size(), step.removed, false);
        // Steps come off in reverse, so the last one undone is the earliest.
        if (first || step.offset <= range.offset)
            range =
                EditRange{step.offset, qint64(step.inserted.size()), qint64(step.removed.size())};
        first = false;
        m_redo.push_back(std::move(step));
    }
    return range;
}

std::optional<EditRange> TextBuffer::redo()
{
    if (m_redo.empty())
        return std::nullopt;
    const int group = m_redo.back().group;
    EditRange range{};
    while (!m_redo.empty() && m_redo.back().group == group) {
        Step step = std::move(m_redo.back());
        m_redo.pop_back();
        applyEdit(step.offset, step.removed.size(), step.inserted, false);
        range = EditRange{step.offset, qint64(step.removed.size()), qint64(step.inserted.size())};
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

void TextBuffer::moveFormats(qint64 offset, qint64 removed, qint64 inserted)
{
    if (m_formats.empty())
        return;
    const auto afterRemoval = [&](qint64 x) {
        if (x <= offset)
            return x;
        return x >= offset + removed ? x - removed : offset;
    };
    for (FormatSpan &span : m_formats) {
        qint64 start = afterRemoval(span.start);
        qint64 end = afterRemoval(span.start + span.length);
        // New text takes the format of the character before it, or of the
        // first character when it goes in at the very start.
        const bool extends = offset > 0 ? (start < offset && offset <= end) : start == 0 && end > 0;
        if (extends)
            end += inserted;
        else if (start >= offset)
            start += inserted, end += inserted;
        span.start = start;
        span.length = end - start;
    }
    normaliseFormats();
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
    std::sort(out.begin(), out.end(),
              [](const FormatSpan &a, const FormatSpan &b) { return a.start < b.start; });
    m_formats = std::move(out);
    normaliseFormats();
}

void TextBuffer::normaliseFormats()
{
    std::vector<FormatSpan> out;
    out.reserve(m_formats.size());
    const CharFormat plain;
    for (FormatSpan &span : m_formats) {
        if (span.length <= 0 || span.format == plain)
            continue;
        if (!out.empty() && out.back().start + out.back().length == span.start &&
            out.back().format == span.format)
            out.back().length += span.length;
        else
            out.push_back(std::move(span));
    }
    m_formats = std::move(out);
}

} // namespace qm
