/*
 * Keeps the paragraph starts in blocks whose entries are relative to a shared shift. m_first holds
 * the running paragraph count before each block. start binary-searches m_first, while find
 * searches the blocks' first starts and then one block. edit changes the blocks in place and
 * renumbers m_first from the first block it touched.
 */
#include "core/paragraphindex.h"

#include <algorithm>

namespace qm
{

void ParagraphIndex::clear()
{
    // m_first {0, 1} means block 0 begins at paragraph 0 and the count is 1.
    m_blocks.assign(1, Block{0, {0}});
    m_first = {0, 1};
}

void ParagraphIndex::append(qint64 start)
{
    // A full block is closed and a new one opened with the new start as its shift, so its first
    // entry is 0. After 512 starts, m_first {0, 512} becomes {0, 512, 513}.
    if (m_blocks.back().entries.size() >= kBlock) {
        m_blocks.push_back(Block{start, {}});
        m_first.push_back(m_first.back());
    }
    Block &block = m_blocks.back();
    block.entries.push_back(start - block.shift);
    ++m_first.back();
}

qint64 ParagraphIndex::start(qint64 index) const
{
    // With m_first {0, 512, 700}, index 600 gives block 1, entry 88.
    const auto it = std::upper_bound(m_first.begin(), m_first.end(), index);
    const size_t b = size_t(it - m_first.begin()) - 1;
    const Block &block = m_blocks[b];
    return block.shift + block.entries[size_t(index - m_first[b])];
}

size_t ParagraphIndex::blockOfOffset(qint64 offset) const
{
    const auto it =
        std::upper_bound(m_blocks.begin(), m_blocks.end(), offset,
                         [](qint64 value, const Block &block) { return value < block.first(); });
    return it == m_blocks.begin() ? 0 : size_t(it - m_blocks.begin()) - 1;
}

qint64 ParagraphIndex::find(qint64 offset) const
{
    const size_t b = blockOfOffset(offset);
    const Block &block = m_blocks[b];
    const auto it =
        std::upper_bound(block.entries.begin(), block.entries.end(), offset - block.shift);
    const qint64 within = qint64(it - block.entries.begin()) - 1;
    // within is negative only for an offset before the first start of block 0.
    return within < 0 ? 0 : m_first[b] + within;
}

void ParagraphIndex::edit(qint64 lo, qint64 hi, qint64 delta, const std::vector<qint64> &added)
{
    // Start 0 is never removed.
    lo = std::max<qint64>(lo, 1);
    const size_t b0 = blockOfOffset(lo);
    for (size_t b = b0; b < m_blocks.size(); ++b) {
        Block &block = m_blocks[b];
        // Blocks wholly after the range move by their shift alone, with no entry touched.
        if (block.first() > hi) {
            block.shift += delta;
            continue;
        }
        if (block.last() < lo)
            continue;
        auto &e = block.entries;
        // In a block that overlaps the range, the starts after hi are moved one by one, because
        // the shift is shared with the starts before lo.
        const auto from = std::lower_bound(e.begin(), e.end(), lo - block.shift);
        const auto to = std::upper_bound(from, e.end(), hi - block.shift);
        for (auto it = to; it != e.end(); ++it)
            *it += delta;
        e.erase(from, to);
    }

    if (!added.empty()) {
        // All new starts go into block b0, relative to its shift. This may grow the block past the
        // size that the split below bounds.
        Block &block = m_blocks[b0];
        auto &e = block.entries;
        const auto at = std::lower_bound(e.begin(), e.end(), added.front() - block.shift);
        const size_t pos = size_t(at - e.begin());
        e.insert(at, added.size(), 0);
        for (size_t i = 0; i < added.size(); ++i)
            e[pos + i] = added[i] - block.shift;
    }

    // Blocks emptied by the removal go; one grown past twice its size is cut.
    const auto firstEmpty =
        std::remove_if(m_blocks.begin() + qsizetype(b0), m_blocks.end(),
                       [](const Block &block) { return block.entries.empty(); });
    m_blocks.erase(firstEmpty, m_blocks.end());
    // For example, 1100 entries become blocks of 512, 512 and 76, all with the same shift.
    if (b0 < m_blocks.size() && m_blocks[b0].entries.size() > 2 * kBlock) {
        Block whole = std::move(m_blocks[b0]);
        std::vector<Block> parts;
        for (size_t i = 0; i < whole.entries.size(); i += kBlock) {
            const size_t end = std::min(whole.entries.size(), i + kBlock);
            parts.push_back(Block{
                whole.shift,
                {whole.entries.begin() + qsizetype(i), whole.entries.begin() + qsizetype(end)}});
        }
        m_blocks[b0] = std::move(parts.front());
        m_blocks.insert(m_blocks.begin() + qsizetype(b0) + 1,
                        std::make_move_iterator(parts.begin() + 1),
                        std::make_move_iterator(parts.end()));
    }
    // Blocks before b0 are untouched, so counting restarts there. min keeps the start in range
    // when block b0 itself was removed.
    renumberFrom(std::min(b0, m_blocks.size() - 1));
}

void ParagraphIndex::renumberFrom(size_t block)
{
    // m_first[block] is taken as already correct.
    m_first.resize(m_blocks.size() + 1);
    for (size_t b = block; b < m_blocks.size(); ++b)
        m_first[b + 1] = m_first[b] + qint64(m_blocks[b].entries.size());
}

std::vector<qint64> ParagraphIndex::toVector() const
{
    std::vector<qint64> out;
    out.reserve(size_t(count()));
    for (const Block &block : m_blocks)
        for (qint64 e : block.entries)
            out.push_back(block.shift + e);
    return out;
}

} // namespace qm
