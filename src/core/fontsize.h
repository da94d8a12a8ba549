#pragma once
// Font sizes of the reading views, in points: which sizes a view takes, the
// size steps of "字体增大"/"字体减小" and the font dialog's range.

namespace qm
{

// The largest size a view is given; the rich text reader caps run sizes at
// the same value.
inline constexpr double kMaxFontPoints = 1638;
// The size step of the two menu commands.
inline constexpr double kFontSizeStep = 3;
// What the font dialog offers.
inline constexpr double kFontDialogMinPoints = 10;
inline constexpr double kFontDialogMaxPoints = 72;

// A size a view can show: finite, above 0 and at most kMaxFontPoints.
bool isShowableFontSize(double points);
// `points` moved by `step`; a result that cannot be shown leaves `points`
// as it was (the step is skipped, there is no clamping to a limit).
double steppedFontSize(double points, double step);
// A size chosen in the font dialog brought into the dialog's range.
double fontDialogSize(double points);

} // namespace qm
