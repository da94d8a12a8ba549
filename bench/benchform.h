#pragma once
// A started main window for the benchmarks, as the program builds it: a
// private program folder, scripted dialogs and fake foreign windows.

#include "fakedialogs.h"
#include "fakewindows.h"
#include "gui/mainwindow/mainwindow.h"
#include "platform/traykind.h"

#include <QTemporaryDir>
#include <memory>

namespace qm
{
class ReadingView;
class DocumentLoader;
class HistoryController;
class HistoryMenu;
} // namespace qm

namespace qm::bench
{

class StartedForm
{
public:
    StartedForm(); // constructs MainWindow and runs its start-up (no document)
    ~StartedForm();

    MainWindow &form() { return *m_form; }
    // The window's parts, found by their object names as the tests find them.
    DocumentLoader *loader() const;
    HistoryMenu *historyMenu() const;
    HistoryController *history() const;
    ReadingView *view() const; // the visible reading view

    // Opens `path` through openDocument with a history entry whose tag is
    // `caret`, so the loader restores the caret there, then lays out and
    // paints the visible page. Returns false when the caret did not land
    // on `caret`.
    bool openAt(const QString &path, qint32 caret);

    // Sets the history as the loader expects to find it before openAt:
    // another document on top, `path` second with tag `caret`.
    void primeHistory(const QString &path, qint32 caret);

    // Empties both views (the state before a document is opened).
    void clearDocument();

private:
    QTemporaryDir m_programDir;
    test::FakeDialogs m_dialogs;
    test::FakeForeignWindows m_windows;
    SystemTrayHost m_trayHost;
    std::unique_ptr<MainWindow> m_form;
};

// Lets pending events run (deferred layout, scrolling) and paints the
// visible page of the view, so lazy work is counted.
void showPage(ReadingView *view);

// Peak and current resident size of this process in kB, from /proc/self/status.
qint64 peakResidentKb();
qint64 residentKb();

} // namespace qm::bench
