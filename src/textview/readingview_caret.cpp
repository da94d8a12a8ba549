// Offsets under points, caret places and caret moves.
#include "textview/readingview_p.h"

namespace qm
{

using namespace readingview_detail;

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

} // namespace qm
