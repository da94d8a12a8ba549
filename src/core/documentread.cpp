#include "core/documentread.h"

#include <QFile>

namespace qm
{

QString FileExtension(const QString &path)
{
    const qsizetype dot = path.lastIndexOf(u'.');
    if (dot < 0)
        return {};
    const qsizetype slash = path.lastIndexOf(u'/');
    if (dot > slash)
        return path.mid(dot + 1);
    return {};
}

QString charCountCaption(qsizetype count)
{
    return QStringLiteral("总字数：") + QString::number(count);
}

QString decodeLines(QByteArrayView bytes, codepage::Encoding encoding)
{
    if (encoding == codepage::Encoding::Utf8Bom && bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    QString out;
    out.reserve(bytes.size() + bytes.size() / 32);
    const char *p = bytes.data();
    const qsizetype n = bytes.size();
    qsizetype start = 0;
    auto emitLine = [&](qsizetype end) {
        const QByteArrayView line(p + start, end - start);
        if (encoding == codepage::Encoding::Ansi)
            out += codepage::decode(line);
        else
            out += QString::fromUtf8(line);
        out += QStringLiteral("\r\n");
    };
    for (qsizetype i = 0; i < n; ++i) {
        if (p[i] != '\r')
            continue;
        emitLine(i);
        if (i + 1 < n && p[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        emitLine(n);
    return out;
}

ReadResult readDocument(const QString &path, bool binary)
{
    ReadResult r;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return r;
    const QByteArray bytes = f.readAll();
    r.ok = f.error() == QFileDevice::NoError;
    f.close();
    if (binary) {
        r.text = codepage::decodeDocument(bytes, &r.encoding);
    } else {
        r.encoding = codepage::detect(bytes);
        r.text = decodeLines(bytes, r.encoding);
    }
    return r;
}

} // namespace qm
