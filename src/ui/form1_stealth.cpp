// Wiring of the main window to its stealth subsystem.
#include "ui/form1.h"

namespace qm {

void Form1::wireStealth() {}

} // namespace qm
