#include "gui/editing/editcontroller.h"

#include "core/documentread.h"
#include "core/documentsave.h"
#include "core/numbers.h"
#include "core/recoveryfile.h"
#include "core/savefile.h"
#include "gui/mainwindow/documentloader.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "textview/readingview.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace qm
{

EditController::EditController(ReaderState &state_, Dialogs &dialogs_, const EditingParts &parts,
                               QObject *parent)
    : QObject(parent), state(state_), dialogs(dialogs_), p(parts)
{
    connect(p.undoAction, &QAction::triggered, this, [this] { shownView()->undo(); });
    connect(p.cutAction, &QAction::triggered, this, [this] { shownView()->cut(); });
    connect(p.copyAction, &QAction::triggered, this, [this] { shownView()->copy(); });
    connect(p.pasteAction, &QAction::triggered, this, [this] { shownView()->paste(); });
    connect(p.deleteAction, &QAction::triggered, this, [this] { shownView()->deleteSelection(); });
    connect(p.clearAction, &QAction::triggered, this, &EditController::clear);
    connect(p.saveAction, &QAction::triggered, this, [this] { save(); });
}

ReadingView *EditController::shownView() const
{
    return p.loader->visibleView();
}

bool EditController::editingOn() const
{
    return p.saveAction->isVisible();
}

bool EditController::hasUnsavedText() const
{
    const bool blank =
        trimBlanks(p.plainView->text()).isEmpty() && trimBlanks(p.richView->text()).isEmpty();
    return !blank && state.document.changed && editingOn();
}

QString EditController::recoveryFilePath()
{
    return programFolder() + kRecoveryFileName;
}

void EditController::removeRecovery()
{
    QFile::remove(recoveryFilePath());
}

bool EditController::writeTo(const QString &path, const QString &text)
{
    QString reason;
    if (!saveDocumentText(path, text, state.document.encoding, &reason)) {
        dialogs.message(p.owner, notice(QStringLiteral("无法保存文件：\r\n") + path +
                                        QStringLiteral("\r\n\r\n") + reason));
        return false;
    }
    state.currentFile = path;
    state.document.path = path;
    state.document.changed = false;
    // The text on disk is the text in the view now: nothing left to recover.
    removeRecovery();
    emit captionChanged(path);
    return true;
}

bool EditController::save()
{
    const QString text = shownView()->text();
    if (savesInPlace(state.currentFile))
        return writeTo(state.currentFile, text);
    FileDialogRequest req;
    req.title = QStringLiteral("保存");
    req.filterName = QStringLiteral("文本文件(*.txt)");
    req.pattern = QStringLiteral("*.txt");
    // Beside the document when it has a folder, else among the user's
    // documents (the program folder of an installed reader is a
    // configuration folder, no place for novels).
    req.initialFolder = folderOf(state.currentFile);
    if (req.initialFolder.isEmpty() || !QFileInfo(req.initialFolder).isDir())
        req.initialFolder = specialFolderPath(5);
    const QString chosen = dialogs.saveFile(p.owner, req);
    if (chosen.isEmpty())
        return false;
    return writeTo(withTxtExtension(chosen), text);
}

void EditController::clear()
{
    p.plainView->setText(QString());
    p.richView->setText(QString());
    state.currentFile.clear();
    // A new text: typed breaks are CR LF, and it is saved in the ANSI code page.
    state.document = Document{};
    if (editingOn())
        emit captionChanged(state.appTitle);
}

bool EditController::exitMayGoOn(const std::function<bool()> &nobodyToAsk)
{
    if (!hasUnsavedText()) {
        removeRecovery();
        return true;
    }
    if (nobodyToAsk()) {
        keepUnsavedText();
        return true;
    }
    const MsgResult r =
        dialogs.message(p.owner, question(QStringLiteral("文件已修改。\r\n\r\n是否保存文件？"),
                                          MsgButtons::YesNoCancel));
    // A quit signal closed the question unanswered: the text waits for the
    // next start.
    if (nobodyToAsk()) {
        keepUnsavedText();
        return true;
    }
    // The user answered: the text is theirs to keep or drop now.
    removeRecovery();
    if (r == MsgResult::Cancel)
        return false;
    if (r == MsgResult::Yes && !save()) {
        if (nobodyToAsk()) {
            keepUnsavedText();
            return true;
        }
        dialogs.message(p.owner, notice(QStringLiteral("文件未保存"), QStringLiteral("警告")));
        return false;
    }
    return true;
}

void EditController::keepUnsavedText()
{
    if (!hasUnsavedText())
        return;
    RecoveredText r;
    r.documentPath = state.currentFile;
    r.encoding = state.document.encoding;
    r.caret = shownView()->caret();
    r.text = shownView()->text();
    QString reason;
    // Nobody may be there to read a box now: standard error is told.
    if (!writeRecoveryFile(recoveryFilePath(), r, &reason))
        std::fprintf(stderr, "quillmere: the unsaved text could not be kept in %s: %s\n",
                     qPrintable(recoveryFilePath()), qPrintable(reason));
}

void EditController::offerRecovery()
{
    // A write cut short by a kill leaves its temporary file beside the
    // recovery file; the recovery file itself is whole or the old one.
    removeSaveLeftovers(programFolder(), {kRecoveryFileName});
    const QString path = recoveryFilePath();
    std::optional<RecoveredText> r = readRecoveryFile(path);
    if (!r)
        return;
    const MsgResult answer = dialogs.message(
        p.owner, question(QStringLiteral("恢复未保存的文本？"), MsgButtons::YesNo, MsgResult::Yes));
    if (answer != MsgResult::Yes) {
        removeRecovery();
        return;
    }
    // The text comes back as the changed text of its document; the file
    // stays until the text is saved or the exit question was answered.
    const bool rich = fileExtension(r->documentPath) == QLatin1String("rtf") ||
                      isLargeFile(QFileInfo(path).size());
    ReadingView *shown = rich ? p.richView : p.plainView;
    ReadingView *other = rich ? p.plainView : p.richView;
    other->setText(QString());
    shown->setText(r->text);
    shown->show();
    other->hide();
    p.loader->showCharCount(shown);
    shown->setCaret(r->caret);
    Document doc;
    doc.path = r->documentPath;
    doc.encoding = r->encoding;
    doc.text = r->text;
    doc.readWhole = state.readWhole;
    doc.changed = true;
    state.document = std::move(doc);
    state.currentFile = r->documentPath;
    emit captionChanged(r->documentPath.isEmpty() ? state.appTitle : r->documentPath);
}

} // namespace qm
