#pragma once
// Keeping a top-level window above all others.

class QWidget;

namespace qm
{

// Sets or clears Qt::WindowStaysOnTopHint at once. A window that exists on
// screen keeps its place and stays mapped: the flag goes to the platform
// window directly (on X11 Qt asks the window manager for
// _NET_WM_STATE_ABOVE), rather than through QWidget::setWindowFlags, which
// would hide the window and make it anew. A window not created yet takes
// the flag with it when it is first shown.
void keepOnTop(QWidget *window, bool onTop);

bool isKeptOnTop(const QWidget *window);

} // namespace qm
