// The desktop browser hands the address to Qt's URL handling, the same road
// that ends in the user's browser; a handler registered for the scheme
// stands in for the browser here.

#include "core/webaddresses.h"
#include "platform/browser.h"

#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QObject>
#include <QUrl>

using namespace qm;

namespace
{

class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl &url) { urls.append(url); }
};

TEST(DesktopBrowser, OpensTheHomepageThroughTheDesktop)
{
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
    DesktopBrowser browser;
    EXPECT_TRUE(browser.open(webAddress(WebPage::Homepage)));
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    ASSERT_EQ(catcher.urls.size(), 1);
    EXPECT_EQ(catcher.urls.front(), QUrl(webAddress(WebPage::Homepage)));
}

TEST(DesktopBrowser, RefusesWhatIsNoAddress)
{
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
    DesktopBrowser browser;
    for (const char *text : {"", "no address", "/etc/passwd"})
        EXPECT_FALSE(browser.open(QString::fromUtf8(text))) << text;
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    EXPECT_TRUE(catcher.urls.isEmpty());
}

} // namespace

#include "browser_test.moc"
