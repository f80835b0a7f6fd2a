// Transient drawing of the terrain module: triangles, a circle marker and
// text drawn as vectors from a shape font. Nothing here enters the drawing;
// every vector goes to the host's acedGrDraw, not highlighted.
//
// The module keeps one shape font loaded: the whole file in memory, indexed,
// with its file name in upper case. The name starts as "********", which no
// real file name equals.
#pragma once

#include <optional>
#include <span>
#include <string>

namespace ov::terrain {

struct DtmTriangle;

// The host's complementing colour: a vector drawn twice in it is gone again.
inline constexpr int kComplementColour = -1;

// One vector from a point to a point (x, y, z) in the colour.
void draw_vector(const double from[3], const double to[3], int colour);

// Draws the edges of a triangle, corner 0->1, 2->1 and 2->0, in the colour.
// No triangle, or one with a missing corner, draws nothing.
void grdraw_triangle(const DtmTriangle* triangle, int colour);

// Shows triangles in plan: edges 0->1, 1->2 and 2->0 of each at height 0
// (an edge shared by two triangles comes twice). Every triangle must have
// its corners. Drawn straight, with no log in between: a TIN's preview is
// millions of vectors.
void grdraw_plan_edges(std::span<const DtmTriangle> triangles, int colour);

// A closed polygon of 36 vectors through centre + r*(cos k*10deg, sin
// k*10deg), k = 0..36, at the centre's z. No centre draws nothing.
void draw_marker_circle(const double* centre, double radius, int colour);

// Draws text as vectors of the loaded shape font (the current text style's
// font is loaded first when none is; without a font nothing is drawn). The
// text starts at the point and runs at the angle in degrees about it, all
// at the start's z. The height is that of a capital in drawing units; a
// negative height is a size in screen pixels, whatever the zoom. Character
// codes 1 to 254 are drawn; one without a definition draws nothing.
void draw_text_vectors(const double start[3], double angle_degrees, const char* text, int colour,
                       double height);

// Chooses the font: the named file through the host's file search, or
// without a name the current text style's font; when neither is found the
// file dialog asks. Answers 1 when that font is loaded already; otherwise
// loads it (a name without ".SHX", or a file that is no compiled shape
// font, is reported and leaves no font loaded) and answers 0.
int select_font(const char* name);

// The primary font file of the current text style (".SHX" added when it has
// no extension) as the host's file search finds it, in upper case: 5100, or
// -5001 when the style or the file is not found.
int style_font_file(std::string& file_name);

// Reads a whole file; none, with a message, when it is missing or cannot be
// read. The module's font name becomes the path in upper case ("-" after a
// read error).
std::optional<std::string> load_font_file(const char* path);

// Frees the loaded font and its table.
void free_font();

// True while a font is loaded.
bool font_loaded();

}  // namespace ov::terrain
