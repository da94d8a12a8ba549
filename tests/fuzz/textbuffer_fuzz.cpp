// The text model on any sequence of edits, undo groups, undo, redo and
// format changes, against a plain string with one format per character:
// after every step the text, the paragraph index, the spans and what undo
// and redo say they changed must agree with it.
#include "core/textbuffer.h"
#include "fuzzcheck.h"

#include <QString>

#include <algorithm>
#include <cstdint>
#include <vector>

using namespace qm;

namespace
{

class Bytes
{
public:
    Bytes(const uint8_t *data, size_t size) : m_data(data), m_size(size) {}
    bool done() const { return m_pos >= m_size; }
    unsigned byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
    unsigned word()
    {
        const unsigned lo = byte();
        return lo | byte() << 8;
    }

private:
    const uint8_t *m_data;
    size_t m_size;
    size_t m_pos = 0;
};

// Breaks come often, so that CR, LF and CR LF meet and part.
QString makeText(Bytes &in, unsigned length)
{
    static const char16_t alphabet[] = {u'a', u'b', u'字', u'\r', u'\n', u'\r', u'\n', u'。'};
    QString text;
    for (unsigned i = 0; i < length; ++i)
        text += QChar(alphabet[in.byte() % 8]);
    return text;
}

CharFormat makeFormat(unsigned b)
{
    CharFormat f;
    f.bold = b & 1;
    f.italic = b & 2;
    if (b & 4)
        f.color = 0x102030u * ((b >> 3) & 3);
    return f;
}

struct Step {
    qint64 offset;
    QString removed, inserted;
    std::vector<CharFormat> removedFormats, insertedFormats;
    int group;
};

// The same rules on a plain string: each character has its own format.
struct Model {
    QString text;
    std::vector<CharFormat> formats;
    std::vector<Step> undo, redo;
    int depth = 0, nextGroup = 0, openGroup = -1;

    void splice(qint64 offset, qint64 removed, const QString &inserted,
                const std::vector<CharFormat> &insertedFormats)
    {
        text.replace(offset, removed, inserted);
        formats.erase(formats.begin() + offset, formats.begin() + offset + removed);
        formats.insert(formats.begin() + offset, insertedFormats.begin(), insertedFormats.end());
    }
    void replace(qint64 offset, qint64 count, const QString &inserted)
    {
        offset = std::clamp<qint64>(offset, 0, text.size());
        count = std::clamp<qint64>(count, 0, text.size() - offset);
        if (count == 0 && inserted.isEmpty())
            return;
        CharFormat inherited;
        if (offset > 0)
            inherited = formats[size_t(offset - 1)];
        else if (offset + count < text.size())
            inherited = formats[size_t(offset + count)];
        Step s{offset,
               text.mid(offset, count),
               inserted,
               {formats.begin() + offset, formats.begin() + offset + count},
               std::vector<CharFormat>(size_t(inserted.size()), inherited),
               depth > 0 ? openGroup : nextGroup++};
        splice(offset, count, inserted, s.insertedFormats);
        undo.push_back(std::move(s));
        redo.clear();
    }
};

std::vector<qint64> startsOf(const QString &text)
{
    std::vector<qint64> starts{0};
    for (qint64 i = 0; i < text.size(); ++i) {
        if (text[i] == u'\n' ||
            (text[i] == u'\r' && (i + 1 == text.size() || text[i + 1] != u'\n')))
            starts.push_back(i + 1);
    }
    return starts;
}

// The paragraph of `offset` as the index gives it and as the text says.
void checkParagraphAt(const TextBuffer &b, const QString &text, const std::vector<qint64> &starts,
                      qint64 offset)
{
    const qint64 p = qint64(std::upper_bound(starts.begin(), starts.end(),
                                             std::clamp<qint64>(offset, 0, text.size())) -
                            starts.begin()) -
                     1;
    QM_FUZZ_CHECK(b.paragraphAt(offset) == p);
    const size_t k = size_t(p);
    const qint64 end = k + 1 < starts.size() ? starts[k + 1] : text.size();
    int brk = 0;
    if (k + 1 < starts.size())
        brk = end - starts[k] >= 2 && text[end - 2] == u'\r' && text[end - 1] == u'\n' ? 2 : 1;
    QM_FUZZ_CHECK(b.paragraphStart(p) == starts[k]);
    QM_FUZZ_CHECK(b.breakLength(p) == brk);
    QM_FUZZ_CHECK(b.paragraphLength(p) == end - starts[k] - brk);
    QM_FUZZ_CHECK(b.paragraphText(p) == text.mid(starts[k], end - starts[k] - brk));
}

// The whole index; after each step the starts, and the paragraph of a few
// offsets; at the end, of every offset.
void checkIndex(const TextBuffer &b, const QString &text, const std::vector<qint64> &probes)
{
    const std::vector<qint64> starts = startsOf(text);
    QM_FUZZ_CHECK(b.paragraphStarts() == starts);
    QM_FUZZ_CHECK(b.paragraphCount() == qint64(starts.size()));
    for (qint64 offset : probes)
        checkParagraphAt(b, text, starts, offset);
}

void checkWholeIndex(const TextBuffer &b, const QString &text)
{
    const std::vector<qint64> starts = startsOf(text);
    QM_FUZZ_CHECK(b.paragraphStarts() == starts);
    for (qint64 offset = -1; offset <= text.size() + 1; ++offset)
        checkParagraphAt(b, text, starts, offset);
}

void checkFormats(const TextBuffer &b, const Model &m)
{
    const CharFormat plain;
    std::vector<CharFormat> perChar(size_t(m.text.size()));
    qint64 covered = 0;
    const FormatSpan *prev = nullptr;
    for (const FormatSpan &s : b.formats()) {
        // Sorted, apart, inside the text, never empty or plain, and touching
        // spans differ.
        QM_FUZZ_CHECK(s.length > 0 && s.start >= covered && s.start + s.length <= m.text.size());
        QM_FUZZ_CHECK(!(s.format == plain));
        QM_FUZZ_CHECK(!(prev && prev->start + prev->length == s.start && prev->format == s.format));
        for (qint64 i = s.start; i < s.start + s.length; ++i)
            perChar[size_t(i)] = s.format;
        covered = s.start + s.length;
        prev = &s;
    }
    QM_FUZZ_CHECK(perChar == m.formats);
}

// The text before and after agree outside what the range says changed.
void checkRange(const EditRange &r, const QString &before, const QString &after)
{
    QM_FUZZ_CHECK(r.offset >= 0 && r.removed >= 0 && r.inserted >= 0);
    QM_FUZZ_CHECK(r.offset + r.removed <= before.size() && r.offset + r.inserted <= after.size());
    QM_FUZZ_CHECK(before.size() - r.removed == after.size() - r.inserted);
    QM_FUZZ_CHECK(before.left(r.offset) == after.left(r.offset));
    QM_FUZZ_CHECK(before.mid(r.offset + r.removed) == after.mid(r.offset + r.inserted));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Bytes in(data, size);
    Model m;
    m.text = makeText(in, in.byte() % 64);
    m.formats.resize(size_t(m.text.size()));
    TextBuffer b(m.text);
    QM_FUZZ_CHECK(b.toString() == m.text);
    checkWholeIndex(b, m.text);

    for (int steps = 0; !in.done() && steps < 200; ++steps) {
        const unsigned op = in.byte() % 10;
        const qint64 len = m.text.size();
        // Offsets and counts now and then outside the text: they are clipped.
        const auto offset = [&] { return qint64(in.word() % unsigned(len + 3)) - 1; };
        const QString before = m.text;
        qint64 near = 0; // where the step changed the text
        switch (op) {
        case 0:
        case 1: {
            const qint64 at = near = offset();
            const QString text = makeText(in, in.byte() % 6);
            b.insert(at, text);
            m.replace(at, 0, text);
            break;
        }
        case 2: {
            const qint64 at = near = offset();
            const qint64 count = in.byte() % 8;
            b.remove(at, count);
            m.replace(at, count, QString());
            break;
        }
        case 3: {
            const qint64 at = near = offset();
            const qint64 count = in.byte() % 8;
            const QString text = makeText(in, in.byte() % 6);
            b.replace(at, count, text);
            m.replace(at, count, text);
            break;
        }
        case 4:
        case 5: {
            const auto r = b.undo();
            QM_FUZZ_CHECK(r.has_value() == !m.undo.empty());
            if (!m.undo.empty()) {
                const int group = m.undo.back().group;
                while (!m.undo.empty() && m.undo.back().group == group) {
                    Step s = std::move(m.undo.back());
                    m.undo.pop_back();
                    m.splice(s.offset, s.inserted.size(), s.removed, s.removedFormats);
                    m.redo.push_back(std::move(s));
                }
                checkRange(*r, before, m.text);
                near = r->offset;
            }
            break;
        }
        case 6: {
            const auto r = b.redo();
            QM_FUZZ_CHECK(r.has_value() == !m.redo.empty());
            if (!m.redo.empty()) {
                const int group = m.redo.back().group;
                while (!m.redo.empty() && m.redo.back().group == group) {
                    Step s = std::move(m.redo.back());
                    m.redo.pop_back();
                    m.splice(s.offset, s.removed.size(), s.inserted, s.insertedFormats);
                    m.undo.push_back(std::move(s));
                }
                checkRange(*r, before, m.text);
                near = r->offset;
            }
            break;
        }
        case 7:
            if (in.byte() % 2) {
                b.beginUndoGroup();
                if (m.depth++ == 0)
                    m.openGroup = m.nextGroup++;
            } else {
                b.endUndoGroup();
                if (m.depth > 0 && --m.depth == 0)
                    m.openGroup = -1;
            }
            break;
        case 8: {
            const qint64 at = near = offset();
            const qint64 count = in.byte() % 12;
            const unsigned how = in.byte();
            const auto change = [how](CharFormat &f) {
                switch (how % 4) {
                case 0:
                    f.bold = !f.bold;
                    break;
                case 1:
                    f.italic = true;
                    break;
                case 2:
                    f.color = 0x102030u * ((how >> 2) % 4);
                    break;
                default:
                    f = CharFormat();
                    break;
                }
            };
            b.changeFormat(at, count, change);
            const qint64 from = std::clamp<qint64>(at, 0, len);
            const qint64 to = from + std::clamp<qint64>(count, 0, len - from);
            for (qint64 i = from; i < to; ++i)
                change(m.formats[size_t(i)]);
            break;
        }
        default: {
            // Spans as a loader gives them: in order, apart, possibly plain
            // or reaching past the end.
            std::vector<FormatSpan> spans;
            std::fill(m.formats.begin(), m.formats.end(), CharFormat());
            qint64 at = 0;
            for (unsigned n = in.byte() % 5; n > 0; --n) {
                const qint64 start = at + in.byte() % 4;
                const qint64 length = in.byte() % 6;
                const CharFormat f = makeFormat(in.byte());
                spans.push_back(FormatSpan{start, length, f});
                for (qint64 i = start; i < std::min(start + length, len); ++i)
                    m.formats[size_t(i)] = f;
                at = start + length;
            }
            b.setFormats(spans);
            break;
        }
        }
        QM_FUZZ_CHECK(b.length() == m.text.size());
        QM_FUZZ_CHECK(b.toString() == m.text);
        QM_FUZZ_CHECK(b.canUndo() == !m.undo.empty() && b.canRedo() == !m.redo.empty());
        const qint64 probe = qint64(in.byte()) % (m.text.size() + 2) - 1;
        QM_FUZZ_CHECK(b.at(probe) ==
                      (probe >= 0 && probe < m.text.size() ? m.text[probe] : QChar()));
        QM_FUZZ_CHECK(b.mid(probe, 5) == m.text.mid(std::max<qint64>(probe, 0), probe < 0 ? 4 : 5));
        // Around the edit's offset, where the index changed, and anywhere.
        checkIndex(b, m.text, {probe, near - 1, near, near + 1, near + 2});
        checkFormats(b, m);
    }
    checkWholeIndex(b, m.text);
    return 0;
}
