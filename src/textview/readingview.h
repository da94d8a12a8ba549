#pragma once
// The two reading views (`plainView` plain, `richView` rich) are one widget
// with its own text engine, so that a whole novel of tens of megabytes opens
// at the speed of reading the file:
//
// - the text as loaded lives in one TextBuffer, CR, LF and CR LF kept, so an
//   offset (the caret, a selection, the top line) is simply an index into
//   that text (CR LF counts two);
// - only the paragraphs on screen are laid out (QTextLayout, wrapped at the
//   view's width), with a small cache; nothing knows the wrapped height of
//   the whole text;
// - the scroll state is the first paragraph on screen and a pixel offset
//   into it; the scroll bar counts characters, so its thumb can be dragged
//   anywhere at once.
//
// A paragraph longer than a few thousand characters (a novel saved without
// line breaks) is laid out in pieces, so no single layout grows with the
// file. Each piece ends where a layout of the paragraph from its start wraps
// a line, so the pieces show the very lines one layout of the whole
// paragraph would.

#include "core/linebreaks.h"
#include "core/rtfreader.h"
#include "core/textbuffer.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QElapsedTimer>
#include <QList>
#include <QTextLayout>

#include <list>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class QMenu;

namespace qm
{

// A view's whole content set aside: the text with its formats and its undo
// history, where the caret stood and which line was at the top of the view.
struct ViewStash {
    TextBuffer buffer;
    qint64 caret = 0;
    qint64 topPosition = 0; // offset of the first character on screen
    QString text() const { return buffer.toString(); }
    qint64 length() const { return buffer.length(); }
};

class ReadingView : public QAbstractScrollArea
{
    Q_OBJECT
public:
    explicit ReadingView(QWidget *parent = nullptr);
    ~ReadingView() override;

    // Pixels kept free below the text, for controls laid over the bottom.
    void setBottomMargin(int pixels) { setViewportMargins(0, 0, 0, pixels); }

    // The whole text, line breaks as loaded. A break typed or pasted takes
    // the style of the text's first break (CR LF when it has none).
    QString text() const;
    void setText(const QString &text);
    qsizetype length() const;

    // Caret offset into text(). A value beyond the end puts the caret at the
    // end; a negative value is refused and the caret stays. An offset between
    // the CR and the LF of a break stands at the line end. Setting the caret
    // drops the selection and scrolls the caret into view.
    qint64 caret() const;
    void setCaret(qint64 offset);

    // Where the reader is: the caret, except in a locked view whose caret
    // (the end of a selection) is off screen, where it is the first
    // character of the top line. Without a selection a locked view's caret
    // follows the screen: scrolled off it, it goes to the top line.
    qint64 readingPlace() const;
    // Places the caret and makes its line the top line (a place read
    // before is shown as the page it was read on).
    void setCaretAtTop(qint64 offset);

    // The selection runs from the anchor to the caret (either way round).
    qint64 anchor() const { return m_anchor; }
    void setSelection(qint64 anchor, qint64 caret);
    bool hasSelection() const { return m_anchor != m_caret; }
    qint64 selectionStart() const { return qMin(m_anchor, m_caret); }
    qint64 selectionEnd() const { return qMax(m_anchor, m_caret); }
    QString selectedText() const;
    // Replaces the selection (or inserts at the caret); the empty text
    // deletes it. The program may do so in a locked view too. Breaks in
    // `text` take the text's own style.
    void replaceSelection(const QString &text);
    // Colours the selected text, or the text typed next when nothing is
    // selected. Not a change of the text.
    void colourSelection(const QColor &color);

    bool isLocked() const { return m_locked; }
    void setLocked(bool locked);

    void setBackColor(const QColor &color);
    void setForeColor(const QColor &color);
    QColor backColor() const;
    QColor foreColor() const;

    // Shows `text` with the character formats of `runs` (whose text together
    // is `text`); text() is then that plain text. Without runs this is
    // setText().
    void setFormattedText(const QString &text, const QList<RtfRun> &runs);
    // The formats shown over the text (empty for plain text).
    const std::vector<FormatSpan> &formats() const { return m_buffer.formats(); }
    // The format the character at `offset` is drawn with (the view's own
    // font and colour where no span covers it).
    QTextCharFormat formatAt(qint64 offset) const;

    // Moves the view's font size, and the own size of every run that has
    // one, by `step` points, so a run keeps its difference to the rest; a
    // size that cannot be shown stays as it was. Only the screen is laid
    // out again, with the top line's first character still on the top line.
    void stepFontSize(double step);

    // For checks: how many blocks the view has laid out since it was made.
    quint64 layoutsMade() const { return m_layoutsMade; }

    // Files dropped on the view are handed out by filesDropped instead of
    // being inserted as text (the form opens them).
    void setAcceptFileDrops(bool accept);

    // Sets the content aside, leaving the view empty, and puts it back
    // unchanged (formatting, text, undo, caret, the lines on screen).
    // Neither is a change of the text.
    std::unique_ptr<ViewStash> takeContent();
    void putBackContent(std::unique_ptr<ViewStash> stash);

    // A page turn as Page Down and Page Up give it, without selecting.
    void turnPageDown() { pageDown(false); }
    void turnPageUp() { pageUp(false); }
    // The text moves up by one line (automatic page turning at a smooth pace).
    void turnLineDown() { scrollLines(1); }

    // Offset of the first character of the top line on screen, and
    // scrolling so that the line holding an offset is the top line.
    qint64 topPosition() const;
    void scrollToTop(qint64 offset);

    // Geometry, in viewport coordinates: the offset nearest to a point, and
    // the rectangle of the caret (or of any offset).
    qint64 offsetAt(const QPoint &viewportPoint) const;
    QRect caretRect() const;
    QRect offsetRect(qint64 offset) const;

    // Editing commands, as the keys and the context menu give them. Those
    // that change the text do nothing in a locked view. Text put on the
    // clipboard (and on the primary selection) has LF breaks, as other
    // programs expect; text pasted takes the document's own breaks. Typing
    // is undone a run at a time: a run ends at a pause, a blank, a break or
    // a caret move.
    bool canUndo() const;
    bool canRedo() const;
    void undo();
    void redo();
    void cut();
    void copy() const;
    void paste();
    void deleteSelection();
    void selectAll();

    // The style a break typed into this text takes.
    LineBreak breakStyle() const;

    // The pre-edit text of an input method, shown at the caret with the
    // formats the input method gives. A click or a caret move ends it: the
    // input method is asked to commit it, and what it does not commit goes.
    QString preeditText() const { return m_preedit; }

    // How long a pause in typing ends a run of typing for undo.
    static constexpr int kTypingPauseMs = 1000;

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

signals:
    void changed();
    void keyPressed(int key, Qt::KeyboardModifiers modifiers);
    void mousePressed();
    void focusGained();
    void focusLost();
    void doubleClicked();
    void filesDropped(const QStringList &paths);
    // The caret of a locked view went to the top line because the reader
    // scrolled the view (wheel, scroll bar) away from it.
    void caretFollowedScroll();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool event(QEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool focusNextPrevChild(bool next) override;

private:
    friend class ReadingViewAccessible;

    // A block is the unit of layout: a paragraph, or a piece of a very long
    // one. It is named by the offset of its first character.
    struct Block {
        qint64 start = 0;
        qint64 length = 0;   // characters shown, without the break
        int breakLength = 0; // 0 for a piece that the next piece continues
        qint64 paragraph = 0;
        qint64 end() const { return start + length; }
        qint64 next() const { return start + length + breakLength; }
    };
    struct Laid {
        std::unique_ptr<QTextLayout> layout;
        qreal height = 0;
    };
    // A place in the laid-out text: a block and a pixel offset into it.
    struct Place {
        qint64 block = 0;
        qreal y = 0;
    };

    Block blockAt(qint64 offset) const;
    bool hasNextBlock(const Block &b) const;
    Block nextBlock(const Block &b) const;
    Block previousBlock(const Block &b) const;
    qint64 nextPieceStart(const Block &paragraph, qint64 start) const;
    // The block whose line shows an offset: the end of a piece's last line
    // (reached by End, a click or a move along that line) is drawn there,
    // not at the start of the next piece.
    Block caretBlock(qint64 offset, bool caret) const;
    bool endsParagraph(const Block &b, const QTextLayout *layout, int line) const;
    Laid &laid(const Block &b) const;
    QTextLayout *layoutOf(const Block &b) const { return laid(b).layout.get(); }
    void dropLayouts();
    // Lays the screen out anew (a new font or new formats), keeping the top line.
    void relayoutKeepingTop();
    void editLayouts(qint64 from, qint64 to, qint64 delta);
    qreal layoutWidth() const;
    int layoutPosition(const Block &b, qint64 offset) const;
    QList<QTextLayout::FormatRange> formatRanges(const Block &b) const;
    QList<QTextLayout::FormatRange> spanRanges(qint64 from, qint64 to) const;
    void applyFontAndOptions(QTextLayout &layout) const;

    qreal viewHeight() const;
    int lineAtY(QTextLayout *layout, qreal y) const;
    Place endTop() const;
    bool isBefore(const Place &a, const Place &b) const;
    Place placeOf(qint64 offset, bool caret = false) const;
    qreal caretY(qint64 offset, qreal *height = nullptr, bool caret = false) const;
    void setTop(const Place &p);
    void scrollLines(int lines);
    Place firstLineFrom(const Block &b, qreal y) const;
    // Undoes (forward: redoes) one step of the edit history.
    void stepHistory(bool forward);
    // Moves (b, li) by `lines` wrapped lines; `layout` follows b.
    void stepLines(Block &b, QTextLayout *&layout, int &li, int lines) const;
    bool endVisible() const;
    Place pageDownTop() const;
    Place pageUpTop(bool *reachedStart) const;
    void pageFromScreen(bool select);
    void pageDown(bool select);
    void pageUp(bool select);
    void ensureCaretVisible();
    bool caretOnScreen() const;
    // After the reader scrolled a locked view: the caret off screen goes to
    // the top line.
    void followScroll();
    void updateScrollBar();
    void onScrollBarAction(int action);
    void onScrollBarValue(int value);
    qint64 offsetAtDocPoint(qreal x, qreal yFromTop) const;
    qreal caretX(qint64 offset, bool caret = false) const;
    QTextLine lineOf(QTextLayout *layout, int pos, bool caret) const;
    int cursorAt(const QTextLine &line, bool lastLine, qreal x) const;
    qint64 normalised(qint64 offset) const;
    qint64 nextCursorOffset(qint64 offset, bool word) const;
    qint64 previousCursorOffset(qint64 offset, bool word) const;
    qint64 lineStartOffset(qint64 offset) const;
    qint64 lineEndOffset(qint64 offset) const;
    qint64 verticalMove(qint64 offset, int lines);
    void moveCaret(qint64 offset, bool select, bool keepGoalX = false, bool upstream = false);
    void caretMoved(bool scroll);
    void restartBlink();

    // Shows `buffer` from its start and returns the one shown before.
    TextBuffer loadBuffer(TextBuffer buffer);
    // Typed text makes runs of typing for undo; pasted text is a step of
    // its own; both take the colour chosen for typing.
    enum class EditKind { Other, Typed, Pasted };
    void edit(qint64 offset, qint64 removed, const QString &text, EditKind kind = EditKind::Other);
    void afterEdit(qint64 offset, qint64 removed, qint64 inserted, qint64 topBefore);
    bool insertTyped(const QString &text, EditKind kind = EditKind::Typed);
    void endPreedit();
    void forgetLayout(qint64 blockStart);
    void offerPrimarySelection();
    void pastePrimarySelection(const QPoint &viewportPoint);
    void updateInputMethodState();
    QMenu *createContextMenu();
    void startAutoScroll(int direction);
    void notifyAccessibleCaret();

    TextBuffer m_buffer;
    qint64 m_caret = 0;
    qint64 m_anchor = 0;
    qreal m_goalX = -1; // the x an up/down/page move keeps; -1: from the caret
    // The caret at the start of a wrapped line is shown at the end of the
    // line before (where End or a click past the line's end put it).
    bool m_upstream = false;
    mutable bool m_hitUpstream = false; // what the last hit test found
    Place m_top;                        // the block at the top and how far it is scrolled
    bool m_locked = false;
    bool m_fileDrops = false;
    quint64 m_generation = 0; // counts the documents put in the view
    std::optional<QColor> m_typingColour;
    qint64 m_typingColourAt = -1;
    QString m_preedit;
    int m_preeditCursor = 0;
    // The input method's formats over the pre-edit text (from its start).
    QList<QTextLayout::FormatRange> m_preeditFormats;

    // The run of typing the next typed text may join (one undo step).
    bool m_runOpen = false;
    qint64 m_runEnd = 0; // the caret after the run
    QElapsedTimer m_runClock;

    // Layouts of the blocks near the screen, most recently used first.
    mutable std::list<qint64> m_lru;
    mutable std::unordered_map<qint64, std::pair<Laid, std::list<qint64>::iterator>> m_layouts;
    mutable std::optional<Place> m_endTop;
    // Piece starts of the long paragraphs laid out so far (by paragraph
    // start), for the current width: each start tells whether the piece
    // after it has been found (the next start, or the paragraph's end).
    // Found piece after piece from the paragraph's start; a jump far beyond
    // the pieces found starts afresh at a line start near the place.
    mutable std::unordered_map<qint64, std::map<qint64, bool>> m_pieces;
    mutable quint64 m_layoutsMade = 0;
    qreal m_laidWidth = -1;

    bool m_caretShown = true;
    QBasicTimer m_blink;
    QBasicTimer m_autoScroll;
    int m_autoScrollDirection = 0;
    bool m_dragging = false;
    bool m_selectingWords = false;
    bool m_pendingEnsure = false;
    bool m_settingBar = false;
    int m_barScale = 1;
    int m_wheelRest = 0;
};

} // namespace qm
