#pragma once
// The forms' font: "宋体", with the families that stand in for it on Linux.

#include <QFont>
#include <QStringList>

namespace qm
{

const QStringList &songtiFamilies();
QFont songti(double points, bool bold = false);

} // namespace qm
