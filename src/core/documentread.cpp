#include "core/documentread.h"

namespace qm
{

QString fileExtension(const QString &path)
{
    const qsizetype dot = path.lastIndexOf(u'.');
    if (dot < 0)
        return {};
    const qsizetype slash = path.lastIndexOf(u'/');
    if (dot > slash)
        return path.mid(dot + 1);
    return {};
}

bool looksLikeText(QByteArrayView bytes)
{
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        return true;
    for (const char c : bytes.first(qMin<qsizetype>(bytes.size(), 8192))) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20)
            continue;
        switch (u) {
        case '\t':
        case '\n':
        case '\v':
        case '\f':
        case '\r':
        case 0x1A:
        case 0x1B:
            continue;
        default:
            return false;
        }
    }
    return true;
}

QString charCountCaption(qsizetype count)
{
    return QStringLiteral("总字数：") + QString::number(count);
}

QString decodeLines(QByteArrayView bytes, codepage::Encoding encoding)
{
    // No line end can stand inside a character of any of the encodings, so
    // the whole file is decoded at once and its lines are cut in the text.
    const QString text = codepage::decodeAs(bytes, encoding);
    QString out;
    out.reserve(text.size() + text.size() / 32);
    const QChar *p = text.constData();
    const qsizetype n = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (p[i] != u'\r')
            continue;
        out.append(p + start, i - start);
        out += QStringLiteral("\r\n");
        if (i + 1 < n && p[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n) {
        out.append(p + start, n - start);
        out += QStringLiteral("\r\n");
    }
    return out;
}

QString decodeDocumentBytes(QByteArrayView bytes, bool readWhole, codepage::Encoding *found)
{
    if (readWhole)
        return codepage::decodeDocument(bytes, found);
    const codepage::Encoding encoding = codepage::detect(bytes);
    if (found)
        *found = encoding;
    return decodeLines(bytes, encoding);
}

} // namespace qm
