// Wiring of the main window to its history subsystem.
#include "ui/form1.h"

namespace qm {

void Form1::wireHistory() {}

} // namespace qm
