#pragma once
// `openDocument`, the one way a document reaches the screen, and the small
// procedures around it (`showCharCount`, `recordCaret`).

#include "core/document.h"
#include "core/readerstate.h"
#include "gui/history/historymenu.h"

#include <QObject>

class QLabel;
class QWidget;

namespace qm
{

class Dialogs;
class ReadingView;

struct ReaderViews {
    ReadingView *plainView = nullptr;
    ReadingView *richView = nullptr;
    QLabel *charCountLabel = nullptr;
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
    // Which content opens: any file the reader chose among the *.txt, or
    // only text from a file named from outside (command line, hand-over,
    // drop), whatever its name.
    enum class Content { Any, TextOnly };

    // Reads the file and, when that worked, shows it. Leaves `recordedCaret`
    // at the caret of the document it shows.
    Opened openDocument(const QString &path, IfMissing ifMissing = IfMissing::ResetCaption,
                        Content content = Content::Any);
    // Opens `path` with the caret at `caret`, recording first where the
    // document on screen was read; an unreadable file leaves that document
    // and its caret.
    Opened openAt(const QString &path, qint64 caret);
    // Reads the document on screen again in `encoding`, keeps that choice
    // for its path in Options.ini and shows the same share of the text (the
    // caret's place as a fraction of the text's length).
    Opened reopenAs(codepage::Encoding encoding);
    // Stores `recordedCaret` as the place in the document on screen (history
    // item 1), once this run has shown that document.
    void recordCaret();
    void showCharCount(const ReadingView *view);

    // The view that shows the document: `plainView` unless it is hidden.
    ReadingView *visibleView() const;

signals:
    // The window's caption: the document's path, or the program's title
    // when the path asked for does not exist.
    void captionChanged(const QString &caption);
    // A document is on screen and first in the history; the recent list and
    // the side bar follow it.
    void opened(const QString &path);

private:
    void reportUnreadable(const QString &path, ReadError error);

    ReaderState &state;
    ReaderViews v;
    HistoryMenu &historyMenu;
    Dialogs &dialogs;
    QWidget *messageOwner;
};

} // namespace qm
