#pragma once
// Opening a web page in the user's browser.

#include <QString>

namespace qm
{

class Browser
{
public:
    virtual ~Browser() = default;
    // Hands the address to the desktop's browser; false when nothing took it.
    virtual bool open(const QString &address) = 0;
};

// The desktop's own choice of browser (QDesktopServices::openUrl, which on
// Linux asks the portal or xdg-open with a fixed argument list, never a
// shell).
class DesktopBrowser final : public Browser
{
public:
    bool open(const QString &address) override;
};

} // namespace qm
