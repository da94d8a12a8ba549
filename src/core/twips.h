#pragma once
// Places and sizes of the windows are designed in twips, 15 to a logical
// pixel; this is the one conversion between the two.

#include <cmath>

namespace qm::twips
{

inline constexpr int kPerPixel = 15;

constexpr double fromPixels(int pixels)
{
    return double(pixels) * kPerPixel;
}

// The pixel that holds a twip position, rounded down (below zero too): the
// edges of controls convert, not their sizes, so neighbours stay flush.
inline int toPixels(double twips)
{
    return int(std::floor(twips / kPerPixel));
}

} // namespace qm::twips
