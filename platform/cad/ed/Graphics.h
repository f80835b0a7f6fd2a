// Transient graphics and raw input events. Nothing is drawn: vectors,
// texts and redraws are recorded in the transcript.
//
// acedGrRead events come from the driver: with tracking (bit 1 of track) a
// waiting "@drag X,Y" is a cursor move (type 5); a pick or typed point is a
// picked point (type 3); a typed character a key (type 2, its code; Enter
// is 13; a line of several characters gives one key per call); "^C" or
// Escape answers RTCAN.
#pragma once

#include <string>

#include "platform/cad/ads/ResBuf.h"

int acedGrDraw(const ads_point from, const ads_point to, int color, int hl);
int acedGrVecs(const struct resbuf* vlist, ads_matrix mat);
// box -1: the status line, -2: the coordinate field, 0 and up: menu boxes.
int acedGrText(int box, const char* text, int hl);
int acedGrRead(int track, int* type, struct resbuf* result);
// ent null: the whole view (mode 0 redraws it); otherwise mode 1 redraw,
// 2 hide, 3 highlight, 4 unhighlight the entity (or selection set).
int acedRedraw(const ads_name ent, int mode);
// Brings what programs drew onto the screen: nothing to do here, recorded as
// "update display".
void acedUpdateDisplay();
int acedGraphScr();
// The display colour of a palette index (1-255) as a COLORREF (red in the
// low byte); 0 (black) for other numbers.
unsigned long acedGetRGB(int color);
int acedTextScr();

namespace ov {

// Records what the editor would show as transient graphics in the transcript.
void recordGraphics(const std::string& text);

}  // namespace ov
