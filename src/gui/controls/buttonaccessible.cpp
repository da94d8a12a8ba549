#include "gui/controls/buttonaccessible.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

namespace qm
{

namespace
{

QAccessible::Role roleOf(const QAbstractButton *button)
{
    if (qobject_cast<const QCheckBox *>(button))
        return QAccessible::CheckBox;
    if (qobject_cast<const QRadioButton *>(button))
        return QAccessible::RadioButton;
    return QAccessible::Button;
}

class ClickingButton final : public QAccessibleWidget
{
public:
    explicit ClickingButton(QAbstractButton *button) : QAccessibleWidget(button, roleOf(button)) {}

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        const QAbstractButton *b = button();
        s.checkable = b->isCheckable();
        s.checked = b->isChecked();
        s.pressed = b->isDown();
        if (const auto *push = qobject_cast<const QPushButton *>(b))
            s.defaultButton = push->isDefault();
        return s;
    }

    QString text(QAccessible::Text t) const override
    {
        QString said = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && said.isEmpty()) {
            // The caption without its mnemonic marks ("&&" is one "&").
            said = button()->text();
            said.replace(QLatin1String("&&"), QString(QChar(1)));
            said.remove(u'&');
            said.replace(QChar(1), u'&');
        }
        return said;
    }

    QStringList actionNames() const override
    {
        QStringList names;
        if (button()->isEnabled())
            names << (button()->isCheckable() ? toggleAction() : pressAction());
        return names + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &name) override
    {
        if (name == toggleAction() || name == pressAction()) {
            button()->click(); // does nothing while the button is disabled
            return;
        }
        QAccessibleWidget::doAction(name);
    }

private:
    QAbstractButton *button() const { return static_cast<QAbstractButton *>(widget()); }
};

QAccessibleInterface *buttonInterface(const QString &className, QObject *object)
{
    // The class names met walking up from the most derived: our own
    // buttons reach QPushButton and are answered there.
    if (className != QLatin1String("QPushButton") && className != QLatin1String("QCheckBox") &&
        className != QLatin1String("QRadioButton"))
        return nullptr;
    auto *button = qobject_cast<QAbstractButton *>(object);
    return button ? new ClickingButton(button) : nullptr;
}

} // namespace

void installButtonAccessibility()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    // Factories installed later are asked first, before Qt's own.
    QAccessible::installFactory(buttonInterface);
}

} // namespace qm
