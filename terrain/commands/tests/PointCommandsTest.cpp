// Survey points in a drawing: one point written with its data, removed and
// found by number; the point commands run on a small stored surface with
// scripted answers, checked on the entities they write, what they print,
// and, where it matters, after a DXF save and reopen; the commands bound in
// the relief module.
#include "terrain/commands/PointCommands.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/cad/ads/EntityList.h"
#include "platform/cad/ads/SelectionSet.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/dxf/DxfFile.h"
#include "platform/cad/ed/HostCommands.h"
#include "platform/cad/ed/Selection.h"
#include "platform/win/CrtRandom.h"
#include "terrain/commands/tests/PointCommandsFixture.h"
#include "terrain/host/DrawingContext.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/HostUtilities.h"
#include "terrain/host/LayerLock.h"
#include "terrain/host/tests/ShellFixture.h"
#include "terrain/store/DtmData.h"
#include "terrain/store/SurfaceStorage.h"
#include "terrain/store/SurveyPoints.h"
#include "terrain/store/tests/DrawingQueries.h"

namespace ov::terrain {
namespace {

using test::codes_of;
using test::dtm_items_of;
using test::DtmItems;
using test::entities_of;
using test::u8s;
using PointCommandsTest = test::PointCommandsFixture;

// Each case sets the point number another way and expects three data items in fixed order: element
// id, number, code. The number's group tells its kind: 1071 for an integer, 1040 for a real, 1000
// for a text, short or long. The last case marks a long text without supplying one, which is
// stored as "-".
TEST_F(PointCommandsTest, SurveyPointCarriesItsNumberInTheGroupOfItsKind) {
  struct Case {
    const char* why;
    void (*set)(DtmPoint&);
    DtmItems data;
  } cases[] = {
      {"integer", [](DtmPoint& p) { p.set_integer_number(-12); }, {{1071, "9"}, {1071, "-12"}, {1070, "5"}}},
      {"real", [](DtmPoint& p) { p.set_real_number(7.25); }, {{1071, "9"}, {1040, "7.25"}, {1070, "5"}}},
      {"short text",
       [](DtmPoint& p) { p.set_text_number("K 7"); },
       {{1071, "9"}, {1000, "K 7"}, {1070, "5"}}},
      {"long text",
       [](DtmPoint& p) { p.set_text_number("Grenzstein 12"); },
       {{1071, "9"}, {1000, "Grenzstein 12"}, {1070, "5"}}},
      {"missing long text",
       [](DtmPoint& p) { p.flags = static_cast<std::uint32_t>(PointNumberKind::LongText); },
       {{1071, "9"}, {1000, "-"}, {1070, "5"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    DtmPoint point;
    point.x = 1;
    point.y = 2;
    point.z = 3;
    point.element_id = 9;
    // The number comes before the code because the last case assigns the whole flags word; done
    // afterwards, that assignment would overwrite anything the other setters keep there.
    c.set(point);
    point.set_point_code(5);
    ASSERT_TRUE(write_survey_point(point, "MESSUNG"));
    // Read back through the entity name that the write left in the point, so the checks see the
    // drawing's data and not the record in memory.
    ResBufPtr list = entget_dtm(point.point_entity);
    ASSERT_TRUE(list);
    // The item at index 1 of the expected data is the number, so its group code is the one place
    // where the list differs from case to case.
    EXPECT_EQ(codes_of(list.get()), (std::vector<int>{0, 8, 10, 210, -3, 1001, 1071, c.data[1].first, 1070}));
    EXPECT_EQ(text_of(rb_find(8, list.get())), "MESSUNG");
    EXPECT_EQ(rb_find(10, list.get())->resval.rpoint[2], 3.0);
    EXPECT_EQ(dtm_items_of(list.get()), c.data);
  }
}

// Removal has to reach both the loaded array and the drawing, and the return value tells whether a
// point was removed: 1 for a point of the array, 0 for a pointer that is not in it.
TEST_F(PointCommandsTest, RemovedPointLeavesArrayAndDrawing) {
  DtmSurface& surface = make_surface();
  // Not loaded yet: remove_point loads the points itself, so only a point
  // of the loaded array can be named; a foreign record changes nothing.
  DtmPoint foreign;
  EXPECT_EQ(remove_point(surface, &foreign), 0);
  ASSERT_TRUE(surface.points);
  ASSERT_EQ(surface.points->count(), 5u);
  // Slots count from 1 and the loaded array is sorted by y, then x: ids 1, 2, 5, 4, 3. The point
  // made last therefore sits in slot 3, and id 4 follows it.
  DtmPoint* middle = surface.points->slot(3);  // (5,5), id 5
  DtmPoint* after = surface.points->slot(4);
  EXPECT_EQ(middle->element_id, 5u);
  EXPECT_EQ(remove_point(surface, middle), 1);
  EXPECT_EQ(surface.points->count(), 4u);
  // The array closes the gap: the record from slot 4 moves down to slot 3 and keeps its address,
  // so pointers to the remaining points still hold.
  EXPECT_EQ(surface.points->slot(3), after);
  // The pointer no longer matches an entry, so a repeated removal reports 0 and leaves the other
  // four points alone.
  EXPECT_EQ(remove_point(surface, middle), 0);
  EXPECT_EQ(points_by_id().count(5), 0u);
  EXPECT_EQ(points_by_id().size(), 4u);
}

// The search compares the number as printed, so an integer, a real and a text are all found by a
// string. A hit also prints the point with its coordinates.
TEST_F(PointCommandsTest, PointFoundByItsPrintedNumber) {
  DtmSurface& surface = make_surface();
  load_surface_data(&surface, kLoadPoints);
  const DtmPoint* found = find_point_by_number(surface.points->points(), "A7");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->element_id, 3u);
  EXPECT_TRUE(printed("\nPunkt:A7 10 10 12")) << output();
  EXPECT_EQ(find_point_by_number(surface.points->points(), "2.5")->element_id, 2u);
  // The whole text must match; "A" is merely the start of "A7" and finds nothing.
  EXPECT_EQ(find_point_by_number(surface.points->points(), "A"), nullptr);
  // A null entry is reported with its position counted from 1, so index 1 appears as P[2], and is
  // then passed over. The two points around it are 1001 and 2.5, so the search for "A7" runs to
  // the end.
  std::vector<DtmPoint*> gap = {surface.points->slot(1), nullptr, surface.points->slot(2)};
  EXPECT_EQ(find_point_by_number(gap, "A7"), nullptr);
  EXPECT_TRUE(printed("\n P[2]== NULL !!!!! "));
}

// The answer is a start value and the first point gets the number after it. Enter counts as 0;
// "-7.9" loses its fraction and its sign, giving start 7 and first number 8.
TEST_F(PointCommandsTest, RenumberingRewritesTheNumberGroupInYOrder) {
  const struct {
    const char* answer;
    int first;
  } cases[] = {{"", 1}, {"0", 1}, {"-7.9", 8}, {"100", 101}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    // Each case needs a fresh drawing, since a run replaces the original mix of number kinds with
    // integers. The drawing contexts are reset too, so no surface from the closed drawing is
    // carried over.
    acDocManager->ovCloseAll();
    DrawingContexts::instance().reset();
    ASSERT_NE(acDocManager->ovNewDocument(home_ / "Plan.dwg"), nullptr);
    transcript().clear();
    make_surface();
    driver_->type(c.answer);
    cmd_renumber_points();
    EXPECT_TRUE(printed(u8s(u8"\nAktive Fläche:Urgelände"))) << output();
    EXPECT_TRUE(printed(u8s(u8"\n5 Punkte der Fläche Urgelände werden neu nummeriert : Startwert ") +
                        std::to_string(c.first - 1)));
    EXPECT_TRUE(printed("\n5 Punkte wurden renummeriert."));
    // By y, then x: ids 1 (0,0), 2 (10,0), 5 (5,5), 4 (0,10), 3 (10,10);
    // texts and reals became integers, codes stayed.
    const auto points = points_by_id();
    const int order[] = {1, 2, 5, 4, 3};
    for (int k = 0; k < 5; ++k) {
      const int id = order[k];
      // The element id in front is unchanged by renumbering; the second item alone takes the new
      // value. With start 100, id 5 is third in order and gets 103, still with code 3.
      EXPECT_EQ(points.at(id), (DtmItems{{1071, std::to_string(id)},
                                         {1071, std::to_string(c.first + k)},
                                         {1070, id == 5 ? "3" : "0"}}))
          << id;
    }
  }
  // The new numbers are the drawing's: they read back after a reopen.
  save_and_reopen();
  // The surface has to be fetched again, because the reopen closed the document and reset the
  // contexts that the earlier reference belonged to.
  DtmSurface& surface = open_surface();
  ASSERT_TRUE(load_surface_data(&surface, kLoadPoints) & kLoadPoints);
  std::vector<int> numbers;
  for (const DtmPoint* p : surface.points->points()) {
    EXPECT_EQ(p->number_kind(), PointNumberKind::Integer);
    numbers.push_back(p->integer_number());
  }
  // The last case started at 100, and loading sorts by y and x as the numbering did, so the
  // numbers come back ascending without a sort here.
  EXPECT_EQ(numbers, (std::vector<int>{101, 102, 103, 104, 105}));
}

TEST_F(PointCommandsTest, RenumberingReachesALayerTheUserLocked) {
  make_surface();
  ASSERT_TRUE(test::set_layer_flags("GELAENDE", 4));  // locked, while the module's locking is off
  driver_->enter();
  cmd_renumber_points();
  EXPECT_TRUE(printed("\n5 Punkte wurden renummeriert.")) << output();
  // Enter starts at 0, and id 3 at (10,10) is last in y, x order, so it holds the fifth number if
  // the run got through all the points.
  EXPECT_EQ(points_by_id().at(3)[1], (std::pair<int, std::string>{1071, "5"}));
  EXPECT_EQ(test::layer_flags("GELAENDE") & 4, 4);  // the user's lock stays
}

// Numbering begins at start + 1, so with this start the third point would still get 2147483647 and
// the next would not fit. The range has to be checked for the whole run before the first write.
TEST_F(PointCommandsTest, RenumberingRefusesAStartBeyondTheNumberRange) {
  make_surface();
  driver_->type("2147483644");  // the fifth point would pass 2^31 - 1
  cmd_renumber_points();
  EXPECT_TRUE(printed(u8s(u8"\nStartwert zu groß. Abbruch"))) << output();
  // Id 1 would be the first point rewritten; its old number 1001 shows that the refusal came
  // before any change.
  EXPECT_EQ(points_by_id().at(1)[1], (std::pair<int, std::string>{1071, "1001"}));
}

// A selection may mix entities. Points that do not yet belong to the surface are copied into it
// with new ids, while a line and a point the surface already has are left out of the count.
TEST_F(PointCommandsTest, TakingPointsAddsForeignPointsToTheSurface) {
  make_surface();
  const double at[3] = {3, 4, 5};
  const double at2[3] = {6, 7, 8};
  const double at3[3] = {9, 1, 2};
  const double end[3] = {20, 20, 0};
  // A point elsewhere without data, one elsewhere with the data of another
  // surface, one on the surface layer without data, a surface point, a line.
  const std::string plain = make(ResBufPtr(acutBuildList(RTDXF0, "POINT", 8, "FREMD", 10, at, 0)));
  const std::string other = make(ResBufPtr(acutBuildList(RTDXF0, "POINT", 8, "FREMD", 10, at2, -3, 1001,
                                                         kDtmApp, 1071, 77, 1000, "K7", 1070, 16384 + 9, 0)));
  const std::string loose = make(ResBufPtr(acutBuildList(RTDXF0, "POINT", 8, "GELAENDE", 10, at3, 0)));
  const std::string line = make(ResBufPtr(acutBuildList(RTDXF0, "LINE", 8, "FREMD", 10, at, 11, end, 0)));
  std::string surface_point;
  for (const auto& list : entities_of("POINT"))
    if (text_of(rb_find(8, list.get())) == "GELAENDE" && has_dtm_data(list.get()))
      surface_point = "#" + text_of(rb_find(5, list.get()));

  // Five picks, Enter to close the selection, then 100 as the first automatic number. Three of the
  // picks qualify: plain, other and loose.
  driver_->type(plain).type(surface_point).type(other).type(line).type(loose).enter().type("100");
  cmd_take_points_window();
  EXPECT_TRUE(printed(u8s(u8"\n Fläche enthält bereits 5 Punkte "))) << output();
  EXPECT_TRUE(printed(u8s(u8"\n3 Punkte übertragen")));
  EXPECT_TRUE(printed(u8s(u8"\nübertrage 3 Punkte..")));
  EXPECT_TRUE(printed("\rErweitere Punktanzahl von 5 auf 8 "));
  EXPECT_TRUE(printed("\nGesamt: 8 Punkte "));
  EXPECT_TRUE(printed(u8s(u8"\rFläche Urgelände enthält 8 Punkte.")));

  // New ids in selection order; numbers from the automatic count or the data.
  const auto points = points_by_id();
  EXPECT_EQ(points.at(6), (DtmItems{{1071, "6"}, {1071, "100"}, {1070, "0"}}));
  // This point brings its number K7 along and uses up no automatic one, so the next point gets 101
  // and not 102. Its stored code value 16393 arrives as 9, without the 16384.
  EXPECT_EQ(points.at(7), (DtmItems{{1071, "7"}, {1000, "K7"}, {1070, "9"}}));
  EXPECT_EQ(points.at(8), (DtmItems{{1071, "8"}, {1071, "101"}, {1070, "0"}}));
  // The picked entities stay; the new ones lie on the surface layer.
  EXPECT_EQ(entities_of("POINT").size(), 5u + 3u + 3u);
  // The source entity keeps its id 77 and the full value 16393; the reduced code is written to the
  // copy alone.
  EXPECT_EQ(points.at(77), (DtmItems{{1071, "77"}, {1000, "K7"}, {1070, "16393"}}));
  DtmSurface& surface = *working_surfaces().current;
  EXPECT_EQ(surface.points->count(), 8u);
  EXPECT_TRUE(is_sorted_yx(surface.points->points()));
  // Passing 0 reads the surface's last element id, which must have moved on with the three new
  // points or later ids would collide.
  EXPECT_EQ(surface_id(surface, 0), 8u);

  // The automatic number goes on from where the last run left it.
  const double at4[3] = {4, 4, 4};
  const std::string more = make(ResBufPtr(acutBuildList(RTDXF0, "POINT", 8, "FREMD", 10, at4, 0)));
  // The first Enter closes the selection, the second accepts the proposed number, which is 102
  // because 101 was the last one given.
  driver_->type(more).enter().enter();
  cmd_take_points_window();
  EXPECT_TRUE(printed(u8s(u8"\nNichtnummerierte Punkte automatisch nummerieren ab: <102>")));
  EXPECT_EQ(points_by_id().at(9), (DtmItems{{1071, "9"}, {1071, "102"}, {1070, "0"}}));
  EXPECT_EQ(surface.points->count(), 9u);
}

// Entered points are written straight to the drawing. With the TIN present, ids 6 and 7 belong to
// its triangles, so the first new point gets 8.
TEST_F(PointCommandsTest, ManualPointsGoToTheDrawingWithNewIds) {
  DtmSurface& surface = make_surface(true);
  load_surface_data(&surface, kLoadPoints | kLoadTriangles);
  // Enter takes the proposed number; "50" sets it; Enter at "Punkt:" ends.
  driver_->enter().type("1,2,3").type("50").type("4,5,6").enter().enter();
  cmd_input_points();
  EXPECT_TRUE(transcript().contains(TranscriptKind::Alert, "TIN wird durch Punkteingabe ung"));
  EXPECT_TRUE(printed("\nQuit / Punktnummer <1>"));
  // The proposal follows the last number used, so 50 leads to 51; it does not look at the
  // surface's own numbers, of which 1001 is the largest.
  EXPECT_TRUE(printed("\nQuit / Punktnummer <51>"));
  const auto points = points_by_id();
  EXPECT_EQ(points.at(8), (DtmItems{{1071, "8"}, {1071, "1"}, {1070, "0"}}));
  EXPECT_EQ(points.at(9), (DtmItems{{1071, "9"}, {1071, "50"}, {1070, "0"}}));
  EXPECT_EQ(points.size(), 7u);
  // The id of the third, unfinished point is used up; the memory is unchanged.
  EXPECT_EQ(surface_id(surface, 0), 10u);
  EXPECT_EQ(surface.points->count(), 5u);

  // Without a current surface the points go to the current layer, ids from
  // 0; the proposal after the largest number wraps around.
  working_surfaces().current = nullptr;
  driver_->type("7").type("1,1,1").type("2147483647").type("2,2,2").type("q");
  cmd_input_points();
  EXPECT_TRUE(printed("\nQuit / Punktnummer <-2147483648>"));
  std::vector<DtmItems> on_layer_0;
  // These points are collected by layer because their ids 1 and 2 also occur on the surface, and a
  // map keyed by id would merge them.
  for (const auto& list : entities_of("POINT"))
    if (text_of(rb_find(8, list.get())) == "0") on_layer_0.push_back(dtm_items_of(list.get()));
  EXPECT_EQ(on_layer_0, (std::vector<DtmItems>{{{1071, "1"}, {1071, "7"}, {1070, "0"}},
                                               {{1071, "2"}, {1071, "2147483647"}, {1070, "0"}}}));
}

// The fixture seeds the generator with 1, so the coordinates are reproducible and are compared as
// exact values. The count "3.9" loses its fraction and gives three points.
TEST_F(PointCommandsTest, RandomPointsFollowTheRunTimeGenerator) {
  DtmSurface& surface = make_surface(true);
  load_surface_data(&surface, kLoadPoints | kLoadLines | kLoadTriangles | kLoadHull);
  driver_->type("3.9").type("2");
  cmd_random_points();
  EXPECT_TRUE(printed(u8s(u8"\nErzeuge Zufallpunkte zu Fläche:Urgelände Layer:GELAENDE"))) << output();
  EXPECT_TRUE(printed("\nErzeuge 3 Zufallspunkte"));
  EXPECT_TRUE(printed("\nZeichne 3 Punkte auf Layer:GELAENDE"));
  EXPECT_TRUE(printed("\n3 Zufallspunkte erzeugt"));

  // The surface's array is the new points alone, sorted; the TIN built on
  // the old points went with them.
  ASSERT_TRUE(surface.points);
  ASSERT_EQ(surface.points->count(), 3u);
  EXPECT_FALSE(surface.triangles);
  EXPECT_FALSE(surface.hull);
  EXPECT_TRUE(is_sorted_yx(surface.points->points()));
  // Numbers and ids follow the order of creation: 1, 2, 3 with ids 8, 9, 10. The array is sorted
  // by y, so the slots hold numbers 3, 1, 2.
  const DtmPoint& p = *surface.points->slot(2);  // the first made: the middle one in y
  EXPECT_EQ(p.integer_number(), 1);
  EXPECT_EQ(p.element_id, 8u);
  EXPECT_DOUBLE_EQ(p.x, 10184.697333333334);
  EXPECT_DOUBLE_EQ(p.y, 10271.334);
  EXPECT_DOUBLE_EQ(p.z, 133.3832133333334);
  EXPECT_EQ(p.point_code(), 6u);
  EXPECT_EQ(surface.points->slot(1)->integer_number(), 3);
  EXPECT_EQ(surface.points->slot(1)->point_code(), 5u);
  EXPECT_EQ(surface.points->slot(3)->integer_number(), 2);
  EXPECT_EQ(points_by_id().at(9), (DtmItems{{1071, "9"}, {1071, "2"}, {1070, "12"}}));
  EXPECT_EQ(surface_id(surface, 0), 10u);

  // The view: the points' extent with 5 % more on each side.
  resbuf centre{};
  ASSERT_EQ(ads_getvar("VIEWCTR", &centre), RTNORM);
  // An equal margin on both sides leaves the centre at the middle of the extent. Had the old
  // points near the origin been included, x would be about 5150 instead of 10242.5.
  EXPECT_NEAR(centre.resval.rpoint[0], (10183.790666666666 + 10301.232) / 2, 1e-6);
  EXPECT_NEAR(centre.resval.rpoint[1], (10014.871 + 10271.602) / 2, 1e-6);

  // The old points are still in the drawing and come back with a full load.
  EXPECT_EQ(entities_of("POINT").size(), 8u);
  // The forced load replaces the array of three with what the drawing holds: five old points and
  // three new ones.
  load_surface_data(&surface, kLoadForce | kLoadPoints);
  EXPECT_EQ(surface.points->count(), 8u);
}

TEST_F(PointCommandsTest, RandomPointsStayInTheirBox) {
  DtmSurface& surface = make_surface();
  driver_->type("2000").type("0");
  cmd_random_points();
  ASSERT_EQ(surface.points->count(), 2000u);
  // The limit of 14 is tested from both sides: no code may exceed it, and among 2000 points at
  // least one must reach it, so a range that is too narrow fails as well.
  std::uint32_t highest_code = 0;
  for (const DtmPoint* p : surface.points->points()) {
    ASSERT_GE(p->x, 10000.0);
    ASSERT_LE(p->x, 10349.52);
    ASSERT_GE(p->y, 10000.0);
    ASSERT_LE(p->y, 10360.44);
    ASSERT_LE(p->point_code(), 14u);
    highest_code = std::max(highest_code, p->point_code());
  }
  EXPECT_EQ(highest_code, 14u);
}

TEST_F(PointCommandsTest, RandomPointCountMustBeSensible) {
  make_surface();
  // The fraction is cut before the check, so "0.5" counts as 0. A negative count is refused, not
  // turned positive as the start value of renumbering is, and 1000001 lies just past the upper
  // limit.
  for (const char* count : {"0", "-3", "0.5", "1000001"}) {
    SCOPED_TRACE(count);
    transcript().clear();
    driver_->type(count).type("1");
    cmd_random_points();
    EXPECT_TRUE(printed(u8s(u8"\nUngültige Anzahl: erlaubt sind 1 bis 1000000 Zufallspunkte."))) << output();
    EXPECT_FALSE(printed("Zufallspunkte erzeugt"));
  }
  driver_->cancel();
  cmd_random_points();
  EXPECT_EQ(entities_of("POINT").size(), 5u);
  // Neither the refused counts nor the cancelled prompt may use up element ids, so the last id is
  // still that of the fifth point.
  EXPECT_EQ(surface_id(*working_surfaces().current, 0), 5u);
}

TEST_F(PointCommandsTest, NumberTextsAreDrawnOnceAndDeletedTogether) {
  make_surface();
  ResBufPtr size(acutBuildList(RTREAL, 1.5, 0));
  ads_setvar("TEXTSIZE", size.get());
  cmd_draw_point_numbers();
  EXPECT_TRUE(printed("\nZeichne 5 Punktnummern auf Layer:GELAENDE ")) << output();
  std::map<int, std::string> texts;
  for (const auto& list : entities_of("TEXT")) {
    EXPECT_EQ(codes_of(list.get()),
              (std::vector<int>{0, 8, 10, 40, 1, 50, 41, 51, 7, 71, 72, 11, 210, 73, -3, 1001, 1070, 1071}));
    EXPECT_EQ(text_of(rb_find(8, list.get())), "GELAENDE");
    EXPECT_EQ(rb_find(40, list.get())->resval.rreal, 1.5);
    const DtmItems data = dtm_items_of(list.get());
    ASSERT_EQ(data.size(), 2u);
    // On number texts the 1070 item comes first and the 1071 item holds the id of the point the
    // text belongs to, which is how a text is matched to its point.
    EXPECT_EQ(data[0], (std::pair<int, std::string>{1070, "177"}));
    texts[std::stoi(data[1].second)] = text_of(rb_find(1, list.get()));
  }
  EXPECT_EQ(texts, (std::map<int, std::string>{
                       {1, " 1001"}, {2, " 2.5"}, {3, " A7"}, {4, " ABCDEFGHI"}, {5, " 5"}}));

  // Drawn again in a later session, the texts are updated, not doubled.
  save_and_reopen();
  // After the reopen nothing in memory links texts to points; the command has to recognise its
  // earlier texts by the data stored on them.
  open_surface();
  cmd_draw_point_numbers();
  EXPECT_EQ(entities_of("TEXT").size(), 5u);

  cmd_delete_point_numbers();
  EXPECT_TRUE(printed(u8s(u8"\nLösche Punktnummern")));
  EXPECT_EQ(entities_of("TEXT").size(), 0u);
  EXPECT_EQ(entities_of("POINT").size(), 5u);
}

TEST_F(PointCommandsTest, HeightLabelsKeepTheirOffsetBetweenRuns) {
  make_surface();
  ResBufPtr size(acutBuildList(RTREAL, 2.0, 0));
  ads_setvar("TEXTSIZE", size.get());
  ResBufPtr precision(acutBuildList(RTSHORT, 2, 0));
  ads_setvar("LUPREC", precision.get());
  // Two picked points give the offset as their difference, here (1,-2), which is added to the
  // position of each surface point.
  driver_->type("0,0").type("1,-2");
  cmd_label_point_heights();
  EXPECT_TRUE(printed(u8s(u8"\nRELIEF-Punkte, Höhen beschriften.")));
  auto labels = [] {
    std::map<std::pair<double, double>, std::string> out;
    for (const auto& list : entities_of("TEXT")) {
      const resbuf* at = rb_find(10, list.get());
      // Labels lie at height 0 although the points are at 10 to 14, and on layer 0 instead of the
      // surface layer; the height appears in the text alone.
      EXPECT_EQ(at->resval.rpoint[2], 0.0);
      EXPECT_EQ(rb_find(40, list.get())->resval.rreal, 2.0);
      EXPECT_EQ(text_of(rb_find(8, list.get())), "0");
      out[{at->resval.rpoint[0], at->resval.rpoint[1]}] = text_of(rb_find(1, list.get()));
    }
    return out;
  };
  // For example, the point (5,5) at height 14 gets its label at (5+1, 5-2) = (6,3), with two
  // decimals from LUPREC.
  const std::map<std::pair<double, double>, std::string> expected = {
      {{1, -2}, "10.00"}, {{11, -2}, "11.00"}, {{11, 8}, "12.00"}, {{1, 8}, "13.00"}, {{6, 3}, "14.00"}};
  EXPECT_EQ(labels(), expected);

  transcript().clear();
  driver_->enter();
  cmd_label_point_heights();
  EXPECT_TRUE(printed("\nAktueller Abstand der Beschriftung vom Punkt:1.000000 -2.000000")) << output();
  // Unlike number texts, height labels are added again on a second run. Both sets share their
  // positions, so the map above would still show five; the entities have to be counted.
  EXPECT_EQ(entities_of("TEXT").size(), 10u);
}

TEST_F(PointCommandsTest, InterpolatedLabelsOnTheTinOnly) {
  make_surface(true);
  ResBufPtr precision(acutBuildList(RTSHORT, 3, 0));
  ads_setvar("LUPREC", precision.get());
  // Inside the first triangle (0,0 10) (10,0 11) (10,10 12): z = 10 + x/10 + y/10.
  driver_->type("6,2").type("50,50").type("2,7").enter();
  cmd_label_interpolated_heights();
  EXPECT_TRUE(printed("\rPunkt ausserhalb des TIN")) << output();
  std::map<std::pair<double, double>, std::pair<double, std::string>> labels;
  for (const auto& list : entities_of("TEXT")) {
    const resbuf* at = rb_find(10, list.get());
    labels[{at->resval.rpoint[0], at->resval.rpoint[1]}] = {at->resval.rpoint[2],
                                                            text_of(rb_find(1, list.get()))};
  }
  ASSERT_EQ(labels.size(), 2u);
  // Here the label itself lies at the interpolated height: 10 + 0.6 + 0.2 = 10.8 at (6,2).
  EXPECT_NEAR(labels.at({6, 2}).first, 10.8, 1e-12);
  EXPECT_EQ(labels.at({6, 2}).second, "10.800");
  // Second triangle (0,0 10) (10,10 12) (0,10 13): z = 10 - 0.1 x + 0.3 y.
  EXPECT_EQ(labels.at({2, 7}).second, "11.900");
}

TEST_F(PointCommandsTest, NoTinNoLabels) {
  make_surface();
  // No answers are queued: without a TIN the command ends before it asks for a position.
  cmd_label_interpolated_heights();
  EXPECT_TRUE(printed("\nKein TIN auf aktiver Fl")) << output();
  EXPECT_EQ(entities_of("TEXT").size(), 0u);
}

// The surface exists but is not current, so each command offers the selection dialog first, and
// Cancel there must end it without touching the drawing. Manual point input is absent from the
// table because it works without a surface.
TEST_F(PointCommandsTest, WithoutSurfaceTheCommandsStopAfterTheDialog) {
  const struct {
    const char* name;
    int (*run)();
    const char8_t* message;  // null: ends silently
  } cases[] = {
      {"relief-pntrenum", cmd_renumber_points, u8"\nKeine Fläche aktiviert."},
      {"relief-phol", cmd_take_points_window, u8"\nKeine aktuelle Fläche. Abbruch"},
      {"relief-zufall", cmd_random_points, nullptr},
      {"relief-pzeich", cmd_draw_point_numbers, u8"\nKeine Fläche aktiviert."},
      {"relief-pnlö", cmd_delete_point_numbers, u8"\nKeine Fläche aktiviert."},
      {"relief-phtext", cmd_label_point_heights, u8"\nKeine Fläche aktiviert."},
      {"relief-itptext", cmd_label_interpolated_heights, u8"\nKeine Fläche aktiviert."},
  };
  make_surface();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    working_surfaces().current = nullptr;
    transcript().clear();
    driver_->click("Cancel");
    c.run();
    // An empty queue proves that the Cancel was consumed, so it cannot slip into the next case.
    EXPECT_EQ(driver_->pending(), 0u);
    EXPECT_TRUE(transcript().contains(TranscriptKind::Dialog, "dialog 115")) << transcript().dump();
    if (c.message) {
      EXPECT_TRUE(printed(u8s(c.message))) << output();
    } else {
      EXPECT_EQ(output(), "");
    }
  }
  EXPECT_EQ(entities_of("TEXT").size(), 0u);
  EXPECT_EQ(entities_of("POINT").size(), 5u);
}

}  // namespace
}  // namespace ov::terrain
