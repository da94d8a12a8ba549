// Layout of the paragraphs on screen and its cache: blocks, pieces of long
// paragraphs, format ranges.
#include "textview/readingview_p.h"

namespace qm
{

using namespace readingview_detail;

// Where the piece after the one starting at `start` begins: a layout of the
// paragraph's next characters wraps them into lines, and the last line that
// starts within a piece's length (with characters enough after it to settle
// the break) starts the next piece. `start` being a line start of the whole
// paragraph's layout, so is the cut.
qint64 ReadingView::nextPieceStart(const Block &paragraph, qint64 start) const
{
    const qint64 end = paragraph.end();
    if (end - start <= kPiece)
        return end;
    const qint64 length = qMin(kPiece + kPieceLook, end - start);
    QTextLayout layout(m_buffer.mid(start, length));
    applyFontAndOptions(layout);
    layout.setFormats(spanRanges(start, start + length));
    const qreal width = layoutWidth();
    qint64 cut = 0;
    qint64 firstBreak = 0;
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        const qint64 lineStart = line.textStart();
        if (lineStart > 0 && firstBreak == 0)
            firstBreak = lineStart;
        if (lineStart > kPiece)
            break;
        if (lineStart > 0)
            cut = lineStart;
    }
    layout.endLayout();
    // A first line longer than a piece (a view wider than thousands of
    // characters) ends the piece at its own end.
    if (cut == 0)
        cut = firstBreak > 0 ? firstBreak : length;
    return start + cut;
}

ReadingView::Block ReadingView::blockAt(qint64 offset) const
{
    offset = std::clamp<qint64>(offset, 0, m_buffer.length());
    const qint64 p = m_buffer.paragraphAt(offset);
    const qint64 ps = m_buffer.paragraphStart(p);
    const qint64 pl = m_buffer.paragraphLength(p);
    const int bl = m_buffer.breakLength(p);
    if (pl <= kPiece)
        return Block{ps, pl, bl, p};
    // Offsets in the break belong to the last piece.
    const qint64 rel = qMin(offset, ps + pl - 1);
    const Block whole{ps, pl, bl, p};
    std::map<qint64, bool> &starts = m_pieces[ps];
    if (starts.empty())
        starts.emplace(ps, false);
    auto it = std::prev(starts.upper_bound(rel));
    for (;;) {
        const auto after = std::next(it);
        const qint64 next = after == starts.end() ? ps + pl : after->first;
        if (it->second) {
            if (next > rel)
                return Block{it->first, next - it->first, next == ps + pl ? bl : 0, p};
            it = after;
            continue;
        }
        if (rel - it->first > kFarPieces * kPiece) {
            // Far ahead of the pieces found: a layout begun a piece before
            // the place gives a line start to go on from (its lines may
            // differ from the whole paragraph's layout before it).
            const qint64 from = ps + ((rel - ps) / kPiece - 1) * kPiece;
            it = starts.emplace(nextPieceStart(whole, from), false).first;
            continue;
        }
        const qint64 found = nextPieceStart(whole, it->first);
        it->second = true;
        // A start found further on ends this piece where it is.
        if (found < next)
            starts.emplace(found, false);
    }
}

ReadingView::Block ReadingView::caretBlock(qint64 offset, bool caret) const
{
    const Block b = blockAt(offset);
    if (caret && m_upstream && m_preedit.isEmpty() && offset == b.start && b.start > 0) {
        const Block before = blockAt(b.start - 1);
        if (before.breakLength == 0 && before.paragraph == b.paragraph)
            return before;
    }
    return b;
}

// Whether a block's line is the last of its paragraph (not wrapped).
bool ReadingView::endsParagraph(const Block &b, const QTextLayout *layout, int line) const
{
    return line + 1 >= layout->lineCount() && (b.breakLength > 0 || !hasNextBlock(b));
}

bool ReadingView::hasNextBlock(const Block &b) const
{
    return b.breakLength > 0 || b.next() < m_buffer.length();
}

ReadingView::Block ReadingView::nextBlock(const Block &b) const
{
    return hasNextBlock(b) ? blockAt(b.next()) : b;
}

ReadingView::Block ReadingView::previousBlock(const Block &b) const
{
    return b.start > 0 ? blockAt(b.start - 1) : b;
}

qreal ReadingView::layoutWidth() const
{
    return qMax<qreal>(16, viewport()->width() - 2 * kMarginX);
}

// Where an offset stands in its block's layout, whose text holds the
// pre-edit text of an input method at the caret.
int ReadingView::layoutPosition(const Block &b, qint64 offset) const
{
    int pos = int(bound(0, offset - b.start, b.length));
    if (!m_preedit.isEmpty() && offset >= m_caret && blockAt(m_caret).start == b.start)
        pos += offset == m_caret ? m_preeditCursor : int(m_preedit.size());
    return pos;
}

// The line an offset is shown on. The end of a wrapped line is the start of
// the next one; the caret that reached it from the line before (End, a click
// or a move past that line's end) is shown at the end of the line before.
QTextLine ReadingView::lineOf(QTextLayout *layout, int pos, bool caret) const
{
    const QTextLine line = layout->lineForTextPosition(pos);
    if (caret && m_upstream && m_preedit.isEmpty() && line.isValid() && line.lineNumber() > 0 &&
        line.textStart() == pos)
        return layout->lineAt(line.lineNumber() - 1);
    return line;
}

// The position nearest to x on a line. xToCursor never gives the end of a
// wrapped line (the next line's start); past the middle of its last
// character that end is meant, shown on this line.
int ReadingView::cursorAt(const QTextLine &line, bool lastLine, qreal x) const
{
    int pos = line.xToCursor(x, QTextLine::CursorBetweenCharacters);
    m_hitUpstream = false;
    if (!lastLine && line.textLength() > 0) {
        const int end = line.textStart() + line.textLength();
        if (pos >= end - 1 && x > (line.cursorToX(end - 1) + line.cursorToX(end)) / 2) {
            pos = end;
            m_hitUpstream = true;
        }
    }
    return pos;
}

void ReadingView::applyFontAndOptions(QTextLayout &layout) const
{
    layout.setFont(font());
    QTextOption option;
    // Chinese text breaks between any two characters, the line-breaking
    // rules keeping closing marks off the start of a line.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTabStopDistance(QFontMetricsF(font()).horizontalAdvance(QLatin1Char(' ')) * 8);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
}

// The formats of the spans over [from, to), counted from `from`.
QList<QTextLayout::FormatRange> ReadingView::spanRanges(qint64 from, qint64 to) const
{
    QList<QTextLayout::FormatRange> out;
    const std::vector<FormatSpan> &spans = m_buffer.formats();
    auto it =
        std::upper_bound(spans.begin(), spans.end(), from,
                         [](qint64 at, const FormatSpan &s) { return at < s.start + s.length; });
    for (; it != spans.end() && it->start < to; ++it) {
        const qint64 a = qMax(it->start, from) - from;
        const qint64 z = qMin(it->start + it->length, to) - from;
        if (z <= a)
            continue;
        QTextLayout::FormatRange r;
        r.start = int(a);
        r.length = int(z - a);
        r.format = charFormatOf(it->format);
        out.append(r);
    }
    return out;
}

QList<QTextLayout::FormatRange> ReadingView::formatRanges(const Block &b) const
{
    QList<QTextLayout::FormatRange> out = spanRanges(b.start, b.end());
    // The pre-edit text of an input method sits inside the layout's text.
    const bool preedit = !m_preedit.isEmpty() && blockAt(m_caret).start == b.start;
    const qint64 preeditAt = m_caret - b.start;
    if (preedit) {
        for (QTextLayout::FormatRange &r : out) {
            const qint64 end = r.start + r.length;
            if (r.start >= preeditAt)
                r.start += int(m_preedit.size());
            else if (end >= preeditAt)
                r.length += int(m_preedit.size());
        }
    }
    if (preedit) {
        // The input method's own formats; without any, the pre-edit text is
        // underlined.
        if (m_preeditFormats.isEmpty()) {
            QTextLayout::FormatRange r;
            r.start = int(preeditAt);
            r.length = int(m_preedit.size());
            r.format.setFontUnderline(true);
            out.append(r);
        }
        for (QTextLayout::FormatRange r : m_preeditFormats) {
            r.start += int(preeditAt);
            out.append(r);
        }
    }
    return out;
}

ReadingView::Laid &ReadingView::laid(const Block &b) const
{
    const auto found = m_layouts.find(b.start);
    if (found != m_layouts.end()) {
        m_lru.splice(m_lru.begin(), m_lru, found->second.second);
        return found->second.first;
    }
    Laid entry;
    ++m_layoutsMade;
    entry.layout = std::make_unique<QTextLayout>(m_buffer.mid(b.start, b.length));
    QTextLayout &layout = *entry.layout;
    applyFontAndOptions(layout);
    if (!m_preedit.isEmpty() && blockAt(m_caret).start == b.start)
        layout.setPreeditArea(int(m_caret - b.start), m_preedit);
    layout.setFormats(formatRanges(b));
    const qreal width = layoutWidth();
    qreal y = 0;
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLeadingIncluded(true);
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        // Whole pixels, so a page is a whole number of lines.
        y += std::ceil(line.height());
    }
    layout.endLayout();
    entry.height = qMax<qreal>(y, 1);
    while (m_layouts.size() >= kCachedLayouts) {
        m_layouts.erase(m_lru.back());
        m_lru.pop_back();
    }
    m_lru.push_front(b.start);
    auto [it, inserted] =
        m_layouts.emplace(b.start, std::make_pair(std::move(entry), m_lru.begin()));
    Q_UNUSED(inserted);
    return it->second.first;
}

void ReadingView::dropLayouts()
{
    m_layouts.clear();
    m_lru.clear();
    m_endTop.reset();
    m_pieces.clear();
}

// After an edit of [from, to) (old offsets) that moved the text after it by
// delta: the layouts of the paragraphs around the edit go, those after it
// are kept under their new start.
void ReadingView::editLayouts(qint64 from, qint64 to, qint64 delta)
{
    m_endTop.reset();
    const qint64 pFrom = m_buffer.paragraphAt(from);
    const qint64 low = m_buffer.paragraphStart(qMax<qint64>(0, pFrom - 1));
    const qint64 pTo = qMin(m_buffer.paragraphAt(to + delta) + 1, m_buffer.paragraphCount() - 1);
    const qint64 high =
        m_buffer.paragraphStart(pTo) + m_buffer.paragraphLength(pTo) + m_buffer.breakLength(pTo);
    decltype(m_layouts) kept;
    std::list<qint64> order;
    for (const qint64 start : m_lru) {
        auto it = m_layouts.find(start);
        qint64 now = -1;
        if (start < low)
            now = start;
        else if (start >= to && start + delta >= high)
            now = start + delta;
        if (now < 0)
            continue;
        order.push_back(now);
        kept.emplace(now, std::make_pair(std::move(it->second.first), std::prev(order.end())));
    }
    m_layouts = std::move(kept);
    m_lru = std::move(order);
    // Piece starts: those of paragraphs after the edit move with the text;
    // in a paragraph before it, a start stays while the text that settled
    // it lies wholly before the edit; a paragraph begun inside it goes.
    decltype(m_pieces) pieces;
    for (auto &[start, starts] : m_pieces) {
        if (start > to) {
            std::map<qint64, bool> moved;
            for (const auto &[s, linked] : starts)
                moved.emplace_hint(moved.end(), s + delta, linked);
            pieces.emplace(start + delta, std::move(moved));
        } else if (start < from) {
            auto cut = starts.upper_bound(start);
            while (cut != starts.end() && cut->first + kPiece + kPieceLook <= from)
                ++cut;
            starts.erase(cut, starts.end());
            std::prev(starts.end())->second = false;
            pieces.emplace(start, std::move(starts));
        }
    }
    m_pieces = std::move(pieces);
}

// ---- places -----------------------------------------------------------------

qreal ReadingView::viewHeight() const
{
    return qMax<qreal>(1, viewport()->height() - kMarginTop);
}

int ReadingView::lineAtY(QTextLayout *layout, qreal y) const
{
    const int n = layout->lineCount();
    for (int i = 0; i < n; ++i) {
        const QTextLine line = layout->lineAt(i);
        if (y < line.y() + std::ceil(line.height()))
            return i;
    }
    return qMax(0, n - 1);
}

void ReadingView::relayoutKeepingTop()
{
    // The top is read from the layouts that are on screen now, before they go.
    const qint64 top = topPosition();
    dropLayouts();
    m_top = placeOf(top);
    updateScrollBar();
    viewport()->update();
}

void ReadingView::stepFontSize(double step)
{
    bool restyled = false;
    m_buffer.restyle([step, &restyled](CharFormat &f) {
        if (f.pointSize <= 0)
            return; // the view's own size
        const double stepped = steppedFontSize(f.pointSize, step);
        restyled = restyled || stepped != f.pointSize;
        f.pointSize = stepped;
    });
    QFont f = font();
    const double points = f.pointSizeF();
    const double stepped = points > 0 ? steppedFontSize(points, step) : points;
    if (stepped != points) {
        f.setPointSizeF(stepped);
        setFont(f); // lays out again through the font change
    } else if (restyled) {
        relayoutKeepingTop();
    }
}

} // namespace qm
