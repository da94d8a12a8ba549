#include "gui/controls/windowontop.h"

#include <QWidget>
#include <QWindow>

namespace qm
{

void keepOnTop(QWidget *window, bool onTop)
{
    const Qt::WindowFlags flags = window->windowFlags();
    const Qt::WindowFlags wanted = (flags & ~Qt::WindowStaysOnTopHint) |
                                   (onTop ? Qt::WindowStaysOnTopHint : Qt::WindowFlags());
    if (wanted == flags)
        return;
    QWindow *handle = window->windowHandle();
    if (!handle || !window->testAttribute(Qt::WA_WState_Created)) {
        window->setWindowFlags(wanted);
        return;
    }
    // The widget's copy of the flags follows without touching the window.
    window->overrideWindowFlags(wanted);
    handle->setFlags(wanted);
}

bool isKeptOnTop(const QWidget *window)
{
    return window->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

} // namespace qm
