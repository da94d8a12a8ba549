#pragma once
// The reading history's behaviour: Lishi.ly written and read back, and the
// Click of a history item (continue reading where it stopped).

#include "gui/history/historymenu.h"
#include "core/module1.h"

#include <QString>

namespace qm
{

class DocumentLoader;

class ReadingHistory
{
public:
    ReadingHistory(Module1 &state, DocumentLoader &loader, HistoryMenu &lishi);

    static QString filePath(); // Lishi.ly in the program folder

    void SaveHistory();
    void LoadHistory();
    // Click of item k; k = 0 continues the last reading.
    void Click(int k);
    // Removes the entries and the file; item 0 back to its caption, no tag.
    void Clear();

private:
    Module1 &m;
    DocumentLoader &loader;
    HistoryMenu &Lishi;
};

} // namespace qm
