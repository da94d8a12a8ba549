#include "core/historyfile.h"

#include "core/codepage.h"
#include "core/numbers.h"
#include "core/savefile.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringDecoder>

#include <algorithm>

namespace qm
{

namespace
{

// A companion larger than this is no file of ours; only this much is read.
constexpr qint64 kCompanionReadLimit = qint64(64) << 20;

// What the header record says of the records after it.
struct Header {
    enum Kind {
        Empty,      // no bytes at all: no history
        Unreadable, // no whole header record, or no number in field A
        Counted,    // a count from 1 to 32767: records 2..count
        Uncounted,  // a number that is no count: every record after it
    } kind;
    int count = 0;
};

// True when the leading-number rule finds a number in the text (it gives 0
// both for "0" and for no number at all).
bool hasLeadingNumber(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t' || text[i] == u'\n'))
        ++i;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    const auto digit = [&](qsizetype k) {
        return k < text.size() && text[k] >= u'0' && text[k] <= u'9';
    };
    return digit(i) || (i < text.size() && text[i] == u'.' && digit(i + 1));
}

Header readHeader(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return {Header::Empty};
    if (bytes.size() < kHistoryRecordSize)
        return {Header::Unreadable};
    const QString fieldA = codepage::decode(bytes.first(kHistoryTagWidth));
    if (!hasLeadingNumber(fieldA))
        return {Header::Unreadable};
    const std::optional<qint16> count = roundToInt16(leadingNumber(fieldA));
    if (!count || *count < 1)
        return {Header::Uncounted};
    return {Header::Counted, *count};
}

// How many records a reader needs past the header for what `header` says:
// one more than it keeps when uncounted, to see whether more follow.
qint64 recordsWanted(const Header &header)
{
    switch (header.kind) {
    case Header::Counted:
        return header.count - 1;
    case Header::Uncounted:
        return qint64(kHistoryMaxEntries) + 1;
    default:
        return 0;
    }
}

// Backslash, tab, LF and CR as two-character escapes.
QString escaped(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        switch (c.unicode()) {
        case u'\\':
            out += u"\\\\";
            break;
        case u'\t':
            out += u"\\t";
            break;
        case u'\n':
            out += u"\\n";
            break;
        case u'\r':
            out += u"\\r";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// The text of escaped(); nothing when an escape is not one of those.
std::optional<QString> unescaped(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\\') {
            out += text[i];
            continue;
        }
        if (++i == text.size())
            return std::nullopt;
        switch (text[i].unicode()) {
        case u'\\':
            out += u'\\';
            break;
        case u't':
            out += u'\t';
            break;
        case u'n':
            out += u'\n';
            break;
        case u'r':
            out += u'\r';
            break;
        default:
            return std::nullopt;
        }
    }
    return out;
}

struct AsideEntry {
    int item;
    HistoryEntry entry;
};

// One companion line (without its LF); nothing when it does not read.
std::optional<AsideEntry> readCompanionLine(QByteArrayView line)
{
    if (line.endsWith('\r')) // a line ending changed by an editor
        line.chop(1);
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(line);
    if (utf8.hasError())
        return std::nullopt;
    const qsizetype tab1 = text.indexOf(u'\t');
    const qsizetype tab2 = tab1 < 0 ? -1 : text.indexOf(u'\t', tab1 + 1);
    if (tab2 < 0)
        return std::nullopt;
    const QStringView itemText = QStringView(text).first(tab1);
    if (itemText.isEmpty() || itemText.size() > 9 ||
        !std::all_of(itemText.begin(), itemText.end(),
                     [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    const int item = itemText.toInt();
    const auto tag = unescaped(QStringView(text).sliced(tab1 + 1, tab2 - tab1 - 1));
    const auto path = unescaped(QStringView(text).sliced(tab2 + 1));
    if (item < 1 || !tag || !path)
        return std::nullopt;
    AsideEntry aside{item, {trimBlanks(*path), trimBlanks(*tag)}};
    if (aside.entry.path.isEmpty())
        return std::nullopt;
    return aside;
}

QList<AsideEntry> readCompanion(QByteArrayView bytes)
{
    QList<AsideEntry> aside;
    qsizetype start = 0;
    while (start < bytes.size()) {
        const qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            break; // a last line without its LF was cut short
        if (auto a = readCompanionLine(bytes.sliced(start, end - start)))
            aside.append(std::move(*a));
        start = end + 1;
    }
    std::stable_sort(aside.begin(), aside.end(),
                     [](const AsideEntry &a, const AsideEntry &b) { return a.item < b.item; });
    return aside;
}

// Reads at most `limit` bytes of a regular file; false when it is no
// regular file or reading failed.
bool readRegularFile(QFile &in, QByteArray *bytes, qint64 limit)
{
    // A FIFO or a device would block or never end.
    if (!QFileInfo(in.fileName()).isFile() || !in.open(QIODevice::ReadOnly))
        return false;
    *bytes = in.read(limit);
    return in.error() == QFileDevice::NoError;
}

} // namespace

QByteArray historyField(QStringView text, int width)
{
    QByteArray bytes = codepage::encode(text);
    if (bytes.size() > width)
        bytes.truncate(codepage::cutPoint(bytes, width));
    bytes.append(width - bytes.size(), ' ');
    return bytes;
}

bool historyRecordHolds(QStringView path)
{
    const QByteArray bytes = codepage::encode(path);
    if (bytes.size() > kHistoryPathWidth)
        return false;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = uchar(bytes[i]);
        if (b <= 0x80) // ASCII, and 0x80 for the euro sign
            continue;
        // A lead byte: a digit after it starts a four-byte sequence, a
        // character GBK lacks.
        if (i + 1 < bytes.size() && uchar(bytes[i + 1]) >= '0' && uchar(bytes[i + 1]) <= '9')
            return false;
        ++i;
    }
    // An unpaired surrogate was written as "?".
    return codepage::decode(bytes) == path;
}

QByteArray encodeHistory(const QList<HistoryEntry> &entries)
{
    const qsizetype n = qMin<qsizetype>(entries.size(), kHistoryMaxEntries);
    QByteArray bytes;
    bytes.reserve((n + 1) * kHistoryRecordSize);
    bytes += historyField(QString::number(n + 1), kHistoryTagWidth);
    bytes += historyField(u"haha", kHistoryPathWidth);
    for (qsizetype i = 0; i < n; ++i) {
        bytes += historyField(trimBlanks(QStringView(entries[i].tag)), kHistoryTagWidth);
        bytes += historyField(trimBlanks(QStringView(entries[i].path)), kHistoryPathWidth);
    }
    return bytes;
}

QList<HistoryEntry> decodeHistory(QByteArrayView bytes, bool *whole)
{
    const Header header = readHeader(bytes);
    // Records that the header counts but the file does not hold (a shortened
    // or damaged file) are not invented: reading stops after the last
    // complete record, and a partial record at the end is ignored.
    const qsizetype complete = bytes.size() / kHistoryRecordSize;
    qsizetype last = 1;
    bool all = header.kind != Header::Unreadable;
    if (header.kind == Header::Counted) {
        last = qMin<qsizetype>(header.count, complete);
    } else if (header.kind == Header::Uncounted) {
        last = qMin<qsizetype>(complete, kHistoryMaxEntries + 1);
        all = complete - 1 <= kHistoryMaxEntries;
    }
    if (whole)
        *whole = all;
    QList<HistoryEntry> entries;
    entries.reserve(qMax<qsizetype>(last - 1, 0));
    for (qsizetype r = 2; r <= last; ++r) {
        const QByteArrayView record =
            bytes.sliced((r - 1) * kHistoryRecordSize, kHistoryRecordSize);
        HistoryEntry entry;
        entry.tag = trimBlanks(codepage::decode(record.first(kHistoryTagWidth)));
        entry.path = trimBlanks(codepage::decode(record.sliced(kHistoryTagWidth)));
        entries.append(std::move(entry));
    }
    return entries;
}

HistoryFiles encodeHistoryFiles(const QList<HistoryEntry> &entries)
{
    const qsizetype n = qMin<qsizetype>(entries.size(), kHistoryMaxEntries);
    QList<HistoryEntry> held;
    held.reserve(n);
    QString companion;
    for (qsizetype i = 0; i < n; ++i) {
        const HistoryEntry e{trimBlanks(entries[i].path), trimBlanks(entries[i].tag)};
        if (historyRecordHolds(e.path)) {
            held.append(e);
            continue;
        }
        companion +=
            QString::number(i + 1) + u'\t' + escaped(e.tag) + u'\t' + escaped(e.path) + u'\n';
    }
    return {encodeHistory(held), companion.toUtf8()};
}

QList<HistoryEntry> decodeHistoryFiles(QByteArrayView records, QByteArrayView companion,
                                       bool *whole)
{
    QList<HistoryEntry> held = decodeHistory(records, whole);
    const QList<AsideEntry> aside = readCompanion(companion);
    if (aside.isEmpty())
        return held;
    // An entry Lishi.ly lists already is not listed twice.
    QSet<QString> listed;
    listed.reserve(held.size());
    for (const HistoryEntry &e : held)
        listed.insert(e.path);
    QList<HistoryEntry> entries;
    entries.reserve(held.size() + aside.size());
    qsizetype next = 0; // of `held`
    for (const AsideEntry &a : aside) {
        if (listed.contains(a.entry.path))
            continue;
        while (entries.size() < a.item - 1 && next < held.size())
            entries.append(held[next++]);
        entries.append(a.entry);
    }
    while (next < held.size())
        entries.append(held[next++]);
    if (entries.size() > kHistoryMaxEntries)
        entries.resize(kHistoryMaxEntries);
    return entries;
}

QString historyCompanionPath(const QString &historyFile)
{
    return historyFile + QStringLiteral(".paths");
}

bool writeHistoryFile(const QString &file, const QList<HistoryEntry> &entries)
{
    const HistoryFiles files = encodeHistoryFiles(entries);
    // The pair stays as it was when Lishi.ly could not be written.
    if (!saveWholeFile(file, files.records))
        return false;
    const QString companionPath = historyCompanionPath(file);
    if (!files.companion.isEmpty())
        return saveWholeFile(companionPath, files.companion);
    QFile companion(companionPath);
    const QFileInfo info(companionPath);
    if ((info.exists() || info.isSymLink()) && !companion.remove()) {
        noteWriteFailure(companionPath, companion.errorString());
        return false;
    }
    return true;
}

QList<HistoryEntry> readHistoryFile(const QString &file, bool *whole)
{
    if (whole)
        *whole = true;
    const QFileInfo info(file);
    if (!info.exists())
        return {};
    QFile in(file);
    QByteArray bytes;
    if (!readRegularFile(in, &bytes, kHistoryRecordSize)) {
        if (whole)
            *whole = false;
        return {};
    }
    // Only the records the header speaks of are read, however long the file.
    if (const qint64 more = recordsWanted(readHeader(bytes)); more > 0) {
        bytes += in.read(more * kHistoryRecordSize);
        if (in.error() != QFileDevice::NoError) {
            if (whole)
                *whole = false;
            return {};
        }
    }
    QFile companionFile(historyCompanionPath(file));
    QByteArray companion;
    if (!readRegularFile(companionFile, &companion, kCompanionReadLimit))
        companion.clear();
    return decodeHistoryFiles(bytes, companion, whole);
}

QString keepHistoryAside(const QString &file, QString *reason)
{
    QString target = file + QStringLiteral(".bak");
    for (int n = 2; QFileInfo(target).exists() || QFileInfo(target).isSymLink(); ++n)
        target = file + QStringLiteral(".bak.") + QString::number(n);
    QFile old(file);
    if (!old.rename(target)) {
        if (reason)
            *reason = old.errorString();
        return {};
    }
    return target;
}

} // namespace qm
