// Surfaces stored in the drawing: written, saved as DXF, opened again and
// read back into the same records; the group codes of what is written; the
// faults a damaged drawing brings (a broken definition insert, a second
// definition on a layer, a line naming a missing point); the hull walk; the
// surface dialog driven as a user would.
#include "terrain/store/SurfaceStorage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/cad/ads/EntityList.h"
#include "platform/cad/ads/SelectionSet.h"
#include "platform/cad/ads/SysVars.h"
#include "platform/cad/app/Lisp.h"
#include "platform/cad/app/LispRuntime.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/dxf/DxfFile.h"
#include "platform/cad/ed/Selection.h"
#include "terrain/host/DrawingContext.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/HostUtilities.h"
#include "terrain/host/LayerLock.h"
#include "terrain/store/DtmData.h"
#include "terrain/store/SurfaceDialogs.h"
#include "terrain/store/tests/DrawingQueries.h"
#include "terrain/store/tests/SurfaceFixture.h"
#include "terrain/tin/BoundaryRing.h"
#include "terrain/tin/SweepTriangulation.h"
#include "terrain/tin/TinLog.h"

namespace ov::terrain {
namespace {

using test::codes_of;
using test::entities_of;
using test::u8s;

DtmLineVertex vertex_at(DtmPoint* point) {
  DtmLineVertex vertex;
  vertex.point = point;
  return vertex;
}

// The triangles as a read gives them, in order: each one's id, edge codes,
// corners' and neighbours' ids.
std::vector<std::array<std::uint32_t, 10>> triangle_records(const DtmSurface& surface) {
  std::vector<std::array<std::uint32_t, 10>> out;
  if (!surface.triangles) return out;
  for (const DtmTriangle& t : surface.triangles->triangles()) {
    std::array<std::uint32_t, 10> r{t.element_id, t.codes[0], t.codes[1], t.codes[2]};
    for (std::size_t k = 0; k < 3; ++k) {
      r[4 + k] = t.corners[k]->element_id;
      r[7 + k] = t.neighbours[k] ? t.neighbours[k]->element_id : 0;
    }
    out.push_back(r);
  }
  return out;
}

class SurfaceStorageTest : public test::SurfaceFixture {
 protected:
  // A square boundary 0..10 with an inner breakline, points of every number
  // kind, one point outside the boundary; two triangles over the square.
  DtmSurface& make_surface() {
    DtmSurface* surface = new_surface("GELAENDE", "Urgelände");
    EXPECT_NE(surface, nullptr);
    auto points = std::make_unique<DtmPointArray>();
    const double xyz[][3] = {{0, 0, 1}, {10, 0, 2}, {10, 10, 3}, {0, 10, 4}, {5, 5, 5}, {20, 20, 6}};
    for (std::uint32_t i = 0; i < 6; ++i) {
      DtmPoint& p = points->add();
      p.x = xyz[i][0];
      p.y = xyz[i][1];
      p.z = xyz[i][2];
      p.element_id = i + 1;
      p.set_point_code(i * 100);
    }
    points->slot(1)->set_integer_number(1001);
    points->slot(2)->set_real_number(2.5);
    points->slot(3)->set_text_number("ABCDEFG");
    points->slot(4)->set_text_number("ABCDEFGH");
    points->slot(5)->set_integer_number(-7);
    points->slot(6)->set_text_number("X");
    write_points(*points, surface->layer, true);
    std::vector<DtmPoint*> by_id(points->points().begin(), points->points().end());

    DtmLine boundary;
    boundary.kind = kBoundaryLine;
    boundary.closed = true;
    boundary.element_id = 7;
    for (int i : {0, 3, 2, 1}) boundary.vertices.push_back(vertex_at(by_id[static_cast<std::size_t>(i)]));
    write_line(boundary, surface->layer);
    DtmLine breakline;
    breakline.kind = kBreakline;
    breakline.element_id = 8;
    for (int i : {0, 4, 2}) breakline.vertices.push_back(vertex_at(by_id[static_cast<std::size_t>(i)]));
    write_line(breakline, surface->layer);
    surface_id(*surface, 8);

    DtmTriangleArray tin(2);
    DtmTriangle& a = *tin.slot(1);
    DtmTriangle& b = *tin.slot(2);
    a.corners = {by_id[0], by_id[1], by_id[2]};
    b.corners = {by_id[0], by_id[2], by_id[3]};
    a.neighbours = {nullptr, nullptr, &b};
    b.neighbours = {&a, nullptr, nullptr};
    a.codes = {5, 5, 2};
    b.codes = {2, 5, 5};
    write_tin(tin, *surface);
    return *surface;
  }

  std::string save_and_reopen() {
    const std::string file = home_ / "surface.dxf";
    EXPECT_EQ(working_database()->saveAs(file.c_str()), Acad::eOk);
    acDocManager->ovCloseAll();
    DrawingContexts::instance().reset();
    std::string error;
    EXPECT_NE(acDocManager->ovOpenDocument(file, &error), nullptr) << error;
    return file;
  }
};

TEST_F(SurfaceStorageTest, SurfaceSurvivesDxfSaveAndReadsBackIdentically) {
  make_surface();
  save_and_reopen();

  ensure_surfaces_read();
  ASSERT_EQ(working_surfaces().surfaces.size(), 1u);
  DtmSurface& surface = *working_surfaces().surfaces.front();
  EXPECT_EQ(surface.name, "Urgelände");
  transcript().clear();
  EXPECT_EQ(load_surface_data(&surface, 61), 61u);
  // The boundary's work is told once.
  int told = 0;
  for (const std::string& text : transcript().texts(TranscriptKind::Output))
    told += text.find("Bearbeite Umringsbedingung") != std::string::npos;
  EXPECT_EQ(told, 1);
  EXPECT_EQ(surface.element_id_counter, 10u);

  ASSERT_TRUE(surface.points);
  ASSERT_EQ(surface.points->count(), 6u);
  std::map<std::uint32_t, const DtmPoint*> by_id;
  for (const DtmPoint* p : surface.points->points()) by_id[p->element_id] = p;
  EXPECT_EQ(by_id[1]->number_kind(), PointNumberKind::Integer);
  EXPECT_EQ(by_id[1]->integer_number(), 1001);
  EXPECT_EQ(by_id[2]->number_kind(), PointNumberKind::Real);
  EXPECT_EQ(by_id[2]->real_number(), 2.5);
  EXPECT_EQ(by_id[3]->number_kind(), PointNumberKind::ShortText);
  EXPECT_EQ(by_id[3]->text_number(), "ABCDEFG");
  EXPECT_EQ(by_id[4]->number_kind(), PointNumberKind::LongText);
  EXPECT_EQ(by_id[4]->text_number(), "ABCDEFGH");
  EXPECT_EQ(by_id[5]->point_code(), 400u);
  EXPECT_TRUE(is_sorted_yx(surface.points->points()));

  ASSERT_TRUE(surface.lines);
  ASSERT_EQ(surface.lines->lines.size(), 2u);
  const DtmLine* boundary = surface.lines->boundary();
  ASSERT_NE(boundary, nullptr);
  EXPECT_TRUE(boundary->closed);
  EXPECT_LT(ring_area(*boundary), 0);  // kept clockwise
  ASSERT_TRUE(surface.lines->inside);
  EXPECT_EQ(surface.lines->inside->size(), 5u);  // the point at 20,20 lies outside
  EXPECT_EQ(surface.lines->lines[1]->kind, kBreakline);
  EXPECT_EQ(surface.lines->lines[1]->vertices.size(), 3u);

  ASSERT_TRUE(surface.triangles);
  ASSERT_EQ(surface.triangles->count(), 2u);
  const DtmTriangle& a = *surface.triangles->slot(1);
  const DtmTriangle& b = *surface.triangles->slot(2);
  EXPECT_EQ(a.element_id, 9u);
  EXPECT_EQ(b.element_id, 10u);
  EXPECT_EQ(a.neighbours[2], &b);
  EXPECT_EQ(b.neighbours[0], &a);
  EXPECT_EQ(a.codes, (std::array<std::uint8_t, 3>{5, 5, 2}));
  EXPECT_EQ(a.corners[1]->element_id, 2u);

  ASSERT_TRUE(surface.hull);
  std::vector<std::uint32_t> hull;
  for (const DtmHullNode& node : *surface.hull) hull.push_back(node.point->element_id);
  ASSERT_EQ(hull.size(), 4u);
  // Clockwise around the square.
  std::rotate(hull.begin(), std::find(hull.begin(), hull.end(), 1u), hull.end());
  EXPECT_EQ(hull, (std::vector<std::uint32_t>{1, 4, 3, 2}));
}

TEST_F(SurfaceStorageTest, EntitiesCarryTheDocumentedGroupCodes) {
  make_surface();
  const auto points = entities_of("POINT");
  ASSERT_EQ(points.size(), 6u);
  // The host adds the extrusion (210) when it answers the list.
  EXPECT_EQ(codes_of(points.front().get()), (std::vector<int>{0, 8, 10, 210, -3, 1001, 1071, 1071, 1070}));
  const auto faces = entities_of("3DFACE");
  ASSERT_EQ(faces.size(), 2u);
  const std::vector<int> face_tail = {-3, 1001, 1071, 1070, 1071, 1071, 1071, 1071, 1071, 1071};
  const std::vector<int> face_codes = codes_of(faces.front().get());
  ASSERT_GE(face_codes.size(), face_tail.size());
  EXPECT_TRUE(std::equal(face_tail.rbegin(), face_tail.rend(), face_codes.rbegin()));
  const auto inserts = entities_of("INSERT");
  ASSERT_EQ(inserts.size(), 1u);
  const std::vector<int> insert_codes = codes_of(inserts.front().get());
  const std::vector<int> insert_tail = {-3, 1001, 1071, 1000};
  EXPECT_TRUE(std::equal(insert_tail.rbegin(), insert_tail.rend(), insert_codes.rbegin()));
  const auto lines = entities_of("POLYLINE");
  ASSERT_EQ(lines.size(), 2u);
  const std::vector<int> line_codes = codes_of(lines.front().get());
  const std::vector<int> line_tail = {-3, 1001, 1071, 1070};
  EXPECT_TRUE(std::equal(line_tail.rbegin(), line_tail.rend(), line_codes.rbegin()));
}

// Faces are written by the hundred thousand, all but the first built as
// objects: each must come out as the first, made from its list, did, with
// the drawing's current properties and in the current space.
TEST_F(SurfaceStorageTest, EveryFaceIsMadeAsAnEntityListWouldMakeIt) {
  resbuf value;
  value.rbnext = nullptr;
  value.restype = RTSTR;
  value.resval.rstring = const_cast<char*>("3");
  ASSERT_EQ(acedSetVar("CECOLOR", &value), RTNORM);
  value.restype = RTREAL;
  value.resval.rreal = 2.5;
  ASSERT_EQ(acedSetVar("CELTSCALE", &value), RTNORM);
  value.restype = RTSHORT;
  value.resval.rint = 0;
  ASSERT_EQ(acedSetVar("TILEMODE", &value), RTNORM);
  make_surface();
  const auto faces = entities_of("3DFACE");
  ASSERT_EQ(faces.size(), 2u);
  // A face's groups and values apart from its name, handle, corners and
  // its own data.
  auto properties = [](const resbuf* list) {
    std::string text;
    for (const resbuf* rb = list; rb; rb = rb->rbnext) {
      text += std::to_string(rb->restype) + ":";
      if (rb->restype == -1 || rb->restype == 5 || (rb->restype >= 10 && rb->restype <= 13) ||
          rb->restype == 1070 || rb->restype == 1071)
        continue;
      const auto kind = rbValueKind(rb->restype);
      if (kind == RbValue::String) text += rb->resval.rstring;
      if (kind == RbValue::Short) text += std::to_string(rb->resval.rint);
      if (kind == RbValue::Real) text += std::to_string(rb->resval.rreal);
      if (kind == RbValue::Name) text += std::to_string(rb->resval.rlname[0]);
      text += " ";
    }
    return text;
  };
  EXPECT_EQ(properties(faces[1].get()), properties(faces[0].get()));
  for (const auto& face : faces) {
    EXPECT_EQ(rb_find(67, face.get()) ? rb_find(67, face.get())->resval.rint : 0, 1);
    ASSERT_NE(rb_find(62, face.get()), nullptr);
    EXPECT_EQ(rb_find(62, face.get())->resval.rint, 3);
    ASSERT_NE(rb_find(48, face.get()), nullptr);
    EXPECT_EQ(rb_find(48, face.get())->resval.rreal, 2.5);
  }
}

// A layer the host would refuse makes no surface: none is listed, nothing
// is written, and the user is told.
TEST_F(SurfaceStorageTest, NewSurfaceOnALayerTheHostRefusesMakesNothing) {
  for (const char* layer : {"S;T", "GEL*", "GEL`X", " GEL", "R;L1"}) {
    SCOPED_TRACE(layer);
    transcript().clear();
    EXPECT_EQ(new_surface(layer, "Neu"), nullptr);
    EXPECT_TRUE(working_surfaces().surfaces.empty());
    EXPECT_TRUE(test::entities_of("INSERT").empty());
    EXPECT_EQ(ResBufPtr(ads_tblsearch("LAYER", layer, 0)), nullptr);
    EXPECT_TRUE(transcript().contains(TranscriptKind::Alert, ansi_to_wide("Kein gültiger Layername")));
  }
  DtmSurface* made = new_surface("S_T", "Neu");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(test::entities_of("INSERT").size(), 1u);
}

TEST_F(SurfaceStorageTest, DamagedDefinitionDoesNotHideTheSurfacesBehindIt) {
  new_surface("A", "Erste");
  // A definition insert without its counter and name.
  const double origin[3] = {0, 0, 0};
  ResBufPtr broken(
      acutBuildList(RTDXF0, "INSERT", 8, "B", 2, "DTM_BLK", 10, origin, -3, 1001, "DTM0001", 1070, 3, 0));
  ASSERT_EQ(ads_entmake(broken.get()), RTNORM);
  new_surface("C", "Dritte");
  free_surface_list();
  read_surfaces();
  std::vector<std::string> names;
  for (const auto& s : working_surfaces().surfaces) names.push_back(s->name);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Dritte", "Erste"}));
}

// A survey point whose data lacks its element id or its number ends the
// read with no points and a message; a good one is read in full, a number
// in letters beyond ASCII in the module's own characters.
TEST_F(SurfaceStorageTest, DamagedPointDataEndsTheReadWithItsMessage) {
  struct Case {
    const char* what;
    ResBufPtr xdata;  // the items after (1001 . "DTM0001")
    const char8_t* message;
    std::string number = "P5";
  };
  Case cases[] = {
      {"no element id", ResBufPtr(acutBuildList(1070, 3, 0)), u8"\nUngültiges Punktobjekt !"},
      {"no number", ResBufPtr(acutBuildList(1071, 5, 0)), u8"\nUnvollständiges Punktobjekt !"},
      {"whole", ResBufPtr(acutBuildList(1071, 5, 1000, "P5", 1070, 12, 0)), nullptr},
      {"whole, not ASCII", ResBufPtr(acutBuildList(1071, 5, 1000, "Pü5", 1070, 12, 0)), nullptr, "Pü5"},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    acDocManager->ovCloseAll();
    DrawingContexts::instance().reset();
    ASSERT_NE(acDocManager->ovNewDocument(home_ / "Plan.dwg"), nullptr);
    DtmSurface* surface = new_surface("GL", "Eins");
    ASSERT_NE(surface, nullptr);
    const double at[3] = {3.5, -2.25, 7.125};
    ResBufPtr point(acutBuildList(RTDXF0, "POINT", 8, "GL", 10, at, -3, 1001, "DTM0001", 0));
    resbuf* tail = point.get();
    while (tail->rbnext) tail = tail->rbnext;
    tail->rbnext = c.xdata.release();
    ASSERT_EQ(ads_entmake(point.get()), RTNORM);
    transcript().clear();
    EXPECT_EQ(read_points(*surface), c.message == nullptr);
    if (c.message) {
      EXPECT_TRUE(transcript().contains(TranscriptKind::Output, u8s(c.message))) << transcript().dump();
      EXPECT_FALSE(surface->points);
      continue;
    }
    ASSERT_TRUE(surface->points);
    ASSERT_EQ(surface->points->count(), 1u);
    const DtmPoint& p = *surface->points->points().front();
    EXPECT_EQ(p.x, 3.5);
    EXPECT_EQ(p.y, -2.25);
    EXPECT_EQ(p.z, 7.125);
    EXPECT_EQ(p.element_id, 5u);
    EXPECT_EQ(p.text_number(), c.number);
    EXPECT_EQ(p.point_code(), 12u);
  }
}

// The surplus definition goes whether or not the user locked the layer, with
// one alert; a lock that could stop the erase once made the reading alert
// for ever. The user's lock stays.
TEST_F(SurfaceStorageTest, SecondDefinitionOnALayerIsRemovedWithAnAlert) {
  for (const int flags : {0, 4}) {
    SCOPED_TRACE(flags);
    acDocManager->ovCloseAll();
    DrawingContexts::instance().reset();
    ASSERT_NE(acDocManager->ovNewDocument(home_ / "Plan.dwg"), nullptr);
    DtmSurface* first = new_surface("GL", "Eins");
    ASSERT_NE(first, nullptr);
    DtmSurface twin;
    twin.name = "Zwei";
    twin.layer = "GL";
    ASSERT_EQ(write_definition_insert(twin), 1);
    ASSERT_TRUE(test::set_layer_flags("GL", flags));
    free_surface_list();
    transcript().clear();
    read_surfaces();
    ASSERT_EQ(working_surfaces().surfaces.size(), 1u);
    EXPECT_EQ(working_surfaces().surfaces.front()->name, "Eins");
    const std::string alert = u8s(u8"Mehrere Flächen auf Layer GL definiert");
    const std::string all = transcript().dump();
    const std::size_t at = all.find(alert);
    EXPECT_NE(at, std::string::npos);
    EXPECT_EQ(all.find(alert, at + 1), std::string::npos) << all;
    EXPECT_EQ(entities_of("INSERT").size(), 1u);
    EXPECT_EQ(test::layer_flags("GL"), flags);
  }
}

// What the surface dialog changes reaches a layer the user locked, and the
// lock stays: renaming and moving, and deleting, which once dropped the
// surface from the list while its entities stayed in the drawing.
TEST_F(SurfaceStorageTest, DialogEditsReachALayerTheUserLocked) {
  make_surface();
  ASSERT_TRUE(test::set_layer_flags("GELAENDE", 4));
  SurfaceEdits edits = surface_edits_from_list();
  ASSERT_EQ(edits.rows.size(), 1u);
  edits.rows[0].name = "Neu";
  edits.rows[0].layer = "GL2";
  apply_surface_edits(edits);
  free_surface_list();
  ensure_surfaces_read();
  ASSERT_EQ(working_surfaces().surfaces.size(), 1u);
  EXPECT_EQ(working_surfaces().surfaces.front()->name, "Neu");
  EXPECT_EQ(working_surfaces().surfaces.front()->layer, "GL2");
  for (const char* type : {"POINT", "POLYLINE", "3DFACE", "INSERT"})
    for (const auto& list : entities_of(type)) EXPECT_EQ(test::group_text(list.get(), 8), "GL2") << type;
  EXPECT_EQ(test::layer_flags("GELAENDE") & 4, 4);

  ASSERT_TRUE(test::set_layer_flags("GL2", 4));
  edits = surface_edits_from_list();
  edits.rows.clear();
  apply_surface_edits(edits);
  EXPECT_TRUE(working_surfaces().surfaces.empty());
  for (const char* type : {"POINT", "POLYLINE", "3DFACE", "INSERT"})
    EXPECT_TRUE(entities_of(type).empty()) << type;
  EXPECT_EQ(test::layer_flags("GL2") & 4, 4);
  free_surface_list();
  ensure_surfaces_read();
  EXPECT_TRUE(working_surfaces().surfaces.empty());
}

// An entity the host will not erase (another program holds it open): the
// deletion stops with a message, every entity stays and so does the surface.
TEST_F(SurfaceStorageTest, DeletionTheHostRefusesLeavesDrawingAndListAsTheyWere) {
  make_surface();
  std::map<std::string, std::size_t> before;
  for (const char* type : {"POINT", "POLYLINE", "3DFACE", "INSERT"}) before[type] = entities_of(type).size();
  ads_name last;
  ASSERT_EQ(acdbEntLast(last), RTNORM);
  AcDbObjectId held_id;
  ASSERT_EQ(acdbGetObjectId(held_id, last), Acad::eOk);
  AcDbObject* held = nullptr;
  ASSERT_EQ(acdbOpenObject(held, held_id, AcDb::kForWrite), Acad::eOk);
  SurfaceEdits edits = surface_edits_from_list();
  edits.rows.clear();
  apply_surface_edits(edits);
  held->close();
  ASSERT_EQ(working_surfaces().surfaces.size(), 1u);
  const std::vector<std::string> said = transcript().texts(TranscriptKind::Output);
  EXPECT_NE(std::find(said.begin(), said.end(),
                      u8s(u8"\nDie Objekte der Fläche Urgelände können nicht gelöscht werden.")),
            said.end())
      << transcript().dump();
  for (const auto& [type, count] : before) EXPECT_EQ(entities_of(type.c_str()).size(), count) << type;
}

TEST_F(SurfaceStorageTest, LineWithAMissingPointMovesToTheErrorLayerWithAMarker) {
  make_surface();
  // A breakline whose middle vertex names point 99.
  DtmPoint ghost;
  ghost.element_id = 99;
  ghost.x = 3;
  ghost.y = 4;
  DtmLine line;
  line.kind = kBreakline;
  line.element_id = 11;
  free_surface_list();
  ensure_surfaces_read();
  DtmSurface& fresh = *working_surfaces().surfaces.front();
  ASSERT_EQ(load_surface_data(&fresh, 4), 4u);
  line.vertices.clear();
  line.vertices.push_back(vertex_at(fresh.points->slot(1)));
  line.vertices.push_back(vertex_at(&ghost));
  ASSERT_TRUE(write_line(line, fresh.layer));

  ASSERT_EQ(load_surface_data(&fresh, 1 | 8) & 8, 8u);
  EXPECT_EQ(fresh.lines->lines.size(), 2u);
  const auto circles = entities_of("CIRCLE");
  ASSERT_EQ(circles.size(), 1u);
  std::string layer;
  for (const resbuf* rb = circles.front().get(); rb; rb = rb->rbnext)
    if (rb->restype == 8) layer = rb->resval.rstring;
  EXPECT_EQ(layer, "GELAENDE_RLFERROR");
  size_t on_error_layer = 0;
  for (const auto& list : entities_of("POLYLINE"))
    for (const resbuf* rb = list.get(); rb; rb = rb->rbnext)
      if (rb->restype == 8 && std::string(rb->resval.rstring) == "GELAENDE_RLFERROR") ++on_error_layer;
  EXPECT_EQ(on_error_layer, 1u);
}

// The faces' ids decide the triangles' order and their links however they
// run: one after the other, backwards, spread, or a link naming a triangle
// the drawing lacks (dropped with its message, the other link kept).
TEST_F(SurfaceStorageTest, TrianglesLinkByTheirIdsHoweverTheIdsRun) {
  struct Case {
    std::uint32_t a, b;         // the ids of the first and the second face
    std::uint32_t a_neighbour;  // the id the first names across its edge 2
    bool linked;
  };
  const Case cases[] = {{9, 10, 10, true}, {10, 9, 9, true}, {900, 20, 20, true}, {9, 10, 77, false}};
  DtmSurface& surface = make_surface();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " " << c.b << " " << c.a_neighbour);
    {
      LayerEditScope edit(surface.layer);
      const std::vector<DtmEntityName> faces = select_surface_entities("3DFACE", surface.layer);
      ASSERT_EQ(faces.size(), 2u);
      const std::uint32_t ids[2][2] = {{c.a, c.a_neighbour}, {c.b, c.a}};
      const int across[2] = {2, 0};
      for (std::size_t f = 0; f < 2; ++f) {
        ResBufPtr list = entget_dtm(faces[f]);
        resbuf* id = first_item_of(dtm_items(list.get()), 1071);
        ASSERT_NE(id, nullptr);
        id->resval.rlong = static_cast<std::int32_t>(ids[f][0]);
        resbuf* neighbour = next_item(id);
        for (int k = 0; k <= across[f]; ++k) neighbour = next_item(neighbour);
        ASSERT_NE(neighbour, nullptr);
        neighbour->resval.rlong = static_cast<std::int32_t>(ids[f][1]);
        ASSERT_EQ(ads_entmod(list.get()), RTNORM);
      }
    }
    transcript().clear();
    ASSERT_TRUE(load_surface_data(&surface, kLoadForce | kLoadPoints | kLoadTriangles) & kLoadTriangles);
    ASSERT_EQ(surface.triangles->count(), 2u);
    const bool a_first = c.a < c.b;
    const DtmTriangle& a = *surface.triangles->slot(a_first ? 1 : 2);
    const DtmTriangle& b = *surface.triangles->slot(a_first ? 2 : 1);
    EXPECT_EQ(a.element_id, c.a);
    EXPECT_EQ(b.element_id, c.b);
    EXPECT_EQ(a.neighbours[2], c.linked ? &b : nullptr);
    EXPECT_EQ(b.neighbours[0], &a);
    EXPECT_EQ(transcript().dump().find("Dreick nicht zuzuordnen!") == std::string::npos, c.linked);
  }
}

// A face whose data has another shape than the writers give it (an item
// more, another application beside it, the edge codes as a long) reads
// back as the same triangle; one cut short after its neighbours is left out.
TEST_F(SurfaceStorageTest, FaceDataOfAnotherShapeReadsAsTheWrittenShape) {
  struct Case {
    const char* what;
    std::function<void(resbuf* items)> change;  // of the first face's DTM0001 items
    std::size_t kept;
  };
  const auto last_item = [](resbuf* items) {
    while (next_item(items)) items = next_item(items);
    return items;
  };
  const Case cases[] = {
      {"an item more", [&](resbuf* items) { last_item(items)->rbnext = acutBuildList(1070, 9, 0); }, 2},
      {"another application after it",
       [&](resbuf* items) {
         resbuf* last = last_item(items);
         resbuf* rest = last->rbnext;
         last->rbnext = acutBuildList(1001, "OTHER", 1070, 1, 0);
         rbLast(last->rbnext)->rbnext = rest;
       },
       2},
      {"edge codes as a long",
       [](resbuf* items) {
         resbuf* codes = next_item(items);
         const std::int32_t value = codes->resval.rint;
         codes->restype = 1071;
         codes->resval.rlong = value;
       },
       2},
      {"cut short after the neighbours",
       [](resbuf* items) {
         resbuf* third_neighbour = next_item(next_item(next_item(next_item(items))));
         ASSERT_NE(third_neighbour, nullptr);
         acutRelRb(third_neighbour->rbnext);
         third_neighbour->rbnext = nullptr;
       },
       1},
  };
  const auto records = triangle_records;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    acDocManager->ovCloseAll();
    DrawingContexts::instance().reset();
    ASSERT_NE(acDocManager->ovNewDocument(home_ / "Plan.dwg"), nullptr);
    ASSERT_EQ(ads_regapp("OTHER"), RTNORM);
    DtmSurface& surface = make_surface();
    ASSERT_TRUE(load_surface_data(&surface, kLoadForce | kLoadPoints | kLoadTriangles) & kLoadTriangles);
    const auto intact = records(surface);
    ASSERT_EQ(intact.size(), 2u);
    {
      LayerEditScope edit(surface.layer);
      const std::vector<DtmEntityName> faces = select_surface_entities("3DFACE", surface.layer);
      ASSERT_EQ(faces.size(), 2u);
      ResBufPtr list = entget_dtm(faces[0]);
      resbuf* items = dtm_items(list.get());
      ASSERT_NE(items, nullptr);
      c.change(items);
      ASSERT_EQ(ads_entmod(list.get()), RTNORM);
    }
    ASSERT_TRUE(load_surface_data(&surface, kLoadForce | kLoadPoints | kLoadTriangles) & kLoadTriangles);
    EXPECT_EQ(surface.faces_left_out.size(), 2 - c.kept);
    const auto read = records(surface);
    if (c.kept == 2) {
      EXPECT_EQ(read, intact);
    } else {
      ASSERT_EQ(read.size(), 1u);
      EXPECT_EQ(read[0][0], intact[1][0]);  // the second face, its link to the first dropped
    }
  }
}

// A face whose corner lies elsewhere than its point is said and kept; one
// naming a missing point or running clockwise is left out. The points are
// compared as the read leaves them: a y the points' sort makes equal to its
// row's is no longer the y the faces were written with, at each face.
TEST_F(SurfaceStorageTest, FacesDisagreeingWithTheirPointsAreSaidOrLeftOut) {
  struct Case {
    const char* what;
    int point;                        // the point moved with the corners naming it (1-based), or 0
    double point_y;                   // its new y
    std::array<int, 3> face_corners;  // the first face's corners' ids
    int moved_corner;                 // the first face's corner moved (0-based), or -1
    double corner_y;                  // its new y
    const char* said;
    std::size_t times_said;
    std::size_t kept;
  };
  const Case cases[] = {
      {"intact", 0, 0, {1, 2, 3}, -1, 0, nullptr, 0, 2},
      {"corner moved", 0, 0, {1, 2, 3}, 1, 0.5, "\nKoordinate des Bezugspunkts 2 nicht identisch!", 1, 2},
      {"point a row's y apart",
       3,
       10 + 5e-8,
       {1, 2, 3},
       -1,
       0,
       "\nKoordinate des Bezugspunkts 3 nicht identisch!",
       2,
       2},
      {"missing point", 0, 0, {1, 99, 3}, -1, 0, "\nBezugspunkt 99 konnte nicht gefunden werden!", 1, 1},
      {"clockwise", 0, 0, {1, 3, 2}, -1, 0, nullptr, 0, 1},
  };
  const double xyz[][3] = {{0, 0, 1}, {10, 0, 2}, {10, 10, 3}, {0, 10, 4}};  // make_surface's first points
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    acDocManager->ovCloseAll();
    DrawingContexts::instance().reset();
    ASSERT_NE(acDocManager->ovNewDocument(home_ / "Plan.dwg"), nullptr);
    DtmSurface& surface = make_surface();
    {
      LayerEditScope edit(surface.layer);
      if (c.point > 0) {
        const std::vector<DtmEntityName> points = select_surface_entities("POINT", surface.layer);
        ResBufPtr list = entget_dtm(points.at(static_cast<std::size_t>(c.point - 1)));
        rb_find(10, list.get())->resval.rpoint[1] = c.point_y;
        ASSERT_EQ(ads_entmod(list.get()), RTNORM);
      }
      const std::vector<DtmEntityName> faces = select_surface_entities("3DFACE", surface.layer);
      ASSERT_EQ(faces.size(), 2u);
      ResBufPtr list = entget_dtm(faces[0]);
      resbuf* corner = first_item_of(dtm_items(list.get()), 1071);
      for (int k = 0; k < 5; ++k) corner = next_item(corner);
      // The corners where their points lie (a missing point's stays).
      for (int k = 0; k < 3; ++k) {
        ASSERT_NE(corner, nullptr);
        const int id = c.face_corners[static_cast<std::size_t>(k)];
        corner->resval.rlong = id;
        corner = next_item(corner);
        if (id <= 4) std::memcpy(rb_find(10 + k, list.get())->resval.rpoint, xyz[id - 1], sizeof xyz[0]);
      }
      if (c.moved_corner >= 0) rb_find(10 + c.moved_corner, list.get())->resval.rpoint[1] = c.corner_y;
      ASSERT_EQ(ads_entmod(list.get()), RTNORM);
      for (const DtmEntityName& face : faces) {
        if (c.point == 0) break;
        ResBufPtr changed = entget_dtm(face);
        for (int k = 0; k < 4; ++k) {
          resbuf* at = rb_find(10 + k, changed.get());
          if (at->resval.rpoint[0] == xyz[c.point - 1][0] && at->resval.rpoint[1] == xyz[c.point - 1][1])
            at->resval.rpoint[1] = c.point_y;
        }
        ASSERT_EQ(ads_entmod(changed.get()), RTNORM);
      }
    }
    transcript().clear();
    ASSERT_TRUE(load_surface_data(&surface, kLoadForce | kLoadPoints | kLoadTriangles) & kLoadTriangles);
    EXPECT_EQ(surface.triangles->count(), c.kept);
    EXPECT_EQ(surface.faces_left_out.size(), 2 - c.kept);
    const std::string said = transcript().dump();
    std::size_t times = 0;
    for (std::size_t at = said.find("Bezugspunkt"); at != std::string::npos;
         at = said.find("Bezugspunkt", at + 1))
      ++times;
    EXPECT_EQ(times, c.times_said) << said;
    if (c.said) {
      EXPECT_NE(said.find(c.said), std::string::npos) << said;
    }
  }
}

// Points and faces read together are read in one walk where the points
// lie before the faces, as the writers leave them; a point after a face, or
// faces before every point, leave the faces to a walk of their own. Either
// way the same triangles come back, with the faces' messages where a read
// of the triangles alone prints them. A later point can change which y the
// points' sort gives a row: point 2 lies 0.9e-7 above point 1, a row of its
// own once point 6 lies 0.5e-7 below point 1, which takes point 6's y; so
// too where the points before the faces lie against the order of their ids
// (found through the table).
TEST_F(SurfaceStorageTest, FacesReadAlikeWhereverTheirPointsLie) {
  enum class Layout {
    AsWritten,
    PointAfterFaces,
    FacesBeforePoints,
    LaterPointStartsTheRow,
    IdsBackwardsToo
  };
  for (const Layout layout : {Layout::AsWritten, Layout::PointAfterFaces, Layout::FacesBeforePoints,
                              Layout::LaterPointStartsTheRow, Layout::IdsBackwardsToo}) {
    SCOPED_TRACE(static_cast<int>(layout));
    acDocManager->ovCloseAll();
    DrawingContexts::instance().reset();
    ASSERT_NE(acDocManager->ovNewDocument(home_ / "Plan.dwg"), nullptr);
    DtmSurface& surface = make_surface();
    ASSERT_TRUE(load_surface_data(&surface, kLoadForce | kLoadPoints) & kLoadPoints);
    {
      LayerEditScope edit(surface.layer);
      // The first face's second corner off its point: a message, the face
      // kept (with a row started by a later point, point 1's messages).
      const bool row = layout == Layout::LaterPointStartsTheRow || layout == Layout::IdsBackwardsToo;
      const std::vector<DtmEntityName> faces = select_surface_entities("3DFACE", surface.layer);
      ASSERT_EQ(faces.size(), 2u);
      ResBufPtr list = entget_dtm(faces[0]);
      if (!row) rb_find(11, list.get())->resval.rpoint[1] = 0.5;
      ASSERT_EQ(ads_entmod(list.get()), RTNORM);
      if (row) {
        for (DtmPoint* p : surface.points->points()) {
          if (p->element_id != 2) continue;
          ResBufPtr point = entget_dtm(p->point_entity);
          rb_find(10, point.get())->resval.rpoint[1] = 0.9e-7;
          ASSERT_EQ(ads_entmod(point.get()), RTNORM);
        }
        ResBufPtr second = entget_dtm(faces[1]);
        for (resbuf* face : {list.get(), second.get()}) {
          for (int k = 0; k < 4; ++k) {
            resbuf* at = rb_find(10 + k, face);
            if (at->resval.rpoint[0] == 10 && at->resval.rpoint[1] == 0) at->resval.rpoint[1] = 0.9e-7;
          }
        }
        ASSERT_EQ(ads_entmod(second.get()), RTNORM);
        list = entget_dtm(faces[0]);
        for (int k = 0; k < 4; ++k) {
          resbuf* at = rb_find(10 + k, list.get());
          if (at->resval.rpoint[0] == 10 && at->resval.rpoint[1] == 0) at->resval.rpoint[1] = 0.9e-7;
        }
        ASSERT_EQ(ads_entmod(list.get()), RTNORM);
      }
      if (layout == Layout::IdsBackwardsToo) {
        // Points 5 to 1 written again, then the faces behind them.
        std::vector<DtmPoint*> backwards;
        for (DtmPoint* p : surface.points->points())
          if (p->element_id <= 5) backwards.push_back(p);
        std::sort(backwards.begin(), backwards.end(),
                  [](const DtmPoint* a, const DtmPoint* b) { return a->element_id > b->element_id; });
        for (DtmPoint* p : backwards) {
          if (p->element_id == 2) p->y = 0.9e-7;  // as moved above
          ASSERT_TRUE(erase_entities({p->point_entity}));
          ASSERT_TRUE(write_survey_point(*p, surface.layer));
        }
        for (const DtmEntityName& face : faces) {
          ResBufPtr again = entget_dtm(face);
          ASSERT_TRUE(erase_entities({face}));
          ASSERT_EQ(ads_entmake(again.get()), RTNORM);
        }
      }
      // Points written again land behind the faces.
      std::vector<DtmPoint*> moved;
      for (DtmPoint* p : surface.points->points())
        if (layout == Layout::FacesBeforePoints || (layout != Layout::AsWritten && p->element_id == 6))
          moved.push_back(p);
      for (DtmPoint* p : moved) {
        if (row) p->y = -0.5e-7;
        ASSERT_TRUE(erase_entities({p->point_entity}));
        ASSERT_TRUE(write_survey_point(*p, surface.layer));
      }
    }
    ASSERT_TRUE(load_surface_data(&surface, kLoadForce | kLoadPoints) & kLoadPoints);
    transcript().clear();
    ASSERT_TRUE(load_surface_data(&surface, kLoadTriangles) & kLoadTriangles);
    const std::string alone = transcript().dump();
    const auto expected = triangle_records(surface);
    ASSERT_EQ(expected.size(), 2u);
    const bool row = layout == Layout::LaterPointStartsTheRow || layout == Layout::IdsBackwardsToo;
    EXPECT_NE(alone.find(row ? "\nKoordinate des Bezugspunkts 1 nicht identisch!"
                             : "\nKoordinate des Bezugspunkts 2 nicht identisch!"),
              std::string::npos)
        << alone;
    if (row) {
      EXPECT_EQ(alone.find("Bezugspunkts 2"), std::string::npos) << alone;
    }

    transcript().clear();
    ASSERT_TRUE(load_surface_data(&surface, kLoadForce | kLoadPoints | kLoadTriangles) & kLoadTriangles);
    const std::string together = transcript().dump();
    EXPECT_EQ(triangle_records(surface), expected);
    const std::size_t faces_said = together.find("Lese Fl");
    ASSERT_NE(faces_said, std::string::npos) << together;
    EXPECT_NE(together.find("Punkte eingelesen"), std::string::npos) << together;
    EXPECT_LT(together.find("Punkte eingelesen"), faces_said) << together;
    EXPECT_EQ(together.substr(faces_said), alone.substr(alone.find("Lese Fl"))) << together;
  }
}

// A TIN's faces find their corner points however the points' ids run: one
// after the other over several blocks of records, from far up, backwards,
// spread, or with a gap. A corner found wrong or not at all is a message
// and a face left out.
TEST_F(SurfaceStorageTest, FacesFindTheirCornersHoweverThePointsIdsRun) {
  constexpr std::uint32_t kSide = 45;  // 2025 points
  constexpr std::uint32_t kCount = kSide * kSide;
  struct Case {
    const char* layer;
    std::function<std::uint32_t(std::uint32_t)> id;  // of the i-th point written
  };
  const Case cases[] = {
      {"STEP", [](std::uint32_t i) { return i + 1; }},
      {"FARUP", [](std::uint32_t i) { return i + 4000000000u; }},
      {"BACKWARDS", [](std::uint32_t i) { return kCount - i; }},
      {"SPREAD", [](std::uint32_t i) { return 1000 * i + 3; }},
      {"GAP", [](std::uint32_t i) { return i < kCount / 2 ? i + 1 : i + 2; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layer);
    DtmSurface* surface = new_surface(c.layer, c.layer);
    ASSERT_NE(surface, nullptr);
    auto points = std::make_unique<DtmPointArray>();
    std::uint32_t highest = 0;
    for (std::uint32_t i = 0; i < kCount; ++i) {
      DtmPoint& p = points->add();
      p.x = 3.0 * (i % kSide) + 0.001 * (i % 7);
      p.y = 2.0 * (i / kSide) + 0.001 * (i % 5);
      p.z = 0.5 * i;
      p.element_id = c.id(i);
      highest = std::max(highest, p.element_id);
    }
    write_points(*points, surface->layer, true);
    surface_id(*surface, highest);
    std::vector<DtmPoint*> order(points->points().begin(), points->points().end());
    sort_points_yx(order);
    TinLog log;
    auto tin = triangulate_points(order, log);
    ASSERT_TRUE(tin);
    write_tin(*tin, *surface);

    transcript().clear();
    ASSERT_TRUE(load_surface_data(surface, kLoadForce | kLoadPoints | kLoadTriangles) & kLoadTriangles);
    EXPECT_EQ(surface->triangles->count(), tin->count());
    EXPECT_TRUE(surface->faces_left_out.empty());
    const std::string said = transcript().dump();
    EXPECT_EQ(said.find("Bezugspunkt"), std::string::npos) << said.substr(0, 2000);
    // Every link comes back, each naming a triangle that links back.
    EXPECT_EQ(said.find("Dreick nicht zuzuordnen!"), std::string::npos) << said.substr(0, 2000);
    const auto links_of = [](const DtmTriangleArray& triangles) {
      std::size_t links = 0;
      for (const DtmTriangle& t : triangles.triangles())
        for (const DtmTriangle* n : t.neighbours) {
          if (!n) continue;
          ++links;
          EXPECT_NE(std::find(n->neighbours.begin(), n->neighbours.end(), &t), n->neighbours.end());
        }
      return links;
    };
    EXPECT_EQ(links_of(*surface->triangles), links_of(*tin));
  }
}

// Three triangles in a fan; the first triangle of the array has two hull edges.
TEST_F(SurfaceStorageTest, HullKeepsEveryCornerWhenTheStartTriangleHasTwoHullEdges) {
  DtmSurface surface;
  surface.points = std::make_unique<DtmPointArray>();
  const double xy[][2] = {{0, 0}, {10, 0}, {12, 8}, {5, 12}, {-2, 8}};
  std::vector<DtmPoint*> p;
  for (std::uint32_t i = 0; i < 5; ++i) {
    DtmPoint& point = surface.points->add();
    point.x = xy[i][0];
    point.y = xy[i][1];
    point.element_id = i + 1;
    p.push_back(&point);
  }
  surface.triangles = std::make_unique<DtmTriangleArray>(3);
  DtmTriangle& t1 = *surface.triangles->slot(1);
  DtmTriangle& t2 = *surface.triangles->slot(2);
  DtmTriangle& t3 = *surface.triangles->slot(3);
  t1.corners = {p[0], p[1], p[2]};  // edges 0 and 1 on the hull
  t2.corners = {p[0], p[2], p[3]};
  t3.corners = {p[0], p[3], p[4]};
  t1.neighbours = {nullptr, nullptr, &t2};
  t2.neighbours = {&t1, nullptr, &t3};
  t3.neighbours = {&t2, nullptr, nullptr};
  const DtmHull* hull = build_hull(surface);
  ASSERT_NE(hull, nullptr);
  std::vector<std::uint32_t> ids;
  for (const DtmHullNode& node : *hull) ids.push_back(node.point->element_id);
  ASSERT_EQ(ids.size(), 5u);
  std::rotate(ids.begin(), std::find(ids.begin(), ids.end(), 1u), ids.end());
  EXPECT_EQ(ids, (std::vector<std::uint32_t>{1, 5, 4, 3, 2}));
}

TEST_F(SurfaceStorageTest, DefinitionBlockComesFromTheLibraryWithItsIdentifiers) {
  // The product's library is on the host's search path: the block drawing
  // is inserted and its reference erased again.
  resbuf echo;
  ASSERT_EQ(ads_getvar("CMDECHO", &echo), RTNORM);
  EXPECT_EQ(ensure_definition_block(), 3);
  EXPECT_TRUE(entities_of("INSERT").empty());
  resbuf echo_after;
  ASSERT_EQ(ads_getvar("CMDECHO", &echo_after), RTNORM);
  EXPECT_EQ(echo_after.resval.rint, echo.resval.rint);
  std::vector<std::string> tags;
  for (const DtmAttributeTemplate& t : attribute_templates()) {
    tags.push_back(t.tag + "|" + t.prompt + "|" + t.default_value);
  }
  EXPECT_EQ(tags, (std::vector<std::string>{"PROJEKT|Projekt|-", "BEARBEITER|Bearbeiter|-",
                                            "HOEHENBEZUG|H\xF6henbezug|NHN"}));
  EXPECT_EQ(ensure_definition_block(), 1);
  EXPECT_EQ(attribute_templates().size(), 3u);

  // Neu opens the dialog with the identifiers; one is given a value.
  driver_->click("1081")
      .set("1028", "Bestand")
      .set("1046", "GL1")
      .select("1097", "#2")
      .set("1095", "DHHN2016")
      .click("OK");
  driver_->select("1071", "#0").click("OK");
  cmd_select_surface();
  EXPECT_TRUE(transcript().contains(TranscriptKind::Dialog, "open dialog 120"));
  save_and_reopen();
  ensure_surfaces_read();
  ASSERT_EQ(working_surfaces().surfaces.size(), 1u);
  const DtmSurface& surface = *working_surfaces().surfaces.front();
  ASSERT_EQ(surface.attributes.size(), 3u);
  std::vector<std::string> values;
  for (const DtmAttribute& a : surface.attributes) {
    values.push_back(a.tag + "=" + a.value);
    EXPECT_FALSE(a.attrib.none()) << a.tag;
  }
  EXPECT_EQ(values, (std::vector<std::string>{"PROJEKT=-", "BEARBEITER=-", "HOEHENBEZUG=DHHN2016"}));
}

// The identifiers belong to each drawing's own definition block: a second
// drawing with another block does not change the first one's.
TEST_F(SurfaceStorageTest, EachDrawingKeepsTheIdentifiersOfItsOwnDefinitionBlock) {
  switch_drawing_context();
  EXPECT_EQ(ensure_definition_block(), 3);  // the library's block, three identifiers
  AcApDocument* second = acDocManager->ovNewDocument(home_ / "Zweiter.dwg");
  ASSERT_NE(second, nullptr);
  acDocManager->activateDocument(second);
  switch_drawing_context();
  core::uninstall();
  EXPECT_EQ(ensure_definition_block(), 2);  // no library: an empty block
  core::install();
  EXPECT_TRUE(attribute_list_from_template().empty());

  acDocManager->activateDocument(document_);
  switch_drawing_context();
  std::vector<std::string> tags;
  for (const DtmAttribute& a : attribute_list_from_template()) tags.push_back(a.tag + "=" + a.value);
  EXPECT_EQ(tags, (std::vector<std::string>{"PROJEKT=-", "BEARBEITER=-", "HOEHENBEZUG=NHN"}));
}

// A surface read from the drawing is refused when its name or layer is one
// the list has in any letter case, umlauts included.
TEST_F(SurfaceStorageTest, ReadSurfacesClashInAnyLetterCase) {
  ASSERT_NE(new_surface("GEL\xC4NDE", "H\xF6he"), nullptr);
  auto surface = [](const char* layer, const char* name) {
    auto made = std::make_unique<DtmSurface>();
    made->layer = layer;
    made->name = name;
    return made;
  };
  EXPECT_EQ(add_surface(surface("ANDERS", "H\xD6HE")), 0);
  EXPECT_EQ(add_surface(surface("gel\xE4nde", "Neu")), 0);
  EXPECT_NE(add_surface(surface("ANDERS", "Hoehe")), 0);
  // The Windows-1252 pairs outside the Latin-1 letters too (\x8A/\x9A).
  EXPECT_NE(add_surface(surface("\x8A"
                                "ACHT",
                                "Schacht")),
            0);
  EXPECT_EQ(add_surface(surface("\x9A"
                                "acht",
                                "Zeche")),
            0);
}

// Every kind a computation records reaches the user: the zoom to where it
// failed and the text for the TIN dump file too.
TEST_F(SurfaceStorageTest, ReplayShowsEveryKindOfEvent) {
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(home_.path());  // the dump file goes to the current folder
  TinLog log;
  log.message("\nMeldung");
  log.zoom(100.0, 200.0, 120.0, 220.0);
  log.marker("RLFERROR", 110.0, 210.0, 5.0, 1);
  log.vector(0.0, 0.0, 1.0, 1.0, 2);
  log.dump("\nFehler beim Rewind\nKette");
  log.dump("\nzweiter");
  replay_log(log);
  std::filesystem::current_path(before);

  EXPECT_TRUE(transcript().contains(TranscriptKind::Output, "Meldung"));
  double centre[2] = {0, 0};
  resbuf view{};
  ASSERT_EQ(ads_getvar("VIEWCTR", &view), RTNORM);
  centre[0] = view.resval.rpoint[0];
  centre[1] = view.resval.rpoint[1];
  EXPECT_DOUBLE_EQ(centre[0], 110.0);
  EXPECT_DOUBLE_EQ(centre[1], 210.0);
  EXPECT_EQ(entities_of("CIRCLE").size(), 1u);
  EXPECT_EQ(test::readBytes(home_ / kTinDumpFile), "\r\nFehler beim Rewind\r\nKette\r\nzweiter");
}

TEST_F(SurfaceStorageTest, WithoutTheLibraryTheDefinitionBlockIsMadeEmpty) {
  core::uninstall();
  EXPECT_EQ(ensure_definition_block(), 2);
  core::install();
  EXPECT_TRUE(attribute_templates().empty());
  EXPECT_EQ(ensure_definition_block(), 1);
  EXPECT_TRUE(attribute_templates().empty());
}

TEST_F(SurfaceStorageTest, DialogCreatesRenamesAndMovesASurface) {
  // Neu: a surface is made in the dialog and chosen; OK writes it.
  driver_->click("1081").set("1028", u8s(u8"Gelände")).set("1046", "GL1").click("OK");
  driver_->select("1071", "#0").click("OK");
  cmd_select_surface();
  ASSERT_EQ(working_surfaces().surfaces.size(), 1u);
  DtmSurface* made = working_surfaces().current;
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->name, "Gelände");
  EXPECT_EQ(made->layer, "GL1");

  // Eigenschaften: rename and move to another layer.
  driver_->select("1071", "#0").click("1085").set("1028", "Neu").set("1046", "GL2").click("OK").click("OK");
  cmd_select_surface();
  free_surface_list();
  ensure_surfaces_read();
  ASSERT_EQ(working_surfaces().surfaces.size(), 1u);
  EXPECT_EQ(working_surfaces().surfaces.front()->name, "Neu");
  EXPECT_EQ(working_surfaces().surfaces.front()->layer, "GL2");
}

TEST_F(SurfaceStorageTest, RenameToAnotherRowsNameIsRefused) {
  new_surface("L1", "A");
  new_surface("L2", "B");
  driver_->select("1071", "A").click("1085").set("1028", "B").click("OK").box(IDOK).click("OK");
  cmd_select_surface();
  free_surface_list();
  ensure_surfaces_read();
  EXPECT_NE(find_surface_by_name("A"), nullptr);
  EXPECT_EQ(
      transcript().texts(TranscriptKind::MessageBox),
      (std::vector<std::string>{
          u8s(u8"Altivex Warnung: Der Name ist bereits für eine andere Fläche vergeben. [OK] (warning)"),
          "-> OK"}));
}

// Each surface dialog has its help button and its logo, which opens the
// home page.
TEST_F(SurfaceStorageTest, EverySurfaceDialogHasHelpAndTheLogo) {
  int helped = 0;
  registerLispBuiltin("ovax_help", [&] {
    ++helped;
    return acedRetT();
  });
  const std::vector<std::function<void()>> dialogs = {
      [] { cmd_select_surface(); },
      [] {
        std::string name = "A", layer = "LA", file;
        surface_definition_dialog(name, layer, file);
      },
      [] {
        std::string name = "A", layer = "LA";
        std::vector<DtmAttribute> attributes(1);
        attributes[0].tag = "NR";
        surface_attribute_dialog(name, layer, attributes);
      },
      [] {
        CSfMSel dialog;
        dialog.DoModal();
      },
  };
  for (std::size_t i = 0; i < dialogs.size(); ++i) {
    transcript().clear();
    driver_->click("1002").click("1376").click("Cancel");
    dialogs[i]();
    EXPECT_EQ(driver_->pending(), 0u) << i;
    EXPECT_EQ(helped, static_cast<int>(i) + 1);
    EXPECT_TRUE(transcript().contains(TranscriptKind::Shell, "open https://")) << i << transcript().dump();
  }
  core::install();
}

// "Datei.." offers surface files and takes only one that is there.
TEST_F(SurfaceStorageTest, TheFileOfASurfaceMustExist) {
  const std::string there = home_ / "hang.rlf";
  test::writeBytes(there, "RLF3.000");
  driver_->click("1222").file(home_ / "fehlt.rlf").box(IDOK).file(there).click("OK");
  std::string name = "A", layer = "LA", file;
  ASSERT_EQ(surface_definition_dialog(name, layer, file), 1);
  EXPECT_EQ(driver_->pending(), 0u);
  EXPECT_EQ(file, there);
  EXPECT_TRUE(transcript().contains(TranscriptKind::FileDialog,
                                    u8s(u8"(Altivex Flächendatei (*.rlf)|*.rlf|Alle Dateien (*.*)|*.*||)")))
      << transcript().dump();
  EXPECT_TRUE(transcript().contains(TranscriptKind::MessageBox, "File not found"));
}

// A path typed into the field with "Zuordnen" ticked is held to the same:
// OK names the missing file and keeps the dialog open for another path.
TEST_F(SurfaceStorageTest, ATypedFileOfASurfaceMustExistAtOk) {
  const std::string there = home_ / "hang.rlf";
  test::writeBytes(there, "RLF3.000");
  const std::string missing = home_ / "fehlt.rlf";
  driver_->set("1220", missing).set("1208", "on").click("OK").box(IDOK);
  driver_->set("1220", there).click("OK");
  std::string name = "A", layer = "LA", file;
  ASSERT_EQ(surface_definition_dialog(name, layer, file), 1);
  EXPECT_EQ(driver_->pending(), 0u);
  EXPECT_EQ(file, there);
  EXPECT_TRUE(transcript().contains(TranscriptKind::MessageBox, "Dateibezug " + missing + " nicht gefunden"))
      << transcript().dump();
}

TEST(SurfaceOrder, SelectedRowsMoveOnePlaceEitherWay) {
  struct Case {
    bool up;
    std::vector<bool> selected;
    std::vector<int> expected;
  };
  const std::vector<Case> cases = {
      {true, {false, true, true, false}, {1, 2, 0, 3}},
      {false, {false, true, true, false}, {0, 3, 1, 2}},
      {false, {false, false, false, true}, {0, 1, 2, 3}},
      {true, {true, false, true, false}, {0, 2, 1, 3}},
  };
  for (const Case& c : cases) {
    std::vector<int> order = {0, 1, 2, 3};
    std::vector<bool> selected = c.selected;
    move_selected(order, selected, c.up);
    EXPECT_EQ(order, c.expected);
  }
}

}  // namespace
}  // namespace ov::terrain
