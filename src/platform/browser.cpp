#include "platform/browser.h"

#include <QDesktopServices>

namespace qm
{

bool DesktopBrowser::openUrl(const QUrl &url)
{
    // Only web addresses: whatever reaches here must not open a local file
    // or start a program.
    const QString scheme = url.scheme();
    if (!url.isValid() || (scheme != QLatin1String("https") && scheme != QLatin1String("http")))
        return false;
    return QDesktopServices::openUrl(url);
}

} // namespace qm
