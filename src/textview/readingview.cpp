// The reading view: its content, caret and selection, lock and colours; the
// rest of it lives in readingview_*.cpp by concern.
#include "textview/readingview_p.h"

namespace qm
{

using namespace readingview_detail;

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

} // namespace qm
