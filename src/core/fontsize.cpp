#include "core/fontsize.h"

#include <algorithm>
#include <cmath>

namespace qm
{

bool isShowableFontSize(double points)
{
    return std::isfinite(points) && points > 0 && points <= kMaxFontPoints;
}

double steppedFontSize(double points, double step)
{
    const double stepped = points + step;
    return isShowableFontSize(stepped) ? stepped : points;
}

double fontDialogSize(double points)
{
    if (!std::isfinite(points))
        return kFontDialogMinPoints;
    return std::clamp(points, kFontDialogMinPoints, kFontDialogMaxPoints);
}

} // namespace qm
