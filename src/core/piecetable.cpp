/*
 * Holds the text as pieces of buffers that never change, with m_starts giving each piece's text
 * offset for binary search. An edit calls store for the new text and then replace. replace splits
 * pieces at both bounds, swaps the pieces between them, joins the seams and recomputes offsets
 * from the edit on.
 */
#include "core/piecetable.h"

#include <cstring>

namespace qm
{

PieceTable::PieceTable(const QString &text) : m_buffers{text}, m_length(text.size())
{
    if (m_length > 0) {
        // An empty text has no pieces.
        m_pieces.push_back(Piece{0, 0, m_length});
        m_starts.push_back(0);
    }
}

bool PieceTable::isOriginal() const
{
    if (m_pieces.empty())
        return original().isEmpty();
    const Piece &p = m_pieces.front();
    return m_pieces.size() == 1 && p.buffer == 0 && p.start == 0 && p.length == original().size();
}

size_t PieceTable::pieceAt(qint64 offset) const
{
    // Finds the last piece that starts at or before offset.
    return size_t(std::upper_bound(m_starts.begin(), m_starts.end(), offset) - m_starts.begin()) -
           1;
}

QChar PieceTable::at(qint64 offset) const
{
    const size_t i = pieceAt(offset);
    return data(m_pieces[i])[offset - m_starts[i]];
}

QString PieceTable::mid(qint64 offset, qint64 count) const
{
    // The chunks cover the whole range, so every character is written.
    QString out(count, Qt::Uninitialized);
    QChar *to = out.data();
    forEachChunk(offset, count, [&](const QChar *from, qint64 n) {
        std::memcpy(static_cast<void *>(to), from, size_t(n) * sizeof(QChar));
        to += n;
    });
    return out;
}

std::vector<PieceTable::Piece> PieceTable::store(const QString &text)
{
    const qint64 n = text.size();
    if (n == 0)
        return {};
    if (n >= kOwnBuffer) {
        // Shared, not copied: a pasted chapter costs nothing more here.
        m_buffers.push_back(text);
        return {Piece{qint32(m_buffers.size() - 1), 0, n}};
    }
    // For example, 10 characters going into a chunk that holds 65530 start a new chunk.
    if (m_chunk < 0 || m_buffers[size_t(m_chunk)].size() + n > kChunk) {
        // A chunk is reserved once and never grows past it, so typing never
        // moves what was typed before.
        QString chunk;
        chunk.reserve(kChunk);
        m_buffers.push_back(std::move(chunk));
        m_chunk = qint32(m_buffers.size() - 1);
    }
    QString &chunk = m_buffers[size_t(m_chunk)];
    const qint64 start = chunk.size();
    chunk.append(text);
    return {Piece{m_chunk, start, n}};
}

size_t PieceTable::splitAt(qint64 offset)
{
    // The returned index is where pieces are appended.
    if (offset >= m_length)
        return m_pieces.size();
    const size_t k = pieceAt(offset);
    const qint64 left = offset - m_starts[k];
    if (left == 0)
        return k;
    // A piece over [10, 30) split at 18 keeps 8 characters. The right part, 12 long, starts 8
    // further into the same buffer.
    Piece right = m_pieces[k];
    right.start += left;
    right.length -= left;
    m_pieces[k].length = left;
    m_pieces.insert(m_pieces.begin() + qsizetype(k) + 1, right);
    m_starts.insert(m_starts.begin() + qsizetype(k) + 1, offset);
    return k + 1;
}

std::vector<PieceTable::Piece> PieceTable::replace(qint64 offset, qint64 count,
                                                   const std::vector<Piece> &with)
{
    const size_t i = splitAt(offset);
    // The second split lies at or after the first, so index i stays valid.
    const size_t j = count > 0 ? splitAt(offset + count) : i;
    std::vector<Piece> removed(m_pieces.begin() + qsizetype(i), m_pieces.begin() + qsizetype(j));
    m_pieces.erase(m_pieces.begin() + qsizetype(i), m_pieces.begin() + qsizetype(j));
    m_pieces.insert(m_pieces.begin() + qsizetype(i), with.begin(), with.end());

    // Pieces that continue one another in the same buffer become one again,
    // so typing a line grows a single piece and undo leaves no seams.
    const size_t end = i + with.size();
    // The end seam is joined first so that i still points at the first inserted piece. For
    // example, "a" and then "b" typed next to it lie side by side in one chunk, so they join here
    // into one piece of length 2.
    if (end > 0 && end < m_pieces.size() && follows(m_pieces[end - 1], m_pieces[end])) {
        m_pieces[end - 1].length += m_pieces[end].length;
        m_pieces.erase(m_pieces.begin() + qsizetype(end));
    }
    if (i > 0 && i < m_pieces.size() && follows(m_pieces[i - 1], m_pieces[i])) {
        m_pieces[i - 1].length += m_pieces[i].length;
        m_pieces.erase(m_pieces.begin() + qsizetype(i));
    }

    // Offsets are recomputed from i - 1, whose length a join may have changed; earlier offsets
    // stand.
    const size_t from = i > 0 ? i - 1 : 0;
    m_starts.resize(m_pieces.size());
    qint64 at = from > 0 ? m_starts[from - 1] + m_pieces[from - 1].length : 0;
    for (size_t k = from; k < m_pieces.size(); ++k) {
        m_starts[k] = at;
        at += m_pieces[k].length;
    }
    m_length = at;
    return removed;
}

} // namespace qm
