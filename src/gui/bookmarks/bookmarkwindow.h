#pragma once
// Bookmarks: 最近阅读 → 添加书签 (Ctrl+B) marks the place the reader sees in
// the document on screen; 最近阅读 → 书签… shows a window of its own listing
// that document's bookmarks (label, share of the text before it, date),
// where a click or Enter opens one (its line at the top of the view), 改名
// edits a label in place and 删除 removes one. They are kept in
// Bookmarks.ini beside Lishi.ly (see core/bookmarks.h), read when first
// wanted and written after every change.

#include "core/bookmarks.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace qm
{

class Dialogs;
class ReadingView;

class BookmarkWindow : public QWidget
{
    Q_OBJECT
public:
    // `shownView` names the view that shows the document now and
    // `documentPath` its path (empty: no document); `owner` is the main
    // window and owns the boxes.
    BookmarkWindow(std::function<ReadingView *()> shownView, std::function<QString()> documentPath,
                   Dialogs &dialogs, QWidget *owner);

    static QString filePath(); // Bookmarks.ini in the history's folder

    // Every bookmark kept, oldest first (the file read on first use).
    const QList<Bookmark> &bookmarks();

    // Marks the place the reader sees in the document on screen. False when
    // there is no document.
    bool addHere();
    // Shows the window with the list of the document on screen.
    void showList();
    // Fills the list again for the document on screen.
    void refresh();
    // The rows of the list: the bookmarks of the document on screen in
    // the order of their places.
    const QList<Bookmark> &shown() const { return m_shown; }
    // What the rows' buttons and the list's edits do.
    void openRow(int row);
    void renameRow(int row, const QString &label);
    void deleteRow(int row);
    // The reading history was cleared: asks whether the bookmarks go too,
    // and removes them and the file when the answer is yes.
    void offerToClear();

signals:
    // A change was written (or failed to be: the failure is kept for
    // takeWriteFailures()).
    void saved();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ensureLoaded();
    void setAll(const QList<Bookmark> &list);
    void keepDamagedFile();
    int currentRow() const;

    std::function<ReadingView *()> m_shownView;
    std::function<QString()> m_documentPath;
    Dialogs &dialogs;
    QWidget *m_owner;
    QTreeWidget *m_list;
    QPushButton *m_open, *m_rename, *m_delete;
    QList<Bookmark> m_all;
    QList<Bookmark> m_shown;
    bool m_loaded = false;
    bool m_filling = false;
    // Why Bookmarks.ini, unread and not moved aside, must not be written over.
    QString m_heldReason;
};

} // namespace qm
