#include "core/encodingchoice.h"

namespace qm
{

namespace
{

QString keyName(int n)
{
    return QStringLiteral("Encoding") + QString::number(n);
}

// The path part of a kept value, or an empty view when it has none.
QStringView pathOf(QStringView value)
{
    const qsizetype bar = value.indexOf(u'|');
    return bar < 0 ? QStringView() : value.sliced(bar + 1);
}

} // namespace

std::optional<codepage::Encoding> rememberedEncoding(const ProfileFile &file, const QString &path)
{
    for (int n = 1; file.contains(kReaderSection, keyName(n)); ++n) {
        const QString value = file.value(kReaderSection, keyName(n));
        if (pathOf(value) == path)
            return codepage::encodingNamed(QStringView(value).first(value.indexOf(u'|')));
    }
    return std::nullopt;
}

bool rememberEncoding(ProfileFile &file, const QString &path, codepage::Encoding encoding)
{
    if (path.contains(u'\0') || path.contains(u'\r') || path.contains(u'\n'))
        return false;
    int n = 1;
    for (; file.contains(kReaderSection, keyName(n)); ++n) {
        if (pathOf(file.value(kReaderSection, keyName(n))) == path)
            break;
    }
    return file.setValue(kReaderSection, keyName(n),
                         codepage::encodingName(encoding) + u'|' + path);
}

} // namespace qm
