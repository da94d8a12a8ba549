#pragma once
// Opening a web page in the desktop's browser.

#include <QUrl>

namespace qm
{

class Browser
{
public:
    virtual ~Browser() = default;
    // Hands the address to the desktop's browser and returns without waiting
    // for it; false when nothing could take it.
    virtual bool openUrl(const QUrl &url) = 0;
};

// QDesktopServices: the browser the desktop names for web addresses
// (xdg-open on Linux), never through a shell.
class DesktopBrowser final : public Browser
{
public:
    bool openUrl(const QUrl &url) override;
};

} // namespace qm
