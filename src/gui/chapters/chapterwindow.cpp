#include "gui/chapters/chapterwindow.h"

#include "textview/readingview.h"

#include <QEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPromise>
#include <QToolTip>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace qm
{

namespace
{

// One background slice: small enough that the list grows visibly and a
// cancel is seen soon, large enough that handing results over costs little.
constexpr qint64 kSlice = qint64(1) << 20;
constexpr int kFollowMs = 250;

const QString kCaption = QStringLiteral("章节目录");

} // namespace

ChapterWindow::ChapterWindow(std::function<ReadingView *()> shownView, QLabel *countLabel,
                             QWidget *owner)
    : QWidget(owner, Qt::Window), m_shownView(std::move(shownView)), m_countLabel(countLabel)
{
    setObjectName(QStringLiteral("chapterWindow"));
    setWindowTitle(kCaption);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("chapterList"));
    m_list->setAccessibleName(kCaption);
    m_list->setUniformItemSizes(true); // thousands of chapters lay out at once
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_list);
    resize(320, 480);

    connect(m_list, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { goToChapter(m_list->row(item)); });
    m_list->installEventFilter(this);
    if (m_countLabel)
        m_countLabel->installEventFilter(this);

    connect(&m_watcher, &QFutureWatcherBase::resultReadyAt, this,
            [this](int index) { appendHeadings(m_watcher.resultAt(index)); });
    connect(&m_watcher, &QFutureWatcherBase::finished, this, [this] {
        if (!m_watcher.isCanceled())
            emit scanFinished();
    });
}

ChapterWindow::~ChapterWindow()
{
    m_watcher.cancel();
    m_watcher.waitForFinished();
}

void ChapterWindow::showList()
{
    ensureScanned();
    show();
    raise();
    activateWindow();
    followCaret();
}

void ChapterWindow::ensureScanned()
{
    const QString text = m_shownView()->text();
    if (m_scanned && text.constData() == m_scannedText.constData() &&
        text.size() == m_scannedText.size())
        return;
    m_watcher.cancel();
    m_watcher.waitForFinished();
    m_scannedText = text;
    m_scanned = true;
    m_headings.clear();
    m_list->clear();
    m_lastCaret = -1;
    if (text.size() < kBackgroundFrom) {
        appendHeadings(chapters::scanAll(text));
        emit scanFinished();
        return;
    }
    m_watcher.setFuture(QtConcurrent::run(
        [](QPromise<std::vector<chapters::Heading>> &promise, const QString &all) {
            qint64 from = 0;
            while (from < all.size() && !promise.isCanceled()) {
                chapters::ScanStep step = chapters::scanHeadings(all, from, kSlice);
                if (!step.headings.empty())
                    promise.addResult(std::move(step.headings));
                from = step.next;
            }
        },
        text));
}

void ChapterWindow::appendHeadings(const std::vector<chapters::Heading> &found)
{
    // One insertion per batch: the list grows in steps, not item by item.
    QStringList titles;
    titles.reserve(qsizetype(found.size()));
    for (const chapters::Heading &h : found)
        titles << h.title;
    const int first = m_list->count();
    m_list->addItems(titles);
    for (std::size_t i = 0; i < found.size(); ++i) {
        if (found[i].kind == chapters::HeadingKind::Volume) {
            QListWidgetItem *item = m_list->item(first + int(i));
            QFont bold = item->font();
            bold.setBold(true);
            item->setFont(bold);
        }
    }
    m_headings.insert(m_headings.end(), found.begin(), found.end());
    m_lastCaret = -1; // the chapter holding the caret may be among them
    if (isVisible())
        followCaret();
}

QString ChapterWindow::whereCaption()
{
    ensureScanned();
    const ReadingView *view = m_shownView();
    const qint64 caret = view->caret();
    const QString figure = chapters::progressFigure(caret, view->length());
    const qsizetype at = chapters::headingAt(m_headings, caret);
    return at < 0 ? figure : m_headings[std::size_t(at)].title + u' ' + figure;
}

void ChapterWindow::goToChapter(qsizetype index)
{
    if (index < 0 || index >= qsizetype(m_headings.size()))
        return;
    ReadingView *view = m_shownView();
    const qint64 offset = m_headings[std::size_t(index)].offset;
    view->setCaret(offset);
    view->scrollToTop(offset);
    followCaret();
}

void ChapterWindow::followCaret()
{
    ensureScanned();
    const qint64 caret = m_shownView()->caret();
    if (caret == m_lastCaret)
        return;
    m_lastCaret = caret;
    const qsizetype at = chapters::headingAt(m_headings, caret);
    {
        const QSignalBlocker quiet(m_list);
        if (at >= 0)
            m_list->setCurrentRow(int(at));
        else
            m_list->clearSelection();
    }
    if (at >= 0)
        m_list->scrollToItem(m_list->item(int(at)));
    setWindowTitle(kCaption + QStringLiteral(" - ") + whereCaption());
}

bool ChapterWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            goToChapter(m_list->currentRow());
            return true;
        }
    }
    if (watched == m_countLabel && event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        QToolTip::showText(help->globalPos(), whereCaption(), m_countLabel);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void ChapterWindow::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == m_follow.timerId()) {
        followCaret();
        return;
    }
    QWidget::timerEvent(event);
}

void ChapterWindow::showEvent(QShowEvent *event)
{
    m_follow.start(kFollowMs, this);
    QWidget::showEvent(event);
}

void ChapterWindow::hideEvent(QHideEvent *event)
{
    m_follow.stop();
    QWidget::hideEvent(event);
}

} // namespace qm
