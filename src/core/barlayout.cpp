#include "core/barlayout.h"

#include <cmath>

namespace qm::bar
{

void created(Geometry &g)
{
    g.label2.top = 0;
    g.label1.top = 0;
    g.label1.left = 0;
    g.label2.left = g.label1.width;
    g.label3.left = g.label2.left;
    g.label3.top = g.label2.height;
    g.label4.top = g.label1.height + 50;
    g.label4.left = 20;
    g.label4.height = g.label1.height;
    g.label4.width = g.label1.width;
    g.label4.visible = false;
}

void place(Geometry &g, double screenWidth, double screenHeight)
{
    g.bar.left = screenWidth / 3;
    g.bar.top = screenHeight - g.bar.height - screenHeight / 13;
}

void showAsTextBar(Geometry &g, bool twoLines, double screenWidth, double screenHeight)
{
    g.bar.width = g.label1.width + g.label2.width;
    place(g, screenWidth, screenHeight);
    g.label2.visible = true;
    g.label4.visible = false;
    if (twoLines) {
        g.bar.height = g.label2.height + g.label3.height;
        g.label3.top = g.label2.height;
        g.label3.visible = true;
    } else {
        g.bar.height = g.label2.height;
        g.label3.visible = false;
    }
}

void showAsControlStrip(Geometry &g, double screenWidth, double screenHeight)
{
    g.bar.height = g.label1.height;
    g.label2.visible = false;
    g.label3.visible = false;
    g.label4.visible = true;
    g.label4.top = 10;
    g.label4.left = g.label1.width;
    g.bar.width = g.label4.left + g.label4.width + 50;
    g.bar.visible = true;
    place(g, screenWidth, screenHeight);
}

void lineOneChanged(Geometry &g, bool twoLines)
{
    g.bar.height = g.label2.height;
    g.label1.top = g.label2.top;
    g.label2.left = g.label1.left + g.label1.width;
    g.label1.height = g.label2.height;
    g.label3.left = g.label2.left;
    g.label3.top = g.label2.height + 30;
    g.label4.width = g.label1.width;
    g.label4.top = g.label3.top;
    if (twoLines) {
        g.bar.height = g.label2.height + g.label3.height + 30;
    } else {
        g.bar.width = g.label2.width;
        g.bar.height = g.label2.height;
    }
}

void lineTwoChanged(Geometry &g)
{
    g.bar.height = g.label2.height + g.label3.height + 30;
    const double wider = g.label2.width > g.label3.width ? g.label2.width : g.label3.width;
    g.bar.width = g.label1.width + wider;
}

} // namespace qm::bar
