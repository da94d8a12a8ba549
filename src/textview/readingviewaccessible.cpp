#include "textview/readingviewaccessible.h"

#include "textview/readingview.h"

#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <algorithm>
#include <climits>

namespace qm
{

namespace
{

// qBound for offsets, whatever mix of int and qint64 it is given.
qint64 bound(qint64 low, qint64 value, qint64 high)
{
    return std::clamp(value, low, high);
}

int toInt(qint64 v)
{
    return int(bound(0, v, INT_MAX));
}

QString attributeText(const CharFormat &f)
{
    QString out;
    if (f.bold)
        out += QStringLiteral("font-weight:bold;");
    if (f.italic)
        out += QStringLiteral("font-style:italic;");
    if (f.underline)
        out += QStringLiteral("text-underline-style:solid;text-underline-type:single;");
    if (f.pointSize > 0)
        out += QStringLiteral("font-size:%1pt;").arg(f.pointSize);
    if (f.color) {
        const quint32 c = *f.color;
        out += QStringLiteral("color:rgb(%1,%2,%3);")
                   .arg((c >> 16) & 0xFF)
                   .arg((c >> 8) & 0xFF)
                   .arg(c & 0xFF);
    }
    if (!f.fontFamily.isEmpty())
        out += QStringLiteral("font-family:%1;").arg(f.fontFamily);
    return out;
}

QAccessibleInterface *readingViewFactory(const QString &key, QObject *object)
{
    if (key == QLatin1String("qm::ReadingView") && object && object->isWidgetType())
        return new ReadingViewAccessible(static_cast<ReadingView *>(object));
    return nullptr;
}

} // namespace

void installReadingViewAccessibleFactory()
{
    static bool installed = false;
    if (!installed) {
        QAccessible::installFactory(readingViewFactory);
        installed = true;
    }
}

ReadingViewAccessible::ReadingViewAccessible(ReadingView *view)
    : QAccessibleWidget(view, QAccessible::EditableText)
{
}

ReadingView *ReadingViewAccessible::view() const
{
    return static_cast<ReadingView *>(widget());
}

QAccessible::State ReadingViewAccessible::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    s.readOnly = view()->isLocked();
    s.editable = !view()->isLocked();
    s.multiLine = true;
    s.selectableText = true;
    s.focusable = true;
    return s;
}

QString ReadingViewAccessible::text(QAccessible::Text t) const
{
    // The whole text of a novel is not a name or a value; it is read through
    // the text interface, a piece at a time.
    return QAccessibleWidget::text(t);
}

void *ReadingViewAccessible::interface_cast(QAccessible::InterfaceType t)
{
    if (t == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    if (t == QAccessible::EditableTextInterface)
        return view()->isLocked() ? nullptr : static_cast<QAccessibleEditableTextInterface *>(this);
    return QAccessibleWidget::interface_cast(t);
}

void ReadingViewAccessible::selection(int selectionIndex, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = 0;
    if (selectionIndex != 0 || !view()->hasSelection())
        return;
    *startOffset = toInt(view()->selectionStart());
    *endOffset = toInt(view()->selectionEnd());
}

int ReadingViewAccessible::selectionCount() const
{
    return view()->hasSelection() ? 1 : 0;
}

void ReadingViewAccessible::addSelection(int startOffset, int endOffset)
{
    setSelection(0, startOffset, endOffset);
}

void ReadingViewAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex == 0)
        view()->setCaret(view()->caret());
}

void ReadingViewAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex == 0 && startOffset >= 0 && endOffset >= 0)
        view()->setSelection(startOffset, endOffset);
}

int ReadingViewAccessible::cursorPosition() const
{
    return toInt(view()->caret());
}

void ReadingViewAccessible::setCursorPosition(int position)
{
    view()->setCaret(position);
}

QString ReadingViewAccessible::text(int startOffset, int endOffset) const
{
    if (startOffset < 0 || endOffset < startOffset)
        return {};
    return view()->m_buffer.mid(startOffset, endOffset - startOffset);
}

std::pair<qint64, qint64> ReadingViewAccessible::unitAt(qint64 offset,
                                                        QAccessible::TextBoundaryType type) const
{
    const ReadingView *v = view();
    const TextBuffer &buffer = v->m_buffer;
    const qint64 length = buffer.length();
    offset = bound(0, offset, length);
    switch (type) {
    case QAccessible::CharBoundary: {
        if (offset >= length)
            return {length, length};
        // A CR LF is one character, whichever of its two offsets is asked.
        if (offset > 0 && buffer.at(offset) == u'\n' && buffer.at(offset - 1) == u'\r')
            return {offset - 1, offset + 1};
        qint64 end = offset + 1;
        if (buffer.at(offset).isHighSurrogate() && buffer.at(end).isLowSurrogate())
            ++end;
        else if (buffer.at(offset) == u'\r' && buffer.at(end) == u'\n')
            ++end;
        return {offset, end};
    }
    case QAccessible::ParagraphBoundary: {
        const qint64 p = buffer.paragraphAt(offset);
        const qint64 start = buffer.paragraphStart(p);
        return {start, start + buffer.paragraphLength(p) + buffer.breakLength(p)};
    }
    case QAccessible::NoBoundary:
        return {0, length};
    case QAccessible::LineBoundary: {
        const ReadingView::Block b = v->blockAt(offset);
        QTextLayout *layout = v->layoutOf(b);
        const QTextLine line = layout->lineForTextPosition(int(qMin(offset, b.end()) - b.start));
        if (!line.isValid())
            return {b.start, b.next()};
        const qint64 start = b.start + line.textStart();
        const bool last = line.lineNumber() + 1 == layout->lineCount();
        return {start, last ? b.next() : start + line.textLength()};
    }
    case QAccessible::WordBoundary:
    case QAccessible::SentenceBoundary: {
        const ReadingView::Block b = v->blockAt(offset);
        if (offset >= b.end() && b.breakLength > 0)
            return {b.end(), b.next()};
        const QString text = buffer.mid(b.start, b.length);
        if (text.isEmpty())
            return {b.start, b.next()};
        QTextBoundaryFinder finder(type == QAccessible::WordBoundary
                                       ? QTextBoundaryFinder::Word
                                       : QTextBoundaryFinder::Sentence,
                                   text);
        const int pos = int(qMin<qint64>(offset - b.start, text.size() - 1));
        finder.setPosition(pos);
        qsizetype start = finder.isAtBoundary() ? pos : finder.toPreviousBoundary();
        finder.setPosition(pos);
        qsizetype end = finder.toNextBoundary();
        if (start < 0)
            start = 0;
        if (end < 0)
            end = text.size();
        return {b.start + start, b.start + end};
    }
    }
    return {offset, offset};
}

QString ReadingViewAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                            int *startOffset, int *endOffset) const
{
    const auto [start, end] = unitAt(offset, boundaryType);
    *startOffset = toInt(start);
    *endOffset = toInt(end);
    return view()->m_buffer.mid(start, end - start);
}

QString ReadingViewAccessible::textBeforeOffset(int offset,
                                                QAccessible::TextBoundaryType boundaryType,
                                                int *startOffset, int *endOffset) const
{
    const qint64 start = unitAt(offset, boundaryType).first;
    if (start <= 0) {
        *startOffset = *endOffset = 0;
        return {};
    }
    return textAtOffset(int(start - 1), boundaryType, startOffset, endOffset);
}

QString ReadingViewAccessible::textAfterOffset(int offset,
                                               QAccessible::TextBoundaryType boundaryType,
                                               int *startOffset, int *endOffset) const
{
    const qint64 end = unitAt(offset, boundaryType).second;
    if (end >= view()->length()) {
        *startOffset = *endOffset = characterCount();
        return {};
    }
    return textAtOffset(int(end), boundaryType, startOffset, endOffset);
}

int ReadingViewAccessible::characterCount() const
{
    return toInt(view()->length());
}

QRect ReadingViewAccessible::characterRect(int offset) const
{
    const QRect r = view()->offsetRect(offset);
    if (r.isNull())
        return {};
    return QRect(view()->viewport()->mapToGlobal(r.topLeft()), r.size());
}

int ReadingViewAccessible::offsetAtPoint(const QPoint &point) const
{
    const QPoint local = view()->viewport()->mapFromGlobal(point);
    if (!view()->viewport()->rect().contains(local))
        return -1;
    return toInt(view()->offsetAt(local));
}

void ReadingViewAccessible::scrollToSubstring(int startIndex, int)
{
    if (view()->offsetRect(startIndex).isNull())
        view()->scrollToTop(startIndex);
}

QString ReadingViewAccessible::attributes(int offset, int *startOffset, int *endOffset) const
{
    const std::vector<FormatSpan> &spans = view()->formats();
    qint64 from = 0, to = view()->length();
    for (const FormatSpan &s : spans) {
        if (s.start <= offset && offset < s.start + s.length) {
            *startOffset = toInt(s.start);
            *endOffset = toInt(s.start + s.length);
            return attributeText(s.format);
        }
        if (s.start + s.length <= offset)
            from = s.start + s.length;
        else if (s.start > offset) {
            to = s.start;
            break;
        }
    }
    *startOffset = toInt(from);
    *endOffset = toInt(to);
    return {};
}

void ReadingViewAccessible::deleteText(int startOffset, int endOffset)
{
    if (view()->isLocked() || startOffset < 0 || endOffset <= startOffset)
        return;
    view()->setSelection(startOffset, endOffset);
    view()->deleteSelection();
}

void ReadingViewAccessible::insertText(int offset, const QString &text)
{
    if (view()->isLocked() || offset < 0)
        return;
    view()->setSelection(offset, offset);
    view()->insertTyped(text);
}

void ReadingViewAccessible::replaceText(int startOffset, int endOffset, const QString &text)
{
    if (view()->isLocked() || startOffset < 0 || endOffset < startOffset)
        return;
    view()->setSelection(startOffset, endOffset);
    view()->insertTyped(text);
}

} // namespace qm
