#include "gui/mainwindow/documentloader.h"

#include "core/documentread.h"
#include "core/encodingchoice.h"
#include "core/numbers.h"
#include "gui/options/optionsapply.h"
#include "platform/dialogs.h"
#include "platform/documentfile.h"
#include "platform/paths.h"
#include "textview/readingview.h"

#include <QLabel>

namespace qm
{

DocumentLoader::DocumentLoader(ReaderState &state_, const ReaderViews &views, HistoryMenu &lishi,
                               Dialogs &dialogs_, QWidget *messageOwner_, QObject *parent)
    : QObject(parent), state(state_), v(views), historyMenu(lishi), dialogs(dialogs_),
      messageOwner(messageOwner_)
{
}

ReadingView *DocumentLoader::visibleView() const
{
    return v.plainView->isHidden() ? v.richView : v.plainView;
}

void DocumentLoader::showCharCount(const ReadingView *view)
{
    v.charCountLabel->setText(charCountCaption(view->length()));
    v.charCountLabel->adjustSize(); // the label sizes itself to its caption
}

void DocumentLoader::recordCaret()
{
    // Before this run has shown a document, item 1 is the last run's and
    // keeps its saved place.
    if (historyMenu.count() >= 2 && state.document.shown)
        historyMenu.setTag(1, QString::number(state.recordedCaret));
}

void DocumentLoader::reportUnreadable(const QString &path, ReadError error)
{
    MessageRequest q;
    q.text = QStringLiteral("无法打开文件：\r\n") + path + QStringLiteral("\r\n\r\n") +
             readErrorText(error);
    q.title = QStringLiteral("提醒");
    q.icon = MsgIcon::Warning;
    dialogs.message(messageOwner, q);
}

DocumentLoader::Opened DocumentLoader::openDocument(const QString &path, IfMissing ifMissing,
                                                    Content content)
{
    if (!pathExists(path)) {
        if (ifMissing == IfMissing::Report) {
            reportUnreadable(path, ReadError::Missing);
            return Opened::Unreadable;
        }
        // A missing path only resets the caption.
        state.currentFile = path;
        emit captionChanged(state.appTitle);
        return Opened::Missing;
    }
    // Read before anything changes: a file that cannot be read leaves the
    // document on screen, the current file and the history as they are.
    Document read;
    const std::optional<codepage::Encoding> chosen =
        rememberedEncoding(ProfileFile(optionsFilePath()), path);
    if (const ReadError error =
            readDocumentFile(path, state.readWhole, read, chosen, content == Content::TextOnly);
        error != ReadError::None) {
        reportUnreadable(path, error);
        return Opened::Unreadable;
    }
    state.currentFile = path;

    // Leave the current document, recording where it was read.
    v.plainView->setText(QString());
    v.richView->setText(QString());
    recordCaret();

    // The entry moves to the top of the history, or a new one comes in
    // there with no place read yet.
    int found = -1;
    for (int k = 1; k < historyMenu.count(); ++k) {
        if (trimBlanks(historyMenu.caption(k)) == state.currentFile) {
            found = k;
            break;
        }
    }
    qint64 saved = 0;
    HistoryItem top{state.currentFile, QStringLiteral("0")};
    if (found > 0) {
        saved = roundToInt32(leadingNumber(trimBlanks(historyMenu.tag(found)))).value_or(0);
        top = {trimBlanks(historyMenu.caption(found)), historyMenu.tag(found)};
    } else {
        historyMenu.addItem({});
        found = historyMenu.count() - 1;
    }
    for (int j = found; j >= 2; --j) {
        historyMenu.setCaption(j, historyMenu.caption(j - 1));
        historyMenu.setTag(j, historyMenu.tag(j - 1));
    }
    historyMenu.setCaption(1, top.caption);
    historyMenu.setTag(1, top.tag);

    read.shown = true;
    state.document = std::move(read);
    const Document &doc = state.document;

    // Large files and .rtf in the rich view.
    const bool rich = fileExtension(doc.path) == QLatin1String("rtf") || isLargeFile(doc.fileSize);
    ReadingView *shown = rich ? v.richView : v.plainView;
    ReadingView *other = rich ? v.plainView : v.richView;
    if (rich)
        shown->setFormattedText(doc.text, doc.runs);
    else
        shown->setText(doc.text);
    showCharCount(shown);
    shown->show();
    other->hide();
    // The page read last comes back as it was seen: the place on the top line.
    shown->setCaretAtTop(saved);
    other->setText(QString());

    emit captionChanged(state.currentFile);
    state.document.changed = false;
    emit opened(state.currentFile);
    if (historyMenu.tag(0).isEmpty())
        historyMenu.setTag(0, QString::number(state.recordedCaret));
    // From here on the recorded caret speaks of this document: a shutdown
    // before the next caret event must not store the last one's place here.
    state.recordedCaret = visibleView()->caret();
    return Opened::Shown;
}

DocumentLoader::Opened DocumentLoader::openAt(const QString &path, qint64 caret)
{
    state.recordedCaret = visibleView()->readingPlace();
    const Opened opened = openDocument(path);
    if (opened == Opened::Unreadable)
        return opened;
    visibleView()->setCaretAtTop(caret);
    state.recordedCaret = visibleView()->caret();
    return opened;
}

DocumentLoader::Opened DocumentLoader::reopenAs(codepage::Encoding encoding)
{
    const QString path = state.document.path;
    ProfileFile options(optionsFilePath());
    if (rememberEncoding(options, path, encoding))
        options.save();
    const ReadingView *view = visibleView();
    const qint64 before = view->length();
    const qint64 caret = view->caret();
    state.recordedCaret = caret;
    const Opened opened = openDocument(path, IfMissing::Report);
    if (opened != Opened::Shown)
        return opened;
    // Offsets of one encoding mean nothing in another; the share of the text
    // read is what stays.
    const qint64 after = visibleView()->length();
    const qint64 place = before > 0 ? qint64(double(caret) / double(before) * double(after)) : 0;
    visibleView()->setCaret(std::min(place, after));
    state.recordedCaret = visibleView()->caret();
    return opened;
}

} // namespace qm
