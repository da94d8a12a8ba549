#pragma once
// The two implementations behind createForeignWindows(). Callers normally use
// the factory; tests name the classes to check which one they got.

#include "platform/foreignwindows.h"

#include <memory>

namespace qm
{

// Without an X display (Wayland, offscreen, other systems): nothing is in
// front, every title is empty and writes go nowhere.
class NoForeignWindows final : public ForeignWindows
{
public:
    WindowHandle foregroundWindow() override { return 0; }
    QString windowTitle(WindowHandle) override { return {}; }
    void setWindowTitle(WindowHandle, const QString &) override {}
    void restoreWindow(WindowHandle) override {}
    bool canWriteTitles() override { return false; }
};

// Xlib on a connection of its own, opened on first use. Errors caused by a
// window that went away (BadWindow and the like) are swallowed, so a closed
// window reads as an empty title and ignores writes. When the display cannot
// be opened every call behaves as in NoForeignWindows.
class X11ForeignWindows final : public ForeignWindows
{
public:
    X11ForeignWindows();
    ~X11ForeignWindows() override;
    X11ForeignWindows(const X11ForeignWindows &) = delete;
    X11ForeignWindows &operator=(const X11ForeignWindows &) = delete;

    WindowHandle foregroundWindow() override;
    QString windowTitle(WindowHandle window) override;
    void setWindowTitle(WindowHandle window, const QString &title) override;
    void restoreWindow(WindowHandle window) override;
    bool canWriteTitles() override { return connection() != nullptr; }

private:
    struct Connection;
    Connection *connection();

    std::unique_ptr<Connection> m_connection;
    bool m_tried = false;
};

} // namespace qm
