// Whole-drawing selections and single-entity filter checks build only the
// groups a filter tests; they must answer as the filter does on the entity's
// whole list with all its extended data.
#include "platform/cad/ads/SelectionSet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/cad/ads/EntityList.h"
#include "platform/cad/ads/SelectionFilter.h"
#include "platform/cad/ads/tests/WorkingSample.h"
#include "platform/cad/db/Entity.h"

namespace {

using ov::ResBufPtr;

// Group 0 as acutBuildList lets it be given.
constexpr int kTypeGroup = RTDXF0;

// The reference answer is matchesFilter on an entity's complete list. passesFilter must agree with
// it entity by entity, and selectAll must return just those passing entities that lie in the
// spaces it searches.
TEST(SelectionSet, FilteredSelectionsAgreeWithTheWholeEntityList) {
  ov::test::WorkingSample w;
  AcDbDatabase& db = *w.s.db;
  const double origin[3] = {0, 5, 0}, up[3] = {0, 0, 1};
  struct Case {
    const char* what;
    ResBufPtr filter;
  };
  Case cases[] = {
      {"types", ResBufPtr(acutBuildList(kTypeGroup, "line,CIRCLE,3dface", 0))},
      {"layer", ResBufPtr(acutBuildList(8, "WEGE", 0))},
      {"layer with umlaut, wildcard", ResBufPtr(acutBuildList(8, "b?ume", 0))},
      {"layer negated", ResBufPtr(acutBuildList(8, "~0", 0))},
      {"colour left out at its default", ResBufPtr(acutBuildList(62, 256, 0))},
      {"colour set", ResBufPtr(acutBuildList(-4, "!=", 62, 256, 0))},
      {"linetype", ResBufPtr(acutBuildList(6, "DASHED", 0))},
      {"space and layout", ResBufPtr(acutBuildList(-4, "<OR", 67, 1, 410, "Model", -4, "OR>", 0))},
      {"radius", ResBufPtr(acutBuildList(-4, ">", 40, 1.0, 0))},
      {"point per coordinate", ResBufPtr(acutBuildList(-4, ">=,<,*", 10, origin, 0))},
      {"extrusion", ResBufPtr(acutBuildList(210, up, 0))},
      {"subclass marker", ResBufPtr(acutBuildList(100, "AcDbCurve", 0))},
      {"flag bits", ResBufPtr(acutBuildList(-4, "&", 70, 1, 0))},
      {"text", ResBufPtr(acutBuildList(1, "Weg*", 0))},
      {"extended data", ResBufPtr(acutBuildList(-3, 1001, "DTM*", 0))},
      {"extended data with items", ResBufPtr(acutBuildList(-3, 1001, "OVAX*", 1000, "FALSE", 0))},
      {"type or extended data",
       ResBufPtr(acutBuildList(-4, "<OR", kTypeGroup, "TEXT", -3, 1001, "DTM0001", -4, "OR>", 0))},
      {"not on layer 0", ResBufPtr(acutBuildList(-4, "<NOT", 8, "0", -4, "NOT>", 0))},
      {"exclusive or", ResBufPtr(acutBuildList(-4, "<XOR", kTypeGroup, "LINE", 8, "WEGE", -4, "XOR>", 0))},
      {"and of type and extended data",
       ResBufPtr(acutBuildList(kTypeGroup, "LINE", 8, "W*", -3, 1001, "DTM0001", 0))},
      {"malformed", ResBufPtr(acutBuildList(-4, "<AND", 8, "0", 0))},
  };
  // The application list for acdbEntGetX; the "*" asks for the extended data of every application,
  // which the entity list otherwise leaves out.
  ResBufPtr everyApp(acutBuildList(RTSTR, "*", 0));
  // The entities a whole-drawing selection looks at.
  std::int64_t everything[2];
  // Without a filter the selection holds all that selectAll considers. An entity outside this set
  // can still pass a filter, so the set is needed to work out the expected selection.
  ASSERT_EQ(ov::selectAll(nullptr, everything), RTNORM);
  const AcDbObjectIdArray inSpaces = ov::selectionSetMembers(everything);
  acedSSFree(everything);
  int passed = 0, failed = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AcDbObjectIdArray expectedSelection;
    for (const auto& stub : db.ovStubs()) {
      // The database also holds objects that are not entities, and erased entities keep their
      // stub; neither may count in the comparison.
      if (!AcDbEntity::cast(stub->object.get()) || stub->erased) continue;
      const AcDbObjectId id(stub.get());
      ads_name name;
      ASSERT_EQ(acdbGetAdsName(name, id), Acad::eOk);
      // The general path: the whole list with every application's data.
      ResBufPtr whole(acdbEntGetX(name, everyApp.get()));
      const bool expected = ov::matchesFilter(whole.get(), c.filter.get());
      EXPECT_EQ(ov::passesFilter(id, c.filter.get()), expected) << ov::rbToString(whole.get());
      (expected ? passed : failed) += 1;
      // The filter comparison above covers every live entity, but only those in the searched
      // spaces are expected in the selection.
      if (expected && std::find(inSpaces.begin(), inSpaces.end(), id) != inSpaces.end())
        expectedSelection.push_back(id);
    }
    std::int64_t ss[2];
    const int rc = ov::selectAll(c.filter.get(), ss);
    // An empty result is reported as RTERROR, not as an empty set. The malformed filter ends up
    // here too, as it matches nothing.
    ASSERT_EQ(rc, expectedSelection.empty() ? RTERROR : RTNORM);
    // No set was made in this case, so there is nothing to list or free.
    if (rc != RTNORM) continue;
    AcDbObjectIdArray selected = ov::selectionSetMembers(ss);
    acedSSFree(ss);
    // Both sides are sorted because the order of the set need not be that of the stubs. An entity
    // selected twice would still show, as the arrays would differ in length.
    std::sort(selected.begin(), selected.end());
    std::sort(expectedSelection.begin(), expectedSelection.end());
    EXPECT_EQ(selected, expectedSelection);
  }
  // Both answers occur, so the cross-check is not vacuous.
  EXPECT_GT(passed, 20);
  EXPECT_GT(failed, 20);
}

}  // namespace
