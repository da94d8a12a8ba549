#pragma once
// Layout arithmetic of the floating text bar FloatingBar, in twips. The bar's
// labels size themselves to their text: the window code measures a label
// whenever its text or font changes, stores that size here, runs the rule for
// the event, and then applies every box to the widgets (twips::toPixels).
//   label1: pause marker "‖"/"→"   label2: first text line
//   label3: second text line        label4: close marker "※"

#include "core/twips.h"

namespace qm::bar
{

struct Box {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    bool visible = true;
};

struct Geometry {
    Box bar; // the window: position on the screen and size
    Box label1;
    Box label2;
    Box label3;
    Box label4;
};

// Arrangement when the bar is created. label4 takes label1's size here and
// in lineOneChanged(); the window code keeps that size rather than the
// marker's own.
void created(Geometry &g);

// Left at a third of the screen width, bottom edge a thirteenth of the
// screen height above the bottom (using the bar's current height).
void place(Geometry &g, double screenWidth, double screenHeight);

// A feed to the bar starts: the bar, already shown, takes the marker and the
// line it still holds, is placed, then gets its height.
void showAsTextBar(Geometry &g, bool twoLines, double screenWidth, double screenHeight);

// A feed to a title starts: a strip with the pause and close markers only.
// The window code shows the bar (before placing, as the rule does).
void showAsControlStrip(Geometry &g, double screenWidth, double screenHeight);

// The first text line was written (label2 measured anew). In one line the
// bar is exactly as wide as the line, so the line's last character, the
// marker's width, stands beyond the bar's right edge.
void lineOneChanged(Geometry &g, bool twoLines);

// The second text line was written (label3 measured anew): the bar fits the
// marker plus the wider line, and both lines plus 30 twips.
void lineTwoChanged(Geometry &g);

} // namespace qm::bar
