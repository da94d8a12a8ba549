#pragma once
// `openDocument`, the one way a document reaches the screen, and the small
// procedures around it (`showCharCount`, `fillRecentList`).

#include "core/readerstate.h"
#include "gui/history/historymenu.h"

#include <QObject>
#include <functional>

class QLabel;
class QListWidget;

namespace qm
{

class ReadingView;

struct ReaderViews {
    ReadingView *plainView = nullptr;
    ReadingView *richView = nullptr;
    QLabel *charCountLabel = nullptr;
    QListWidget *recentList = nullptr;
};

class DocumentLoader : public QObject
{
    Q_OBJECT
public:
    DocumentLoader(ReaderState &state, const ReaderViews &views, HistoryMenu &lishi,
                   QObject *parent = nullptr);

    // Leaves `recordedCaret` at the caret of the document it shows.
    void openDocument(const QString &path);
    // Stores `recordedCaret` as the place in the document on screen (history
    // item 1), once this run has shown that document.
    void recordCaret();
    void showCharCount(const ReadingView *view);
    // `saveBetween`: the loader writes the history after the old rows are
    // removed and before the new ones are added.
    void fillRecentList(bool saveBetween = false);

    // The view that shows the document: `plainView` unless it is hidden.
    ReadingView *visibleView() const;

    // Hooks the form fills in.
    std::function<void(const QString &)> setCaption;
    std::function<void(const QString &)>
        pointSideBarAt;                // driveList and folderList to a file's folder
    std::function<void()> saveHistory; // saveHistory

private:
    ReaderState &state;
    ReaderViews v;
    HistoryMenu &historyMenu;
};

// Row text of the recent list for a history caption: the file-name part.
QString recentRowText(const QString &caption);

} // namespace qm
