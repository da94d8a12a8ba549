#include "gui/mainwindow/loader.h"

#include "textview/readingview.h"
#include "core/documentread.h"
#include "core/numbers.h"
#include "platform/paths.h"

#include <QFileInfo>
#include <QLabel>
#include <QListWidget>

namespace qm
{

DocumentLoader::DocumentLoader(Module1 &state, const ReaderViews &views, HistoryMenu &lishi,
                               QObject *parent)
    : QObject(parent), m(state), v(views), Lishi(lishi)
{
}

ReadingView *DocumentLoader::visibleView() const
{
    return v.Text1->isHidden() ? v.text12 : v.Text1;
}

void DocumentLoader::ShowCharCount(const ReadingView *view)
{
    v.LabLenStr->setText(charCountCaption(view->length()));
    v.LabLenStr->adjustSize(); // the label sizes itself to its caption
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

void DocumentLoader::FillRecentList(bool saveBetween)
{
    v.List1->clear();
    if (saveBetween && saveHistory)
        saveHistory();
    QStringList rows;
    rows.reserve(Lishi.count());
    for (int i = 0; i < Lishi.count(); ++i)
        rows.append(recentRowText(Lishi.caption(i)));
    v.List1->addItems(rows);
}

void DocumentLoader::recordCaret()
{
    // Before this run has shown a document, item 1 is the last run's and
    // keeps its saved place.
    if (Lishi.count() >= 2 && m.DocumentShown)
        Lishi.setTag(1, QString::number(m.CurSelStart));
}

void DocumentLoader::OpenDocument(const QString &path)
{
    // A missing path only resets the caption.
    m.CurFile = path;
    if (!FileExists(m.CurFile)) {
        if (setCaption)
            setCaption(m.AppTitle);
        return;
    }

    // Leave the current document, recording where it was read.
    v.Text1->setText(QString());
    v.text12->setText(QString());
    recordCaret();

    // Move or add the entry at the top of the history.
    qint32 saved = 0;
    int found = -1;
    for (int k = 1; k < Lishi.count(); ++k) {
        if (trimBlanks(Lishi.caption(k)) == m.CurFile) {
            found = k;
            break;
        }
    }
    if (found > 0) {
        saved = roundToInt32(leadingNumber(trimBlanks(Lishi.tag(found)))).value_or(0);
        const HistoryItem top{trimBlanks(Lishi.caption(found)), Lishi.tag(found)};
        for (int j = found; j >= 2; --j) {
            Lishi.setCaption(j, Lishi.caption(j - 1));
            Lishi.setTag(j, Lishi.tag(j - 1));
        }
        Lishi.setCaption(1, top.caption);
        Lishi.setTag(1, top.tag);
    } else {
        const int n = Lishi.count() - 1;
        Lishi.addItem({});
        for (int j = n + 1; j >= 2; --j) {
            Lishi.setCaption(j, Lishi.caption(j - 1));
            Lishi.setTag(j, Lishi.tag(j - 1));
        }
        Lishi.setCaption(1, m.CurFile);
        Lishi.setTag(1, QStringLiteral("0"));
    }

    // Read and show: large files and .rtf in the rich view.
    const bool rich = FileExtension(m.CurFile) == QLatin1String("rtf");
    const qint64 size = QFileInfo(m.CurFile).size();
    if (rich || isLargeFile(size)) {
        v.Text1->hide();
        v.text12->show();
        if (rich) {
            v.text12->LoadFile(m.CurFile);
            m.CurEncoding = codepage::Encoding::Ansi;
        } else {
            ReadResult r = readDocument(m.CurFile, m.OpenBinary);
            m.CurEncoding = r.encoding;
            trimBlanksInPlace(r.text);
            v.text12->setText(r.text);
        }
        ShowCharCount(v.text12);
        v.text12->setSelStart(saved);
        v.Text1->setText(QString());
    } else {
        ReadResult r = readDocument(m.CurFile, m.OpenBinary);
        m.CurEncoding = r.encoding;
        trimBlanksInPlace(r.text);
        v.Text1->setText(r.text);
        ShowCharCount(v.Text1);
        v.Text1->show();
        v.text12->hide();
        v.Text1->setSelStart(saved);
        v.text12->setText(QString());
    }

    m.DocumentShown = true;
    if (setCaption)
        setCaption(m.CurFile);
    m.TextChanged = false;
    if (pointSideBarAt)
        pointSideBarAt(m.CurFile);
    FillRecentList(true);
    if (Lishi.tag(0).isEmpty())
        Lishi.setTag(0, QString::number(m.CurSelStart));
    // From here on the recorded caret speaks of this document: a shutdown
    // before the next caret event must not store the last one's place here.
    m.CurSelStart = qint32(visibleView()->SelStart());
}

} // namespace qm
