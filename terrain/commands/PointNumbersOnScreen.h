// Point numbers of the current surface shown on screen as transient vector
// text (relief-pzeig): nothing enters the drawing, the next redraw clears
// them.
#pragma once

namespace ov::terrain {

class DtmPointArray;

// relief-pzeig: the point numbers of the current surface in the colour of
// its layer, ten screen pixels high. RTNORM.
int cmd_show_point_numbers();

// Draws each point's number, after a blank, at the point in the colour, ten
// screen pixels high. In a plan view (VIEWDIR exactly (0, 0, 1)) only the
// points strictly inside the square of half side VIEWSIZE around VIEWCTR
// get a text. Stops at the first empty slot; draws nothing without a font.
void draw_point_numbers_transient(const DtmPointArray* points, int colour);

}  // namespace ov::terrain
