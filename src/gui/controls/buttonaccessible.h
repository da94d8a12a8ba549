#pragma once
// What a screen reader may do with a button, an option or a check box does
// what a click does. Qt's own interface toggles a check box or an option
// without a click, so a control that acts on `clicked` (as ours do: loading
// a state must not act) would change its mark and do nothing else.

namespace qm
{

// Installs the interface for every QPushButton, QCheckBox and QRadioButton
// of the program. Once is enough; later calls do nothing.
void installButtonAccessibility();

} // namespace qm
