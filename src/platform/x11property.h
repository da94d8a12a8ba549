#pragma once
// The one reader of X11 window properties that the platform's X11 code
// shares. Types are Xlib's own without its headers: a display is a
// `_XDisplay`, windows and atoms are XIDs (unsigned long).

#include <vector>

struct _XDisplay;

namespace qm::x11
{

// A whole property as the server holds it, freed with the object.
struct Property {
    unsigned long type = 0; // None when the window lacks the property
    int format = 0;         // 8, 16 or 32
    unsigned long items = 0;
    unsigned char *data = nullptr;

    Property() = default;
    Property(const Property &) = delete;
    Property &operator=(const Property &) = delete;
    ~Property();

    // Reads `property` of `window`, asking for `requestedType` (0 for any
    // type). False when the read fails or the window lacks the property.
    bool read(_XDisplay *display, unsigned long window, unsigned long property,
              unsigned long requestedType);

    // The items of a format-32 property (atoms, windows, cardinals), which
    // Xlib hands out as longs; empty for any other format.
    std::vector<unsigned long> longs() const;
};

} // namespace qm::x11
