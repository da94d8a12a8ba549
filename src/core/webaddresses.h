#pragma once
// The web pages the reader opens or names, in one table.

#include <QString>

namespace qm
{

enum class WebPage {
    Homepage, // the maker's homepage: the settings dialog's link, the split banner
};

QString webAddress(WebPage page);

} // namespace qm
