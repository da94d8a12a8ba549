#include "core/bookmarks.h"

#include "core/savefile.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>

#include <algorithm>

namespace qm
{

namespace
{
// No file of ours grows near this; a larger one is not read at all.
constexpr qint64 kReadLimit = qint64(64) << 20;

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == QChar(0x3000) || c == QChar(0x00A0);
}

bool isBreak(QChar c)
{
    return c == u'\n' || c == u'\r';
}

// The label text of one line: blanks trimmed, controls made spaces, at most
// kBookmarkLabelLength code points.
QString labelOfLine(QStringView line)
{
    qsizetype from = 0, to = line.size();
    while (from < to && isBlank(line[from]))
        ++from;
    while (to > from && isBlank(line[to - 1]))
        --to;
    QString out;
    int count = 0;
    for (qsizetype i = from; i < to && count < kBookmarkLabelLength; ++i, ++count) {
        const QChar c = line[i];
        if (c.isHighSurrogate() && i + 1 < to && line[i + 1].isLowSurrogate()) {
            out += c;
            out += line[++i];
        } else {
            out += c.category() == QChar::Other_Control ? QChar(u' ') : c;
        }
    }
    // The cut may leave blanks at the end.
    while (!out.isEmpty() && isBlank(out.back()))
        out.chop(1);
    return out;
}

QByteArray escaped(const QString &text)
{
    QByteArray out;
    const QByteArray utf8 = text.toUtf8();
    out.reserve(utf8.size());
    for (const char c : utf8) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// False on a bad escape or invalid UTF-8.
bool unescaped(QByteArrayView field, QString *text)
{
    QByteArray raw;
    raw.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const char c = field[i];
        if (c != '\\') {
            raw += c;
            continue;
        }
        if (++i == field.size())
            return false;
        switch (field[i]) {
        case '\\':
            raw += '\\';
            break;
        case 't':
            raw += '\t';
            break;
        case 'n':
            raw += '\n';
            break;
        case 'r':
            raw += '\r';
            break;
        default:
            return false;
        }
    }
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    *text = decode(raw);
    return !decode.hasError();
}

// Decimal digits only, within qint64.
bool number(QByteArrayView field, qint64 *value)
{
    if (field.isEmpty() || field.size() > 18)
        return false;
    qint64 v = 0;
    for (const char c : field) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    *value = v;
    return true;
}

bool readLine(QByteArrayView line, Bookmark *mark)
{
    QList<QByteArrayView> fields;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= line.size(); ++i) {
        if (i == line.size() || line[i] == '\t') {
            fields.append(line.sliced(start, i - start));
            start = i + 1;
        }
    }
    if (fields.size() != 4)
        return false;
    Bookmark m;
    if (!unescaped(fields[0], &m.path) || m.path.isEmpty() || !number(fields[1], &m.caret) ||
        !number(fields[2], &m.added) || !unescaped(fields[3], &m.label))
        return false;
    *mark = m;
    return true;
}

// Keeps the last `limit` bookmarks of each path. True when any went.
bool keepNewest(QList<Bookmark> &list, int limit)
{
    QHash<QString, int> seen;
    QList<Bookmark> kept;
    kept.reserve(list.size());
    for (auto it = list.crbegin(); it != list.crend(); ++it) {
        if (++seen[it->path] <= limit)
            kept.append(*it);
    }
    if (kept.size() == list.size())
        return false;
    std::reverse(kept.begin(), kept.end());
    list = kept;
    return true;
}
} // namespace

QString bookmarkLabel(QStringView text, qint64 caret)
{
    qsizetype at = qsizetype(std::clamp<qint64>(caret, 0, text.size()));
    qsizetype start = at;
    while (start > 0 && !isBreak(text[start - 1]))
        --start;
    while (start < text.size()) {
        qsizetype end = start;
        while (end < text.size() && !isBreak(text[end]))
            ++end;
        const QString label = labelOfLine(text.sliced(start, end - start));
        if (!label.isEmpty())
            return label;
        start = end;
        while (start < text.size() && isBreak(text[start]))
            ++start;
    }
    return {};
}

QList<Bookmark> addBookmark(QList<Bookmark> list, const Bookmark &mark)
{
    list.removeIf([&](const Bookmark &b) { return b.path == mark.path && b.caret == mark.caret; });
    list.append(mark);
    keepNewest(list, kMaxBookmarksPerDocument);
    return list;
}

QList<Bookmark> bookmarksOf(const QList<Bookmark> &list, const QString &path)
{
    QList<Bookmark> out;
    for (const Bookmark &b : list) {
        if (b.path == path)
            out.append(b);
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const Bookmark &a, const Bookmark &b) { return a.caret < b.caret; });
    return out;
}

QString bookmarkPercent(qint64 caret, qint64 length)
{
    if (length <= 0)
        return QStringLiteral("0.0%");
    const qint64 tenths = std::clamp<qint64>(caret, 0, length) * 1000 / length;
    return QStringLiteral("%1.%2%").arg(tenths / 10).arg(tenths % 10);
}

QByteArray encodeBookmarks(const QList<Bookmark> &list)
{
    QByteArray out = "[Bookmarks]\n";
    for (const Bookmark &b : list) {
        out += escaped(b.path) + '\t' + QByteArray::number(qMax<qint64>(b.caret, 0)) + '\t' +
               QByteArray::number(qMax<qint64>(b.added, 0)) + '\t' + escaped(b.label) + '\n';
    }
    return out;
}

QList<Bookmark> decodeBookmarks(QByteArrayView bytes, bool *whole)
{
    bool all = true;
    QList<Bookmark> list;
    qsizetype start = 0;
    while (start < bytes.size()) {
        const qsizetype end = bytes.indexOf('\n', start);
        if (end < 0) {
            all = false; // cut short: the last line may have lost its end
            break;
        }
        const QByteArrayView line = bytes.sliced(start, end - start);
        start = end + 1;
        if (line.isEmpty() || line.startsWith('[') || line.startsWith(';'))
            continue;
        Bookmark mark;
        if (readLine(line, &mark))
            list.append(mark);
        else
            all = false;
    }
    if (keepNewest(list, kMaxBookmarksPerDocument))
        all = false;
    if (whole)
        *whole = all;
    return list;
}

bool writeBookmarksFile(const QString &file, const QList<Bookmark> &list)
{
    return saveWholeFile(file, encodeBookmarks(list));
}

QList<Bookmark> readBookmarksFile(const QString &file, bool *whole)
{
    if (whole)
        *whole = true;
    const QFileInfo info(file);
    if (!info.exists())
        return {};
    QFile in(file);
    if (!info.isFile() || info.size() > kReadLimit || !in.open(QIODevice::ReadOnly)) {
        if (whole)
            *whole = false;
        return {};
    }
    const QByteArray bytes = in.read(kReadLimit);
    if (in.error() != QFileDevice::NoError) {
        if (whole)
            *whole = false;
        return {};
    }
    return decodeBookmarks(bytes, whole);
}

} // namespace qm
