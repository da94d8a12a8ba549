#pragma once
// Counts the X errors of one connection while it lives, for the platform's
// X11 services (foreign window titles, the boss key's grab). Xlib's error
// handler is process-wide: errors of any other connection (Qt's, say) go to
// the handler installed before. No X11 header here: only the *_x11.cpp files
// see Xlib.

struct _XDisplay;

namespace qm
{

class X11ErrorTrap
{
public:
    explicit X11ErrorTrap(_XDisplay *display);
    // Collects every reply to the requests made before the previous handler
    // comes back.
    ~X11ErrorTrap();
    X11ErrorTrap(const X11ErrorTrap &) = delete;
    X11ErrorTrap &operator=(const X11ErrorTrap &) = delete;

    // Whether any request so far failed; waits for every answer first.
    bool failed() const;

private:
    _XDisplay *m_display;
};

} // namespace qm
