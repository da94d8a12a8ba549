#pragma once
// The start offsets of the paragraphs of a text, kept sorted in blocks of a
// few hundred so that an edit touches one block's entries and moves the
// blocks after it by a single addition each, instead of rewriting the start
// of every later paragraph of a long novel.

#include <QtGlobal>

#include <vector>

namespace qm
{

class ParagraphIndex
{
public:
    ParagraphIndex() { clear(); }

    // Back to the one paragraph every text has, starting at 0.
    void clear();
    // While building: appends a start greater than every start so far.
    void append(qint64 start);

    qint64 count() const { return m_first.back(); }
    qint64 start(qint64 index) const; // 0 <= index < count()
    // The index of the last start <= offset (0 for offsets before the first).
    qint64 find(qint64 offset) const;

    // Removes the starts in [lo, hi] (an empty range when lo > hi), moves the
    // starts after hi by delta and adds `added` (sorted, each in
    // [lo, hi + delta], none equal to a start that stays). Start 0 stays.
    void edit(qint64 lo, qint64 hi, qint64 delta, const std::vector<qint64> &added);

    // The starts in order, for checks.
    std::vector<qint64> toVector() const;

private:
    struct Block {
        qint64 shift = 0;            // added to every entry
        std::vector<qint64> entries; // sorted; never empty
        qint64 first() const { return shift + entries.front(); }
        qint64 last() const { return shift + entries.back(); }
    };
    static constexpr size_t kBlock = 512;

    size_t blockOfOffset(qint64 offset) const;
    void renumberFrom(size_t block);

    std::vector<Block> m_blocks;
    std::vector<qint64> m_first; // index of each block's first start; back() is the count
};

} // namespace qm
