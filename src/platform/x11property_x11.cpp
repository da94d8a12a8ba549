#include "platform/x11property.h"

#include <X11/Xlib.h>

namespace qm::x11
{

Property::~Property()
{
    if (data)
        XFree(data);
}

bool Property::read(_XDisplay *display, unsigned long window, unsigned long property,
                    unsigned long requestedType)
{
    if (data) {
        XFree(data);
        data = nullptr;
    }
    Atom actualType = 0;
    unsigned long after = 0;
    const int status =
        XGetWindowProperty(display, window, property, 0, 1L << 24, False, requestedType,
                           &actualType, &format, &items, &after, &data);
    if (status != Success) {
        data = nullptr;
        type = 0;
        items = 0;
        return false;
    }
    type = actualType;
    return type != 0;
}

std::vector<unsigned long> Property::longs() const
{
    std::vector<unsigned long> values;
    if (format != 32 || !data)
        return values;
    const auto *longsData = reinterpret_cast<const unsigned long *>(data);
    values.assign(longsData, longsData + items);
    return values;
}

} // namespace qm::x11
