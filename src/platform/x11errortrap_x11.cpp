#include "platform/x11errortrap.h"

#include <X11/Xlib.h>

namespace qm
{

namespace
{

Display *g_trapDisplay = nullptr;
int g_trappedErrors = 0;
XErrorHandler g_previousHandler = nullptr;

int trapErrors(Display *display, XErrorEvent *event)
{
    if (display == g_trapDisplay) {
        ++g_trappedErrors;
        return 0;
    }
    return g_previousHandler ? g_previousHandler(display, event) : 0;
}

} // namespace

X11ErrorTrap::X11ErrorTrap(_XDisplay *display) : m_display(display)
{
    g_trapDisplay = display;
    g_trappedErrors = 0;
    g_previousHandler = XSetErrorHandler(trapErrors);
}

X11ErrorTrap::~X11ErrorTrap()
{
    // Errors arrive asynchronously.
    XSync(m_display, False);
    XSetErrorHandler(g_previousHandler);
    g_previousHandler = nullptr;
    g_trapDisplay = nullptr;
}

bool X11ErrorTrap::failed() const
{
    XSync(m_display, False);
    return g_trappedErrors > 0;
}

} // namespace qm
