#include "core/historyfile.h"

#include "core/codepage.h"
#include "core/numbers.h"
#include "core/savefile.h"

#include <QFile>

namespace qm
{

namespace
{

// The count of menu items that the header record states.
int headerCount(QByteArrayView header)
{
    const QString fieldA =
        codepage::decode(header.first(qMin<qsizetype>(header.size(), kHistoryTagWidth)));
    return roundToInt16(leadingNumber(fieldA)).value_or(0);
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

QList<HistoryEntry> decodeHistory(QByteArrayView bytes)
{
    QList<HistoryEntry> entries;
    const int count = headerCount(bytes);
    // Records that the header counts but the file does not hold (a shortened
    // or damaged file) are not invented: reading stops after the last
    // complete record, and a partial record at the end is ignored.
    const qsizetype complete = bytes.size() / kHistoryRecordSize;
    const qsizetype last = qMin<qsizetype>(count, complete);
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

bool writeHistoryFile(const QString &file, const QList<HistoryEntry> &entries)
{
    return saveWholeFile(file, encodeHistory(entries));
}

QList<HistoryEntry> readHistoryFile(const QString &file)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return {};
    // Only the records the header counts are read, however long the file.
    QByteArray bytes = in.read(kHistoryRecordSize);
    const int count = headerCount(bytes);
    if (count > 1 && bytes.size() == kHistoryRecordSize)
        bytes += in.read(qint64(count - 1) * kHistoryRecordSize);
    return decodeHistory(bytes);
}

} // namespace qm
