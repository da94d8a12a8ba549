#pragma once
// The program's built-in pictures, drawn at run time.

#include <QIcon>

namespace qm
{
QIcon builtInIcon(); // `Image1`'s picture
QIcon hiddenIcon();  // `Image2ico`'s picture, the usual window icon
} // namespace qm
