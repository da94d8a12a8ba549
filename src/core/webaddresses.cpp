#include "core/webaddresses.h"

#include "core/version.h"

namespace qm
{

const std::array<WebShortcut, 7> &novelSites()
{
    // 爱搜书网 and 爱电子书吧 have no site of their own any more; their items
    // search for them, so the reader finds whatever carries the name now.
    static const std::array<WebShortcut, 7> sites{{
        {QStringLiteral("百度网页搜索"), QStringLiteral("https://www.baidu.com/")},
        {QStringLiteral("谷歌网页搜索"), QStringLiteral("https://www.google.com/")},
        {QStringLiteral("百度小说搜索排行"),
         QStringLiteral("https://top.baidu.com/board?tab=novel")},
        // Google keeps no novel chart; its trends rank what is searched with 小说.
        {QStringLiteral("谷歌小说搜索排行"),
         QStringLiteral("https://trends.google.com/trends/explore?q=%E5%B0%8F%E8%AF%B4")},
        {QStringLiteral("爱搜书网"),
         QStringLiteral("https://www.baidu.com/s?wd=%E7%88%B1%E6%90%9C%E4%B9%A6%E7%BD%91")},
        {QStringLiteral("起点中文网"), QStringLiteral("https://www.qidian.com/")},
        {QStringLiteral("爱电子书吧"),
         QStringLiteral(
             "https://www.baidu.com/s?wd=%E7%88%B1%E7%94%B5%E5%AD%90%E4%B9%A6%E5%90%A7")},
    }};
    return sites;
}

QString homepageAddress()
{
    // project() names it once for the program, the AppStream file and the package.
    return QStringLiteral(QM_HOMEPAGE);
}

} // namespace qm
