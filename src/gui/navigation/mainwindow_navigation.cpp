// Page turns, steps through a numbered series, the keys and double-click that
// hide the reader at once, and the caret tracking of the two reading views.
#include "core/navigation.h"
#include "core/numbers.h"
#include "gui/controls/aerobutton.h"
#include "gui/mainwindow/mainwindow.h"
#include "platform/paths.h"
#include "textview/readingview.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>

namespace qm
{

namespace
{

// The page keystroke is queued: the view turns the page once the current
// handler has returned, exactly as if the user had pressed the key.
void postPageKey(ReadingView *view, int key)
{
    QCoreApplication::postEvent(view, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
}

} // namespace

void MainWindow::nextPage()
{
    ReadingView *view = loader->visibleView();
    view->setFocus();
    if (nextPageStepsFile(state.nextPageOpensNextFile, view->caret(), view->length(), endMark)) {
        stepSeries(1);
        return;
    }
    postPageKey(view, Qt::Key_PageDown);
    // The key has not acted yet: this records the caret before the turn.
    view = loader->visibleView();
    view->setFocus();
    endMark = view->caret();
}

void MainWindow::previousPage()
{
    ReadingView *view = loader->visibleView();
    view->setFocus();
    postPageKey(view, Qt::Key_PageUp);
    view = loader->visibleView();
    view->setFocus();
    endMark = view->caret();
}

void MainWindow::stepSeries(int step)
{
    if (FileExists(state.currentFile)) {
        if (saveHistory)
            saveHistory();
        if (loadHistory)
            loadHistory();
    }
    state.currentFile = trimBlanks(state.currentFile);
    QStringList captions;
    captions.reserve(historyMenu->count());
    for (int k = 1; k < historyMenu->count(); ++k)
        captions.append(historyMenu->caption(k));
    const StepTarget target = findStepTarget(state.currentFile, step, captions,
                                             [](const QString &p) { return FileExists(p) != 0; });
    switch (target.kind) {
    case StepTarget::Kind::History:
        // The history entry opens with the caret it was left at.
        if (historyItemChosen) {
            historyItemChosen(target.historyIndex);
        } else {
            loader->openDocument(target.path);
            focusView();
        }
        break;
    case StepTarget::Kind::File:
        loader->openDocument(target.path);
        focusView();
        break;
    case StepTarget::Kind::Nothing:
        break;
    }
}

void MainWindow::wireNavigation()
{
    connect(nextPageButton, &QPushButton::clicked, this, &MainWindow::nextPage);
    connect(previousPageButton, &QPushButton::clicked, this, &MainWindow::previousPage);
    connect(previousFileAction, &QAction::triggered, this, [this] { stepSeries(-1); });
    connect(nextFileAction, &QAction::triggered, this, [this] { stepSeries(1); });

    for (ReadingView *view : {plainView, richView}) {
        // The key is not consumed: the view handles it afterwards as usual.
        connect(view, &ReadingView::keyPressed, this, [this, view](int key, Qt::KeyboardModifiers) {
            state.recordedCaret = qint32(view->caret());
            if (const int step = arrowStep(key, state.arrowsOpenFiles, saveAction->isVisible()))
                stepSeries(step);
            if (viewKeyMinimises(key, plainView->isLocked()))
                showMinimized();
        });
        connect(view, &ReadingView::mousePressed, this,
                [this, view] { state.recordedCaret = qint32(view->caret()); });
        connect(view, &ReadingView::focusLost, this,
                [this, view] { state.recordedCaret = qint32(view->caret()); });
        connect(view, &ReadingView::doubleClicked, this, [this] { showMinimized(); });
    }

    // Keys reaching the window itself, while no control holds the focus.
    formKeyDown = [this](int key) {
        const QWidget *focus = focusWidget();
        if (focus && focus != this)
            return;
        if (formKeyMinimises(key, plainView->isLocked()))
            showMinimized();
    };

    wireLayout();
}

} // namespace qm
