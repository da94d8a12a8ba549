// The history file on any bytes: what one decode gives, encoded, decodes to
// the same entries (where the file held valid text), and encoded bytes decode
// and encode back to themselves.
#include "core/historyfile.h"
#include "fuzzcheck.h"

#include <QByteArray>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QList<qm::HistoryEntry> first = qm::decodeHistory(bytes);
    QM_FUZZ_CHECK(first.size() <= qm::kHistoryMaxEntries);

    const QByteArray encoded = qm::encodeHistory(first);
    QM_FUZZ_CHECK(encoded.size() == (first.size() + 1) * qm::kHistoryRecordSize);
    const QList<qm::HistoryEntry> second = qm::decodeHistory(encoded);
    QM_FUZZ_CHECK(second.size() == first.size());
    QM_FUZZ_CHECK(qm::encodeHistory(second) == encoded);

    // A field of invalid bytes reads as U+FFFD, which takes more bytes than
    // the field held and may be cut; anything else comes back unchanged.
    for (qsizetype i = 0; i < first.size(); ++i) {
        if (!first[i].path.contains(QChar::ReplacementCharacter))
            QM_FUZZ_CHECK(second[i].path == first[i].path);
        if (!first[i].tag.contains(QChar::ReplacementCharacter))
            QM_FUZZ_CHECK(second[i].tag == first[i].tag);
    }
    return 0;
}
