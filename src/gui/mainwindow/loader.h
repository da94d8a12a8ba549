#pragma once
// `OpenDocument`, the one way a document reaches the screen, and the small
// procedures around it (`ShowCharCount`, `FillRecentList`).

#include "gui/history/historymenu.h"
#include "core/module1.h"

#include <QObject>
#include <functional>

class QLabel;
class QListWidget;

namespace qm
{

class ReadingView;

struct ReaderViews {
    ReadingView *Text1 = nullptr;
    ReadingView *text12 = nullptr;
    QLabel *LabLenStr = nullptr;
    QListWidget *List1 = nullptr;
};

class DocumentLoader : public QObject
{
    Q_OBJECT
public:
    DocumentLoader(Module1 &state, const ReaderViews &views, HistoryMenu &lishi,
                   QObject *parent = nullptr);

    // Leaves `CurSelStart` at the caret of the document it shows.
    void OpenDocument(const QString &path);
    // Stores `CurSelStart` as the place in the document on screen (history
    // item 1), once this run has shown that document.
    void recordCaret();
    void ShowCharCount(const ReadingView *view);
    // `saveBetween`: the loader writes the history after the old rows are
    // removed and before the new ones are added.
    void FillRecentList(bool saveBetween = false);

    // The view that shows the document: `Text1` unless it is hidden.
    ReadingView *visibleView() const;

    // Hooks the form fills in.
    std::function<void(const QString &)> setCaption;
    std::function<void(const QString &)> pointSideBarAt; // Drive1 and Dir1 to a file's folder
    std::function<void()> saveHistory;                   // SaveHistory

private:
    Module1 &m;
    ReaderViews v;
    HistoryMenu &Lishi;
};

// Row text of the recent list for a history caption: the file-name part.
QString recentRowText(const QString &caption);

} // namespace qm
