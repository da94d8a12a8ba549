#include "gui/appearance/appearancecommands.h"

#include "core/fontsize.h"
#include "gui/options/optionsapply.h"
#include "gui/stealth/floatingbar.h"
#include "platform/dialogs.h"
#include "textview/readingview.h"

#include <QAction>
#include <QLineEdit>

namespace qm
{

AppearanceCommands::AppearanceCommands(const AppearanceLinks &links, QObject *parent)
    : QObject(parent), l(links)
{
    setObjectName(QStringLiteral("appearance"));
}

void AppearanceCommands::sizeUp()
{
    stepSize(kFontSizeStep);
}

void AppearanceCommands::sizeDown()
{
    stepSize(-kFontSizeStep);
}

void AppearanceCommands::stepSize(double step)
{
    l.plainView->stepFontSize(step);
    l.richView->stepFontSize(step);
    // The bar copies the plain view's size, stepped or not.
    const double points = l.plainView->font().pointSizeF();
    if (points > 0)
        l.floatingBar->setTextPointSize(points);
    l.showCharCount();
}

void AppearanceCommands::boldMarkChanged()
{
    const bool bold = l.boldAction->isChecked();
    setViewsBold(l.plainView, l.richView, bold);
    l.floatingBar->setTextBold(bold);
    l.showCharCount();
}

void AppearanceCommands::chooseTextColour()
{
    const std::optional<QColor> chosen = l.dialogs->chooseColor(l.owner, QColor(Qt::black));
    if (!chosen)
        return;
    if (!l.plainView->isHidden())
        l.plainView->setForeColor(*chosen);
    else
        l.richView->colourSelection(*chosen); // the selection, or the text typed next
    l.floatingBar->setTextColour(*chosen);
    for (QLineEdit *field : {l.chunkSizeField, l.intervalField}) {
        QPalette p = field->palette();
        p.setColor(QPalette::Text, *chosen);
        field->setPalette(p);
    }
}

void AppearanceCommands::chooseBackColour()
{
    const std::optional<QColor> chosen = l.dialogs->chooseColor(l.owner, QColor(Qt::black));
    if (!chosen)
        return;
    l.plainView->setBackColor(*chosen);
    l.richView->setBackColor(*chosen);
    l.floatingBar->setBackColour(*chosen);
}

void AppearanceCommands::chooseFont()
{
    // The dialog starts from the desktop's default font: nothing of the
    // views is preselected.
    const std::optional<QFont> chosen = l.dialogs->chooseFont(l.owner, QFont());
    if (!chosen)
        return;
    // Face and size only: the dialog's weight and effects are not applied,
    // the views keep their own bold (the "粗体" mark) and style.
    for (ReadingView *view : {l.plainView, l.richView}) {
        QFont f = view->font();
        f.setFamilies({chosen->family()});
        if (chosen->pointSizeF() > 0)
            f.setPointSizeF(fontDialogSize(chosen->pointSizeF()));
        view->setFont(f);
    }
}

} // namespace qm
