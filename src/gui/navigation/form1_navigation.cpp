// Page turns, steps through a numbered series, the keys and double-click that
// hide the reader at once, and the caret tracking of the two reading views.
#include "gui/controls/aerobutton.h"
#include "textview/readingview.h"
#include "core/navigation.h"
#include "core/numbers.h"
#include "platform/paths.h"
#include "gui/mainwindow/form1.h"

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

void Form1::Command1Click()
{
    ReadingView *view = loader->visibleView();
    view->setFocus();
    if (nextPageStepsFile(m.SmartNext, view->SelStart(), view->length(), Command2->Tag())) {
        StepFile(1);
        return;
    }
    postPageKey(view, Qt::Key_PageDown);
    // The key has not acted yet: this records the caret before the turn.
    view = loader->visibleView();
    view->setFocus();
    Command2->setTag(QString::number(view->SelStart()));
}

void Form1::Command2Click()
{
    ReadingView *view = loader->visibleView();
    view->setFocus();
    postPageKey(view, Qt::Key_PageUp);
    view = loader->visibleView();
    view->setFocus();
    Command2->setTag(QString::number(view->SelStart()));
}

void Form1::StepFile(int step)
{
    if (FileExists(m.CurFile)) {
        if (SaveHistory)
            SaveHistory();
        if (LoadHistory)
            LoadHistory();
    }
    m.CurFile = trimBlanks(m.CurFile);
    QStringList captions;
    captions.reserve(Lishi->count());
    for (int k = 1; k < Lishi->count(); ++k)
        captions.append(Lishi->caption(k));
    const StepTarget target = findStepTarget(m.CurFile, step, captions,
                                             [](const QString &p) { return FileExists(p) != 0; });
    switch (target.kind) {
    case StepTarget::Kind::History:
        // The history entry opens with the caret it was left at.
        if (LishiClick) {
            LishiClick(target.historyIndex);
        } else {
            loader->OpenDocument(target.path);
            focusView();
        }
        break;
    case StepTarget::Kind::File:
        loader->OpenDocument(target.path);
        focusView();
        break;
    case StepTarget::Kind::Nothing:
        break;
    }
}

void Form1::wireNavigation()
{
    connect(Command1, &QPushButton::clicked, this, &Form1::Command1Click);
    connect(Command2, &QPushButton::clicked, this, &Form1::Command2Click);
    connect(ManuUpFile, &QAction::triggered, this, [this] { StepFile(-1); });
    connect(ManuDownFile, &QAction::triggered, this, [this] { StepFile(1); });

    for (ReadingView *view : {Text1, text12}) {
        // The key is not consumed: the view handles it afterwards as usual.
        connect(view, &ReadingView::KeyDown, this, [this, view](int key, Qt::KeyboardModifiers) {
            m.CurSelStart = qint32(view->SelStart());
            if (const int step = arrowStep(key, m.ArrowNext, Save->isVisible()))
                StepFile(step);
            if (viewKeyMinimises(key, Text1->Locked()))
                showMinimized();
        });
        connect(view, &ReadingView::MouseDown, this,
                [this, view] { m.CurSelStart = qint32(view->SelStart()); });
        connect(view, &ReadingView::LostFocus, this,
                [this, view] { m.CurSelStart = qint32(view->SelStart()); });
        connect(view, &ReadingView::DblClick, this, [this] { showMinimized(); });
    }

    // Keys reaching the window itself, while no control holds the focus.
    FormKeyDown = [this](int key) {
        const QWidget *focus = focusWidget();
        if (focus && focus != this)
            return;
        if (formKeyMinimises(key, Text1->Locked()))
            showMinimized();
    };

    wireLayout();
}

} // namespace qm
