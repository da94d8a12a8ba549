#include "gui/mainwindow/documentloader.h"

#include "core/documentread.h"
#include "core/numbers.h"
#include "platform/paths.h"
#include "textview/readingview.h"

#include <QFileInfo>
#include <QLabel>
#include <QListWidget>

namespace qm
{

DocumentLoader::DocumentLoader(ReaderState &state, const ReaderViews &views, HistoryMenu &lishi,
                               QObject *parent)
    : QObject(parent), state(state), v(views), historyMenu(lishi)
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

namespace
{
// Blanks off a whole novel's text without copying it.
void trimBlanksInPlace(QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == u' ')
        --end;
    text.truncate(end);
    qsizetype begin = 0;
    while (begin < text.size() && text.at(begin) == u' ')
        ++begin;
    text.remove(0, begin);
}
} // namespace

QString recentRowText(const QString &caption)
{
    const QString t = trimBlanks(caption);
    return trimBlanks(t.mid(t.lastIndexOf(u'/') + 1));
}

void DocumentLoader::fillRecentList(bool saveBetween)
{
    v.recentList->clear();
    if (saveBetween && saveHistory)
        saveHistory();
    QStringList rows;
    rows.reserve(historyMenu.count());
    for (int i = 0; i < historyMenu.count(); ++i)
        rows.append(recentRowText(historyMenu.caption(i)));
    v.recentList->addItems(rows);
}

void DocumentLoader::recordCaret()
{
    // Before this run has shown a document, item 1 is the last run's and
    // keeps its saved place.
    if (historyMenu.count() >= 2 && state.documentShown)
        historyMenu.setTag(1, QString::number(state.recordedCaret));
}

void DocumentLoader::openDocument(const QString &path)
{
    // A missing path only resets the caption.
    state.currentFile = path;
    if (!FileExists(state.currentFile)) {
        if (setCaption)
            setCaption(state.appTitle);
        return;
    }

    // Leave the current document, recording where it was read.
    v.plainView->setText(QString());
    v.richView->setText(QString());
    recordCaret();

    // Move or add the entry at the top of the history.
    qint32 saved = 0;
    int found = -1;
    for (int k = 1; k < historyMenu.count(); ++k) {
        if (trimBlanks(historyMenu.caption(k)) == state.currentFile) {
            found = k;
            break;
        }
    }
    if (found > 0) {
        saved = roundToInt32(leadingNumber(trimBlanks(historyMenu.tag(found)))).value_or(0);
        const HistoryItem top{trimBlanks(historyMenu.caption(found)), historyMenu.tag(found)};
        for (int j = found; j >= 2; --j) {
            historyMenu.setCaption(j, historyMenu.caption(j - 1));
            historyMenu.setTag(j, historyMenu.tag(j - 1));
        }
        historyMenu.setCaption(1, top.caption);
        historyMenu.setTag(1, top.tag);
    } else {
        const int n = historyMenu.count() - 1;
        historyMenu.addItem({});
        for (int j = n + 1; j >= 2; --j) {
            historyMenu.setCaption(j, historyMenu.caption(j - 1));
            historyMenu.setTag(j, historyMenu.tag(j - 1));
        }
        historyMenu.setCaption(1, state.currentFile);
        historyMenu.setTag(1, QStringLiteral("0"));
    }

    // Read and show: large files and .rtf in the rich view.
    const bool rich = fileExtension(state.currentFile) == QLatin1String("rtf");
    const qint64 size = QFileInfo(state.currentFile).size();
    if (rich || isLargeFile(size)) {
        v.plainView->hide();
        v.richView->show();
        if (rich) {
            v.richView->loadRtfFile(state.currentFile);
            state.currentEncoding = codepage::Encoding::Ansi;
        } else {
            ReadResult r = readDocument(state.currentFile, state.readWhole);
            state.currentEncoding = r.encoding;
            trimBlanksInPlace(r.text);
            v.richView->setText(r.text);
        }
        showCharCount(v.richView);
        v.richView->setCaret(saved);
        v.plainView->setText(QString());
    } else {
        ReadResult r = readDocument(state.currentFile, state.readWhole);
        state.currentEncoding = r.encoding;
        trimBlanksInPlace(r.text);
        v.plainView->setText(r.text);
        showCharCount(v.plainView);
        v.plainView->show();
        v.richView->hide();
        v.plainView->setCaret(saved);
        v.richView->setText(QString());
    }

    state.documentShown = true;
    if (setCaption)
        setCaption(state.currentFile);
    state.textChanged = false;
    if (pointSideBarAt)
        pointSideBarAt(state.currentFile);
    fillRecentList(true);
    if (historyMenu.tag(0).isEmpty())
        historyMenu.setTag(0, QString::number(state.recordedCaret));
    // From here on the recorded caret speaks of this document: a shutdown
    // before the next caret event must not store the last one's place here.
    state.recordedCaret = qint32(visibleView()->caret());
}

} // namespace qm
