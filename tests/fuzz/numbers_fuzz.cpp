// The number rules on any text: rounding is half to even and in range, a
// stored number reads back as the same float, and the truth and integer
// conversions agree with the leading-number rule.
#include "core/numbers.h"
#include "fuzzcheck.h"

#include <QString>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace
{

template <typename Int> void checkRounding(double value, std::optional<Int> rounded)
{
    if (!std::isfinite(value)) {
        QM_FUZZ_CHECK(!rounded);
        return;
    }
    const double nearest = std::nearbyint(value); // half to even by default
    const bool fits = nearest >= double(std::numeric_limits<Int>::min()) &&
                      nearest <= double(std::numeric_limits<Int>::max());
    QM_FUZZ_CHECK(bool(rounded) == fits);
    if (rounded)
        QM_FUZZ_CHECK(double(*rounded) == nearest);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const double lead = qm::leadingNumber(text);
    checkRounding(lead, qm::roundToInt16(lead));
    checkRounding(lead, qm::roundToInt32(lead));

    // A whole number text converts as its leading number; the truth of a
    // number is whether it is non-zero.
    const QStringView trimmed = qm::trimBlanks(QStringView(text));
    if (const auto i = qm::toInt32(text))
        QM_FUZZ_CHECK(qm::roundToInt32(qm::leadingNumber(trimmed)) == i);
    if (const auto i = qm::toInt16(text))
        QM_FUZZ_CHECK(qm::roundToInt16(qm::leadingNumber(trimmed)) == i);
    if (const auto b = qm::toBool(text)) {
        const bool word = trimmed.compare(u"true", Qt::CaseInsensitive) == 0 ||
                          trimmed.compare(u"false", Qt::CaseInsensitive) == 0;
        if (word)
            QM_FUZZ_CHECK(*b == (trimmed.compare(u"true", Qt::CaseInsensitive) == 0));
        else
            QM_FUZZ_CHECK(*b == (qm::leadingNumber(trimmed) != 0));
    }
    if (qm::toInt32(text))
        QM_FUZZ_CHECK(qm::toBool(text).has_value());

    // A stored font size reads back as the very same float.
    if (size >= sizeof(float)) {
        float f;
        std::memcpy(&f, data, sizeof f);
        if (std::isfinite(f)) {
            const QString stored = qm::numberText(f);
            QM_FUZZ_CHECK(float(qm::leadingNumber(stored)) == f);
        }
    }
    QM_FUZZ_CHECK(qm::toBool(qm::flagText(size % 2)) == bool(size % 2));
    return 0;
}
