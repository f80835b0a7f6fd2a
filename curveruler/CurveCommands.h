// The curve ruler's commands: drawing a curve through picked points (spld),
// a curve from a polyline (spli, splr), editing a curve's support points
// (sple), the parameters dialog (splp) and the intro menu (quill), and the
// switch that runs them by command index.
#pragma once

void drawCurve();
void curveFromPolyline();
void editCurve();
// The parameters dialog on the current drawing's curve.
void runCurveParameters();
void runQuillIntro();
// Index 0 intro, 1 spld, 2 spli, 3 sple, 4 splp, 5 splr, 6 intro (nothing).
void runCurveCommand(int index);

// Shows the help topic of key in section "shadowpen".
void showQuillHelp(const char* key);

#include "curveruler/SplineCurve.h"
#include "platform/cad/ads/ResBuf.h"

#include <string>

// The flags the commands ask every point, pick and keyword with: no empty
// input, other input allowed.
inline constexpr int kAskFlags = 129;
// Whether the input text is the key's text.
bool isKeyword(const std::string& text, const char* key);
// The line for a drag that answered what the command does not expect, with
// the text that follows it.
void printDragFailure(int rc, const char* end = "");

// The drawing's current curve (a command runs only with a current context).
cSplineCurve& commandCurve();
void copyPoint(ads_point to, const ads_point from);
// An XOR vector, drawn twice to remove it.
void drawXorLine(const ads_point from, const ads_point to);
// The text of the last keyword or other input; ok false when it cannot be had.
std::string fetchInput(bool& ok);
// "\n<DELO> (<YES_> <NO__>): ", the question whether the original goes.
std::string deleteOriginalPrompt();

// The drag callback that draws nothing.
int scanNothing(ads_point p, ads_matrix m);
// Removes the preview on screen, the candidate included while it is shown.
void removePreviewShown();
