// Wiring of the main window to its navigation subsystem.
#include "ui/form1.h"

namespace qm {

void Form1::wireNavigation() {}

} // namespace qm
