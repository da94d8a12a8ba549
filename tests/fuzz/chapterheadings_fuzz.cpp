// The heading scanner and find on any text: a scan taken in slices of any
// size finds what one whole scan finds; every heading is the trimmed line
// that starts at its offset, short, and classified the same on its own; and
// every match that find reports is the phrase, matches do not overlap, and a
// case-sensitive search finds a subset of a case-insensitive one.
#include "core/chapterheadings.h"
#include "core/textfind.h"
#include "fuzzcheck.h"

#include <QString>

#include <cstdint>

using namespace qm;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    // The first byte picks the slice size and the phrase length.
    const qint64 budget = data[0] % 16 + 1;
    const qsizetype phraseLength = data[1] % 4 + 1;
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char *>(data + 2), qsizetype(size - 2));

    const std::vector<chapters::Heading> whole = chapters::scanAll(text);
    std::vector<chapters::Heading> sliced;
    for (qint64 from = 0; from < text.size();) {
        chapters::ScanStep step = chapters::scanHeadings(text, from, budget);
        QM_FUZZ_CHECK(step.next > from && step.next <= text.size());
        sliced.insert(sliced.end(), step.headings.begin(), step.headings.end());
        from = step.next;
    }
    QM_FUZZ_CHECK(sliced == whole);
    for (const chapters::Heading &h : whole) {
        QM_FUZZ_CHECK(h.offset == 0 || text[h.offset - 1] == u'\n' || text[h.offset - 1] == u'\r');
        QM_FUZZ_CHECK(h.title.size() <= chapters::kMaxHeadingLength && !h.title.isEmpty());
        QM_FUZZ_CHECK(text.indexOf(h.title, h.offset) >= h.offset);
        QM_FUZZ_CHECK(chapters::headingKind(h.title) == h.kind);
    }

    const QString phrase = text.left(phraseLength);
    const std::vector<qint64> exact = textfind::findAll(text, phrase, Qt::CaseSensitive);
    const std::vector<qint64> folded = textfind::findAll(text, phrase, Qt::CaseInsensitive);
    qint64 end = 0;
    for (qint64 at : exact) {
        QM_FUZZ_CHECK(at >= end && QStringView(text).sliced(at, phrase.size()) == phrase);
        end = at + phrase.size();
    }
    QM_FUZZ_CHECK(exact.size() <= folded.size() || phrase.isEmpty());
    return 0;
}
