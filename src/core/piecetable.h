#pragma once
// The text as a sequence of pieces of buffers that never change once
// written: the text as loaded (shared, never copied), chunks that collect
// small typed insertions, and large inserted texts kept as they came. An
// edit rewrites the list of pieces only, so a keystroke in the middle of a
// long novel copies no text, and a removed stretch stays valid as a list of
// pieces for undo to put back.

#include <QString>

#include <algorithm>
#include <vector>

namespace qm
{

class PieceTable
{
public:
    struct Piece {
        qint32 buffer = 0;
        qint64 start = 0;
        qint64 length = 0;
    };

    PieceTable() : PieceTable(QString()) {}
    explicit PieceTable(const QString &text);

    qint64 length() const { return m_length; }
    const QString &original() const { return m_buffers.front(); }
    // True while the pieces are exactly the text as loaded.
    bool isOriginal() const;
    qint64 pieceCount() const { return qint64(m_pieces.size()); }

    QChar at(qint64 offset) const; // 0 <= offset < length()
    // Calls f(const QChar *, qint64 count) for each stretch of
    // [offset, offset + count), in order; the range must lie in the text.
    template <class F> void forEachChunk(qint64 offset, qint64 count, F &&f) const;
    QString mid(qint64 offset, qint64 count) const;

    // Stores `text` and returns the pieces that hold it (none for an empty text).
    std::vector<Piece> store(const QString &text);
    // Puts `with` in place of [offset, offset + count) and returns the pieces
    // that held the removed characters.
    std::vector<Piece> replace(qint64 offset, qint64 count, const std::vector<Piece> &with);

private:
    static constexpr qint64 kChunk = 1 << 16;     // chars of one chunk of typed text
    static constexpr qint64 kOwnBuffer = 1 << 12; // longer insertions are kept as they came

    size_t pieceAt(qint64 offset) const; // the piece holding offset (< length())
    size_t splitAt(qint64 offset);       // index of the piece that starts at offset
    const QChar *data(const Piece &piece) const
    {
        return m_buffers[size_t(piece.buffer)].constData() + piece.start;
    }
    static bool follows(const Piece &a, const Piece &b)
    {
        return a.buffer == b.buffer && a.start + a.length == b.start;
    }

    std::vector<QString> m_buffers; // [0] is the text as loaded
    qint32 m_chunk = -1;            // the buffer that takes typed text, if any
    std::vector<Piece> m_pieces;
    std::vector<qint64> m_starts; // text offset of each piece
    qint64 m_length = 0;
};

template <class F> void PieceTable::forEachChunk(qint64 offset, qint64 count, F &&f) const
{
    if (count <= 0)
        return;
    for (size_t i = pieceAt(offset); count > 0; ++i) {
        const Piece &piece = m_pieces[i];
        const qint64 skip = offset - m_starts[i];
        const qint64 n = std::min(count, piece.length - skip);
        f(data(piece) + skip, n);
        offset += n;
        count -= n;
    }
}

} // namespace qm
