#pragma once
// One key combination taken system-wide: pressed() comes while any program
// has the keyboard. On X11 a passive grab on the root window; elsewhere
// nothing can be taken and the reader says so.

#include <QKeySequence>
#include <QObject>

#include <memory>

namespace qm
{

class GlobalHotkey : public QObject
{
    Q_OBJECT
public:
    enum class Grab {
        Taken,       // the key is ours now
        InUse,       // another program holds it
        Unavailable, // no way to take keys system-wide here (Wayland, no display)
        Invalid,     // not one key with its modifiers, or a key this system lacks
    };

    using QObject::QObject;
    ~GlobalHotkey() override = default;

    // Keys can be taken system-wide at all.
    virtual bool available() const = 0;
    // Takes `key` (its first combination), giving up the one held before;
    // an empty sequence only gives it up.
    virtual Grab grab(const QKeySequence &key) = 0;
    virtual void release() = 0;

signals:
    void pressed();
};

// Nothing is taken: the platforms without a system-wide grab.
class NoGlobalHotkey final : public GlobalHotkey
{
    Q_OBJECT
public:
    using GlobalHotkey::GlobalHotkey;
    bool available() const override { return false; }
    Grab grab(const QKeySequence &key) override
    {
        return key.isEmpty() ? Grab::Taken : Grab::Unavailable;
    }
    void release() override {}
};

// The X11 grab when the program runs on X11, the no-op otherwise.
std::unique_ptr<GlobalHotkey> makeGlobalHotkey();

} // namespace qm
