#include "textview/readingview.h"

#include "core/fontsize.h"
#include "textview/fonts.h"
#include "textview/readingviewaccessible.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethod>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QStyleHints>
#include <QTextBoundaryFinder>
#include <QTextLine>

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

namespace qm
{

namespace
{

// A paragraph longer than this is laid out in pieces of at most this size.
constexpr qint64 kPiece = 4096;
// Characters laid out past a piece's end to find where its last line ends.
constexpr qint64 kPieceLook = 256;
// How many pieces ahead of those found a place may lie before the pieces
// are found afresh near it instead of one after the other (about a second).
constexpr qint64 kFarPieces = 512;
constexpr qreal kMarginX = 4;
constexpr qreal kMarginTop = 2;
// Layouts kept: a few screens' worth, and the last page (for the scroll bar).
constexpr size_t kCachedLayouts = 400;
// Above this many characters a change is not handed to the accessibility
// bus as text (a screen reader asks for what it needs).
constexpr qint64 kAccessibleTextEventLimit = 1 << 20;
// No place on or near the screen.
constexpr qreal kNoY = -1e18;

// qBound for offsets, whatever mix of int and qint64 it is given.
qint64 bound(qint64 low, qint64 value, qint64 high)
{
    return std::clamp(value, low, high);
}

// A blank ends a run of typing (it is undone with the word before it).
bool endsInBlank(const QString &text)
{
    return !text.isEmpty() && text.back().isSpace();
}

QTextCharFormat charFormatOf(const CharFormat &f)
{
    QTextCharFormat out;
    if (f.bold)
        out.setFontWeight(QFont::Bold);
    if (f.italic)
        out.setFontItalic(true);
    if (f.underline)
        out.setFontUnderline(true);
    if (f.pointSize > 0)
        out.setFontPointSize(f.pointSize);
    if (f.color)
        out.setForeground(QColor(QRgb(*f.color)));
    if (!f.fontFamily.isEmpty()) {
        QStringList families{f.fontFamily};
        families += songtiFamilies();
        out.setFontFamilies(families);
    }
    return out;
}

QStringList localFiles(const QMimeData *mime)
{
    QStringList paths;
    if (!mime || !mime->hasUrls())
        return paths;
    for (const QUrl &url : mime->urls())
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    return paths;
}

} // namespace

ReadingView::ReadingView(QWidget *parent) : QAbstractScrollArea(parent)
{
    installReadingViewAccessibleFactory();
    setFont(songti(18));
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled, true);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(false);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    QScrollBar *bar = verticalScrollBar();
    connect(bar, &QAbstractSlider::actionTriggered, this, &ReadingView::onScrollBarAction);
    connect(bar, &QAbstractSlider::valueChanged, this, &ReadingView::onScrollBarValue);
    setAcceptFileDrops(false);
    updateScrollBar();
}

ReadingView::~ReadingView() = default;

// ---- blocks -----------------------------------------------------------------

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

bool ReadingView::isBefore(const Place &a, const Place &b) const
{
    return a.block < b.block || (a.block == b.block && a.y < b.y - 0.5);
}

ReadingView::Place ReadingView::placeOf(qint64 offset, bool caret) const
{
    const Block b = caretBlock(offset, caret);
    QTextLayout *layout = layoutOf(b);
    const QTextLine line = lineOf(layout, layoutPosition(b, offset), caret);
    return Place{b.start, line.isValid() ? line.y() : 0};
}

// The top at the end of the text: the last line at the bottom of the view,
// the top line whole.
ReadingView::Place ReadingView::endTop() const
{
    if (m_endTop)
        return *m_endTop;
    const qreal h = viewHeight();
    Block b = blockAt(m_buffer.length());
    qreal acc = laid(b).height;
    while (acc < h && b.start > 0) {
        b = previousBlock(b);
        acc += laid(b).height;
    }
    const Place p = acc > h ? firstLineFrom(b, acc - h) : Place{b.start, 0};
    m_endTop = p;
    return p;
}

ReadingView::Place ReadingView::firstLineFrom(const Block &b, qreal y) const
{
    // The first whole line of b at or below y; past its last line, the next block.
    QTextLayout *layout = layoutOf(b);
    for (int i = 0; i < layout->lineCount(); ++i)
        if (layout->lineAt(i).y() >= y - 0.5)
            return Place{b.start, layout->lineAt(i).y()};
    return Place{nextBlock(b).start, 0};
}

void ReadingView::setTop(const Place &p)
{
    m_top = p;
    updateScrollBar();
    viewport()->update();
}

qint64 ReadingView::topPosition() const
{
    const Block b = blockAt(m_top.block);
    QTextLayout *layout = layoutOf(b);
    const int line = lineAtY(layout, m_top.y);
    qint64 pos = layout->lineAt(line).textStart();
    if (!m_preedit.isEmpty() && blockAt(m_caret).start == b.start && pos > m_caret - b.start)
        pos = qMax<qint64>(m_caret - b.start, pos - m_preedit.size());
    return b.start + qMin<qint64>(pos, b.length);
}

void ReadingView::scrollToTop(qint64 offset)
{
    setTop(placeOf(normalised(offset)));
}

void ReadingView::stepLines(Block &b, QTextLayout *&layout, int &li, int lines) const
{
    // Line by line across block ends, stopping at either end of the text.
    while (lines > 0) {
        if (li + 1 < layout->lineCount()) {
            ++li;
        } else if (hasNextBlock(b)) {
            b = nextBlock(b);
            layout = layoutOf(b);
            li = 0;
        } else {
            break;
        }
        --lines;
    }
    while (lines < 0) {
        if (li > 0) {
            --li;
        } else if (b.start > 0) {
            b = previousBlock(b);
            layout = layoutOf(b);
            li = layout->lineCount() - 1;
        } else {
            break;
        }
        ++lines;
    }
}

void ReadingView::scrollLines(int lines)
{
    Block b = blockAt(m_top.block);
    QTextLayout *layout = layoutOf(b);
    int li = lineAtY(layout, m_top.y);
    const bool down = lines > 0;
    stepLines(b, layout, li, lines);
    Place p{b.start, layout->lineAt(li).y()};
    if (down) {
        // Scrolling stops with the last line at the bottom (or where a page
        // turn beyond it left the view).
        const Place end = endTop();
        if (isBefore(end, p))
            p = isBefore(end, m_top) ? m_top : end;
    }
    setTop(p);
}

bool ReadingView::endVisible() const
{
    Block b = blockAt(m_top.block);
    qreal bottom = laid(b).height - m_top.y;
    const qreal h = viewHeight();
    for (;;) {
        if (!hasNextBlock(b))
            return bottom <= h + 0.5;
        if (bottom > h + 0.5)
            return false;
        b = nextBlock(b);
        bottom += laid(b).height;
    }
}

// The y of an offset's line in view coordinates (0: the top line's top),
// when it lies within reach of the screen (two screens above or below);
// otherwise kNoY.
qreal ReadingView::caretY(qint64 offset, qreal *height, bool caret) const
{
    const Block cb = caretBlock(offset, caret);
    QTextLayout *cl = layoutOf(cb);
    const int pos = layoutPosition(cb, offset);
    const QTextLine line = lineOf(cl, pos, caret);
    const qreal lineY = line.isValid() ? line.y() : 0;
    if (height)
        *height = line.isValid() ? std::ceil(line.height()) : QFontMetricsF(font()).height();
    const qreal h = viewHeight();
    if (cb.start >= m_top.block) {
        Block b = blockAt(m_top.block);
        qreal y = -m_top.y;
        while (b.start < cb.start) {
            y += laid(b).height;
            if (y > 2 * h || !hasNextBlock(b))
                return kNoY;
            b = nextBlock(b);
        }
        return b.start == cb.start ? y + lineY : kNoY;
    }
    Block b = blockAt(m_top.block);
    qreal y = -m_top.y;
    while (b.start > cb.start) {
        b = previousBlock(b);
        y -= laid(b).height;
        if (y < -2 * h || b.start == 0)
            break;
    }
    return b.start == cb.start ? y + lineY : kNoY;
}

void ReadingView::ensureCaretVisible()
{
    if (!isVisible())
        m_pendingEnsure = true;
    qreal lineHeight = 0;
    const qreal y = caretY(m_caret, &lineHeight, true);
    const qreal h = viewHeight();
    const Place caretPlace = placeOf(m_caret, true);
    if (y != kNoY && y >= -0.5 && y + lineHeight <= h + 0.5)
        return;
    if (isBefore(caretPlace, m_top) || (y != kNoY && y < 0)) {
        setTop(caretPlace);
        return;
    }
    // Below the screen: the caret's line becomes the bottom line.
    Block b = blockAt(caretPlace.block);
    qreal above = caretPlace.y + lineHeight - h; // the top, in b's coordinates
    while (above < 0 && b.start > 0) {
        b = previousBlock(b);
        above += laid(b).height;
    }
    Place top = above > 0 ? firstLineFrom(b, above) : Place{b.start, 0};
    // A line taller than the view shows from its top.
    if (isBefore(caretPlace, top))
        top = caretPlace;
    setTop(top);
}

bool ReadingView::caretOnScreen() const
{
    qreal lineHeight = 0;
    const qreal y = caretY(m_caret, &lineHeight, true);
    return y != kNoY && y >= -0.5 && y + lineHeight <= viewHeight() + 0.5;
}

void ReadingView::followScroll()
{
    // A reader's place is the page on screen; an editor's caret stays put,
    // and so does a selection (to be copied).
    if (!m_locked || hasSelection() || caretOnScreen())
        return;
    endPreedit();
    m_caret = m_anchor = topPosition();
    m_upstream = false;
    m_goalX = -1;
    caretMoved(false);
    emit caretFollowedScroll();
}

qint64 ReadingView::readingPlace() const
{
    if (m_locked && !caretOnScreen())
        return topPosition();
    return m_caret;
}

void ReadingView::setCaretAtTop(qint64 offset)
{
    if (offset < 0)
        return;
    moveCaret(offset, false);
    setTop(placeOf(m_caret, true));
}

// ---- hit testing and caret geometry -----------------------------------------

qint64 ReadingView::offsetAtDocPoint(qreal x, qreal yFromTop) const
{
    Block b = blockAt(m_top.block);
    qreal y = yFromTop + m_top.y;
    while (y < 0 && b.start > 0) {
        b = previousBlock(b);
        y += laid(b).height;
    }
    while (y >= laid(b).height && hasNextBlock(b)) {
        y -= laid(b).height;
        b = nextBlock(b);
    }
    QTextLayout *layout = layoutOf(b);
    if (y < 0)
        return b.start;
    const QTextLine line = layout->lineAt(lineAtY(layout, y));
    int pos = cursorAt(line, endsParagraph(b, layout, line.lineNumber()), x - kMarginX);
    if (!m_preedit.isEmpty() && blockAt(m_caret).start == b.start) {
        const int at = int(m_caret - b.start);
        if (pos > at)
            pos = qMax(at, pos - int(m_preedit.size()));
    }
    return normalised(b.start + bound(0, pos, b.length));
}

qint64 ReadingView::offsetAt(const QPoint &viewportPoint) const
{
    return offsetAtDocPoint(viewportPoint.x(), viewportPoint.y() - kMarginTop);
}

qreal ReadingView::caretX(qint64 offset, bool caret) const
{
    const Block b = caretBlock(offset, caret);
    QTextLayout *layout = layoutOf(b);
    const int pos = layoutPosition(b, offset);
    const QTextLine line = lineOf(layout, pos, caret);
    return line.isValid() ? line.cursorToX(pos) + kMarginX : kMarginX;
}

QRect ReadingView::offsetRect(qint64 offset) const
{
    offset = normalised(offset);
    qreal height = 0;
    const qreal y = caretY(offset, &height);
    if (y == kNoY)
        return {};
    const qreal x = caretX(offset);
    qreal width = 1;
    if (offset < length()) {
        const Block b = blockAt(offset);
        QTextLayout *layout = layoutOf(b);
        const int pos = int(offset - b.start);
        const QTextLine line = layout->lineForTextPosition(pos);
        if (line.isValid() && pos < b.length && pos + 1 <= line.textStart() + line.textLength())
            width = qMax<qreal>(1, line.cursorToX(pos + 1) - line.cursorToX(pos));
    }
    return QRectF(x, kMarginTop + y, width, height).toAlignedRect();
}

QRect ReadingView::caretRect() const
{
    qreal height = 0;
    const qreal y = caretY(m_caret, &height, true);
    if (y == kNoY)
        return {};
    return QRectF(caretX(m_caret, true), kMarginTop + y, 1, height).toAlignedRect();
}

// ---- caret movement ---------------------------------------------------------

qint64 ReadingView::normalised(qint64 offset) const
{
    offset = std::clamp<qint64>(offset, 0, m_buffer.length());
    // Between the CR and the LF of a break is the line end.
    if (offset > 0 && m_buffer.at(offset) == u'\n' && m_buffer.at(offset - 1) == u'\r')
        --offset;
    return offset;
}

qint64 ReadingView::nextCursorOffset(qint64 offset, bool word) const
{
    if (offset >= m_buffer.length())
        return m_buffer.length();
    const Block b = blockAt(offset);
    if (offset >= b.end())
        return b.next(); // over the line break
    const int pos = int(offset - b.start);
    QTextLayout *layout = layoutOf(b);
    return b.start + layout->nextCursorPosition(pos, word ? QTextLayout::SkipWords
                                                          : QTextLayout::SkipCharacters);
}

qint64 ReadingView::previousCursorOffset(qint64 offset, bool word) const
{
    if (offset <= 0)
        return 0;
    const qint64 p = m_buffer.paragraphAt(offset);
    if (offset == m_buffer.paragraphStart(p))
        return m_buffer.paragraphStart(p - 1) + m_buffer.paragraphLength(p - 1);
    const Block b = blockAt(offset - 1);
    QTextLayout *layout = layoutOf(b);
    return b.start + layout->previousCursorPosition(int(offset - b.start),
                                                    word ? QTextLayout::SkipWords
                                                         : QTextLayout::SkipCharacters);
}

qint64 ReadingView::lineStartOffset(qint64 offset) const
{
    const Block b = caretBlock(offset, offset == m_caret);
    const QTextLine line = lineOf(layoutOf(b), int(offset - b.start), offset == m_caret);
    return line.isValid() ? b.start + line.textStart() : b.start;
}

qint64 ReadingView::lineEndOffset(qint64 offset) const
{
    const Block b = caretBlock(offset, offset == m_caret);
    QTextLayout *layout = layoutOf(b);
    const QTextLine line = lineOf(layout, int(offset - b.start), offset == m_caret);
    m_hitUpstream = false;
    if (!line.isValid())
        return b.end();
    // The end of a wrapped line: shown there, not at the next line's start.
    m_hitUpstream = !endsParagraph(b, layout, line.lineNumber());
    return qMin(b.start + line.textStart() + line.textLength(), b.end());
}

qint64 ReadingView::verticalMove(qint64 offset, int lines)
{
    if (m_goalX < 0)
        m_goalX = caretX(offset, offset == m_caret);
    Block b = caretBlock(offset, offset == m_caret);
    QTextLayout *layout = layoutOf(b);
    const QTextLine start = lineOf(layout, int(offset - b.start), offset == m_caret);
    int li = start.isValid() ? start.lineNumber() : 0;
    stepLines(b, layout, li, lines);
    const QTextLine line = layout->lineAt(li);
    const int pos = cursorAt(line, endsParagraph(b, layout, li), m_goalX - kMarginX);
    return normalised(b.start + bound(0, pos, b.length));
}

void ReadingView::moveCaret(qint64 offset, bool select, bool keepGoalX, bool upstream)
{
    endPreedit();
    m_runOpen = false;
    offset = normalised(offset);
    const bool hadSelection = hasSelection();
    m_caret = offset;
    m_upstream = upstream;
    if (!select)
        m_anchor = offset;
    if (!keepGoalX)
        m_goalX = -1;
    caretMoved(true);
    if (QAccessible::isActive() && (hadSelection || hasSelection())) {
        QAccessibleTextSelectionEvent ev(this, int(qMin<qint64>(selectionStart(), INT_MAX)),
                                         int(qMin<qint64>(selectionEnd(), INT_MAX)));
        ev.setCursorPosition(int(qMin<qint64>(m_caret, INT_MAX)));
        QAccessible::updateAccessibility(&ev);
    }
}

void ReadingView::caretMoved(bool scroll)
{
    if (m_typingColourAt != m_caret)
        m_typingColour.reset();
    if (scroll)
        ensureCaretVisible();
    restartBlink();
    viewport()->update();
    if (hasFocus())
        QGuiApplication::inputMethod()->update(Qt::ImQueryInput);
    notifyAccessibleCaret();
}

void ReadingView::notifyAccessibleCaret()
{
    if (!QAccessible::isActive())
        return;
    QAccessibleTextCursorEvent ev(this, int(qMin<qint64>(m_caret, INT_MAX)));
    QAccessible::updateAccessibility(&ev);
}

void ReadingView::restartBlink()
{
    m_caretShown = true;
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    if (hasFocus() && flash > 0)
        m_blink.start(flash / 2, this);
    else
        m_blink.stop();
}

ReadingView::Place ReadingView::pageDownTop() const
{
    // The first line not wholly on screen becomes the top line.
    const qreal h = viewHeight();
    Block b = blockAt(m_top.block);
    QTextLayout *layout = layoutOf(b);
    int li = lineAtY(layout, m_top.y);
    qreal y = 0;
    for (;;) {
        const qreal lh = std::ceil(layout->lineAt(li).height());
        if (y + lh > h + 0.5 && y > 0)
            break;
        y += lh;
        if (li + 1 < layout->lineCount()) {
            ++li;
        } else if (hasNextBlock(b)) {
            b = nextBlock(b);
            layout = layoutOf(b);
            li = 0;
        } else {
            break;
        }
    }
    return Place{b.start, layout->lineAt(li).y()};
}

ReadingView::Place ReadingView::pageUpTop(bool *reachedStart) const
{
    // The highest line whose top is at most a screen above the top line.
    const qreal h = viewHeight();
    Block b = blockAt(m_top.block);
    QTextLayout *layout = layoutOf(b);
    int li = lineAtY(layout, m_top.y);
    qreal up = 0;
    bool start = false;
    for (;;) {
        Block pb = b;
        QTextLayout *pl = layout;
        int pli = li;
        if (pli > 0) {
            --pli;
        } else if (pb.start > 0) {
            pb = previousBlock(pb);
            pl = layoutOf(pb);
            pli = pl->lineCount() - 1;
        } else {
            start = true;
            break;
        }
        const qreal lh = std::ceil(pl->lineAt(pli).height());
        if (up + lh > h + 0.5)
            break;
        up += lh;
        b = pb;
        layout = pl;
        li = pli;
    }
    if (reachedStart)
        *reachedStart = start;
    return Place{b.start, layout->lineAt(li).y()};
}

// A locked view pages from the page on screen, not from a caret left
// elsewhere (the end of a selection).
void ReadingView::pageFromScreen(bool select)
{
    if (!m_locked || caretOnScreen())
        return;
    m_caret = topPosition();
    if (!select)
        m_anchor = m_caret;
    m_upstream = false;
    m_goalX = -1;
}

// Page Down and Page Up turn exactly one screen of whole lines, so a page
// down and a page up bring back the same top line. The caret keeps its
// place on the screen; on the last page Page Down takes it to the last line
// (and then leaves it there), on the first page Page Up to the first line.
// A page down may leave the last page short, as a book's last page is.
void ReadingView::pageDown(bool select)
{
    pageFromScreen(select);
    ensureCaretVisible();
    if (m_goalX < 0)
        m_goalX = caretX(m_caret, true);
    if (endVisible()) {
        const Block last = blockAt(m_buffer.length());
        QTextLayout *layout = layoutOf(last);
        const int pos = layout->lineAt(layout->lineCount() - 1).xToCursor(m_goalX - kMarginX);
        moveCaret(last.start + bound(0, pos, last.length), select, true);
        return;
    }
    const qreal caretTop = caretY(m_caret, nullptr, true);
    setTop(pageDownTop());
    const qint64 to = offsetAtDocPoint(m_goalX, (caretTop == kNoY ? 0 : caretTop) + 1);
    moveCaret(to, select, true, m_hitUpstream);
}

void ReadingView::pageUp(bool select)
{
    pageFromScreen(select);
    ensureCaretVisible();
    if (m_goalX < 0)
        m_goalX = caretX(m_caret, true);
    const qreal caretTop = caretY(m_caret, nullptr, true);
    bool reachedStart = false;
    setTop(pageUpTop(&reachedStart));
    if (reachedStart) {
        const Block first = blockAt(0);
        QTextLayout *layout = layoutOf(first);
        const int pos =
            cursorAt(layout->lineAt(0), endsParagraph(first, layout, 0), m_goalX - kMarginX);
        moveCaret(bound(0, pos, first.length), select, true, m_hitUpstream);
        return;
    }
    const qint64 to = offsetAtDocPoint(m_goalX, (caretTop == kNoY ? 0 : caretTop) + 1);
    moveCaret(to, select, true, m_hitUpstream);
}

// ---- scroll bar ---------------------------------------------------------------

void ReadingView::updateScrollBar()
{
    const qint64 len = m_buffer.length();
    // QScrollBar counts in int; a text beyond that counts in steps.
    constexpr qint64 kMax = INT_MAX / 2;
    m_barScale = len > kMax ? int((len + kMax - 1) / kMax) : 1;
    const qint64 top = topPosition();
    const qint64 bottom = offsetAtDocPoint(1e9, viewHeight());
    // The maximum is the top line with the last line at the bottom. Until
    // the view has been at the end, one screen's worth of characters before
    // the end stands in for it, so opening, resizing or jumping lays out
    // nothing at the end of the text.
    qint64 endOffset = 0;
    if (m_endTop || endVisible()) {
        const Place end = endTop();
        const Block eb = blockAt(end.block);
        QTextLayout *el = layoutOf(eb);
        endOffset = eb.start + el->lineAt(lineAtY(el, end.y)).textStart();
    } else {
        endOffset = qMax(top + 1, len - qMax<qint64>(1, bottom - top));
    }
    QScrollBar *bar = verticalScrollBar();
    m_settingBar = true;
    const int max = int(endOffset / m_barScale);
    bar->setRange(0, max);
    const int page = int(qMax<qint64>(1, (bottom - top) / m_barScale));
    bar->setPageStep(page);
    bar->setSingleStep(qMax(1, page / 20));
    bar->setValue(int(qMin(top, endOffset) / m_barScale));
    m_settingBar = false;
}

void ReadingView::onScrollBarAction(int action)
{
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
        scrollLines(1);
        break;
    case QAbstractSlider::SliderSingleStepSub:
        scrollLines(-1);
        break;
    case QAbstractSlider::SliderPageStepAdd:
        // A page of the scroll bar is a page of lines; the caret stays.
        if (!endVisible())
            setTop(pageDownTop());
        break;
    case QAbstractSlider::SliderPageStepSub:
        setTop(pageUpTop(nullptr));
        break;
    case QAbstractSlider::SliderToMinimum:
        setTop(Place{0, 0});
        break;
    case QAbstractSlider::SliderToMaximum:
        setTop(endTop());
        break;
    default:
        return;
    }
    verticalScrollBar()->setSliderPosition(verticalScrollBar()->value());
    followScroll();
}

void ReadingView::onScrollBarValue(int value)
{
    if (m_settingBar)
        return;
    QScrollBar *bar = verticalScrollBar();
    if (value >= bar->maximum()) {
        setTop(endTop());
    } else {
        const qint64 offset = qint64(value) * m_barScale;
        if (offset == topPosition())
            return;
        Place p = placeOf(normalised(offset));
        const Place end = endTop();
        if (isBefore(end, p))
            p = end;
        setTop(p);
    }
    followScroll();
}

void ReadingView::scrollContentsBy(int, int)
{
    // The view scrolls itself (setTop); the scroll bar only follows.
}

bool ReadingView::focusNextPrevChild(bool next)
{
    // Tab is a character of an editable text.
    if (!m_locked)
        return false;
    return QAbstractScrollArea::focusNextPrevChild(next);
}

// ---- content ----------------------------------------------------------------

QString ReadingView::text() const
{
    return m_buffer.toString();
}

qsizetype ReadingView::length() const
{
    return qsizetype(m_buffer.length());
}

TextBuffer ReadingView::loadBuffer(TextBuffer buffer)
{
    ++m_generation;
    const bool tell = QAccessible::isActive() &&
                      qMax(m_buffer.length(), buffer.length()) < kAccessibleTextEventLimit;
    const QString oldText = tell ? m_buffer.toString() : QString();
    TextBuffer previous = std::exchange(m_buffer, std::move(buffer));
    m_caret = m_anchor = 0;
    m_upstream = false;
    m_goalX = -1;
    m_top = Place{};
    m_preedit.clear();
    m_preeditFormats.clear();
    m_runOpen = false;
    m_typingColour.reset();
    m_typingColourAt = -1;
    dropLayouts();
    updateScrollBar();
    viewport()->update();
    if (tell) {
        QAccessibleTextUpdateEvent ev(this, 0, oldText, m_buffer.toString());
        QAccessible::updateAccessibility(&ev);
    }
    return previous;
}

void ReadingView::setText(const QString &text)
{
    // Setting the text it already holds is no change (and raises no Change).
    if (length() == text.size() && m_buffer.toString() == text)
        return;
    loadBuffer(TextBuffer(text));
    emit changed();
}

void ReadingView::setFormattedText(const QString &text, const QList<RtfRun> &runs)
{
    if (runs.isEmpty()) {
        setText(text);
        return;
    }
    std::vector<FormatSpan> spans;
    qint64 at = 0;
    for (const RtfRun &run : runs) {
        const CharFormat f{run.bold,      run.italic, run.underline,
                           run.pointSize, run.color,  run.fontFamily};
        if (!(f == CharFormat()) && !run.text.isEmpty())
            spans.push_back(FormatSpan{at, run.text.size(), f});
        at += run.text.size();
    }
    TextBuffer buffer(text);
    buffer.setFormats(std::move(spans));
    loadBuffer(std::move(buffer));
    emit changed();
}

QTextCharFormat ReadingView::formatAt(qint64 offset) const
{
    QTextCharFormat f;
    f.setFont(font());
    f.setForeground(foreColor());
    if (offset < 0 || offset >= length())
        return f;
    const Block b = blockAt(offset);
    const int pos = int(offset - b.start);
    for (const QTextLayout::FormatRange &r : formatRanges(b))
        if (pos >= r.start && pos < r.start + r.length)
            f.merge(r.format);
    return f;
}

qint64 ReadingView::caret() const
{
    return m_caret;
}

void ReadingView::setCaret(qint64 offset)
{
    if (offset < 0)
        return;
    moveCaret(offset, false);
}

void ReadingView::setSelection(qint64 anchor, qint64 caret)
{
    m_anchor = normalised(anchor);
    moveCaret(caret, true);
}

QString ReadingView::selectedText() const
{
    if (!hasSelection())
        return {};
    return m_buffer.mid(selectionStart(), selectionEnd() - selectionStart());
}

void ReadingView::edit(qint64 offset, qint64 removed, const QString &text, EditKind kind)
{
    if (removed == 0 && text.isEmpty())
        return;
    // Typed and pasted text take the colour chosen for typing; only typing
    // makes runs.
    const bool typed = kind != EditKind::Other;
    const bool typing = kind == EditKind::Typed;
    const qint64 topBefore = topPosition();
    const QString removedText = QAccessible::isActive() && removed < kAccessibleTextEventLimit
                                    ? m_buffer.mid(offset, removed)
                                    : QString();
    m_preedit.clear();
    m_preeditFormats.clear();
    // Typing goes on with the run before it when nothing came between: no
    // selection replaced, the caret where the run left it, no pause, and
    // neither the run nor this text holding a blank's end or a break.
    const bool hasBreak = text.contains(u'\r') || text.contains(u'\n');
    const bool join = typing && m_runOpen && removed == 0 && offset == m_runEnd && !hasBreak &&
                      m_runClock.isValid() && m_runClock.elapsed() < kTypingPauseMs;
    m_buffer.replace(offset, removed, text, join);
    m_runOpen = typing && !hasBreak && !endsInBlank(text);
    if (typing)
        m_runClock.start();
    if (typed && m_typingColour && !text.isEmpty()) {
        const quint32 rgb = m_typingColour->rgb() & 0xFFFFFF;
        m_buffer.changeFormat(offset, text.size(), [rgb](CharFormat &f) { f.color = rgb; });
    }
    afterEdit(offset, removed, text.size(), topBefore);
    m_caret = m_anchor = normalised(offset + text.size());
    m_runEnd = m_caret;
    m_upstream = false;
    m_goalX = -1;
    if (typed && m_typingColour)
        m_typingColourAt = m_caret;
    if (QAccessible::isActive() && text.size() < kAccessibleTextEventLimit &&
        removed < kAccessibleTextEventLimit) {
        if (removed == 0) {
            QAccessibleTextInsertEvent ev(this, int(offset), text);
            QAccessible::updateAccessibility(&ev);
        } else if (text.isEmpty()) {
            QAccessibleTextRemoveEvent ev(this, int(offset), removedText);
            QAccessible::updateAccessibility(&ev);
        } else {
            QAccessibleTextUpdateEvent ev(this, int(offset), removedText, text);
            QAccessible::updateAccessibility(&ev);
        }
    }
    caretMoved(true);
    emit changed();
}

void ReadingView::afterEdit(qint64 offset, qint64 removed, qint64 inserted, qint64 topBefore)
{
    const qint64 delta = inserted - removed;
    editLayouts(offset, offset + removed, delta);
    qint64 top = topBefore;
    bool topRemoved = false;
    if (top >= offset + removed) {
        top += delta;
    } else if (top > offset) {
        top = offset;
        topRemoved = true;
    }
    m_top = placeOf(normalised(top));
    // The lines on screen went (an undone paste at the end of the text):
    // the view does not show the few lines left at its top, but a full
    // screen ending with them.
    if (topRemoved && isBefore(endTop(), m_top))
        m_top = endTop();
    updateScrollBar();
    viewport()->update();
}

void ReadingView::replaceSelection(const QString &text)
{
    edit(selectionStart(), selectionEnd() - selectionStart(), withBreaks(text, breakStyle()));
}

bool ReadingView::insertTyped(const QString &text, EditKind kind)
{
    if (m_locked)
        return false;
    edit(selectionStart(), selectionEnd() - selectionStart(), withBreaks(text, breakStyle()), kind);
    return true;
}

LineBreak ReadingView::breakStyle() const
{
    // The first paragraph's break tells the text's style.
    if (m_buffer.paragraphCount() < 2)
        return LineBreak::CrLf;
    if (m_buffer.breakLength(0) == 2)
        return LineBreak::CrLf;
    return m_buffer.at(m_buffer.paragraphLength(0)) == u'\r' ? LineBreak::Cr : LineBreak::Lf;
}

void ReadingView::forgetLayout(qint64 blockStart)
{
    const auto it = m_layouts.find(blockStart);
    if (it != m_layouts.end()) {
        m_lru.erase(it->second.second);
        m_layouts.erase(it);
    }
    m_endTop.reset();
}

void ReadingView::endPreedit()
{
    if (m_preedit.isEmpty())
        return;
    // The input method commits what it holds, if it does so at once (it
    // speaks to the focused widget: with the focus elsewhere, this pre-edit
    // is not its own any more)...
    if (hasFocus()) {
        QGuiApplication::inputMethod()->commit();
        if (m_preedit.isEmpty())
            return;
    }
    // ...and what it keeps is no longer shown anywhere (its layout goes).
    forgetLayout(blockAt(m_caret).start);
    m_preedit.clear();
    m_preeditFormats.clear();
    viewport()->update();
}

void ReadingView::offerPrimarySelection()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (hasSelection() && clipboard->supportsSelection())
        clipboard->setText(withBreaks(selectedText(), LineBreak::Lf), QClipboard::Selection);
}

void ReadingView::pastePrimarySelection(const QPoint &viewportPoint)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (m_locked || !clipboard->supportsSelection())
        return;
    const QString text = clipboard->text(QClipboard::Selection);
    if (text.isEmpty())
        return;
    moveCaret(offsetAt(viewportPoint), false);
    insertTyped(text, EditKind::Pasted);
}

void ReadingView::colourSelection(const QColor &color)
{
    if (!hasSelection()) {
        m_typingColour = color;
        m_typingColourAt = m_caret;
        return;
    }
    const quint32 rgb = color.rgb() & 0xFFFFFF;
    m_buffer.changeFormat(selectionStart(), selectionEnd() - selectionStart(),
                          [rgb](CharFormat &f) { f.color = rgb; });
    // Only the formats changed: the layouts of the coloured text go.
    for (auto it = m_layouts.begin(); it != m_layouts.end();) {
        const qint64 start = it->first;
        const qint64 end = start + it->second.first.layout->text().size();
        if (start <= selectionEnd() && end >= selectionStart()) {
            m_lru.erase(it->second.second);
            it = m_layouts.erase(it);
        } else {
            ++it;
        }
    }
    viewport()->update();
}

bool ReadingView::canUndo() const
{
    return !m_locked && m_buffer.canUndo();
}

bool ReadingView::canRedo() const
{
    return !m_locked && m_buffer.canRedo();
}

void ReadingView::undo()
{
    if (canUndo())
        stepHistory(false);
}

void ReadingView::redo()
{
    if (canRedo())
        stepHistory(true);
}

void ReadingView::stepHistory(bool forward)
{
    const qint64 topBefore = topPosition();
    m_preedit.clear();
    m_preeditFormats.clear();
    m_runOpen = false;
    const std::optional<EditRange> r = forward ? m_buffer.redo() : m_buffer.undo();
    if (!r)
        return;
    // One step may span several edits: every layout goes.
    dropLayouts();
    afterEdit(r->offset, r->removed, r->inserted, topBefore);
    m_caret = m_anchor = normalised(r->offset + r->inserted);
    m_upstream = false;
    m_goalX = -1;
    caretMoved(true);
    emit changed();
}

void ReadingView::copy() const
{
    if (hasSelection())
        QGuiApplication::clipboard()->setText(withBreaks(selectedText(), LineBreak::Lf));
}

void ReadingView::cut()
{
    if (m_locked || !hasSelection())
        return;
    copy();
    edit(selectionStart(), selectionEnd() - selectionStart(), QString());
}

void ReadingView::paste()
{
    if (m_locked)
        return;
    const QString text = QGuiApplication::clipboard()->text();
    if (!text.isEmpty())
        insertTyped(text, EditKind::Pasted);
}

void ReadingView::deleteSelection()
{
    if (m_locked || !hasSelection())
        return;
    edit(selectionStart(), selectionEnd() - selectionStart(), QString());
}

void ReadingView::selectAll()
{
    // Selecting scrolls nothing: the reader stays on the page (and a locked
    // view's reading place with it).
    endPreedit();
    m_runOpen = false;
    m_anchor = 0;
    m_caret = m_buffer.length();
    m_upstream = false;
    m_goalX = -1;
    caretMoved(false);
    if (QAccessible::isActive()) {
        QAccessibleTextSelectionEvent ev(this, 0, int(qMin<qint64>(m_caret, INT_MAX)));
        ev.setCursorPosition(int(qMin<qint64>(m_caret, INT_MAX)));
        QAccessible::updateAccessibility(&ev);
    }
    offerPrimarySelection();
}

std::unique_ptr<ViewStash> ReadingView::takeContent()
{
    auto stash = std::make_unique<ViewStash>();
    stash->caret = m_caret;
    stash->topPosition = topPosition();
    // The buffer leaves through loadBuffer(), which still reads it to tell
    // the accessibility bus what went.
    stash->buffer = loadBuffer(TextBuffer());
    return stash;
}

void ReadingView::putBackContent(std::unique_ptr<ViewStash> stash)
{
    if (!stash)
        return;
    loadBuffer(std::move(stash->buffer));
    m_caret = m_anchor = normalised(stash->caret);
    m_upstream = false;
    // The caret alone would only be scrolled into view (to the bottom line);
    // the reader gets back the very lines that were on screen.
    scrollToTop(stash->topPosition);
    restartBlink();
}

// ---- look -------------------------------------------------------------------

void ReadingView::setLocked(bool locked)
{
    m_locked = locked;
    if (locked && !m_preedit.isEmpty()) {
        m_preedit.clear();
        m_preeditFormats.clear();
        dropLayouts();
    }
    updateInputMethodState();
    setAcceptFileDrops(m_fileDrops);
    if (QAccessible::isActive()) {
        QAccessible::State changedState;
        changedState.readOnly = true;
        changedState.editable = true;
        QAccessibleStateChangeEvent ev(this, changedState);
        QAccessible::updateAccessibility(&ev);
    }
    viewport()->update();
}

void ReadingView::updateInputMethodState()
{
    setAttribute(Qt::WA_InputMethodEnabled, !m_locked);
    if (hasFocus())
        QGuiApplication::inputMethod()->update(Qt::ImEnabled);
}

void ReadingView::setAcceptFileDrops(bool accept)
{
    m_fileDrops = accept;
    // Files when the form opens them; text when the view can be edited.
    setAcceptDrops(accept || !m_locked);
    viewport()->setAcceptDrops(accept || !m_locked);
}

void ReadingView::setBackColor(const QColor &color)
{
    QPalette p = palette();
    p.setColor(QPalette::Base, color);
    setPalette(p);
}

void ReadingView::setForeColor(const QColor &color)
{
    QPalette p = palette();
    p.setColor(QPalette::Text, color);
    setPalette(p);
}

QColor ReadingView::backColor() const
{
    return palette().color(QPalette::Base);
}

QColor ReadingView::foreColor() const
{
    return palette().color(QPalette::Text);
}

// ---- events -------------------------------------------------------------------

void ReadingView::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    const QRect clip = event->rect();
    painter.fillRect(clip, backColor());
    painter.setPen(foreColor());
    const qreal h = viewport()->height();
    const Block shownCaretBlock = caretBlock(m_caret, true);
    const qint64 selStart = selectionStart(), selEnd = selectionEnd();
    QTextCharFormat selected;
    selected.setBackground(palette().brush(QPalette::Highlight));
    selected.setForeground(palette().brush(QPalette::HighlightedText));
    const bool showCaret = hasFocus() && m_caretShown;
    Block b = blockAt(m_top.block);
    qreal y = kMarginTop - m_top.y;
    for (;;) {
        Laid &l = laid(b);
        if (y + l.height > clip.top() && y < clip.bottom() + 1) {
            QList<QTextLayout::FormatRange> selection;
            if (selStart < selEnd && selStart < b.next() && selEnd > b.start) {
                QTextLayout::FormatRange r;
                r.start = int(qMax(selStart, b.start) - b.start);
                // A selected line break shows as one selected blank.
                r.length =
                    int(qMin(selEnd, b.end() + (selEnd > b.end() ? 1 : 0)) - b.start) - r.start;
                r.format = selected;
                selection.append(r);
            }
            l.layout->draw(&painter, QPointF(kMarginX, y), selection, clip);
            if (showCaret && b.start == shownCaretBlock.start) {
                const int pos = layoutPosition(b, m_caret);
                const QTextLine line = lineOf(l.layout.get(), pos, true);
                if (line.isValid())
                    painter.fillRect(QRectF(kMarginX + line.cursorToX(pos), y + line.y(), 1,
                                            std::ceil(line.height())),
                                     foreColor());
            }
        }
        y += l.height;
        if (y >= h || !hasNextBlock(b))
            break;
        b = nextBlock(b);
    }
}

void ReadingView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    if (std::abs(layoutWidth() - m_laidWidth) > 0.01) {
        // Laid out again for the new width; the top line's first character
        // stays on the top line.
        const qint64 top = topPosition();
        dropLayouts();
        m_laidWidth = layoutWidth();
        m_top = placeOf(top);
    }
    m_endTop.reset();
    updateScrollBar();
    if (m_pendingEnsure && isVisible()) {
        m_pendingEnsure = false;
        ensureCaretVisible();
    }
}

void ReadingView::showEvent(QShowEvent *event)
{
    QAbstractScrollArea::showEvent(event);
    if (m_pendingEnsure) {
        m_pendingEnsure = false;
        ensureCaretVisible();
    }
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

void ReadingView::changeEvent(QEvent *event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        relayoutKeepingTop();
    } else if (event->type() == QEvent::PaletteChange) {
        viewport()->update();
    }
}

bool ReadingView::event(QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        // The view's own keys are not taken by shortcuts of the window.
        auto *key = static_cast<QKeyEvent *>(event);
        const bool editing =
            !m_locked && (key->matches(QKeySequence::Cut) || key->matches(QKeySequence::Paste) ||
                          key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo));
        if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::SelectAll) || editing) {
            event->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

void ReadingView::keyPressEvent(QKeyEvent *event)
{
    // A key the input method let through ends its pre-edit first, so the
    // key acts on the text as it then is.
    endPreedit();
    // Not consumed: a key whose handler put another document in the view
    // (an arrow key stepping through a series) acts in that document.
    emit keyPressed(event->key(), event->modifiers());
    const Qt::KeyboardModifiers mods = event->modifiers();
    const bool shift = mods & Qt::ShiftModifier;
    const bool ctrl = mods & Qt::ControlModifier;
    if (event->matches(QKeySequence::Copy)) {
        copy();
    } else if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
    } else if (event->matches(QKeySequence::Cut)) {
        cut();
    } else if (event->matches(QKeySequence::Paste)) {
        paste();
    } else if (event->matches(QKeySequence::Undo)) {
        undo();
    } else if (event->matches(QKeySequence::Redo)) {
        redo();
    } else {
        switch (event->key()) {
        case Qt::Key_Left:
            if (hasSelection() && !shift)
                moveCaret(selectionStart(), false);
            else
                moveCaret(previousCursorOffset(m_caret, ctrl), shift);
            break;
        case Qt::Key_Right:
            if (hasSelection() && !shift)
                moveCaret(selectionEnd(), false);
            else
                moveCaret(nextCursorOffset(m_caret, ctrl), shift);
            break;
        case Qt::Key_Up: {
            const qint64 to = verticalMove(m_caret, -1);
            moveCaret(to, shift, true, m_hitUpstream);
        } break;
        case Qt::Key_Down: {
            const qint64 to = verticalMove(m_caret, 1);
            moveCaret(to, shift, true, m_hitUpstream);
        } break;
        case Qt::Key_Home:
            moveCaret(ctrl ? 0 : lineStartOffset(m_caret), shift);
            break;
        case Qt::Key_End:
            if (ctrl) {
                moveCaret(m_buffer.length(), shift);
            } else {
                const qint64 to = lineEndOffset(m_caret);
                moveCaret(to, shift, false, m_hitUpstream);
            }
            break;
        case Qt::Key_PageDown:
            pageDown(shift);
            break;
        case Qt::Key_PageUp:
            pageUp(shift);
            break;
        case Qt::Key_Backspace:
            if (m_locked) {
                event->ignore();
            } else if (hasSelection()) {
                deleteSelection();
            } else if (m_caret > 0) {
                // A line break goes whole; otherwise one character (a
                // surrogate pair is one), or a word with Ctrl.
                qint64 from = previousCursorOffset(m_caret, ctrl);
                if (!ctrl && m_caret != m_buffer.paragraphStart(m_buffer.paragraphAt(m_caret))) {
                    from = m_caret - 1;
                    if (from > 0 && m_buffer.at(from).isLowSurrogate() &&
                        m_buffer.at(from - 1).isHighSurrogate())
                        --from;
                }
                edit(from, m_caret - from, QString());
            }
            break;
        case Qt::Key_Delete:
            if (m_locked)
                event->ignore();
            else if (hasSelection())
                deleteSelection();
            else if (m_caret < m_buffer.length())
                edit(m_caret, nextCursorOffset(m_caret, ctrl) - m_caret, QString());
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (!insertTyped(QStringLiteral("\r\n")))
                event->ignore();
            break;
        default: {
            const QString text = event->text();
            // A locked text has nothing to do with Space or any other
            // character (Qt's read-only views would turn a page on Space).
            const bool printable =
                !text.isEmpty() &&
                !(mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) &&
                (text.at(0).isPrint() || text.at(0) == u'\t');
            if (!printable) {
                event->ignore();
                return;
            }
            if (m_locked)
                break;
            insertTyped(text);
            break;
        }
        }
    }
    if (shift)
        offerPrimarySelection();
}

void ReadingView::inputMethodEvent(QInputMethodEvent *event)
{
    if (m_locked) {
        event->ignore();
        return;
    }
    const Block before = blockAt(m_caret);
    const bool hadPreedit = !m_preedit.isEmpty();
    if (event->replacementLength() > 0) {
        const qint64 from = normalised(m_caret + event->replacementStart());
        m_anchor = from;
        m_caret = normalised(from + event->replacementLength());
    }
    if (!event->commitString().isEmpty() || event->replacementLength() > 0) {
        m_preedit.clear();
        insertTyped(event->commitString());
    }
    const QString preedit = event->preeditString();
    if (preedit != m_preedit || hadPreedit) {
        // The block under the caret shows the pre-edit text inside its layout.
        m_layouts.erase(before.start);
        m_lru.remove(before.start);
        const Block now = blockAt(m_caret);
        if (m_layouts.count(now.start)) {
            m_layouts.erase(now.start);
            m_lru.remove(now.start);
        }
        m_endTop.reset();
    }
    m_preedit = preedit;
    m_preeditCursor = int(preedit.size());
    m_preeditFormats.clear();
    for (const QInputMethodEvent::Attribute &a : event->attributes()) {
        if (a.type == QInputMethodEvent::Cursor) {
            m_preeditCursor = qBound(0, a.start, int(preedit.size()));
        } else if (a.type == QInputMethodEvent::TextFormat) {
            const QTextCharFormat f = a.value.value<QTextFormat>().toCharFormat();
            const int from = qBound(0, a.start, int(preedit.size()));
            const int to = qBound(from, a.start + a.length, int(preedit.size()));
            if (f.isValid() && to > from) {
                QTextLayout::FormatRange r;
                r.start = from;
                r.length = to - from;
                r.format = f;
                m_preeditFormats.append(r);
            }
        }
    }
    restartBlink();
    viewport()->update();
    event->accept();
}

QVariant ReadingView::inputMethodQuery(Qt::InputMethodQuery query) const
{
    const Block b = blockAt(m_caret);
    switch (query) {
    case Qt::ImEnabled:
        return !m_locked;
    case Qt::ImCursorRectangle: {
        QRect r = caretRect();
        if (r.isNull())
            r = QRect(0, 0, 1, fontMetrics().height());
        return QRectF(r.translated(viewport()->pos()));
    }
    case Qt::ImFont:
        return font();
    case Qt::ImCursorPosition:
        return int(m_caret - b.start);
    case Qt::ImAnchorPosition:
        return int(bound(0, m_anchor - b.start, b.length));
    case Qt::ImAbsolutePosition:
        return m_caret;
    case Qt::ImSurroundingText:
        return m_buffer.mid(b.start, b.length);
    case Qt::ImTextBeforeCursor:
        return m_buffer.mid(b.start, m_caret - b.start);
    case Qt::ImTextAfterCursor:
        return m_buffer.mid(m_caret, b.end() - m_caret);
    case Qt::ImCurrentSelection:
        return selectedText();
    case Qt::ImHints:
        return int(Qt::ImhMultiLine);
    case Qt::ImReadOnly:
        return m_locked;
    default:
        return QAbstractScrollArea::inputMethodQuery(query);
    }
}

void ReadingView::mousePressEvent(QMouseEvent *event)
{
    endPreedit();
    if (event->button() == Qt::LeftButton) {
        const qint64 at = offsetAt(event->position().toPoint());
        moveCaret(at, event->modifiers() & Qt::ShiftModifier, false, m_hitUpstream);
        m_dragging = true;
        m_selectingWords = false;
    }
    event->accept();
    emit mousePressed();
}

void ReadingView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging || !(event->buttons() & Qt::LeftButton))
        return;
    const QPoint p = event->position().toPoint();
    const qint64 at = offsetAt(p);
    moveCaret(at, true, false, m_hitUpstream);
    if (p.y() < 0)
        startAutoScroll(-1);
    else if (p.y() > viewport()->height())
        startAutoScroll(1);
    else
        startAutoScroll(0);
}

void ReadingView::startAutoScroll(int direction)
{
    m_autoScrollDirection = direction;
    if (direction == 0)
        m_autoScroll.stop();
    else if (!m_autoScroll.isActive())
        m_autoScroll.start(50, this);
}

void ReadingView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_dragging = false;
        startAutoScroll(0);
        offerPrimarySelection();
    } else if (event->button() == Qt::MiddleButton) {
        // The X11 habit: the middle button pastes what was selected last,
        // where it was clicked.
        pastePrimarySelection(event->position().toPoint());
    }
}

void ReadingView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        // The word under the pointer is selected.
        const qint64 at = offsetAt(event->position().toPoint());
        const Block b = blockAt(at);
        const QString text = m_buffer.mid(b.start, b.length);
        if (!text.isEmpty()) {
            QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text);
            const int pos = int(qMin<qint64>(at - b.start, text.size() - 1));
            finder.setPosition(pos + 1);
            const int start = int(finder.toPreviousBoundary());
            finder.setPosition(pos);
            const int end = int(finder.toNextBoundary());
            if (start >= 0 && end > start) {
                m_anchor = b.start + start;
                moveCaret(b.start + end, true);
                offerPrimarySelection();
            }
        }
        m_dragging = false;
    }
    emit doubleClicked();
}

void ReadingView::wheelEvent(QWheelEvent *event)
{
    m_wheelRest += event->angleDelta().y();
    const int notches = m_wheelRest / 120;
    m_wheelRest -= notches * 120;
    if (notches != 0) {
        scrollLines(-notches * QApplication::wheelScrollLines());
        followScroll();
    }
    event->accept();
}

QMenu *ReadingView::createContextMenu()
{
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("readingViewMenu"));
    const auto add = [menu](const QString &text, const QKeySequence &keys, bool enabled,
                            auto slot) {
        QAction *a = menu->addAction(text);
        a->setShortcut(keys);
        a->setEnabled(enabled);
        QObject::connect(a, &QAction::triggered, menu, slot);
        return a;
    };
    const bool sel = hasSelection();
    const bool editable = !m_locked;
    add(QStringLiteral("撤销(&U)"), QKeySequence::Undo, canUndo(), [this] { undo(); });
    add(QStringLiteral("重做(&R)"), QKeySequence::Redo, canRedo(), [this] { redo(); });
    menu->addSeparator();
    add(QStringLiteral("剪切(&T)"), QKeySequence::Cut, editable && sel, [this] { cut(); });
    add(QStringLiteral("复制(&C)"), QKeySequence::Copy, sel, [this] { copy(); });
    add(QStringLiteral("粘贴(&P)"), QKeySequence::Paste,
        editable && !QGuiApplication::clipboard()->text().isEmpty(), [this] { paste(); });
    add(QStringLiteral("删除(&D)"), QKeySequence(), editable && sel, [this] { deleteSelection(); });
    menu->addSeparator();
    add(QStringLiteral("全选(&A)"), QKeySequence::SelectAll, m_buffer.length() > 0,
        [this] { selectAll(); });
    return menu;
}

void ReadingView::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void ReadingView::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    restartBlink();
    viewport()->update();
    emit focusGained();
}

void ReadingView::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    m_blink.stop();
    viewport()->update();
    emit focusLost();
}

void ReadingView::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == m_blink.timerId()) {
        m_caretShown = !m_caretShown;
        const QRect r = caretRect();
        viewport()->update(r.isNull() ? viewport()->rect() : r.adjusted(-2, -1, 2, 1));
    } else if (event->timerId() == m_autoScroll.timerId()) {
        scrollLines(m_autoScrollDirection);
        const QPoint p = viewport()->mapFromGlobal(QCursor::pos());
        moveCaret(offsetAt(p), true);
    } else {
        QAbstractScrollArea::timerEvent(event);
    }
}

void ReadingView::dragEnterEvent(QDragEnterEvent *event)
{
    const QMimeData *mime = event->mimeData();
    if ((m_fileDrops && !localFiles(mime).isEmpty()) ||
        (!m_locked && mime && mime->hasText() && localFiles(mime).isEmpty()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void ReadingView::dragMoveEvent(QDragMoveEvent *event)
{
    const QMimeData *mime = event->mimeData();
    if ((m_fileDrops && !localFiles(mime).isEmpty()) ||
        (!m_locked && mime && mime->hasText() && localFiles(mime).isEmpty()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void ReadingView::dropEvent(QDropEvent *event)
{
    const QMimeData *mime = event->mimeData();
    const QStringList paths = m_fileDrops ? localFiles(mime) : QStringList();
    if (!paths.isEmpty()) {
        event->acceptProposedAction();
        emit filesDropped(paths);
        return;
    }
    // Only text is dropped into the text; files dropped on the view are
    // opened by the form.
    if (!m_locked && mime && mime->hasText() && localFiles(mime).isEmpty()) {
        event->acceptProposedAction();
        moveCaret(offsetAt(event->position().toPoint()), false);
        insertTyped(mime->text(), EditKind::Pasted);
        return;
    }
    event->ignore();
}

} // namespace qm
