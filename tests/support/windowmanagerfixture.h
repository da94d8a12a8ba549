#pragma once
// The main window under a real window manager: openbox, started by the test
// under Xvfb and ended after it, with what it left on the root window
// cleared. Without openbox, or when another window manager runs, the test
// skips. Include it after the Qt headers: Xlib's macros clash with them.

#include "x11windowfixture.h"

#include <QStandardPaths>

namespace qm::test
{

class WindowManagerFixture : public X11WindowFixture
{
protected:
    void helperEnded() override
    {
        // The root window's properties the window manager left behind
        // (its check window, the active window) would mislead the next
        // test on this display.
        for (const Atom a : rootProperties())
            if (!rootBefore.contains(a))
                XDeleteProperty(display, root, a);
        XSync(display, False);
    }

    // Whether the root window has the property; with `needItems`, a
    // property that holds something.
    bool rootHas(const char *name, bool needItems)
    {
        const Atom property = XInternAtom(display, name, False);
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char *data = nullptr;
        const bool found = XGetWindowProperty(display, root, property, 0, 1, False, AnyPropertyType,
                                              &type, &format, &items, &after, &data) == Success &&
                           type != None && (!needItems || items > 0);
        if (data)
            XFree(data);
        return found;
    }
    bool wmRuns() { return rootHas("_NET_SUPPORTING_WM_CHECK", true); }
    // Openbox names its supporting window early in its start; the list of
    // the windows it manages comes once it has taken over the screen. A
    // window mapped between the two was seen to stay unmapped.
    bool wmReady() { return wmRuns() && rootHas("_NET_CLIENT_LIST", false); }

    void startWindowManager()
    {
        if (wmRuns())
            GTEST_SKIP() << "another window manager runs on this display";
        const QString program = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        if (program.isEmpty())
            GTEST_SKIP() << "openbox is not installed";
        rootBefore = rootProperties();
        helper.start(program, {QStringLiteral("--sm-disable")});
        if (!helper.waitForStarted(5000))
            GTEST_SKIP() << "openbox did not start";
        if (!waitUntil([this] { return wmReady(); }))
            GTEST_SKIP() << "openbox did not take the display";
    }

    QList<Atom> rootProperties()
    {
        int count = 0;
        Atom *atoms = XListProperties(display, root, &count);
        QList<Atom> list;
        for (int i = 0; i < count; ++i)
            list << atoms[i];
        if (atoms)
            XFree(atoms);
        return list;
    }

    QList<Atom> rootBefore;
};

} // namespace qm::test
