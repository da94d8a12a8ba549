#pragma once
// The web pages the reader opens in the browser: the search engines and
// novel sites of 工具 → 找小说, and the program's homepage. One table, so a
// moved site is changed in one place.

#include <QString>
#include <array>

namespace qm
{

struct WebShortcut {
    QString caption; // the menu item's text
    QString address;
};

// In menu order: 百度网页搜索, 谷歌网页搜索, 百度小说搜索排行, 谷歌小说搜索排行,
// 爱搜书网, 起点中文网, 爱电子书吧.
const std::array<WebShortcut, 7> &novelSites();

// 访问主页-留言: the project's page, where readers leave their word; the
// split banner names it too.
QString homepageAddress();

} // namespace qm
