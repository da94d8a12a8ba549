#include "platform/scriptconverter.h"

#include <opencc/opencc.h>

namespace qm
{

namespace
{

opencc_t openTables(Script target)
{
    const char *config = target == Script::Traditional ? "s2tw.json" : "t2s.json";
    const opencc_t handle = opencc_open(config);
    return handle == reinterpret_cast<opencc_t>(-1) ? nullptr : handle;
}

} // namespace

ScriptConverter::ScriptConverter(Script target) : m_handle(openTables(target)) {}

ScriptConverter::~ScriptConverter()
{
    if (m_handle)
        opencc_close(m_handle);
}

bool ScriptConverter::isReady() const
{
    return m_handle != nullptr;
}

std::optional<QString> ScriptConverter::convert(QStringView text) const
{
    if (!m_handle)
        return std::nullopt;
    QString result;
    result.reserve(text.size());
    // OpenCC hands back a NUL-terminated text, so a NUL in the input would
    // cut it short: the runs between NULs are converted one by one.
    qsizetype start = 0;
    while (start <= text.size()) {
        qsizetype end = text.indexOf(QChar(0), start);
        if (end < 0)
            end = text.size();
        if (end > start) {
            const QByteArray utf8 = text.mid(start, end - start).toUtf8();
            char *converted = opencc_convert_utf8(m_handle, utf8.constData(), size_t(utf8.size()));
            if (!converted)
                return std::nullopt;
            result += QString::fromUtf8(converted);
            opencc_convert_utf8_free(converted);
        }
        if (end < text.size())
            result += QChar(0);
        start = end + 1;
    }
    return result;
}

qsizetype ScriptConverter::nextPiece(QStringView text, qsizetype from, qsizetype size)
{
    if (from >= text.size())
        return text.size();
    qsizetype end = from + size;
    if (end >= text.size())
        return text.size();
    // Up to as far again to find a line break.
    const qsizetype limit = qMin(text.size(), end + size);
    for (qsizetype i = end; i < limit; ++i) {
        if (text[i] == u'\n' || text[i] == u'\r')
            return i + 1;
    }
    if (text[end - 1].isHighSurrogate())
        ++end;
    return end;
}

} // namespace qm
