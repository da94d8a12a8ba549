// The real browser service, with Qt's own hook for URL handlers standing in
// for the desktop's browser: web addresses reach it, anything else does not.
#include "platform/browser.h"

#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QObject>
#include <QUrl>

namespace
{

class Catcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> got;
public slots:
    void take(const QUrl &url) { got << url; }
};

TEST(DesktopBrowser, OpensWebAddressesAndRefusesEverythingElse)
{
    Catcher catcher;
    for (const char *scheme : {"https", "http", "file", "mailto", "ftp"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &catcher, "take");
    qm::DesktopBrowser browser;
    const struct {
        const char *address;
        bool opened;
    } cases[] = {
        {"https://www.qidian.com/", true}, {"http://example.org/a?b=%E5%B0%8F", true},
        {"file:///etc/passwd", false},     {"mailto:someone@example.org", false},
        {"ftp://example.org/", false},     {"", false},
    };
    QList<QUrl> expected;
    for (const auto &c : cases) {
        const QUrl url(QString::fromLatin1(c.address));
        EXPECT_EQ(browser.openUrl(url), c.opened) << c.address;
        if (c.opened)
            expected << url;
    }
    EXPECT_EQ(catcher.got, expected);
    for (const char *scheme : {"https", "http", "file", "mailto", "ftp"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

} // namespace

#include "browser_test.moc"
