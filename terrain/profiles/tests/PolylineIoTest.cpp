// Polylines of the drawing read as stationed lists, written back, reversed,
// and sections of stored surfaces written as marked 3D polylines.
#include "terrain/profiles/PolylineIo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "terrain/host/SystemCalls.h"
#include "terrain/profiles/ProfileParams.h"
#include "terrain/profiles/SurfaceSection.h"
#include "terrain/profiles/tests/ProfilesFixture.h"

namespace ov::terrain {
namespace {

using test::Point3;

// Takes polylines from the drawing into stationed vertex lists and back, reverses entities in
// place, cuts axes through a stored surface and keeps the profile parameters in an ini file. Most
// tests make an entity, resolve its handle to an ads_name, read it into a list and then check
// either that list or the entity written from it. Return codes, alerts and entity groups are
// checked together, because a refusal may come with or without a message. The profile parameters
// are global, so the test that changes them puts the defaults back.
std::vector<double> stations(const StationVertex* first) {
  std::vector<double> result;
  for (const StationVertex* v = first; v; v = v->next) result.push_back(v->station);
  return result;
}

// The middle of the arc from v to w: the chord's middle moved by the
// sagitta to the right of the chord for a positive bulge.
Point3 arc_middle(const StationVertex& v, const StationVertex& w) {
  // The sagitta is the bulge times half the chord, and (sin a, -cos a) points to the right of the
  // chord. For (10,0) to (0,0) with bulge -1, a is pi and c is 10, which gives (5, -5).
  const double a = std::atan2(w.y - v.y, w.x - v.x), c = std::hypot(w.x - v.x, w.y - v.y);
  return {(v.x + w.x) / 2 + v.bulge * c / 2 * std::sin(a), (v.y + w.y) / 2 - v.bulge * c / 2 * std::cos(a),
          0};
}

class PolylineIoTest : public test::ProfilesFixture {};

TEST_F(PolylineIoTest, PolylinesReadAsStationedListsWithTheirFlags) {
  ads_name name;
  // A closed square: five vertices, the last a copy of the first.
  ASSERT_TRUE(name_of(make_lwpolyline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, true, 3.0), name));
  double length = 0;
  // 7 is neither of the values the reader stores for other polylines below, so it shows whether
  // the flag was written at all.
  int is_3d = 7, closed = 0;
  VertexList square = read_polyline_vertices(name, nullptr, &length, &is_3d, &closed);
  ASSERT_TRUE(square);
  // Four corners give five stations: the closing side counts towards the length and ends on the
  // added copy of the start.
  EXPECT_EQ(stations(square.get()), (std::vector<double>{0, 10, 20, 30, 40}));
  EXPECT_EQ(length, 40.0);
  EXPECT_EQ(is_3d, 7);  // an LWPOLYLINE leaves it
  EXPECT_EQ(closed, 1);
  const StationVertex* last = last_vertex(square.get());
  EXPECT_EQ(last->x, 0.0);
  // A light polyline has one elevation for all its vertices, and it reaches the copied last vertex
  // too.
  EXPECT_EQ(last->z, 3.0);
  EXPECT_EQ(last->kind, kSourceVertex);
  // A vertex carries the direction of the segment that starts at it, here straight up. The last
  // vertex starts none and takes over the direction of the fourth.
  EXPECT_DOUBLE_EQ(square->next->tangent, std::numbers::pi / 2);
  EXPECT_DOUBLE_EQ(last->tangent, square->next->next->next->tangent);

  // A half circle on a 2D POLYLINE: its length and its tangent at the start.
  ASSERT_TRUE(name_of(make_polyline({{0, 0, 5}, {10, 0, 5}}, 0, {1.0, 0.0}), name));
  VertexList arc = read_polyline_vertices(name, nullptr, &length, &is_3d, &closed);
  ASSERT_TRUE(arc);
  // A bulge of 1 is a half circle, so a chord of 10 means radius 5 and length 5 * pi.
  EXPECT_NEAR(length, 5 * std::numbers::pi, 1e-12);
  EXPECT_EQ(is_3d, 0);
  EXPECT_EQ(closed, 0);
  // Sine and cosine are compared instead of the angle, because -pi/2 and 3 * pi/2 are the same
  // direction. An arc to the right of the chord starts straight down.
  EXPECT_NEAR(std::cos(arc->tangent), 0.0, 1e-12);
  EXPECT_NEAR(std::sin(arc->tangent), -1.0, 1e-12);

  // Frame vertices of a spline fit are left out.
  ASSERT_TRUE(
      name_of(make_polyline({{0, 0, 1}, {5, 5, 1}, {10, 0, 2}}, 8 | 4, {}, {32 | 16, 32 | 8, 32 | 8}), name));
  VertexList fit = read_polyline_vertices(name, nullptr, &length, &is_3d, &closed);
  ASSERT_TRUE(fit);
  // Vertex flag 16 marks a control point of the spline frame, so the first row drops out and the
  // list begins at x = 5.
  EXPECT_EQ(vertex_count(fit.get()), 2u);
  EXPECT_EQ(is_3d, 1);
  EXPECT_EQ(fit->x, 5.0);

  // Meshes are refused with an alert; other entities without a word.
  for (int mesh : {16 | 32, 64}) {
    // Without this, the second pass would be satisfied by the alert of the first.
    transcript().clear();
    ASSERT_TRUE(name_of(make_polyline({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, mesh), name));
    EXPECT_FALSE(read_polyline_vertices(name, nullptr, &length, &is_3d, &closed));
    EXPECT_TRUE(transcript().contains(TranscriptKind::Alert, "Polygon-Netze nicht bearbeitbar"));
  }
  const double a[3] = {0, 0, 0}, b[3] = {1, 1, 0};
  ResBufPtr line(acutBuildList(RTDXF0, "LINE", 10, a, 11, b, 0));
  ASSERT_EQ(acdbEntMake(line.get()), RTNORM);
  acdbEntLast(name);
  transcript().clear();
  EXPECT_FALSE(read_polyline_vertices(name, nullptr, &length, &is_3d, &closed));
  EXPECT_TRUE(transcript().texts(TranscriptKind::Alert).empty());
}

TEST_F(PolylineIoTest, ListsWriteAsTwoAndThreeDimensionalPolylines) {
  ads_name name;
  ASSERT_TRUE(name_of(make_lwpolyline({{0, 0, 0.5}, {10, 0, 0}, {10, 10, 0}}), name));
  // Callers that need just the vertices may pass null for the other results.
  VertexList list = read_polyline_vertices(name, nullptr, nullptr, nullptr, nullptr);
  ASSERT_EQ(write_polyline_2d(list.get(), true), RTNORM);
  std::vector<ResBufPtr> made = test::entities_of("POLYLINE");
  ASSERT_EQ(made.size(), 1u);
  // The source was open: the closed flag comes from the second argument, not from what was read.
  EXPECT_EQ(rb_find(70, made[0].get())->resval.rint, 1);
  std::vector<double> bulges;
  EXPECT_EQ(polyline_points(test::group_text(made[0].get(), 5), &bulges),
            (std::vector<Point3>{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}));
  EXPECT_EQ(bulges, (std::vector<double>{0.5, 0, 0}));

  // Raising a single vertex shows that the 3D writer takes the height of each vertex by itself.
  list->z = 4.0;
  ASSERT_EQ(write_polyline_3d(list.get(), false), RTNORM);
  made = test::entities_of("POLYLINE");
  ASSERT_EQ(made.size(), 2u);
  EXPECT_EQ(rb_find(70, made[1].get())->resval.rint, 8);
  EXPECT_EQ(polyline_points(test::group_text(made[1].get(), 5)),
            (std::vector<Point3>{{0, 0, 4}, {10, 0, 0}, {10, 10, 0}}));
  EXPECT_EQ(write_polyline_3d(nullptr, false), RTERROR);
}

TEST_F(PolylineIoTest, ReversingKeepsArcsOnTheirSide) {
  ads_name name;
  // An arc bulging to the right of (0,0)->(10,0), then a straight segment.
  const std::string light = make_lwpolyline({{0, 0, 1.0}, {10, 0, 0}, {20, 5, 0}});
  ASSERT_TRUE(name_of(light, name));
  // The entity is changed in place, so the same name can be read again afterwards.
  ASSERT_EQ(reverse_polyline_entity(name), RTNORM);
  VertexList back = read_polyline_vertices(name, nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->x, 20.0);
  // A bulge belongs to the vertex where its segment starts. After reversing, the straight piece
  // comes first and the arc starts at (10, 0), so the value has to move to another vertex as well
  // as change its sign.
  EXPECT_EQ(back->bulge, 0.0);
  EXPECT_EQ(back->next->x, 10.0);
  EXPECT_EQ(back->next->bulge, -1.0);  // (10,0)->(0,0) turning the other way: still below the chord
  // The arc's middle is still (5, -5).
  const Point3 middle = arc_middle(*back->next, *back->next->next);
  EXPECT_NEAR(middle[0], 5.0, 1e-12);
  EXPECT_NEAR(middle[1], -5.0, 1e-12);

  const std::string old = make_polyline({{0, 0, 1}, {10, 0, 2}, {20, 5, 3}}, 0, {1.0, 0.0, 0.0});
  ASSERT_TRUE(name_of(old, name));
  ASSERT_EQ(reverse_polyline_entity(name), RTNORM);
  std::vector<double> bulges;
  EXPECT_EQ(polyline_points(old, &bulges), (std::vector<Point3>{{20, 5, 3}, {10, 0, 2}, {0, 0, 1}}));
  // -0.0 and 0.0 compare equal, so only the -1 in the middle says anything about a sign.
  EXPECT_EQ(bulges, (std::vector<double>{-0.0, -1.0, -0.0}));
  EXPECT_NE(output().find(test::u8s(u8"3 Stützpunkte")), std::string::npos);

  // Too few vertices and meshes are refused.
  ASSERT_TRUE(name_of(make_polyline({{0, 0, 0}}, 0), name));
  EXPECT_EQ(reverse_polyline_entity(name), RTERROR);
  ASSERT_TRUE(name_of(make_polyline({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, 16), name));
  EXPECT_EQ(reverse_polyline_entity(name), RTERROR);
  EXPECT_TRUE(transcript().contains(TranscriptKind::Alert, "Kann diesen Polylinientyp nicht bearbeiten."));
}

TEST_F(PolylineIoTest, ASectionOfAStoredSurfaceIsWrittenAsAMarkedPolyline) {
  add_plane_surface("Plan", "PLAN");
  reopen("PLAN");
  ads_name name;
  ASSERT_TRUE(name_of(make_lwpolyline({{-5, 12, 0}, {20, 15, 0}, {50, 18, 0}}), name));
  VertexList list = read_polyline_vertices(name, nullptr, nullptr, nullptr, nullptr);
  // The section is worked into the list that was passed in, which is why the same list is drawn
  // afterwards.
  ASSERT_EQ(section_through_tin(list.get(), nullptr), list.get());
  ads_name made;
  ASSERT_EQ(draw_profile_polyline(list.get(), made), RTNORM);
  ResBufPtr apps(acutBuildList(RTSTR, "*", 0));
  // Extended data comes back only when application names are asked for; "*" asks for all of them.
  ResBufPtr header(acdbEntGetX(made, apps.get()));
  EXPECT_EQ(rb_find(70, header.get())->resval.rint, 8);
  EXPECT_EQ(test::group_text(header.get(), 8), "0");
  // Group 1001 opens the data of an application, and its values follow directly, here a 32-bit
  // integer.
  const resbuf* app = rb_find(1001, header.get());
  ASSERT_NE(app, nullptr);
  EXPECT_STREQ(app->resval.rstring, kSectionApp);
  ASSERT_NE(app->rbnext, nullptr);
  EXPECT_EQ(app->rbnext->restype, 1071);
  EXPECT_EQ(app->rbnext->resval.rlong, 1);
  const std::vector<Point3> points = polyline_points(test::group_text(header.get(), 5));
  // The axis had three vertices, so four or more points mean that the section put in vertices of
  // its own.
  ASSERT_GE(points.size(), 4u);
  // The axis runs from x = -5 to 50, and the drawn line is cut back to the surface, from 0 to 40.
  EXPECT_NEAR(points.front()[0], 0.0, 1e-9);
  EXPECT_NEAR(points.back()[0], 40.0, 1e-9);
  for (const Point3& p : points) EXPECT_NEAR(p[2], test::plane_height(p[0], p[1]), 1e-9);

  // Nothing on the surface: nothing drawn.
  ASSERT_TRUE(name_of(make_lwpolyline({{60, 0, 0}, {70, 0, 0}}), name));
  VertexList outside = read_polyline_vertices(name, nullptr, nullptr, nullptr, nullptr);
  section_through_tin(outside.get(), nullptr);
  EXPECT_EQ(draw_profile_polyline(outside.get(), made), RTERROR);
}

TEST_F(PolylineIoTest, WithoutSurfaceOrTinTheSectionSaysSo) {
  ads_name name;
  ASSERT_TRUE(name_of(make_lwpolyline({{0, 0, 0}, {10, 0, 0}}), name));
  VertexList list = read_polyline_vertices(name, nullptr, nullptr, nullptr, nullptr);
  // With no surface handed in, the section opens the surface dialog, so the click must be waiting
  // before the call.
  driver_->click("Cancel");  // the surface dialog finds nothing to choose
  EXPECT_EQ(section_through_tin(list.get(), nullptr), nullptr);
  EXPECT_TRUE(transcript().contains(TranscriptKind::Alert, test::u8s(u8"\nKeine aktuelle Fläche. Abbruch")));

  // A surface passed directly needs no dialog, so this one gets as far as the check for triangles
  // and fails there.
  DtmSurface* bare = new_surface("LEER", "Leer");
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(section_through_tin(list.get(), bare), nullptr);
  EXPECT_TRUE(transcript().contains(TranscriptKind::Alert, "\nKeine TIN-Daten. Abbruch"));
}

TEST_F(PolylineIoTest, ProfileParametersGoToTheIniSectionAndBack) {
  const std::string ini = home_ / "user/relief.ini";
  test::writeBytes(ini, to_text_mode("[RELIEF Profile]\nminangseg=7.5\n[Andere]\nx=1\n"));
  // Starting from the defaults, 7.5 can only have come from the file.
  profile_params() = ProfileParams{};
  profile_params_read();
  EXPECT_EQ(profile_params().minangseg, 7.5);
  EXPECT_EQ(profile_params().maxangseg, 0.0157);  // missing keys keep their values
  profile_params().maxangseg = 0.25;
  profile_params().minseglength = 1.5;
  profile_params_write();
  // Resetting between writing and reading proves that the values travel through the file and don't
  // just linger in memory.
  profile_params() = ProfileParams{};
  profile_params_read();
  EXPECT_EQ(profile_params().maxangseg, 0.25);
  EXPECT_EQ(profile_params().minseglength, 1.5);
  EXPECT_EQ(profile_params().minangseg, 7.5);
  const std::string text = from_text_mode(test::readBytes(ini));
  EXPECT_NE(text.find("maxangseg=0.25\n"), std::string::npos);
  // Writing replaces keys in its own section and must leave other sections of the file as they
  // were.
  EXPECT_NE(text.find("[Andere]\nx=1\n"), std::string::npos);
  profile_params() = ProfileParams{};
}

}  // namespace
}  // namespace ov::terrain
