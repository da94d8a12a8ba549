#include "gui/mainwindow/icons.h"

#include <QFont>
#include <QPainter>
#include <QPixmap>

namespace qm
{

namespace
{
QIcon drawIcon(const QColor &face, const QColor &page)
{
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128}) {
        QPixmap pm(size, size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal r = size / 8.0;
        p.setBrush(face);
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(QRectF(0, 0, size, size), r, r);
        // An open book: two pages meeting at the spine.
        p.setBrush(page);
        const qreal state = size * 0.18;
        const qreal mid = size / 2.0;
        QPolygonF left{{state, size * 0.28},
                       {mid - 1, size * 0.34},
                       {mid - 1, size * 0.80},
                       {state, size * 0.74}};
        QPolygonF right{{size - state, size * 0.28},
                        {mid + 1, size * 0.34},
                        {mid + 1, size * 0.80},
                        {size - state, size * 0.74}};
        p.drawPolygon(left);
        p.drawPolygon(right);
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}
} // namespace

QIcon builtInIcon()
{
    return drawIcon(QColor(46, 110, 170), QColor(250, 250, 240));
}
QIcon applicationIcon()
{
    // The same pictures the install puts into the icon theme, so the window
    // shows the icon of the menu entry wherever the program runs from.
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/io.github.quillmere.Quillmere-%1.png").arg(size),
                     QSize(size, size));
    return icon;
}

} // namespace qm
