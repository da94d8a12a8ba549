#pragma once
// Places of the main window's client controls, kept in twips (15 to a
// pixel) so that rules which read a place back and move it again lose
// nothing to pixel rounding.

#include <QHash>
#include <QRect>

class QColor;
class QWidget;

namespace qm
{

class TwipsPlaces
{
public:
    // A control not placed here yet reads as its geometry in pixels.
    QRect of(const QWidget *w) const;
    void place(QWidget *w, const QRect &twips);

    // Each sets one property; a size below zero is not applied (the rest of
    // the rule goes on).
    void setLeft(QWidget *w, int left);
    void setTop(QWidget *w, int top);
    void setWidth(QWidget *w, int width);
    void setHeight(QWidget *w, int height);

    int left(const QWidget *w) const { return of(w).x(); }
    int top(const QWidget *w) const { return of(w).y(); }
    int width(const QWidget *w) const { return of(w).width(); }
    int height(const QWidget *w) const { return of(w).height(); }

private:
    QHash<const QWidget *, QRect> m_places;
};

// Pixels to twips.
int toTwips(int pixels);

// Fills the widget with `c`; buttons would otherwise paint the style's grey
// from their Button role.
void paintBack(QWidget *w, const QColor &c);

} // namespace qm
