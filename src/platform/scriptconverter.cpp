#include "platform/scriptconverter.h"

#include <opencc/opencc.h>

#include <algorithm>
#include <thread>

namespace qm
{

namespace
{

// Below this many characters a second thread costs more than it saves.
constexpr qsizetype kParallelFrom = 1 << 14;

opencc_t openTables(Script target)
{
    const char *config = target == Script::Traditional ? "s2t.json" : "t2s.json";
    const opencc_t handle = opencc_open(config);
    return handle == reinterpret_cast<opencc_t>(-1) ? nullptr : handle;
}

} // namespace

ScriptConverter::ScriptConverter(Script target)
{
    // One set of tables per thread: OpenCC does not promise that one handle
    // may convert on two threads at once.
    const unsigned cores = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    for (unsigned i = 0; i < cores; ++i) {
        const opencc_t handle = openTables(target);
        if (!handle)
            break;
        m_handles.push_back(handle);
    }
}

ScriptConverter::~ScriptConverter()
{
    for (void *handle : m_handles)
        opencc_close(static_cast<opencc_t>(handle));
}

bool ScriptConverter::isReady() const
{
    return !m_handles.empty();
}

std::optional<QString> ScriptConverter::convertOn(void *handle, QStringView text) const
{
    const auto opencc = static_cast<opencc_t>(handle);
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
            char *converted = opencc_convert_utf8(opencc, utf8.constData(), size_t(utf8.size()));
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

std::optional<QString> ScriptConverter::convert(QStringView text) const
{
    if (m_handles.empty())
        return std::nullopt;
    const qsizetype count = text.size() < kParallelFrom ? 1 : qsizetype(m_handles.size());
    if (count == 1)
        return convertOn(m_handles.front(), text);
    // Cut at line breaks into one piece per set of tables; the first piece
    // is converted on this thread.
    std::vector<QStringView> pieces;
    const qsizetype size = (text.size() + count - 1) / count;
    for (qsizetype from = 0; from < text.size() && qsizetype(pieces.size()) < count;) {
        const qsizetype to =
            qsizetype(pieces.size()) + 1 == count ? text.size() : nextPiece(text, from, size);
        pieces.push_back(text.mid(from, to - from));
        from = to;
    }
    std::vector<std::optional<QString>> done(pieces.size());
    std::vector<std::thread> threads;
    for (size_t i = 1; i < pieces.size(); ++i)
        threads.emplace_back([&, i] { done[i] = convertOn(m_handles[i], pieces[i]); });
    done[0] = convertOn(m_handles[0], pieces[0]);
    for (std::thread &t : threads)
        t.join();
    QString result;
    qsizetype total = 0;
    for (const auto &piece : done) {
        if (!piece)
            return std::nullopt;
        total += piece->size();
    }
    result.reserve(total);
    for (const auto &piece : done)
        result += *piece;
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
