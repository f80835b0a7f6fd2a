/*
 * Draws triangles, marker circles and text as single vectors that all pass through draw_vector,
 * and keeps the one shape font the text needs. select_font turns a name into a path by file
 * search, text style or dialog, has load_font_file read the bytes and indexes them into the shared
 * LoadedFont; draw_text_vectors calls it when no font is there. Name and font are separate fields,
 * and the name can be set while no font is loaded.
 */
#include "terrain/host/TransientGraphics.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>

#include "platform/cad/ed/Graphics.h"
#include "platform/win/CodePage.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/HostUtilities.h"
#include "terrain/host/SystemCalls.h"
#include "terrain/tin/DtmTriangle.h"
#include "terrain/tin/ShapeFont.h"

namespace ov::terrain {

void draw_vector(const double from[3], const double to[3], int colour) { acedGrDraw(from, to, colour, 0); }

namespace {

// The module's one loaded font. The name is compared in upper case, as the
// host's file names are; the file is read through the path as found, which
// on a case-sensitive file system may differ from the name.
struct LoadedFont {
  std::string name = "********";
  std::optional<ShapeFont> font;
};

LoadedFont& loaded() {
  static LoadedFont font;
  return font;
}

constexpr const char* kFontDialogTitle = "Schriftsatzdatei wählen:";

// The file dialog for a font file; empty when cancelled.
std::string ask_font_file() {
  resbuf chosen{};
  if (ads_getfiled(kFontDialogTitle, "", "SHX", 6, &chosen) != RTNORM || chosen.restype != RTSTR) return {};
  std::string path = chosen.resval.rstring ? chosen.resval.rstring : "";
  // The chosen text belongs to the caller, so it is copied into path before it is freed.
  std::free(chosen.resval.rstring);
  return path;
}

bool has_extension(const std::string& name) {
  // A dot counts only behind the last slash of either kind: "C:\fonts.v2\txt" has no extension,
  // "txt.shx" has one.
  const std::size_t slash = name.find_last_of("\\/");
  const std::size_t dot = name.find_last_of('.');
  return dot != std::string::npos && (slash == std::string::npos || dot > slash);
}

// The current text style's primary font file as the file search finds it.
bool find_style_font(std::string& path) {
  std::string style;
  if (!read_text_variable("TEXTSTYLE", style)) return false;
  ResBufPtr record(ads_tblsearch("STYLE", style.c_str(), 0));
  // Group 3 of a STYLE record is the primary font file. Its text belongs to the record, which is
  // released on return, so it is copied into name below.
  const resbuf* font = rb_find(3, record.get());
  if (!font || !font->resval.rstring || !*font->resval.rstring) return false;
  std::string name = font->resval.rstring;
  if (!has_extension(name)) name += ".SHX";
  return ads_findfile(name.c_str(), path) == RTNORM;
}

}  // namespace

void grdraw_triangle(const DtmTriangle* triangle, int colour) {
  if (!triangle) return;
  const auto& c = triangle->corners;
  if (!c[0] || !c[1] || !c[2]) return;
  double p0[3], p1[3], p2[3];
  position_of(*c[0], p0);
  position_of(*c[1], p1);
  position_of(*c[2], p2);
  draw_vector(p0, p1, colour);
  draw_vector(p2, p1, colour);
  draw_vector(p2, p0, colour);
}

void grdraw_plan_edges(std::span<const DtmTriangle> triangles, int colour) {
  // The corners lie anywhere in the point array: asked for some triangles
  // ahead, they are not waited for one at a time.
  constexpr std::size_t kAhead = 8;
  for (std::size_t i = 0; i < triangles.size(); ++i) {
    // The bound keeps the last eight triangles from reading ahead past the end of the span.
    if (i + kAhead < triangles.size())
      for (const DtmPoint* corner : triangles[i + kAhead].corners) __builtin_prefetch(&corner->x);
    const auto& c = triangles[i].corners;
    for (int edge = 0; edge < 3; ++edge) {
      const DtmPoint& a = *c[edge];
      const DtmPoint& b = *c[edge_end(edge)];
      const double from[3] = {a.x, a.y, 0.0};
      const double to[3] = {b.x, b.y, 0.0};
      draw_vector(from, to, colour);
    }
  }
}

void draw_marker_circle(const double* centre, double radius, int colour) {
  if (!centre) return;
  constexpr int kSegments = 36;
  // Starts at angle 0, so vector k runs from (k-1)*10 to k*10 degrees. The z is set once here,
  // since the loop carries over x and y alone.
  double from[3] = {centre[0] + radius, centre[1], centre[2]};
  for (int k = 1; k <= kSegments; ++k) {
    const double angle = k * (2.0 * std::numbers::pi / kSegments);
    double to[3] = {centre[0] + radius * std::cos(angle), centre[1] + radius * std::sin(angle), centre[2]};
    // The last vector ends exactly where the first began, so the ring closes.
    if (k == kSegments) {
      // The sine of the computed full turn is a tiny number rather than exactly 0, so the start
      // point is written out again instead of calculated.
      to[0] = centre[0] + radius;
      to[1] = centre[1];
    }
    draw_vector(from, to, colour);
    from[0] = to[0];
    from[1] = to[1];
  }
}

int style_font_file(std::string& file_name) {
  std::string path;
  if (!find_style_font(path)) return RTERROR;
  file_name = cp1252Upper(path);
  return RTNORM;
}

std::optional<std::string> load_font_file(const char* path) {
  const std::string name = path ? path : "";
  if (name.empty() || !ansi_file_exists(name.c_str())) {
    ads_printf("\nDatei %s nicht gefunden !", name.c_str());
    return std::nullopt;
  }
  UniqueFile file = ansi_fopen(name.c_str(), "rb");
  if (!file) {
    ads_printf("\nKann Datei %s nicht öffnen !", name.c_str());
    return std::nullopt;
  }
  std::string bytes;
  char buffer[16384];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) bytes.append(buffer, got);
  // fread answers 0 at the end of the file and on an error alike; ferror tells them apart and must
  // be asked before reset closes the file.
  const bool failed = std::ferror(file.get()) != 0;
  file.reset();
  if (failed) {
    ads_printf("\nKann Datei %s nicht lesen !", name.c_str());
    loaded().name.assign(1, '-');  // no font file of that name
    return std::nullopt;
  }
  loaded().name = cp1252Upper(name);
  return bytes;
}

void free_font() { loaded().font.reset(); }

bool font_loaded() { return loaded().font.has_value(); }

int select_font(const char* name) {
  std::string path;
  if (name && *name) {
    if (ads_findfile(name, path) != RTNORM) path = ask_font_file();
  } else if (!find_style_font(path)) {
    path = ask_font_file();
  }
  const std::string key = cp1252Upper(path);
  LoadedFont& current = loaded();
  // Both tests are needed: after a failed load the name may match while no font is there, and the
  // file must then be tried again.
  if (current.font && key == current.name) return 1;
  current.name = key;
  // The old font goes before the new file is read, so a failure further down leaves none loaded. A
  // cancelled dialog comes this way too: its empty key has no ".SHX".
  free_font();
  if (key.find(".SHX") == std::string::npos) {
    ads_printf("\rKann Fontdatei %s nicht darstellen.", key.c_str());
    return 0;
  }
  std::optional<std::string> bytes = load_font_file(path.c_str());
  if (!bytes) return 0;
  current.font = ShapeFont::index(std::move(*bytes));
  // A file that is no compiled shape font cannot be shown either.
  if (!current.font) ads_printf("\rKann Fontdatei %s nicht darstellen.", key.c_str());
  return 0;
}

void draw_text_vectors(const double start[3], double angle_degrees, const char* text, int colour,
                       double height) {
  if (!start || !text) return;
  if (!font_loaded()) select_font(nullptr);
  const std::optional<ShapeFont>& font = loaded().font;
  if (!font) return;
  // With a pixel size of 0.5 drawing units, a height of -12 becomes 6. If the font's capitals are
  // 20 units high, the scale is then 0.3.
  if (height < 0.0) height = -height * view_pixel_size();
  const double scale = height / font->above();
  const double angle = angle_degrees * std::numbers::pi / 180.0;
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  const double x0 = start[0];
  const double y0 = start[1];
  // The text is laid out level, along x from the start point, and each vector end is then turned
  // about that point. x0 and y0 stay fixed as the centre, while x and y below serve the layout.
  auto rotated = [&](double x, double y, double out[3]) {
    out[0] = x0 + (x - x0) * c - (y - y0) * s;
    out[1] = y0 + (y - y0) * c + (x - x0) * s;
    out[2] = start[2];
  };
  double x = x0;
  double y = y0;
  interpret_shape_text(*font, text, scale, x, y, [&](double ax, double ay, double bx, double by) {
    double from[3], to[3];
    rotated(ax, ay, from);
    rotated(bx, by, to);
    draw_vector(from, to, colour);
  });
}

}  // namespace ov::terrain
