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

    void saveHistory();
    void loadHistory();
    // Click of item k; k = 0 continues the last reading.
    void openEntry(int k);
    // Removes the entries and the file; item 0 back to its caption, no tag.
    void Clear();

private:
    ReaderState &state;
    DocumentLoader &loader;
    HistoryMenu &historyMenu;
};

} // namespace qm
