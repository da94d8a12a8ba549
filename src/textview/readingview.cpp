#include "textview/readingview.h"

#include "core/rtfreader.h"
#include "textview/fonts.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPlainTextDocumentLayout>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

namespace qm
{

namespace
{
// The line break that ends a line of the document.
enum Break : quint8 { BreakLf = 1, BreakCr = 2, BreakCrLf = 3, BreakPs = 4 };

QString breakText(quint8 kind)
{
    switch (kind) {
    case BreakLf:
        return QStringLiteral("\n");
    case BreakCr:
        return QStringLiteral("\r");
    case BreakPs:
        return QString(QChar::ParagraphSeparator);
    default:
        return QStringLiteral("\r\n");
    }
}

} // namespace

ReadingView::ReadingView(QWidget *parent) : QPlainTextEdit(parent)
{
    setFont(songti(18));
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    watchDocument();
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_formatting)
            emit changed();
    });
}

void ReadingView::watchDocument()
{
    connect(document(), &QTextDocument::contentsChange, this,
            [this](int position, int removed, int added) {
                if (removed == 0 && added == 0)
                    return;
                onContentsChange(position, added);
            });
}

std::unique_ptr<ViewStash> ReadingView::takeContent()
{
    auto stash = std::make_unique<ViewStash>();
    stash->text = text();
    stash->caret = caret();
    stash->topPosition = topPosition();
    stash->breaks = std::move(m_breaks);
    QTextDocument *old = document();
    old->disconnect(this);
    // Out of the editor's hands, so swapping documents does not delete it.
    old->setParent(nullptr);
    stash->document.reset(old);
    auto *empty = new QTextDocument(this);
    empty->setDocumentLayout(new QPlainTextDocumentLayout(empty));
    empty->setDefaultFont(font());
    m_loading = true;
    m_formatting = true;
    setDocument(empty);
    m_formatting = false;
    m_loading = false;
    watchDocument();
    m_text.clear();
    m_textValid = true;
    m_breaks.assign(1, BreakCrLf);
    m_mapValid = false;
    return stash;
}

void ReadingView::putBackContent(std::unique_ptr<ViewStash> stash)
{
    if (!stash || !stash->document)
        return;
    QTextDocument *placeholder = document();
    placeholder->disconnect(this);
    QTextDocument *doc = stash->document.release();
    doc->setParent(this);
    m_loading = true;
    m_formatting = true;
    setDocument(doc);
    m_formatting = false;
    m_loading = false;
    if (placeholder->parent() == this)
        delete placeholder;
    watchDocument();
    m_text = stash->text;
    m_textValid = true;
    m_breaks = std::move(stash->breaks);
    m_mapValid = false;
    setCaret(stash->caret);
    // The caret alone would only be scrolled into view (to the bottom line);
    // the reader gets back the very lines that were on screen.
    scrollToTop(stash->topPosition);
}

int ReadingView::topPosition() const
{
    const QTextBlock block = firstVisibleBlock();
    if (!block.isValid())
        return 0;
    const QTextLayout *layout = block.layout();
    // The scroll bar counts lines: the block's first line plus the lines of
    // it scrolled away above the top.
    const int line = verticalScrollBar()->value() - block.firstLineNumber();
    if (!layout || line <= 0 || line >= layout->lineCount())
        return block.position();
    return block.position() + layout->lineAt(line).textStart();
}

void ReadingView::scrollToTop(int docPosition)
{
    const QTextBlock block = document()->findBlock(docPosition);
    if (!block.isValid())
        return;
    // Laid out first, so its lines (and the line numbers before it) are known.
    document()->documentLayout()->blockBoundingRect(block);
    int line = 0;
    if (const QTextLayout *layout = block.layout(); layout && layout->lineCount() > 0)
        line = qMax(0, layout->lineForTextPosition(docPosition - block.position()).lineNumber());
    verticalScrollBar()->setValue(block.firstLineNumber() + line);
}

void ReadingView::onContentsChange(int position, int added)
{
    // A colour change or a swap of documents changes no text.
    if (m_loading || m_formatting)
        return;
    m_textValid = false;
    const QTextDocument *doc = document();
    const int blocks = doc->blockCount();
    const int first = doc->findBlock(position).blockNumber();
    const int addedBreaks = doc->findBlock(position + added).blockNumber() - first;
    const int removedBreaks = addedBreaks - (blocks - int(m_breaks.size()));
    if (first < 0 || removedBreaks < 0 || size_t(first + removedBreaks) >= m_breaks.size()) {
        // Out of step (should not happen): every break counts as CR LF.
        m_breaks.assign(size_t(blocks), BreakCrLf);
        m_mapValid = false;
        return;
    }
    if (addedBreaks == 0 && removedBreaks == 0)
        return; // typing within a line: the breaks and the offset map stay
    // The break that ended the changed stretch now ends its last line; the
    // breaks typed or pasted into it are the user's, so CR LF.
    const quint8 tail = m_breaks[size_t(first + removedBreaks)];
    std::vector<quint8> replacement(size_t(addedBreaks), BreakCrLf);
    replacement.push_back(tail);
    m_breaks.erase(m_breaks.begin() + first, m_breaks.begin() + first + removedBreaks + 1);
    m_breaks.insert(m_breaks.begin() + first, replacement.begin(), replacement.end());
    m_mapValid = false;
}

void ReadingView::markBreaks(const QString &text)
{
    m_mapValid = false;
    m_breaks.clear();
    m_breaks.reserve(size_t(document()->blockCount()));
    const char16_t *p = reinterpret_cast<const char16_t *>(text.constData());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = p[i];
        if (c > u'\r' && c < 0x2029)
            continue;
        if (c == u'\r') {
            if (i + 1 < n && p[i + 1] == u'\n') {
                m_breaks.push_back(BreakCrLf);
                ++i;
            } else {
                m_breaks.push_back(BreakCr);
            }
        } else if (c == u'\n') {
            m_breaks.push_back(BreakLf);
        } else if (c == 0x2029 || c == 0xFDD0 || c == 0xFDD1) {
            m_breaks.push_back(BreakPs);
        }
    }
    m_breaks.push_back(BreakCrLf); // the last line has no break; a new one would be typed
}

void ReadingView::setText(const QString &text)
{
    // Setting the text it already holds is no change (and raises no Change).
    if (length() == text.size() && this->text() == text)
        return;
    ++m_generation;
    m_loading = true;
    QString shown = text;
    // Qt reads these two noncharacters as frame marks (block breaks); they
    // never belong in a novel, so show them as replacement characters.
    if (shown.contains(QChar(0xFDD0)) || shown.contains(QChar(0xFDD1))) {
        shown.replace(QChar(0xFDD0), QChar::ReplacementCharacter);
        shown.replace(QChar(0xFDD1), QChar::ReplacementCharacter);
    }
    // Qt gives text set into an editor the format at its caret; after an
    // .rtf document that is the document's first run (bold, coloured, ...).
    // Text set here is plain, in the view's own font and colours.
    moveCursor(QTextCursor::Start); // no selection takes the format below
    setCurrentCharFormat(QTextCharFormat());
    setPlainText(shown);
    markBreaks(shown);
    m_text = shown;
    m_textValid = true;
    m_loading = false;
}

QString ReadingView::text() const
{
    if (m_textValid)
        return m_text;
    QString out;
    out.reserve(document()->characterCount() + document()->blockCount());
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next()) {
        out += b.text();
        if (b.next().isValid())
            out += breakText(m_breaks[size_t(b.blockNumber())]);
    }
    m_text = out;
    m_textValid = true;
    return m_text;
}

void ReadingView::ensureMap() const
{
    if (m_mapValid)
        return;
    // The last line's entry stands for no break.
    const size_t breaks = m_breaks.empty() ? 0 : m_breaks.size() - 1;
    size_t crlf = 0;
    for (size_t i = 0; i < breaks; ++i)
        crlf += m_breaks[i] == BreakCrLf;
    m_crlfBefore.clear();
    if (crlf == 0) {
        m_mapKind = MapKind::NoCrlf;
    } else if (crlf == breaks) {
        m_mapKind = MapKind::AllCrlf;
    } else {
        m_mapKind = MapKind::Mixed;
        m_crlfBefore.reserve(m_breaks.size());
        int count = 0;
        for (const quint8 kind : m_breaks) {
            m_crlfBefore.push_back(count);
            count += kind == BreakCrLf;
        }
    }
    m_crlfTotal = qsizetype(crlf);
    m_mapValid = true;
}

int ReadingView::crlfBefore(int blockNumber) const
{
    switch (m_mapKind) {
    case MapKind::NoCrlf:
        return 0;
    case MapKind::AllCrlf:
        return blockNumber;
    case MapKind::Mixed:
        return m_crlfBefore[size_t(blockNumber)];
    }
    return 0;
}

qsizetype ReadingView::length() const
{
    if (m_textValid)
        return m_text.size();
    ensureMap();
    return qsizetype(document()->characterCount() - 1) + m_crlfTotal;
}

qint64 ReadingView::toTextOffset(int docPosition) const
{
    ensureMap();
    if (m_mapKind == MapKind::NoCrlf)
        return docPosition;
    const QTextBlock b = document()->findBlock(docPosition);
    if (!b.isValid())
        return docPosition + m_crlfTotal;
    return qint64(docPosition) + crlfBefore(b.blockNumber());
}

int ReadingView::toDocPosition(qint64 textOffset) const
{
    ensureMap();
    const QTextDocument *doc = document();
    const int last = doc->characterCount() - 1;
    if (textOffset <= 0)
        return 0;
    if (m_mapKind == MapKind::NoCrlf)
        return int(qMin<qint64>(textOffset, last));
    // Largest block whose start in the text is at or before the offset.
    int lo = 0;
    int hi = doc->blockCount() - 1;
    while (lo < hi) {
        const int mid = lo + (hi - lo + 1) / 2;
        const qint64 start = qint64(doc->findBlockByNumber(mid).position()) + crlfBefore(mid);
        if (start <= textOffset)
            lo = mid;
        else
            hi = mid - 1;
    }
    const QTextBlock b = doc->findBlockByNumber(lo);
    const qint64 within = textOffset - (qint64(b.position()) + crlfBefore(lo));
    // An offset between the CR and the LF of a break stands at the line end.
    const int inBlock = int(qMin<qint64>(within, b.length() - 1));
    return qMin(b.position() + inBlock, last);
}

qint64 ReadingView::caret() const
{
    return toTextOffset(textCursor().selectionStart());
}

void ReadingView::setCaret(qint64 offset)
{
    if (offset < 0)
        return;
    QTextCursor c = textCursor();
    c.setPosition(toDocPosition(qMin<qint64>(offset, length())));
    setTextCursor(c);
    ensureCursorVisible();
}

QString ReadingView::selectedText() const
{
    const QTextCursor c = textCursor();
    if (!c.hasSelection())
        return {};
    const qint64 a = toTextOffset(c.selectionStart());
    const qint64 b = toTextOffset(c.selectionEnd());
    return text().mid(a, b - a);
}

void ReadingView::replaceSelection(const QString &text)
{
    QTextCursor c = textCursor();
    c.insertText(text);
    setTextCursor(c);
}

void ReadingView::colourSelection(const QColor &color)
{
    m_formatting = true;
    QTextCharFormat fmt;
    fmt.setForeground(color);
    QTextCursor c = textCursor();
    if (c.hasSelection())
        c.mergeCharFormat(fmt);
    mergeCurrentCharFormat(fmt);
    m_formatting = false;
}

void ReadingView::setLocked(bool locked)
{
    m_locked = locked;
    setReadOnly(locked);
    // A locked view still shows its caret and pages with the keyboard.
    if (locked)
        setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    else
        setTextInteractionFlags(Qt::TextEditorInteraction);
    setAcceptFileDrops(m_fileDrops);
}

void ReadingView::setAcceptFileDrops(bool accept)
{
    m_fileDrops = accept;
    // Qt only delivers drops to a widget that accepts them; a read-only
    // editor turns that off, so it is set again after every lock change.
    setAcceptDrops(accept || !isReadOnly());
    viewport()->setAcceptDrops(accept || !isReadOnly());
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

void ReadingView::setFormattedText(const QString &text, const QList<RtfRun> &runs)
{
    if (runs.isEmpty()) {
        setText(text);
        return;
    }
    ++m_generation;
    m_loading = true;
    const bool undo = isUndoRedoEnabled();
    setUndoRedoEnabled(false);
    clear();
    QTextCursor c(document());
    c.beginEditBlock();
    for (const RtfRun &run : runs) {
        QTextCharFormat fmt;
        if (run.bold)
            fmt.setFontWeight(QFont::Bold);
        if (run.italic)
            fmt.setFontItalic(true);
        if (run.underline)
            fmt.setFontUnderline(true);
        if (run.pointSize > 0)
            fmt.setFontPointSize(run.pointSize);
        if (run.color)
            fmt.setForeground(QColor(QRgb(*run.color)));
        if (!run.fontFamily.isEmpty()) {
            QStringList families{run.fontFamily};
            families += songtiFamilies();
            fmt.setFontFamilies(families);
        }
        c.insertText(run.text, fmt);
    }
    c.endEditBlock();
    setUndoRedoEnabled(undo);
    m_text = text;
    m_textValid = true;
    markBreaks(m_text);
    m_loading = false;
    ensureMap();
    moveCursor(QTextCursor::Start);
    emit changed();
}

void ReadingView::keyPressEvent(QKeyEvent *event)
{
    const quint64 before = m_generation;
    emit keyPressed(event->key(), event->modifiers());
    // A key whose handler put another document in the view (the arrow keys
    // step through a series) is not applied to the new document as well.
    if (m_generation != before) {
        event->accept();
        return;
    }
    // A locked text has nothing to do with Space (Qt's read-only view would
    // turn a page).
    if (m_locked && event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void ReadingView::mousePressEvent(QMouseEvent *event)
{
    QPlainTextEdit::mousePressEvent(event);
    emit mousePressed();
}

void ReadingView::mouseDoubleClickEvent(QMouseEvent *event)
{
    QPlainTextEdit::mouseDoubleClickEvent(event);
    emit doubleClicked();
}

void ReadingView::focusInEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusInEvent(event);
    emit focusGained();
}

void ReadingView::focusOutEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusOutEvent(event);
    emit focusLost();
}

void ReadingView::insertFromMimeData(const QMimeData *source)
{
    // Only text is pasted; files dropped on the view are opened by the form.
    if (source->hasText())
        textCursor().insertText(source->text());
}

namespace
{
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

void ReadingView::dragEnterEvent(QDragEnterEvent *event)
{
    if (m_fileDrops && !localFiles(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
        return;
    }
    QPlainTextEdit::dragEnterEvent(event);
}

void ReadingView::dragMoveEvent(QDragMoveEvent *event)
{
    if (m_fileDrops && !localFiles(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
        return;
    }
    QPlainTextEdit::dragMoveEvent(event);
}

void ReadingView::dropEvent(QDropEvent *event)
{
    const QStringList paths = m_fileDrops ? localFiles(event->mimeData()) : QStringList();
    if (!paths.isEmpty()) {
        event->acceptProposedAction();
        emit filesDropped(paths);
        return;
    }
    QPlainTextEdit::dropEvent(event);
}

} // namespace qm
