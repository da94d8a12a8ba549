#pragma once
// Titles of other programs' top-level windows (stealth reading writes the
// text into them). X11 through Xlib; elsewhere every call is a harmless no-op.

#include "core/windowhandle.h"

#include <QString>
#include <QtGlobal>
#include <memory>

namespace qm
{

class ForeignWindows
{
public:
    virtual ~ForeignWindows() = default;
    // The active window (_NET_ACTIVE_WINDOW), else the top-level window that
    // holds the input focus; 0 when there is none or no X display.
    virtual WindowHandle foregroundWindow() = 0;
    // _NET_WM_NAME (UTF-8), else WM_NAME; "" for 0 or a closed window.
    virtual QString windowTitle(WindowHandle window) = 0;
    // Sets both _NET_WM_NAME and WM_NAME; does nothing for 0 or a closed window.
    virtual void setWindowTitle(WindowHandle window, const QString &title) = 0;
    // Brings a minimised (iconic) window back to normal state.
    virtual void restoreWindow(WindowHandle window) = 0;
    // Whether other windows' titles can be read and written at all: false
    // without an X server (a Wayland session without XWayland).
    virtual bool canWriteTitles() { return true; }
};

// The X11 implementation when the application runs on xcb, else the no-op one.
std::unique_ptr<ForeignWindows> createForeignWindows();

} // namespace qm
