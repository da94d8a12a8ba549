#pragma once
// Stand-in for the browser: remembers the addresses it was asked to open.

#include "platform/browser.h"

#include <QStringList>

namespace qm::test
{

class FakeBrowser final : public Browser
{
public:
    QStringList opened;
    bool open(const QString &address) override
    {
        opened.append(address);
        return true;
    }
};

} // namespace qm::test
