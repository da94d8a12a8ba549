// The profile file on any bytes: an untouched file is written back byte for
// byte; a value that was set reads back, before and after a save; other keys
// keep their values; and setting the same value again, in the same profile or
// in the file read back, changes no byte.
#include "core/codepage.h"
#include "core/profilefile.h"
#include "fuzzcheck.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <QString>

#include <cstdint>
#include <string>

namespace
{

QString textFrom(FuzzedDataProvider &in)
{
    const std::string bytes = in.ConsumeRandomLengthString(40);
    return qm::codepage::decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
}

// What value() gives for a value that was set: up to a NUL, without the
// blanks and tabs around it.
QString asRead(QString value)
{
    if (const qsizetype nul = value.indexOf(QChar(0)); nul >= 0)
        value.truncate(nul);
    qsizetype b = 0, e = value.size();
    while (b < e && (value[b] == u' ' || value[b] == u'\t'))
        ++b;
    while (e > b && (value[e - 1] == u' ' || value[e - 1] == u'\t'))
        --e;
    return value.sliced(b, e - b);
}

QString trimmedName(const QString &name)
{
    return asRead(name).toCaseFolded();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider in(data, size);
    const QString section = textFrom(in);
    const QString key = textFrom(in);
    const QString value = textFrom(in);
    const QString otherSection = textFrom(in);
    const QString otherKey = textFrom(in);
    const std::string rest = in.ConsumeRemainingBytesAsString();
    const QByteArray file(rest.data(), qsizetype(rest.size()));

    qm::ProfileFile profile = qm::ProfileFile::fromBytes(file);
    QM_FUZZ_CHECK(profile.toBytes() == file);

    const bool sameKey = trimmedName(section) == trimmedName(otherSection) &&
                         trimmedName(key) == trimmedName(otherKey);
    const bool otherThere = profile.contains(otherSection, otherKey);
    const QString otherValue = profile.value(otherSection, otherKey);

    if (!profile.setValue(section, key, value)) {
        QM_FUZZ_CHECK(profile.toBytes() == file);
        return 0;
    }
    const QByteArray written = profile.toBytes();
    QM_FUZZ_CHECK(profile.value(section, key) == asRead(value));
    if (!sameKey) {
        QM_FUZZ_CHECK(profile.contains(otherSection, otherKey) == otherThere);
        QM_FUZZ_CHECK(profile.value(otherSection, otherKey) == otherValue);
    }

    QM_FUZZ_CHECK(profile.setValue(section, key, value));
    QM_FUZZ_CHECK(profile.toBytes() == written);

    qm::ProfileFile reread = qm::ProfileFile::fromBytes(written);
    QM_FUZZ_CHECK(reread.value(section, key) == asRead(value));
    if (!sameKey)
        QM_FUZZ_CHECK(reread.value(otherSection, otherKey) == otherValue);
    QM_FUZZ_CHECK(reread.setValue(section, key, value));
    QM_FUZZ_CHECK(reread.toBytes() == written);
    return 0;
}
