// Wiring of the main window to its options subsystem.
#include "ui/form1.h"

namespace qm {

void Form1::wireOptions() {}

} // namespace qm
