#pragma once

#include <QtGlobal>

namespace qm
{

using WindowHandle = quint64; // another program's top-level window; 0 = none

} // namespace qm
