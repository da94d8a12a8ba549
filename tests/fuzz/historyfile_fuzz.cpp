// The history files on any bytes: Lishi.ly's bytes, optionally followed by
// kCompanionMark and the companion's. What one decode gives, encoded,
// decodes to the same entries (the tags where a record holds them whole),
// and encoding that again gives the same bytes.
#include "core/codepage.h"
#include "core/historyfile.h"
#include "fuzzcheck.h"

#include <QByteArray>

#include <cstdint>

namespace
{
constexpr QByteArrayView kCompanionMark = "\n==companion==\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView input(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype mark = input.indexOf(kCompanionMark);
    const QByteArrayView records = mark < 0 ? input : input.first(mark);
    const QByteArrayView companion =
        mark < 0 ? QByteArrayView() : input.sliced(mark + kCompanionMark.size());

    bool whole = true;
    const QList<qm::HistoryEntry> first = qm::decodeHistoryFiles(records, companion, &whole);
    QM_FUZZ_CHECK(first.size() <= qm::kHistoryMaxEntries);
    // Bytes that give no entries at all are not taken for a whole history
    // unless they are empty or start with a header record.
    if (!records.isEmpty() && records.size() < qm::kHistoryRecordSize)
        QM_FUZZ_CHECK(!whole);

    const qm::HistoryFiles encoded = qm::encodeHistoryFiles(first);
    QM_FUZZ_CHECK(encoded.records.size() % qm::kHistoryRecordSize == 0);
    const QList<qm::HistoryEntry> second =
        qm::decodeHistoryFiles(encoded.records, encoded.companion, &whole);
    QM_FUZZ_CHECK(whole);
    QM_FUZZ_CHECK(second.size() == first.size());
    const qm::HistoryFiles again = qm::encodeHistoryFiles(second);
    QM_FUZZ_CHECK(again.records == encoded.records);
    QM_FUZZ_CHECK(again.companion == encoded.companion);

    // Paths come back exactly, in their order; a tag only where a record
    // holds it whole (a field of invalid bytes reads as U+FFFD, which takes
    // more bytes than the field held).
    for (qsizetype i = 0; i < first.size(); ++i) {
        QM_FUZZ_CHECK(second[i].path == first[i].path);
        QM_FUZZ_CHECK(qm::historyRecordHolds(second[i].path) ==
                      qm::historyRecordHolds(first[i].path));
        if (!qm::historyRecordHolds(first[i].path) ||
            qm::codepage::encode(first[i].tag).size() <= qm::kHistoryTagWidth)
            QM_FUZZ_CHECK(second[i].tag == first[i].tag);
    }
    return 0;
}
