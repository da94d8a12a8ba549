#pragma once
// In-memory stand-in for other programs' windows: a table of titles and a
// settable foreground window.

#include "platform/foreignwindows.h"

#include <QHash>

namespace qm::test
{

class FakeForeignWindows final : public ForeignWindows
{
public:
    WindowHandle foreground = 0;
    QHash<WindowHandle, QString> titles;
    bool titlesReachable = true; // false: a session without an X server

    WindowHandle foregroundWindow() override { return foreground; }
    QString windowTitle(WindowHandle w) override { return titles.value(w); }
    void setWindowTitle(WindowHandle w, const QString &t) override
    {
        if (titles.contains(w))
            titles[w] = t;
    }
    void restoreWindow(WindowHandle) override {}
    bool canWriteTitles() override { return titlesReachable; }
};

} // namespace qm::test
