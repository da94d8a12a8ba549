#include "textview/fonts.h"

namespace qm
{

const QStringList &songtiFamilies()
{
    static const QStringList families{QStringLiteral("宋体"), QStringLiteral("SimSun"),
                                      QStringLiteral("Noto Serif CJK SC"),
                                      QStringLiteral("AR PL UMing CN"), QStringLiteral("serif")};
    return families;
}

QFont songti(double points, bool bold)
{
    QFont f;
    f.setFamilies(songtiFamilies());
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

} // namespace qm
