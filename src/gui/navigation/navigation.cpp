#include "gui/navigation/navigation.h"

#include "core/navigation.h"
#include "core/numbers.h"
#include "gui/controls/aerobutton.h"
#include "gui/controls/twipsplaces.h"
#include "gui/history/historymenu.h"
#include "gui/mainwindow/documentloader.h"
#include "platform/paths.h"
#include "textview/fonts.h"
#include "textview/readingview.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>

namespace qm
{

namespace
{

constexpr int kPageWidth = 1455;
constexpr int kPageHeight = 495;
constexpr int kPageRest = 190; // the strip of a resting page button that shows
constexpr int kPageGap = 190;
const QString kRestCaption = QStringLiteral("◆");

AeroButton *pageButton(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new AeroButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAccessibleName(caption);
    b->setFont(songti(14.25));
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

Navigation::Navigation(ReaderState &state_, DocumentLoader &loader_, const HistoryMenu &history_,
                       TwipsPlaces &places_, const NavigationParts &parts_, QWidget *window)
    : QObject(window), state(state_), loader(loader_), history(history_), places(places_),
      parts(parts_), m_window(window),
      m_next(pageButton(parts.client, "nextPageButton", QStringLiteral("下一页"))),
      m_previous(pageButton(parts.client, "previousPageButton", QStringLiteral("上一页")))
{
    setObjectName(QStringLiteral("navigation"));
    connect(m_next, &QPushButton::clicked, this, &Navigation::nextPage);
    connect(m_previous, &QPushButton::clicked, this, &Navigation::previousPage);
    connect(parts.previousFileAction, &QAction::triggered, this, [this] { stepSeries(-1); });
    connect(parts.nextFileAction, &QAction::triggered, this, [this] { stepSeries(1); });
    // The handler of the item's `triggered`: the checkable item has already
    // turned its check over, so the check is the state wanted now.
    connect(parts.pageButtonsAction, &QAction::triggered, this,
            [this] { showPageButtons(parts.pageButtonsAction->isChecked()); });

    for (ReadingView *view : {parts.plainView, parts.richView}) {
        // The key is not consumed: the view handles it afterwards as usual.
        connect(view, &ReadingView::keyPressed, this,
                [this, view](int key, Qt::KeyboardModifiers mods) {
                    state.recordedCaret = view->readingPlace();
                    if (m_passingKeyOn)
                        return;
                    if (const int step =
                            arrowStep(key, state.arrowsOpenFiles, parts.saveAction->isVisible())) {
                        stepSeries(step);
                        passKeyOn(view, key, mods);
                    }
                    if (viewKeyMinimises(key, parts.plainView->isLocked()))
                        emit minimiseWanted();
                });
        connect(view, &ReadingView::mousePressed, this,
                [this, view] { state.recordedCaret = view->readingPlace(); });
        connect(view, &ReadingView::focusLost, this,
                [this, view] { state.recordedCaret = view->readingPlace(); });
        // Reading on with the wheel or the scroll bar moves the place too.
        connect(view, &ReadingView::caretFollowedScroll, this,
                [this, view] { state.recordedCaret = view->caret(); });
        connect(view, &ReadingView::doubleClicked, this, &Navigation::minimiseWanted);
    }
    wireHover();
}

void Navigation::passKeyOn(ReadingView *from, int key, Qt::KeyboardModifiers mods)
{
    // The key acts in the file it opened: a file that opened in the other
    // view gets it there (the view it was pressed in holds nothing now).
    ReadingView *shown = loader.visibleView();
    if (shown == from)
        return;
    m_passingKeyOn = true;
    QKeyEvent again(QEvent::KeyPress, key, mods);
    QCoreApplication::sendEvent(shown, &again);
    m_passingKeyOn = false;
}

void Navigation::focusView()
{
    loader.visibleView()->setFocus(Qt::OtherFocusReason);
}

void Navigation::nextPage()
{
    ReadingView *view = loader.visibleView();
    view->setFocus();
    if (nextPageStepsFile(state.nextPageOpensNextFile, view->readingPlace(), view->length(),
                          m_endMark)) {
        stepSeries(1);
        return;
    }
    turnPage(view, &ReadingView::turnPageDown);
}

void Navigation::previousPage()
{
    ReadingView *view = loader.visibleView();
    view->setFocus();
    turnPage(view, &ReadingView::turnPageUp);
}

void Navigation::turnPage(ReadingView *view, void (ReadingView::*turn)())
{
    // The caret before the turn is what a page key records (the view's key
    // handling does) and what the button keeps as its end mark: "下一页"
    // steps on to the next file when the caret is still there next time.
    state.recordedCaret = view->readingPlace();
    m_endMark = state.recordedCaret;
    (view->*turn)();
}

void Navigation::stepSeries(int step)
{
    if (pathExists(state.currentFile))
        emit historyRefreshWanted();
    state.currentFile = trimBlanks(state.currentFile);
    QStringList captions;
    captions.reserve(history.count());
    for (int k = 1; k < history.count(); ++k)
        captions.append(history.caption(k));
    const StepTarget target = findStepTarget(state.currentFile, step, captions,
                                             [](const QString &p) { return pathExists(p); });
    switch (target.kind) {
    case StepTarget::Kind::History:
        // The history entry opens with the caret it was left at.
        emit historyEntryWanted(target.historyIndex);
        break;
    case StepTarget::Kind::File:
        loader.openDocument(target.path);
        focusView();
        break;
    case StepTarget::Kind::Nothing:
        break;
    }
}

void Navigation::windowKeyPressed(int key)
{
    const QWidget *focus = m_window->focusWidget();
    if (focus && focus != m_window)
        return;
    if (formKeyMinimises(key, parts.plainView->isLocked()))
        emit minimiseWanted();
}

void Navigation::showPageButtons(bool shown)
{
    m_next->setVisible(shown);
    m_previous->setVisible(shown);
    const bool visible = !m_next->isHidden();
    // The text ends above the band the buttons rise in: neither the resting
    // strips nor a raised button cover its last line.
    for (ReadingView *view : {parts.plainView, parts.richView})
        view->setBottomMargin(visible ? (kPageHeight + 14) / 15 : 0);
    parts.pageButtonsAction->setChecked(visible);
    m_mark = visible ? PageButtonsMark::Shown : PageButtonsMark::Hidden;
}

void Navigation::restPageButtons(int frameWidth)
{
    places.setTop(m_next, places.height(parts.plainView) - kPageRest);
    places.setTop(m_previous, places.top(m_next));
    m_next->setCaption(kRestCaption);
    m_previous->setCaption(kRestCaption);
    places.setLeft(m_next, frameWidth - kPageWidth - 600);
    places.setLeft(m_previous, places.left(m_next) - kPageWidth - kPageGap);
}

void Navigation::wireHover()
{
    // The button under the pointer rises and shows its caption; both drop
    // back to a strip reading "◆" when the pointer leaves.
    const auto bothRest = [this] { return places.top(m_next) == places.top(m_previous); };
    const auto rise = [this, bothRest](AeroButton *b, const QString &caption) {
        if (!bothRest())
            return;
        places.setTop(b, places.height(parts.plainView) - places.height(m_next));
        b->setCaption(caption);
    };
    connect(m_next, &AeroButton::hovered, this,
            [rise, this] { rise(m_next, QStringLiteral("下一页")); });
    connect(m_previous, &AeroButton::hovered, this,
            [rise, this] { rise(m_previous, QStringLiteral("上一页")); });
    for (AeroButton *b : {m_next, m_previous}) {
        connect(b, &AeroButton::unhovered, this, [this, bothRest] {
            if (bothRest())
                return;
            places.setTop(m_next, places.height(parts.plainView) - kPageRest);
            m_next->setCaption(kRestCaption);
            places.setTop(m_previous, places.top(m_next));
            m_previous->setCaption(kRestCaption);
        });
    }
}

} // namespace qm
