// The code page on any input: text survives encode and decode, a cut never
// splits a character, and a document survives each encoding it can be kept
// in.
#include "core/codepage.h"
#include "fuzzcheck.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

using namespace qm::codepage;

namespace
{

// The input as UTF-16; unpaired surrogates become "?", as encode() writes them.
QString textOf(const uint8_t *data, size_t size)
{
    QString text;
    for (size_t i = 0; i + 1 < size; i += 2)
        text += QChar(char16_t(data[i] | data[i + 1] << 8));
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            text[i] = u'?';
    }
    return text;
}

// Cutting at cutPoint() splits the decoded text, never a character in it.
void checkCuts(QByteArrayView bytes)
{
    const QString whole = decode(bytes);
    for (qsizetype max : {qsizetype(0), qsizetype(1), bytes.size() / 3, bytes.size() / 2,
                          bytes.size() - 1, bytes.size()}) {
        if (max < 0)
            continue;
        const qsizetype cut = cutPoint(bytes, max);
        QM_FUZZ_CHECK(cut >= 0 && cut <= max && cut <= bytes.size());
        QM_FUZZ_CHECK(cut >= max - 3); // only an unfinished character is left out
        QM_FUZZ_CHECK(decode(bytes.first(cut)) + decode(bytes.sliced(cut)) == whole);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    checkCuts(bytes);
    decodeDocument(bytes);

    const QString text = textOf(data, size);
    const QByteArray ansi = encode(text);
    QM_FUZZ_CHECK(decode(ansi) == text);
    checkCuts(ansi);

    for (Encoding e : {Encoding::Ansi, Encoding::Utf8, Encoding::Utf8Bom, Encoding::Utf16Le,
                       Encoding::Utf16Be}) {
        const QByteArray document = encodeDocument(text, e);
        QM_FUZZ_CHECK(decodeAs(document, e) == text);
        // A mark says what the file is, so it is found again.
        if (e == Encoding::Utf8Bom || e == Encoding::Utf16Le || e == Encoding::Utf16Be) {
            Encoding found = Encoding::Ansi;
            QM_FUZZ_CHECK(decodeDocument(document, &found) == text);
            QM_FUZZ_CHECK(found == e);
        }
    }
    return 0;
}
