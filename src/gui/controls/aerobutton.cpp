#include "gui/controls/aerobutton.h"

#include <QEnterEvent>

namespace qm
{

AeroButton::AeroButton(const QString &caption, QWidget *parent) : QPushButton(caption, parent)
{
    restyle();
}

void AeroButton::setBackColor(const QColor &color)
{
    m_back = color;
    restyle();
}

void AeroButton::setForeColor(const QColor &color)
{
    m_fore = color;
    restyle();
}

void AeroButton::restyle()
{
    // A light glassy face: the colour on top, a slightly darker shade below.
    const QColor low = m_back.darker(112);
    const QColor hover = m_back.lighter(104);
    setStyleSheet(
        QStringLiteral("QPushButton { color: %1; border: 1px solid %2; border-radius: 3px;"
                       " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %3,"
                       " stop:1 %4); padding: 1px 4px; }"
                       "QPushButton:hover { border-color: #5b9bd5; background: %5; }"
                       "QPushButton:pressed { background: %4; }"
                       "QPushButton:disabled { color: #8a8a8a; }")
            .arg(m_fore.name(), low.darker(130).name(), m_back.name(), low.name(), hover.name()));
}

void AeroButton::enterEvent(QEnterEvent *event)
{
    QPushButton::enterEvent(event);
    emit hovered();
}

void AeroButton::leaveEvent(QEvent *event)
{
    QPushButton::leaveEvent(event);
    emit unhovered();
}

} // namespace qm
