#include "benchform.h"

#include "gui/history/historycontroller.h"
#include "gui/history/historymenu.h"
#include "gui/mainwindow/documentloader.h"
#include "platform/paths.h"
#include "textview/readingview.h"

#include <QCoreApplication>
#include <QFile>
#include <QPixmap>

namespace qm::bench
{

StartedForm::StartedForm()
{
    setProgramFolderOverride(m_programDir.path());
    m_form = std::make_unique<MainWindow>(m_dialogs, m_windows, m_trayHost);
    m_form->start(QString());
    // The window the program opens on a 1920 x 1080 desktop (three fifths of
    // the screen); the offscreen screen is smaller.
    m_form->resize(1152, 648);
    QCoreApplication::processEvents();
}

StartedForm::~StartedForm()
{
    m_form.reset();
    setProgramFolderOverride(QString());
}

// The bench reaches the window's parts by their object names, as the tests do.
template <class T> static T *part(const QObject &root, const char *name)
{
    return root.findChild<T *>(QString::fromLatin1(name));
}

DocumentLoader *StartedForm::loader() const
{
    return part<DocumentLoader>(*m_form, "documentLoader");
}

HistoryMenu *StartedForm::historyMenu() const
{
    return part<HistoryMenu>(*m_form, "historyMenu");
}

HistoryController *StartedForm::history() const
{
    return part<HistoryController>(*m_form, "history");
}

ReadingView *StartedForm::view() const
{
    return part<DocumentLoader>(*m_form, "documentLoader")->visibleView();
}

void StartedForm::primeHistory(const QString &path, qint32 caret)
{
    HistoryMenu &lishi = *part<HistoryMenu>(*m_form, "historyMenu");
    lishi.removeEntries();
    // The entry on top is the document being left; openDocument overwrites
    // its tag, so the benchmarked document sits below it.
    lishi.addItem({m_programDir.filePath(QStringLiteral("elsewhere.txt")), QStringLiteral("0")});
    lishi.addItem({path, QString::number(caret)});
}

bool StartedForm::openAt(const QString &path, qint32 caret)
{
    primeHistory(path, caret);
    part<DocumentLoader>(*m_form, "documentLoader")->openDocument(path);
    showPage(view());
    return view()->caret() == caret;
}

void StartedForm::clearDocument()
{
    part<ReadingView>(*m_form, "plainView")->setText(QString());
    part<ReadingView>(*m_form, "richView")->setText(QString());
    QCoreApplication::processEvents();
}

void showPage(ReadingView *view)
{
    QCoreApplication::processEvents();
    const QPixmap page = view->viewport()->grab();
    Q_UNUSED(page);
}

namespace
{
qint64 statusKb(const char *key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(qstrlen(key)).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}
} // namespace

qint64 peakResidentKb()
{
    return statusKb("VmHWM:");
}
qint64 residentKb()
{
    return statusKb("VmRSS:");
}

} // namespace qm::bench
