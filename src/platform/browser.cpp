#include "platform/browser.h"

#include <QDesktopServices>
#include <QUrl>

namespace qm
{

bool DesktopBrowser::open(const QString &address)
{
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative())
        return false;
    return QDesktopServices::openUrl(url);
}

} // namespace qm
