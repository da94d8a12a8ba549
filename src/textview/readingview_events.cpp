// Painting and the widget's events: keys, mouse, wheel, focus, drops.
#include "textview/readingview_p.h"

namespace qm
{

using namespace readingview_detail;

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
