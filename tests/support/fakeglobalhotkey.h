#pragma once
// A system-wide key grab that a test drives: which keys "another program"
// holds, whether the desktop allows grabs at all, and the key press.

#include "platform/globalhotkey.h"

#include <QSet>

namespace qm::test
{

class FakeGlobalHotkey final : public GlobalHotkey
{
public:
    bool allowed = true;
    QSet<QString> heldElsewhere; // portable texts, "Ctrl+Alt+Z"
    QKeySequence held;           // what we hold now; empty: nothing

    bool available() const override { return allowed; }
    Grab grab(const QKeySequence &key) override
    {
        release();
        if (key.isEmpty())
            return Grab::Taken;
        if (!allowed)
            return Grab::Unavailable;
        if (heldElsewhere.contains(key.toString(QKeySequence::PortableText)))
            return Grab::InUse;
        held = key;
        return Grab::Taken;
    }
    void release() override { held = QKeySequence(); }

    // The key typed somewhere on the desktop: only a held key reaches us.
    void type(const QKeySequence &key)
    {
        if (!held.isEmpty() && key == held)
            emit pressed();
    }
};

} // namespace qm::test
