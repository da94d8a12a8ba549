#include "core/webaddresses.h"

namespace qm
{

QString webAddress(WebPage page)
{
    switch (page) {
    case WebPage::Homepage:
        return QStringLiteral("https://github.com/quillmere/quillmere");
    }
    return {};
}

} // namespace qm
