// The terrain commands that take a picked point or a picked line, run
// through the console host on grid surfaces of the test's own: a plane and
// a paraboloid sampled every 10 m over 100 x 100 m, cut to an L-shaped
// boundary (a notch at the top left, so that the hull has an inward corner
// and two topmost edges). The picks lie exactly where a user snaps: on
// survey points, on hull corners, in the middle of hull edges; the lines
// run along rows and columns of the grid (TIN edges through survey points),
// along hull edges and through the inward corner. Every result is held
// against an oracle computed from the saved faces alone: heights by
// barycentric interpolation in a face that holds the position (its border
// included), sections from hull to hull, a label for every contour level a
// guide line reaches.
//
// Commands covered: relief-itp, relief-itptext, relief-prfschn,
// relief-vis, relief-tropf, relief-pnetz, relief-raster, relief-rasternetz,
// relief-isoltxt.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "apps/ovhost/tests/relief/HillsideScript.h"
#include "platform/cad/ads/EntityList.h"
#include "platform/cad/db/Database.h"
#include "terrain/host/DrawingContext.h"
#include "terrain/store/DtmData.h"
#include "terrain/store/SurfaceStorage.h"
#include "terrain/store/tests/DrawingQueries.h"
#include "terrain/store/tests/SurfaceFixture.h"
#include "testing/Ezdxf.h"
#include "testing/TestSupport.h"

namespace ov::terrain {
namespace {

using P3 = std::array<double, 3>;
using Plan = std::array<double, 2>;

constexpr double kTolerance = 1e-6;

// The L-shaped boundary over grid points, and whether a plan position lies
// inside it or on it.
const Plan kBoundary[] = {{0, 0}, {100, 0}, {100, 100}, {40, 100}, {40, 70}, {0, 70}};
bool on_l_shape(double x, double y) {
  const double e = 1e-9;
  const bool in_square = x > -e && x < 100 + e && y > -e && y < 100 + e;
  const bool in_notch = x < 40 - e && y > 70 + e;
  return in_square && !in_notch;
}

// ---- the oracle: the saved faces ----------------------------------------------------------------

struct Face {
  P3 c[3];
};

struct Faces {
  std::vector<Face> faces;

  // The height where a face holds the point, border included.
  std::optional<double> height(double x, double y) const {
    for (const Face& f : faces) {
      const double d = (f.c[1][0] - f.c[0][0]) * (f.c[2][1] - f.c[0][1]) -
                       (f.c[2][0] - f.c[0][0]) * (f.c[1][1] - f.c[0][1]);
      if (d == 0.0) continue;
      const double l1 =
          ((x - f.c[0][0]) * (f.c[2][1] - f.c[0][1]) - (f.c[2][0] - f.c[0][0]) * (y - f.c[0][1])) / d;
      const double l2 =
          ((f.c[1][0] - f.c[0][0]) * (y - f.c[0][1]) - (x - f.c[0][0]) * (f.c[1][1] - f.c[0][1])) / d;
      const double l0 = 1.0 - l1 - l2;
      const double e = 1e-9;
      if (l0 < -e || l1 < -e || l2 < -e) continue;
      return l0 * f.c[0][2] + l1 * f.c[1][2] + l2 * f.c[2][2];
    }
    return std::nullopt;
  }

  // The parameters where the line a + s (b - a) enters and leaves the
  // faces, over all of them; none when it misses them.
  std::optional<std::pair<double, double>> line_range(const Plan& a, const Plan& b) const {
    double low = INFINITY, high = -INFINITY;
    for (const Face& f : faces) {
      double from = -INFINITY, to = INFINITY;
      const double area = (f.c[1][0] - f.c[0][0]) * (f.c[2][1] - f.c[0][1]) -
                          (f.c[2][0] - f.c[0][0]) * (f.c[1][1] - f.c[0][1]);
      const double orientation = area > 0 ? 1.0 : -1.0;
      bool empty = false;
      for (int i = 0; i < 3 && !empty; ++i) {
        const P3& p = f.c[i];
        const P3& q = f.c[(i + 1) % 3];
        // Inside: orientation * cross(q - p, x - p) >= 0, linear in s.
        const auto side = [&](double x, double y) {
          return orientation * ((q[0] - p[0]) * (y - p[1]) - (q[1] - p[1]) * (x - p[0]));
        };
        const double s0 = side(a[0], a[1]);
        const double s1 = side(b[0], b[1]) - s0;
        const double slack = 1e-9 * std::hypot(q[0] - p[0], q[1] - p[1]);
        if (std::fabs(s1) < 1e-12) {
          if (s0 < -slack) empty = true;
          continue;
        }
        const double s = (-slack - s0) / s1;
        if (s1 > 0)
          from = std::max(from, s);
        else
          to = std::min(to, s);
      }
      if (empty || from > to) continue;
      low = std::min(low, from);
      high = std::max(high, to);
    }
    if (!(low <= high)) return std::nullopt;
    return std::pair{low, high};
  }
};

Faces saved_faces() {
  Faces all;
  for (const ResBufPtr& face : test::entities_of("3DFACE")) {
    Face f;
    for (int k = 0; k < 3; ++k) {
      const double* p = rb_find(10 + k, face.get())->resval.rpoint;
      f.c[k] = {p[0], p[1], p[2]};
    }
    all.faces.push_back(f);
  }
  return all;
}

// ---- what the run saved ---------------------------------------------------------------------------

struct SavedPolyline {
  std::string layer;
  int flags = 0;
  std::vector<P3> points;  // vertices that carry a position
};

std::vector<SavedPolyline> saved_polylines() {
  std::vector<SavedPolyline> lines;
  for (const ResBufPtr& head : test::entities_of("POLYLINE")) {
    SavedPolyline line;
    line.layer = test::group_text(head.get(), 8);
    if (const resbuf* flags = rb_find(70, head.get())) line.flags = flags->resval.rint;
    ads_name at;
    EXPECT_EQ(acdbHandEnt(test::group_text(head.get(), 5).c_str(), at), RTNORM);
    for (ads_name next; acdbEntNext(at, next) == RTNORM;) {
      at[0] = next[0];
      at[1] = next[1];
      ResBufPtr vertex(acdbEntGet(at));
      if (test::group_text(vertex.get(), 0) != "VERTEX") break;
      const resbuf* vf = rb_find(70, vertex.get());
      const int vertex_flags = vf ? vf->resval.rint : 0;
      if ((vertex_flags & 128) && !(vertex_flags & 64)) continue;  // a face record of a polyface mesh
      const double* p = rb_find(10, vertex.get())->resval.rpoint;
      line.points.push_back({p[0], p[1], p[2]});
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

struct SavedText {
  std::string layer;
  P3 at;
  std::string text;
};

std::vector<SavedText> saved_texts() {
  std::vector<SavedText> texts;
  for (const ResBufPtr& t : test::entities_of("TEXT")) {
    const double* p = rb_find(10, t.get())->resval.rpoint;
    texts.push_back({test::group_text(t.get(), 8), {p[0], p[1], p[2]}, test::group_text(t.get(), 1)});
  }
  return texts;
}

std::string point(const Plan& p) {
  char text[64];
  std::snprintf(text, sizeof text, "%.17g,%.17g", p[0], p[1]);
  return text;
}

// ---- the picks --------------------------------------------------------------------------------------

// Survey points, hull corners (the inward one (40,70) among them), the
// middles of hull edges (the topmost ones (70,100) and (20,70) among them),
// a point picked freely, and two outside.
const Plan kPoints[] = {{50, 50},  {30, 20}, {90, 90}, {0, 0},       {100, 0},  {100, 100},
                        {40, 100}, {40, 70}, {0, 70},  {50, 0},      {100, 50}, {70, 100},
                        {40, 85},  {20, 70}, {0, 35},  {33.3, 41.7}, {20, 85},  {110, 50}};

struct Line {
  Plan a, b;
  const char* what;
};
const Line kSections[] = {
    {{10, 50}, {90, 50}, "along a row, between survey points"},
    {{90, 50}, {10, 50}, "the same picked the other way"},
    {{50, 10}, {50, 90}, "along a column"},
    {{20, 10}, {60, 50}, "a diagonal through survey points"},
    {{20, 0}, {80, 0}, "along the bottom hull edge"},
    {{60, 100}, {90, 100}, "along the top hull edge"},
    {{90, 100}, {60, 100}, "along the top hull edge the other way"},
    {{10, 70}, {30, 70}, "along the notch's lower edge and on across the surface"},
    {{40, 20}, {40, 90}, "through the inward corner and along the notch's side"},
    {{33.3, 5.2}, {71.7, 93.1}, "picked freely"},
};

// Sights from eye height 1.5 to eye height 1.5: across the middle, along
// hull edges (the top one among them) and through the inward corner.
const Line kSights[] = {
    {{10, 50}, {90, 50}, "across the middle along a row"},
    {{0, 0}, {100, 0}, "along the bottom hull edge, corner to corner"},
    {{60, 100}, {90, 100}, "along the top hull edge"},
    {{40, 20}, {40, 90}, "through the inward corner"},
    {{0, 70}, {100, 100}, "from the notch's corner to the top right corner"},
};

// Rain drops from survey points and a point on the bottom hull edge.
const Plan kDrops[] = {{60, 60}, {30, 20}, {70, 10}};

struct Grid {
  Plan base_left, base_right, height;
  const char* what;
};
const Grid kGrids[] = {
    {{0, 0}, {100, 0}, {0, 100}, "from the bottom left corner"},
    {{100, 100}, {0, 100}, {100, 0}, "from the top right corner, the other way round"},
};

std::string script_of(const std::vector<Line>& guides) {
  std::string s = "relief-tin\n@select 1071 #0\n@click OK\nJ\n";
  for (const Plan& p : kPoints) s += "relief-itp\n" + point(p) + "\n";
  s += "relief-itptext\n";
  for (const Plan& p : kPoints) s += point(p) + "\n";
  s += "\n";
  for (const Line& l : kSections) s += "relief-prfschn\n" + point(l.a) + "\n" + point(l.b) + "\n";
  for (const Line& l : kSights) s += "relief-vis\n" + point(l.a) + "\n" + point(l.b) + "\n1.5\n1.5\n";
  for (const Plan& p : kDrops) s += "relief-tropf\n" + point(p) + "\nJ\n";
  for (const char* command : {"relief-pnetz", "relief-raster"})
    for (const Grid& g : kGrids)
      s += std::string(command) + "\n" + point(g.base_left) + "\n" + point(g.base_right) + "\n" +
           point(g.height) + "\n11\n11\n";
  // The raster net from its dialog: the first rectangle as a polyface mesh,
  // the second as an M x N mesh; 11 points a row, the rows by proportion.
  for (const Grid& g : kGrids)
    s += "relief-rasternetz\n@click 1007\n" + point(g.base_left) + "\n" + point(g.base_right) + "\n" +
         point(g.height) + "\n@select 1067 Raster\n@set 1015 11\n@click " +
         (&g == &kGrids[0] ? "1006" : "1005") + "\n@click OK\n";
  s += "relief-iso\n@click OK\nJ\nrelief-isoltxt\n";
  for (const Line& g : guides) s += point(g.a) + "\n" + point(g.b) + "\n";
  s += "\n";
  return s;
}

class PickPositionSweepTest : public test::SurfaceFixture {
 protected:
  // A surface "Raster" on layer GELAENDE: the grid's points with the
  // function's heights and the L-shaped boundary, saved as a drawing.
  std::string make_drawing(const std::function<double(double, double)>& height) {
    DtmSurface* surface = new_surface("GELAENDE", "Raster");
    EXPECT_NE(surface, nullptr);
    DtmPointArray points;
    std::uint32_t id = 0;
    std::vector<DtmPoint*> corners;
    for (int j = 0; j <= 10; ++j)
      for (int i = 0; i <= 10; ++i) {
        DtmPoint& p = points.add();
        p.x = 10.0 * i;
        p.y = 10.0 * j;
        p.z = height(p.x, p.y);
        p.element_id = ++id;
        p.set_integer_number(static_cast<std::int32_t>(id));
      }
    write_points(points, surface->layer, true);
    DtmLine boundary;
    boundary.kind = kBoundaryLine;
    boundary.closed = true;
    for (const Plan& c : kBoundary)
      for (DtmPoint* p : points.points())
        if (p->x == c[0] && p->y == c[1]) {
          DtmLineVertex v;
          v.point = p;
          boundary.vertices.push_back(v);
        }
    boundary.element_id = ++id;
    EXPECT_TRUE(write_line(boundary, surface->layer));
    surface_id(*surface, id);
    const std::string drawing = home_ / "raster.dxf";
    EXPECT_EQ(working_database()->saveAs(drawing.c_str()), Acad::eOk);
    acDocManager->ovCloseAll();
    DrawingContexts::instance().reset();
    return drawing;
  }

  // Runs the sweep's script on a surface of the function and checks every
  // result against the saved faces; the guide lines for relief-isoltxt must
  // each run where the terrain rises or falls steadily.
  void sweep(const std::function<double(double, double)>& height, const std::vector<Line>& guides) {
    const std::string drawing = make_drawing(height);
    const std::string script = home_ / "sweep.scr";
    ov::test::writeBytes(script, script_of(guides));
    const std::string result = home_ / "sweep-out.dxf";
    const ov::test::ProgramRun run =
        ov::test::runProgram(std::string(OVHOST_PATH) + " --home " + (home_ / "host") +
                             " --load relief --script " + script + " -o " + result + " " + drawing);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.find("Kein Schnitt mit der Fläche"), std::string::npos) << run.output;
    EXPECT_EQ(test::reopen_saved(home_, result).status, 0);

    std::string error;
    ASSERT_NE(acDocManager->ovOpenDocument(result, &error), nullptr) << error;
    const Faces faces = saved_faces();
    ASSERT_GT(faces.faces.size(), 100u);
    // The oracle agrees with the boundary: a height exactly on the L shape.
    for (int j = 0; j <= 20; ++j)
      for (int i = 0; i <= 20; ++i)
        EXPECT_EQ(faces.height(5.0 * i, 5.0 * j).has_value(), on_l_shape(5.0 * i, 5.0 * j)) << i << " " << j;

    check_sights(faces, run.output);
    check_points(faces);
    check_labels(faces);
    const std::vector<SavedPolyline> polylines = saved_polylines();
    std::vector<SavedPolyline> on_zero;  // sections, then drops, in the order made
    std::vector<SavedPolyline> meshes;
    for (const SavedPolyline& p : polylines) {
      if (p.layer == "0" && (p.flags & 8)) on_zero.push_back(p);
      if (p.layer == "0" && (p.flags & (16 | 64))) meshes.push_back(p);
    }
    ASSERT_EQ(on_zero.size(), std::size(kSections) + std::size(kDrops));
    for (std::size_t k = 0; k < std::size(kSections); ++k) check_section(faces, kSections[k], on_zero[k]);
    for (std::size_t k = 0; k < std::size(kDrops); ++k)
      check_drop(faces, kDrops[k], on_zero[std::size(kSections) + k]);
    // relief-pnetz, relief-raster, then relief-rasternetz as a polyface mesh
    // and as an M x N mesh.
    ASSERT_EQ(meshes.size(), 3 * std::size(kGrids));
    const bool complete[] = {false, false, true, true, false, true};
    for (std::size_t k = 0; k < meshes.size(); ++k) {
      SCOPED_TRACE(k);
      check_mesh(faces, meshes[k], complete[k]);
    }
    check_contour_labels(faces, guides);
  }

  // relief-vis: the sight is blocked where the terrain rises above the line
  // between the eyes. The terrain along the line is linear between the
  // places where it crosses a face's edge, so its highest rise above the
  // line lies at one of them or at an end.
  static void check_sights(const Faces& faces, const std::string& output) {
    std::vector<bool> said;  // blocked, per run
    for (std::size_t at = output.find("Sichtverbindung"); at != std::string::npos;
         at = output.find("Sichtverbindung", at + 1))
      said.push_back(at >= 6 && output.compare(at - 6, 6, "Keine ") == 0);
    ASSERT_EQ(said.size(), std::size(kSights)) << output;
    for (std::size_t k = 0; k < std::size(kSights); ++k) {
      const Line& line = kSights[k];
      SCOPED_TRACE(line.what);
      const double za = *faces.height(line.a[0], line.a[1]) + 1.5;
      const double zb = *faces.height(line.b[0], line.b[1]) + 1.5;
      std::vector<double> places = {0.0, 1.0};
      const double dx = line.b[0] - line.a[0], dy = line.b[1] - line.a[1];
      for (const Face& f : faces.faces)
        for (int i = 0; i < 3; ++i) {
          const P3& p = f.c[i];
          const P3& q = f.c[(i + 1) % 3];
          const double ex = q[0] - p[0], ey = q[1] - p[1];
          const double d = dx * ey - dy * ex;
          if (d == 0.0) {  // an edge along the line: both its ends
            for (const P3* c : {&p, &q}) {
              const double along = ((*c)[0] - line.a[0]) * dx + ((*c)[1] - line.a[1]) * dy;
              places.push_back(along / (dx * dx + dy * dy));
            }
            continue;
          }
          const double s = ((p[0] - line.a[0]) * ey - (p[1] - line.a[1]) * ex) / d;
          const double u = ((p[0] - line.a[0]) * dy - (p[1] - line.a[1]) * dx) / d;
          if (u >= 0.0 && u <= 1.0) places.push_back(s);
        }
      double rise = -INFINITY;
      for (double s : places) {
        if (s < 0.0 || s > 1.0) continue;
        const std::optional<double> z = faces.height(line.a[0] + s * dx, line.a[1] + s * dy);
        ASSERT_TRUE(z) << s;
        rise = std::max(rise, *z - (za + s * (zb - za)));
      }
      ASSERT_GT(std::fabs(rise), 1e-3) << "too close to call";
      EXPECT_EQ(said[k], rise > 0.0) << rise;
    }
  }

  // relief-itp: a POINT at each pick on the surface with its height, none
  // off it.
  static void check_points(const Faces& faces) {
    std::vector<P3> made;
    for (const ResBufPtr& p : test::entities_of("POINT")) {
      if (test::group_text(p.get(), 8) != "0") continue;
      const double* at = rb_find(10, p.get())->resval.rpoint;
      made.push_back({at[0], at[1], at[2]});
    }
    std::size_t expected = 0;
    for (const Plan& pick : kPoints) {
      SCOPED_TRACE(point(pick));
      const std::optional<double> z = faces.height(pick[0], pick[1]);
      const auto found = std::find_if(made.begin(), made.end(), [&](const P3& m) {
        return std::hypot(m[0] - pick[0], m[1] - pick[1]) < kTolerance;
      });
      EXPECT_EQ(found != made.end(), z.has_value());
      if (!z) continue;
      ++expected;
      if (found != made.end()) {
        EXPECT_NEAR((*found)[2], *z, kTolerance);
      }
    }
    EXPECT_EQ(made.size(), expected);
  }

  // relief-itptext: a height text at each pick on the surface, at the height
  // it shows.
  static void check_labels(const Faces& faces) {
    std::vector<SavedText> made;
    for (const SavedText& t : saved_texts())
      if (t.layer == "0") made.push_back(t);
    std::size_t expected = 0;
    for (const Plan& pick : kPoints) {
      SCOPED_TRACE(point(pick));
      const std::optional<double> z = faces.height(pick[0], pick[1]);
      const auto found = std::find_if(made.begin(), made.end(), [&](const SavedText& t) {
        return std::hypot(t.at[0] - pick[0], t.at[1] - pick[1]) < kTolerance;
      });
      EXPECT_EQ(found != made.end(), z.has_value());
      if (!z) continue;
      ++expected;
      if (found != made.end()) {
        EXPECT_NEAR(std::strtod(found->text.c_str(), nullptr), *z, 1e-4) << found->text;
      }
    }
    EXPECT_EQ(made.size(), expected);
  }

  // relief-prfschn: the section runs on the picked line from where it enters
  // the faces to where it leaves them, from A's side to B's, with the
  // terrain's height at every vertex and halfway between any two (a vertex
  // left out where the line crosses an edge shows there).
  static void check_section(const Faces& faces, const Line& line, const SavedPolyline& section) {
    SCOPED_TRACE(line.what);
    const auto range = faces.line_range(line.a, line.b);
    ASSERT_TRUE(range);
    ASSERT_GE(section.points.size(), 2u);
    const double dx = line.b[0] - line.a[0], dy = line.b[1] - line.a[1];
    const double length2 = dx * dx + dy * dy;
    const auto param = [&](const P3& p) {
      return ((p[0] - line.a[0]) * dx + (p[1] - line.a[1]) * dy) / length2;
    };
    EXPECT_NEAR(param(section.points.front()), range->first, 1e-9);
    EXPECT_NEAR(param(section.points.back()), range->second, 1e-9);
    for (std::size_t k = 0; k < section.points.size(); ++k) {
      const P3& p = section.points[k];
      EXPECT_NEAR((p[0] - line.a[0]) * dy - (p[1] - line.a[1]) * dx, 0.0, 1e-6) << k;
      const std::optional<double> z = faces.height(p[0], p[1]);
      ASSERT_TRUE(z) << k;
      EXPECT_NEAR(p[2], *z, kTolerance) << k;
      if (k == 0) continue;
      const P3& q = section.points[k - 1];
      EXPECT_GT(param(p), param(q)) << k;
      const std::optional<double> middle = faces.height((p[0] + q[0]) / 2, (p[1] + q[1]) / 2);
      ASSERT_TRUE(middle) << k;
      EXPECT_NEAR((p[2] + q[2]) / 2, *middle, kTolerance) << k;
    }
  }

  // relief-tropf: the path, drawn from its lowest point up, ends at the
  // start and lies on the terrain.
  static void check_drop(const Faces& faces, const Plan& start, const SavedPolyline& drop) {
    SCOPED_TRACE(point(start));
    ASSERT_GE(drop.points.size(), 2u);
    const P3& last = drop.points.back();
    EXPECT_NEAR(last[0], start[0], kTolerance);
    EXPECT_NEAR(last[1], start[1], kTolerance);
    for (std::size_t k = 0; k < drop.points.size(); ++k) {
      const P3& p = drop.points[k];
      const std::optional<double> z = faces.height(p[0], p[1]);
      ASSERT_TRUE(z) << k;
      EXPECT_NEAR(p[2], *z, kTolerance) << k;
      if (k > 0) {
        EXPECT_GE(p[2], drop.points[k - 1][2] - kTolerance) << k;
      }
    }
  }

  // A polyface mesh: a vertex at every grid point on the surface with its
  // height; an M x N mesh: every grid point, 0 off the surface.
  static void check_mesh(const Faces& faces, const SavedPolyline& mesh, bool complete) {
    SCOPED_TRACE(complete ? "an M x N mesh" : "a polyface mesh");
    std::set<std::pair<int, int>> seen;
    for (const P3& p : mesh.points) {
      const int i = static_cast<int>(std::lround(p[0] / 10.0));
      const int j = static_cast<int>(std::lround(p[1] / 10.0));
      ASSERT_NEAR(p[0], 10.0 * i, 1e-9);
      ASSERT_NEAR(p[1], 10.0 * j, 1e-9);
      EXPECT_TRUE(seen.insert({i, j}).second) << i << " " << j;
      const std::optional<double> z = faces.height(10.0 * i, 10.0 * j);
      EXPECT_TRUE(z || complete) << i << " " << j;
      EXPECT_NEAR(p[2], z.value_or(0.0), kTolerance) << i << " " << j;
    }
    std::size_t expected = 0;
    for (int j = 0; j <= 10; ++j)
      for (int i = 0; i <= 10; ++i) expected += complete || faces.height(10.0 * i, 10.0 * j) ? 1 : 0;
    EXPECT_EQ(seen.size(), expected);
  }

  // relief-isoltxt: along a guide on which the terrain rises or falls
  // steadily, one label for every whole level between the heights at its
  // ends, lying on the guide.
  static void check_contour_labels(const Faces& faces, const std::vector<Line>& guides) {
    std::vector<SavedText> labels;
    for (const SavedText& t : saved_texts())
      if (t.layer == "GELAENDE_ISO") labels.push_back(t);
    std::size_t all = 0;
    for (const Line& guide : guides) {
      SCOPED_TRACE(guide.what);
      const double za = *faces.height(guide.a[0], guide.a[1]);
      const double zb = *faces.height(guide.b[0], guide.b[1]);
      std::multiset<long> expected;
      for (long level = static_cast<long>(std::ceil(std::min(za, zb))); level <= std::floor(std::max(za, zb));
           ++level)
        expected.insert(level);
      const double dx = guide.b[0] - guide.a[0], dy = guide.b[1] - guide.a[1];
      const double length = std::hypot(dx, dy);
      std::multiset<long> found;
      for (const SavedText& t : labels) {
        const double off = ((t.at[0] - guide.a[0]) * dy - (t.at[1] - guide.a[1]) * dx) / length;
        const double along = ((t.at[0] - guide.a[0]) * dx + (t.at[1] - guide.a[1]) * dy) / length;
        if (std::fabs(off) > 1e-6 || along < -1e-6 || along > length + 1e-6) continue;
        found.insert(std::lround(std::strtod(t.text.c_str(), nullptr)));
      }
      EXPECT_FALSE(expected.empty());
      EXPECT_EQ(found, expected);
      all += found.size();
    }
    EXPECT_EQ(all, labels.size());
  }
};

TEST_F(PickPositionSweepTest, APlaneAnswersAtEveryPositionAUserSnapsTo) {
  sweep([](double x, double y) { return 50.0 + 0.3 * x - 0.2 * y; },
        {{{5, 50}, {95, 50}, "along a row, crossing the contours at survey points"},
         {{20, 5}, {20, 45}, "along a column"},
         {{45, 100}, {95, 100}, "along the top hull edge, where the contours end"}});
}

TEST_F(PickPositionSweepTest, AParaboloidAnswersAtEveryPositionAUserSnapsTo) {
  sweep([](double x, double y) { return 80.0 - ((x - 50.0) * (x - 50.0) + (y - 50.0) * (y - 50.0)) / 100.0; },
        {{{5, 20}, {45, 20}, "along a row, crossing the contours at survey points"},
         {{80, 5}, {80, 45}, "along a column"}});
}

}  // namespace
}  // namespace ov::terrain
