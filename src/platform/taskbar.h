#pragma once
// Whether a top-level window of ours has an entry in the desktop's task bar.
// On X11 this is the EWMH hint _NET_WM_STATE_SKIP_TASKBAR; elsewhere nothing
// happens and the window keeps its entry.

#include <initializer_list>

class QWindow;

namespace qm
{

// Asks the desktop to leave `window` out of its task bar (skip = true) or to
// list it again. On a window that is not mapped yet the hint is written into
// its _NET_WM_STATE, which the window manager reads when the window is
// mapped; Qt merges its own states into that property. On a mapped window
// the window manager is asked by a client message. Call it before every
// show: a window manager drops _NET_WM_STATE when a window is withdrawn.
void setSkipTaskbar(QWindow *window, bool skip);

// Whether the window's _NET_WM_STATE holds the hint (false without X11).
bool skipsTaskbar(QWindow *window);

// The same for any _NET_WM_STATE atoms, named as in EWMH
// ("_NET_WM_STATE_SKIP_PAGER"); setSkipTaskbar() is this with one name.
void setNetWmStates(QWindow *window, std::initializer_list<const char *> names, bool on);
bool hasNetWmState(QWindow *window, const char *name);

} // namespace qm
