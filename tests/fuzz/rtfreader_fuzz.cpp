// The RTF reader on any bytes: no empty run, no two neighbouring runs of the
// same format; and a plain text written with RTF's escapes reads back as it
// was.
#include "core/rtfreader.h"
#include "fuzzcheck.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace
{

// The text in RTF: "\", "{" and "}" as control symbols, everything beyond
// ASCII as \uN with a "?" for readers without Unicode.
QByteArray escaped(const QString &text)
{
    QByteArray rtf = "{\\rtf1\\ansi\\deff0 ";
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\\' || u == u'{' || u == u'}') {
            rtf += '\\';
            rtf += char(u);
        } else if (u < 0x80) {
            rtf += char(u);
        } else {
            rtf += "\\u" + QByteArray::number(qint16(u)) + '?';
        }
    }
    rtf += '}';
    return rtf;
}

// Printable characters from the input read as UTF-16: no control
// characters (line ends are \par in RTF) and no surrogates.
QString printable(const uint8_t *data, size_t size)
{
    QString text;
    for (size_t i = 0; i + 1 < size; i += 2) {
        const char16_t u = char16_t(data[i] | data[i + 1] << 8);
        if (u < 0x20 || u == 0x7F || (u >= 0x80 && u < 0xA0) || QChar::isSurrogate(u))
            continue;
        text += QChar(u);
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const qm::RtfDocument doc = qm::parseRtf(bytes);
    for (qsizetype i = 0; i < doc.runs.size(); ++i) {
        QM_FUZZ_CHECK(!doc.runs[i].text.isEmpty());
        if (i > 0)
            QM_FUZZ_CHECK(!doc.runs[i].sameFormat(doc.runs[i - 1]));
    }
    qm::looksLikeRtf(bytes);

    const QString text = printable(data, size);
    QM_FUZZ_CHECK(qm::parseRtf(escaped(text)).plainText() == text);
    return 0;
}
