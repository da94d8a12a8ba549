#pragma once
// Option buttons as the forms use them: selected or cleared by the program.

class QAbstractButton;

namespace qm
{

// Clears a button of an exclusive group. Qt refuses to uncheck the checked
// button of such a group, so the rule is lifted for the moment of clearing.
void clearOption(QAbstractButton *button);

} // namespace qm
