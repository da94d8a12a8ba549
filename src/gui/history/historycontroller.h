#pragma once
// The reading history: Lishi.ly written and read back, the "最近阅读(&L)"
// menu and the side bar's recent list, and the reports of program files
// that could not be written.

#include "core/readerstate.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>

class QListWidget;
class QMenu;
class QWidget;

namespace qm
{

class Dialogs;
class HistoryMenu;

class HistoryController final : public QObject
{
    Q_OBJECT
public:
    // Fills `recentMenu` with the history items and puts the recent list
    // (hidden) on `sideBar`; `owner` owns the message boxes.
    HistoryController(ReaderState &state, QMenu *recentMenu, QWidget *sideBar, Dialogs &dialogs,
                      QWidget *owner);

    static QString filePath(); // Lishi.ly in the program folder

    HistoryMenu *menu() const { return m_menu; }
    QListWidget *recentList() const { return m_recentList; }

public slots:
    // False when the file could not be written (the reason is kept for
    // reportWriteFailures()); the old file then stays as it was.
    bool save();
    // Writes, and tells of a failure.
    void saveAndReport();
    // The first load of a run also removes what an interrupted save of
    // the history or the settings left beside them. A history file that
    // cannot be read whole is renamed out of the way of the next write
    // (and the user told, once a run); when that fails, it is not
    // written over this run.
    void load();
    // Written and read back, as a step through a series does before it
    // looks for the next file.
    void refresh();
    // Click of item k; k = 0 continues the last reading.
    void openEntry(int k);
    // `saveBetween`: the history is written after the old rows are removed
    // and before the new ones are added.
    void fillRecentList(bool saveBetween = false);
    // Tells the user, once a run, of the program files that could not be
    // written since the last call; after reportOnStandardError(), each of
    // them every time, on its own line of standard error.
    void reportWriteFailures();
    // Nobody is there to read a box (the program ends on a quit signal).
    void reportOnStandardError() { m_toStandardError = true; }
    // Shutdown: the history is written; writtenAtShutdown() says whether
    // that worked.
    void answerShutdown();

signals:
    // A history item asks for its document at the caret it was left at.
    void openRequested(const QString &path, qint64 caret);
    // "清除阅读纪录" removed the entries and the file.
    void cleared();
    void writtenAtShutdown(bool written);

private:
    void clear();
    void keepUnreadHistory();

    ReaderState &state;
    Dialogs &dialogs;
    QWidget *m_owner;
    HistoryMenu *m_menu;
    QListWidget *m_recentList;
    bool m_leftoversChecked = false;
    bool m_writeFailureReported = false;
    bool m_keptAsideReported = false;
    // Why Lishi.ly, unread and not moved aside, must not be written over.
    QString m_heldReason;
    bool m_toStandardError = false;
    // The last book opened by a click in the recent list, and the row of the
    // view it was clicked at until the list is refilled (else -1).
    QElapsedTimer m_listOpened;
    int m_clickedRowOnScreen = -1;
};

} // namespace qm
