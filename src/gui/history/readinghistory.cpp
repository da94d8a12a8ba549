#include "gui/history/readinghistory.h"

#include "core/historyfile.h"
#include "core/numbers.h"
#include "core/savefile.h"
#include "gui/mainwindow/documentloader.h"
#include "gui/options/optionsapply.h"
#include "platform/paths.h"
#include "textview/readingview.h"

#include <QFile>
#include <QFileInfo>

namespace qm
{

ReadingHistory::ReadingHistory(ReaderState &state_, DocumentLoader &loader_, HistoryMenu &menu)
    : state(state_), loader(loader_), historyMenu(menu)
{
}

QString ReadingHistory::filePath()
{
    return programFolder() + QStringLiteral("Lishi.ly");
}

bool ReadingHistory::saveHistory()
{
    QList<HistoryEntry> entries;
    entries.reserve(historyMenu.count() - 1);
    for (int i = 1; i < historyMenu.count(); ++i)
        entries.append({trimBlanks(historyMenu.caption(i)), trimBlanks(historyMenu.tag(i))});
    // A refused write (read-only folder, full disk) leaves the old file and
    // the menu in memory as they are.
    return writeHistoryFile(filePath(), entries);
}

void ReadingHistory::loadHistory()
{
    if (!m_leftoversChecked) {
        m_leftoversChecked = true;
        const QFileInfo history(filePath());
        removeSaveLeftovers(history.absolutePath(),
                            {history.fileName(), QFileInfo(optionsFilePath()).fileName()});
    }
    if (!FileExists(filePath()))
        return;
    const QList<HistoryEntry> entries = readHistoryFile(filePath());
    // Entries the menu already holds beyond the file's stay, as they would
    // if the file's were written over them one by one.
    QList<HistoryItem> items;
    items.reserve(qMax(entries.size(), qsizetype(historyMenu.count() - 1)));
    for (const HistoryEntry &e : entries)
        items.append({e.path, e.tag});
    for (int i = int(entries.size()) + 1; i < historyMenu.count(); ++i)
        items.append(historyMenu.item(i));
    historyMenu.setEntries(items);
}

void ReadingHistory::openEntry(int k)
{
    if (k < 0 || k >= historyMenu.count())
        return;
    state.recordedCaret = qint32(loader.visibleView()->caret());
    state.openPath = trimBlanks(historyMenu.caption(k));
    // Read before anything moves: opening reorders the items.
    const qint32 target = roundToInt32(leadingNumber(trimBlanks(historyMenu.tag(k)))).value_or(0);
    const QString &path = state.openPath != kContinueCaption ? state.openPath : state.resumePath;
    // An unreadable file leaves the document on screen, and its caret.
    if (loader.openDocument(path) == DocumentLoader::Opened::Unreadable)
        return;
    loader.visibleView()->setCaret(target);
    state.recordedCaret = qint32(loader.visibleView()->caret());
}

void ReadingHistory::Clear()
{
    historyMenu.removeEntries();
    QFile::remove(filePath());
    historyMenu.setCaption(0, kContinueCaption);
    historyMenu.setTag(0, QString());
}

} // namespace qm
