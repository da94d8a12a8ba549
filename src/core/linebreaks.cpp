#include "core/linebreaks.h"

namespace qm
{

namespace
{
bool isBreakChar(QChar c)
{
    return c == u'\r' || c == u'\n' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator;
}
} // namespace

QStringView breakText(LineBreak style)
{
    switch (style) {
    case LineBreak::Lf:
        return u"\n";
    case LineBreak::Cr:
        return u"\r";
    case LineBreak::CrLf:
        break;
    }
    return u"\r\n";
}

LineBreak firstBreakStyle(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\n')
            return LineBreak::Lf;
        if (text[i] == u'\r')
            return i + 1 < text.size() && text[i + 1] == u'\n' ? LineBreak::CrLf : LineBreak::Cr;
    }
    return LineBreak::CrLf;
}

QString withBreaks(const QString &text, LineBreak style)
{
    const QStringView wanted = breakText(style);
    // Nothing to do for a text whose breaks are all `style` already (most
    // pastes and every single character typed).
    bool same = true;
    for (qsizetype i = 0; i < text.size() && same; ++i) {
        const QChar c = text.at(i);
        if (!isBreakChar(c))
            continue;
        const qsizetype n = c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n' ? 2 : 1;
        same = QStringView(text).sliced(i, n) == wanted;
        i += n - 1;
    }
    if (same)
        return text;
    QString out;
    out.reserve(text.size() + text.size() / 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!isBreakChar(c)) {
            out += c;
            continue;
        }
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            ++i;
        out += wanted;
    }
    return out;
}

} // namespace qm
