#pragma once
// 工具 → 章节目录: a window of its own listing the chapters of the document
// on screen, the chapter holding the caret highlighted, and the chapter and
// the share of the text before the caret in its title. A click or Enter on
// a chapter puts the caret at its start and its line at the top of the view.
// The same "where you are" caption is the tooltip of the count label.
//
// The headings are found in the background over a copy of the text (shared,
// so nothing is copied), a slice at a time, and the list fills as they come;
// a short text is scanned at once.

#include "core/chapterheadings.h"

#include <QBasicTimer>
#include <QFutureWatcher>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class QLabel;
class QListWidget;
class QListWidgetItem;

namespace qm
{

class ReadingView;

class ChapterWindow : public QWidget
{
    Q_OBJECT
public:
    // `shownView` names the view that shows the document now; the count
    // label gets the where-you-are tooltip; `owner` is the main window.
    ChapterWindow(std::function<ReadingView *()> shownView, QLabel *countLabel, QWidget *owner);
    ~ChapterWindow() override;

    // Shows the window, the list made for the text on screen now.
    void showList();

    // The headings of the text last scanned, and whether the scan still runs.
    const std::vector<chapters::Heading> &headings() const { return m_headings; }
    bool scanning() const { return m_watcher.isRunning(); }
    // "第三章 风起 37.5%" for the caret now ("37.5%" before the first chapter).
    QString whereCaption();

    // Moves the caret to the start of heading `index` and its line to the top.
    void goToChapter(qsizetype index);

    // Texts of at least this many characters are scanned in the background.
    static constexpr qint64 kBackgroundFrom = qint64(1) << 20;

signals:
    // The scan of the text on screen has ended.
    void scanFinished();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    // Starts a scan when the text on screen is not the one scanned.
    void ensureScanned();
    void appendHeadings(const std::vector<chapters::Heading> &found);
    void followCaret();

    std::function<ReadingView *()> m_shownView;
    QLabel *m_countLabel;
    QListWidget *m_list;
    QString m_scannedText; // kept (shared) so a changed text is told by its data
    bool m_scanned = false;
    std::vector<chapters::Heading> m_headings;
    QFutureWatcher<std::vector<chapters::Heading>> m_watcher;
    QBasicTimer m_follow; // the caret is followed while the window shows
    qint64 m_lastCaret = -1;
};

} // namespace qm
