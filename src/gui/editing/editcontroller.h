#pragma once
// Editing and saving: the edit menu acting on the view that shows the
// document, "保存", the question before an exit loses changes, and the
// recovery file that keeps a changed text when the program must end without
// asking. The rules (where a save goes, its bytes, the recovery file's
// format) live in core/documentsave.h and core/recoveryfile.h.

#include "core/readerstate.h"

#include <QObject>

#include <functional>

class QAction;
class QWidget;

namespace qm
{

class Dialogs;
class DocumentLoader;
class ReadingView;

// The window's parts editing works with; it owns none of them.
struct EditingParts {
    ReadingView *plainView = nullptr;
    ReadingView *richView = nullptr;
    DocumentLoader *loader = nullptr; // which view shows the document
    QWidget *owner = nullptr;         // of the boxes and the save dialog
    QAction *saveAction = nullptr;    // visible while editing is on
    QAction *undoAction = nullptr;
    QAction *cutAction = nullptr;
    QAction *copyAction = nullptr;
    QAction *pasteAction = nullptr;
    QAction *deleteAction = nullptr;
    QAction *clearAction = nullptr;
};

class EditController final : public QObject
{
    Q_OBJECT
public:
    EditController(ReaderState &state, Dialogs &dialogs, const EditingParts &parts,
                   QObject *parent);

    // "保存": the shown text to the current file when that is a file, else to
    // the file the save dialog names. True when the text was written; a
    // cancelled dialog or a failed write (which is reported) leaves the
    // document changed.
    bool save();
    // "清空": both views empty, no current document.
    void clear();

    // The exit question, before anything of the shutdown happens. False:
    // the exit is called off (Cancel, or 是 and the save did not happen).
    // While `nobodyToAsk` holds (the system ends the program, also when it
    // does so while the question waits) nobody is asked: a changed text goes
    // to the recovery file instead.
    bool exitMayGoOn(const std::function<bool()> &nobodyToAsk);
    // The session ends: a changed text is kept in the recovery file.
    void keepUnsavedText();
    // At start-up: offers the text of the recovery file, if there is one.
    void offerRecovery();

    // The recovery file in the program folder.
    static QString recoveryFilePath();

signals:
    void captionChanged(const QString &caption);

private:
    ReadingView *shownView() const;
    bool editingOn() const;
    // A text that the exit question is about: changed, not blank, and
    // editing on.
    bool hasUnsavedText() const;
    bool writeTo(const QString &path, const QString &text);
    void removeRecovery();

    ReaderState &state;
    Dialogs &dialogs;
    EditingParts p;
};

} // namespace qm
