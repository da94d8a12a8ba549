#include "gui/controls/optionbutton.h"

#include <QAbstractButton>
#include <QButtonGroup>

namespace qm
{

void clearOption(QAbstractButton *button)
{
    if (!button)
        return;
    QButtonGroup *group = button->group();
    const bool groupExclusive = group && group->exclusive();
    if (group)
        group->setExclusive(false);
    const bool exclusive = button->autoExclusive();
    button->setAutoExclusive(false);
    button->setChecked(false);
    button->setAutoExclusive(exclusive);
    if (group)
        group->setExclusive(groupExclusive);
}

} // namespace qm
