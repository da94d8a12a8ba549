#include "core/recoveryfile.h"

#include "core/savefile.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <array>
#include <utility>

namespace qm
{

namespace
{

constexpr QByteArrayView kMagic = "Quillmere recovery 1";

using codepage::Encoding;
constexpr std::array<std::pair<Encoding, QByteArrayView>, 9> kEncodings{{
    {Encoding::Ansi, "ansi"},
    {Encoding::Utf8, "utf8"},
    {Encoding::Utf8Bom, "utf8bom"},
    {Encoding::Utf16Le, "utf16le"},
    {Encoding::Utf16Be, "utf16be"},
    {Encoding::Gb18030, "gb18030"},
    {Encoding::Big5, "big5"},
    {Encoding::Utf16LeNoBom, "utf16le-nobom"},
    {Encoding::Utf16BeNoBom, "utf16be-nobom"},
}};

QByteArrayView recoveryName(Encoding e)
{
    for (const auto &[value, name] : kEncodings)
        if (value == e)
            return name;
    return "ansi";
}

std::optional<Encoding> recoveryEncoding(QByteArrayView name)
{
    for (const auto &[value, n] : kEncodings)
        if (n == name)
            return value;
    return std::nullopt;
}

} // namespace

QByteArray recoveryBytes(const RecoveredText &r)
{
    QByteArray out;
    out += kMagic;
    out += "\npath=";
    out += QUrl::toPercentEncoding(r.documentPath, "/");
    out += "\nencoding=";
    out += recoveryName(r.encoding);
    out += "\ncaret=";
    out += QByteArray::number(r.caret);
    out += "\n\n";
    out += r.text.toUtf8();
    return out;
}

std::optional<RecoveredText> parseRecovery(QByteArrayView bytes)
{
    qsizetype at = bytes.indexOf('\n');
    if (at < 0 || bytes.first(at) != kMagic)
        return std::nullopt;
    RecoveredText r;
    for (;;) {
        const qsizetype start = at + 1;
        at = bytes.indexOf('\n', start);
        if (at < 0)
            return std::nullopt; // the keys never ended: cut short
        const QByteArrayView line = bytes.sliced(start, at - start);
        if (line.isEmpty())
            break;
        const qsizetype eq = line.indexOf('=');
        if (eq < 0)
            continue;
        const QByteArrayView key = line.first(eq);
        const QByteArrayView value = line.sliced(eq + 1);
        if (key == "path") {
            r.documentPath =
                QString::fromUtf8(QByteArray::fromPercentEncoding(value.toByteArray()));
        } else if (key == "encoding") {
            const std::optional<Encoding> e = recoveryEncoding(value);
            if (!e)
                return std::nullopt;
            r.encoding = *e;
        } else if (key == "caret") {
            bool ok = false;
            const qint64 caret = value.toLongLong(&ok);
            r.caret = ok && caret > 0 ? caret : 0;
        }
    }
    r.text = QString::fromUtf8(bytes.sliced(at + 1));
    return r;
}

bool writeRecoveryFile(const QString &path, const RecoveredText &recovered, QString *reason)
{
    return replaceWholeFile(path, recoveryBytes(recovered), reason);
}

std::optional<RecoveredText> readRecoveryFile(const QString &path)
{
    // Only a regular file: a FIFO or a device by that name is none of ours.
    const QFileInfo info(path);
    if (!info.isFile())
        return std::nullopt;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = f.read(info.size());
    if (f.error() != QFileDevice::NoError)
        return std::nullopt;
    return parseRecovery(bytes);
}

} // namespace qm
