#pragma once
// `openDocument`, the one way a document reaches the screen, and the small
// procedures around it (`showCharCount`, `fillRecentList`).

#include "core/document.h"
#include "core/readerstate.h"
#include "gui/history/historymenu.h"

#include <QObject>
#include <functional>

class QLabel;
class QListWidget;
class QWidget;

namespace qm
{

class Dialogs;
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
                   Dialogs &dialogs, QWidget *messageOwner, QObject *parent = nullptr);

    enum class Opened {
        Shown,      // the document is on screen and the current file
        Missing,    // no such path: only currentFile and the caption changed
        Unreadable, // the reader was told why; nothing changed
    };
    // What a path that does not exist means: a path from the history or the
    // command line may name a file gone since; a file the reader has just
    // chosen that is gone vanished before it could be read.
    enum class IfMissing { ResetCaption, Report };

    // Reads the file and, when that worked, shows it. Leaves `recordedCaret`
    // at the caret of the document it shows.
    Opened openDocument(const QString &path, IfMissing ifMissing = IfMissing::ResetCaption);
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
    void reportUnreadable(const QString &path, ReadError error);

    ReaderState &state;
    ReaderViews v;
    HistoryMenu &historyMenu;
    Dialogs &dialogs;
    QWidget *messageOwner;
};

// Row text of the recent list for a history caption: the file-name part.
QString recentRowText(const QString &caption);

} // namespace qm
