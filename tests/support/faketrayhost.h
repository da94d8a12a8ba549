#pragma once
// A tray a test switches on and off.

#include "platform/traykind.h"

namespace qm::test
{

class FakeTrayHost final : public TrayHost
{
public:
    bool isPresent = true;
    bool restoresOnClick = false; // an XEmbed-like tray by default

    bool present() const override { return isPresent; }
    bool clickRestores() const override { return restoresOnClick; }
};

} // namespace qm::test
