#include "gui/controls/twipsplaces.h"

#include "core/twips.h"

#include <QPalette>
#include <QWidget>

namespace qm
{

int toTwips(int pixels)
{
    return pixels * twips::kPerPixel;
}

QRect TwipsPlaces::of(const QWidget *w) const
{
    if (const auto it = m_places.constFind(w); it != m_places.cend())
        return *it;
    const QRect g = w->geometry();
    return {toTwips(g.x()), toTwips(g.y()), toTwips(g.width()), toTwips(g.height())};
}

void TwipsPlaces::place(QWidget *w, const QRect &t)
{
    m_places.insert(w, t);
    const int x = twips::toPixels(t.x());
    const int y = twips::toPixels(t.y());
    w->setGeometry(x, y, twips::toPixels(t.x() + t.width()) - x,
                   twips::toPixels(t.y() + t.height()) - y);
}

void TwipsPlaces::setLeft(QWidget *w, int left)
{
    QRect t = of(w);
    t.moveLeft(left);
    place(w, t);
}

void TwipsPlaces::setTop(QWidget *w, int top)
{
    QRect t = of(w);
    t.moveTop(top);
    place(w, t);
}

void TwipsPlaces::setWidth(QWidget *w, int width)
{
    if (width < 0)
        return;
    QRect t = of(w);
    t.setWidth(width);
    place(w, t);
}

void TwipsPlaces::setHeight(QWidget *w, int height)
{
    if (height < 0)
        return;
    QRect t = of(w);
    t.setHeight(height);
    place(w, t);
}

void paintBack(QWidget *w, const QColor &c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    p.setColor(QPalette::Base, c);
    w->setPalette(p);
    w->setBackgroundRole(QPalette::Window);
    w->setAutoFillBackground(true);
}

} // namespace qm
