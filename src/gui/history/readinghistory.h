#pragma once
// The reading history's behaviour: historyMenu.ly written and read back, and the
// Click of a history item (continue reading where it stopped).

#include "core/readerstate.h"
#include "gui/history/historymenu.h"

#include <QString>

namespace qm
{

class DocumentLoader;

class ReadingHistory
{
public:
    ReadingHistory(ReaderState &state, DocumentLoader &loader, HistoryMenu &lishi);

    static QString filePath(); // historyMenu.ly in the program folder

    // False when the file could not be written (the reason is kept for
    // takeWriteFailures()); the old file then stays as it was.
    bool saveHistory();
    // The first load of a run also removes what an interrupted save of
    // the history or the settings left beside them.
    void loadHistory();
    // Click of item k; k = 0 continues the last reading.
    void openEntry(int k);
    // Removes the entries and the file; item 0 back to its caption, no tag.
    void Clear();

private:
    ReaderState &state;
    DocumentLoader &loader;
    HistoryMenu &historyMenu;
    bool m_leftoversChecked = false;
};

} // namespace qm
