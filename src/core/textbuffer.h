#pragma once
// The text of the document on screen, as the reading view holds and edits
// it. Offsets are plain indexes into the text as loaded: CR, LF and CR LF are
// kept as they are, so a CR LF counts two. The text is cut into paragraphs
// at its line breaks (each of CR, LF and CR LF ends one paragraph; the last
// paragraph has no break and may be empty), and the view lays out only the
// paragraphs it shows, so nothing here depends on the width of the window.
//
// Rich documents carry character formats as spans over the text; edits move,
// split and extend them.

#include "core/paragraphindex.h"
#include "core/piecetable.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace qm
{

struct CharFormat {
    bool bold = false, italic = false, underline = false;
    double pointSize = 0;         // 0: the view's own size
    std::optional<quint32> color; // 0xRRGGBB; none: the view's own colour
    QString fontFamily;           // empty: the view's own font
    bool operator==(const CharFormat &) const = default;
};

// A format over [start, start + length). Spans are sorted, do not overlap and
// are never empty; text outside every span has the view's own format.
struct FormatSpan {
    qint64 start = 0;
    qint64 length = 0;
    CharFormat format;
    bool operator==(const FormatSpan &) const = default;
};

// What an undo or redo changed: at `offset`, `removed` characters gave way
// to `inserted` ones (the view puts the caret after them).
struct EditRange {
    qint64 offset = 0;
    qint64 removed = 0;
    qint64 inserted = 0;
};

class TextBuffer
{
public:
    TextBuffer();
    // Takes the text as loaded; QString is shared, so this copies nothing.
    // The paragraph index is built in one pass.
    explicit TextBuffer(const QString &text);

    qint64 length() const;
    bool isEmpty() const { return length() == 0; }
    QChar at(qint64 offset) const; // QChar() outside the text
    // The characters in [offset, offset + count), clipped to the text.
    QString mid(qint64 offset, qint64 count) const;
    // The text as loaded (the same shared QString) while the edits left it
    // as it came; otherwise built once and handed out until the next edit.
    QString toString() const;

    // Paragraphs. There is always at least one.
    qint64 paragraphCount() const;
    qint64 paragraphStart(qint64 paragraph) const;
    qint64 paragraphLength(qint64 paragraph) const; // without its break
    int breakLength(qint64 paragraph) const;        // 0 (the last), 1 (CR or LF), 2 (CR LF)
    QString paragraphText(qint64 paragraph) const;  // without its break
    // The paragraph holding `offset`: the one whose text or break covers it;
    // the end of the text belongs to the last paragraph. Clamped.
    qint64 paragraphAt(qint64 offset) const;

    // Edits; offsets and counts are clipped to the text. Each call is one
    // undo step unless it falls inside an undo group. A CR and an LF that an
    // edit brings together become one CR LF break, and an edit between the
    // two characters of a CR LF leaves two breaks.
    void insert(qint64 offset, const QString &text);
    void remove(qint64 offset, qint64 count);
    // With `joinLastStep`, the edit goes into the last undo step (typing
    // undone a word at a time), unless the last edit was undone.
    void replace(qint64 offset, qint64 count, const QString &text, bool joinLastStep = false);

    // Puts everything done between the two calls into one undo step.
    void beginUndoGroup();
    void endUndoGroup();
    bool canUndo() const;
    bool canRedo() const;
    std::optional<EditRange> undo();
    std::optional<EditRange> redo();
    void clearUndo();

    // Formats. Inserted text takes the format of the character before it
    // (the one after it at the start of the text); removed text takes its
    // share of the spans with it.
    const std::vector<FormatSpan> &formats() const;
    void setFormats(std::vector<FormatSpan> spans); // sorted, non-overlapping
    // Changes the format of [offset, offset + count) with `change`, applied to
    // the span formats there and to the view's own format in the gaps.
    void changeFormat(qint64 offset, qint64 count, const std::function<void(CharFormat &)> &change);
    // Changes the format of every span with `change`, in the text and in the
    // undo history alike, so that text an undo or redo puts back wears the
    // new style too. The gaps keep the view's own format.
    void restyle(const std::function<void(CharFormat &)> &change);

    // For checks: the paragraph starts in order, and how many pieces hold
    // the text (one while nothing was edited, none for an empty text).
    std::vector<qint64> paragraphStarts() const { return m_index.toVector(); }
    qint64 pieceCount() const { return m_text.pieceCount(); }

private:
    struct Step {
        qint64 offset = 0;
        qint64 removedLength = 0, insertedLength = 0;
        std::vector<PieceTable::Piece> removed, inserted;
        // The spans over the removed and the inserted characters, relative
        // to offset: what undo and redo put back over them.
        std::vector<FormatSpan> removedFormats, insertedFormats;
        int group = 0; // steps of one group share a number
    };

    void clipRange(qint64 &offset, qint64 &count) const;
    std::vector<PieceTable::Piece> splice(qint64 offset, qint64 removed,
                                          const std::vector<PieceTable::Piece> &pieces,
                                          qint64 inserted, const std::vector<FormatSpan> &formats);
    void updateIndex(qint64 offset, qint64 removed, qint64 inserted);
    CharFormat formatAt(qint64 offset) const;
    std::vector<FormatSpan> formatSlice(qint64 offset, qint64 count) const;
    void spliceFormats(qint64 offset, qint64 removed, qint64 inserted,
                       const std::vector<FormatSpan> &slice);
    void normaliseFormats();

    PieceTable m_text;
    ParagraphIndex m_index;
    mutable QString m_joined; // the whole text once asked for, until the next edit
    mutable bool m_joinedValid = false;
    std::vector<FormatSpan> m_formats;
    std::vector<Step> m_undo;
    std::vector<Step> m_redo;
    int m_groupDepth = 0;
    int m_nextGroup = 0;
    int m_openGroup = -1;
};

} // namespace qm
