// Places on screen, scrolling, paging and the scroll bar.
#include "textview/readingview_p.h"

namespace qm
{

using namespace readingview_detail;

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

} // namespace qm
