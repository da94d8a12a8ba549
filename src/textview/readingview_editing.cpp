// Editing, undo, the clipboard and the primary selection, input methods.
#include "textview/readingview_p.h"

namespace qm
{

using namespace readingview_detail;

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

void ReadingView::updateInputMethodState()
{
    setAttribute(Qt::WA_InputMethodEnabled, !m_locked);
    if (hasFocus())
        QGuiApplication::inputMethod()->update(Qt::ImEnabled);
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

} // namespace qm
