// The X11 primary selection, as Linux programs share it: what is selected in
// a view is offered with LF breaks, and a middle click pastes it where it
// was clicked into a view that may be edited, in that view's own breaks.

#include "textview/readingview.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QMouseEvent>

using qm::ReadingView;

namespace
{

void click(ReadingView &view, QEvent::Type type, QPoint at, Qt::MouseButton button,
           Qt::MouseButtons buttons)
{
    QWidget *vp = view.viewport();
    QMouseEvent e(type, QPointF(at), vp->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(vp, &e);
}

QPoint pointOf(const ReadingView &view, qint64 offset)
{
    const QRect r = view.offsetRect(offset);
    return QPoint(r.left() + 1, r.center().y());
}

// The selection comes back through the X server: wait until it holds `text`.
bool selectionHolds(const QString &text)
{
    QDeadlineTimer deadline(5000);
    while (QGuiApplication::clipboard()->text(QClipboard::Selection) != text) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

TEST(PrimarySelection, SelectingOffersItAndAMiddleClickPastesIt)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    ASSERT_TRUE(clipboard->supportsSelection()) << "no X11 primary selection here";
    ReadingView source, target;
    for (ReadingView *v : {&source, &target}) {
        v->resize(360, 200);
        v->show();
    }
    source.setText(QStringLiteral("第一行\r\n第二行"));
    source.setLocked(true); // a locked view offers its selection too
    target.setText(QStringLiteral("甲乙\n丙"));
    QCoreApplication::processEvents();

    // A drag from the start of the first line to the second line's middle.
    click(source, QEvent::MouseButtonPress, pointOf(source, 1), Qt::LeftButton, Qt::LeftButton);
    click(source, QEvent::MouseMove, pointOf(source, 6), Qt::NoButton, Qt::LeftButton);
    click(source, QEvent::MouseButtonRelease, pointOf(source, 6), Qt::LeftButton, Qt::NoButton);
    ASSERT_EQ(source.selectedText(), QStringLiteral("一行\r\n第"));
    EXPECT_TRUE(selectionHolds(QStringLiteral("一行\n第")));
    // Selecting by keys offers it as well.
    source.setCaret(0);
    QKeyEvent shiftRight(QEvent::KeyPress, Qt::Key_Right, Qt::ShiftModifier);
    QCoreApplication::sendEvent(&source, &shiftRight);
    EXPECT_TRUE(selectionHolds(QStringLiteral("第")));
    source.setSelection(1, 6);
    click(source, QEvent::MouseButtonRelease, pointOf(source, 6), Qt::LeftButton, Qt::NoButton);
    ASSERT_TRUE(selectionHolds(QStringLiteral("一行\n第")));

    // A middle click pastes it at the click, in the target's LF breaks.
    click(target, QEvent::MouseButtonPress, pointOf(target, 1), Qt::MiddleButton, Qt::MiddleButton);
    click(target, QEvent::MouseButtonRelease, pointOf(target, 1), Qt::MiddleButton, Qt::NoButton);
    EXPECT_EQ(target.text(), QStringLiteral("甲一行\n第乙\n丙"));
    // A locked view takes nothing.
    target.setLocked(true);
    const QString before = target.text();
    click(target, QEvent::MouseButtonPress, pointOf(target, 0), Qt::MiddleButton, Qt::MiddleButton);
    click(target, QEvent::MouseButtonRelease, pointOf(target, 0), Qt::MiddleButton, Qt::NoButton);
    EXPECT_EQ(target.text(), before);
}

} // namespace
