// The table of web addresses: the menu's captions in order, addresses a
// browser can take, and the homepage the package and AppStream file name.
#include "core/webaddresses.h"

#include <gtest/gtest.h>

#include <QUrl>

using namespace qm;

TEST(WebAddresses, CaptionsInMenuOrderAndEachAddressAWebPage)
{
    const char *captions[] = {"百度网页搜索",     "谷歌网页搜索", "百度小说搜索排行",
                              "谷歌小说搜索排行", "爱搜书网",     "起点中文网",
                              "爱电子书吧"};
    const auto &sites = novelSites();
    for (std::size_t i = 0; i < sites.size(); ++i) {
        EXPECT_EQ(sites[i].caption, QString::fromUtf8(captions[i]));
        const QUrl url(sites[i].address, QUrl::StrictMode);
        EXPECT_TRUE(url.isValid()) << sites[i].address.toStdString();
        EXPECT_EQ(url.scheme(), QStringLiteral("https")) << sites[i].address.toStdString();
        EXPECT_FALSE(url.host().isEmpty()) << sites[i].address.toStdString();
    }
}
