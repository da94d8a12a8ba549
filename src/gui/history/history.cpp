#include "gui/history/history.h"

#include "textview/readingview.h"
#include "core/historyfile.h"
#include "gui/mainwindow/loader.h"
#include "core/numbers.h"
#include "platform/paths.h"

#include <QFile>

namespace qm
{

ReadingHistory::ReadingHistory(Module1 &state, DocumentLoader &loader_, HistoryMenu &lishi)
    : m(state), loader(loader_), Lishi(lishi)
{
}

QString ReadingHistory::filePath()
{
    return programFolder() + QStringLiteral("Lishi.ly");
}

void ReadingHistory::SaveHistory()
{
    QList<HistoryEntry> entries;
    entries.reserve(Lishi.count() - 1);
    for (int i = 1; i < Lishi.count(); ++i)
        entries.append({trimBlanks(Lishi.caption(i)), trimBlanks(Lishi.tag(i))});
    // A refused write (read-only folder, full disk) leaves the old file and
    // the menu in memory as they are.
    writeHistoryFile(filePath(), entries);
}

void ReadingHistory::LoadHistory()
{
    if (!FileExists(filePath()))
        return;
    const QList<HistoryEntry> entries = readHistoryFile(filePath());
    // Entries the menu already holds beyond the file's stay, as they would
    // if the file's were written over them one by one.
    QList<HistoryItem> items;
    items.reserve(qMax(entries.size(), qsizetype(Lishi.count() - 1)));
    for (const HistoryEntry &e : entries)
        items.append({e.path, e.tag});
    for (int i = int(entries.size()) + 1; i < Lishi.count(); ++i)
        items.append(Lishi.item(i));
    Lishi.setEntries(items);
}

void ReadingHistory::Click(int k)
{
    if (k < 0 || k >= Lishi.count())
        return;
    m.CurSelStart = qint32(loader.visibleView()->SelStart());
    m.OpenPath = trimBlanks(Lishi.caption(k));
    // Read before anything moves: opening reorders the items.
    const qint32 target = roundToInt32(leadingNumber(trimBlanks(Lishi.tag(k)))).value_or(0);
    if (m.OpenPath != kContinueCaption)
        loader.OpenDocument(m.OpenPath);
    else
        loader.OpenDocument(m.ResumePath);
    loader.visibleView()->setSelStart(target);
    m.CurSelStart = qint32(loader.visibleView()->SelStart());
}

void ReadingHistory::Clear()
{
    Lishi.removeEntries();
    QFile::remove(filePath());
    Lishi.setCaption(0, kContinueCaption);
    Lishi.setTag(0, QString());
}

} // namespace qm
