// Selection-set filter lists: which entities a filter such as
//   (0 . "LINE") (-4 . "<OR") (8 . "WEG*") (62 . 1) (-4 . "OR>") (-3) (1001 . "APP")
// lets through, and whether a filter is well formed.
//
// The rules:
// - The top level is an implicit AND of its tests.
// - A test names a group code and a value. Strings (entity type, layer, block,
//   line type, style ...) are wildcard patterns, letter case ignored; numbers,
//   points, names and binary chunks compare by value.
// - (-4 . "op") before a test sets its relation: "=", "!=" ("/=", "<>"), "<",
//   "<=", ">", ">=", "*" (the group exists), "&" (value & mask != 0), "&="
//   (value & mask == mask). Points take one operator for all coordinates or
//   one per coordinate, comma-separated (">,<,*"). Strings take "=", "!=", "*".
// - (-4 . "<AND") ... (-4 . "AND>") and "<OR"/"OR>" group one or more
//   operands; "<XOR"/"XOR>" exactly two; "<NOT"/"NOT>" exactly one.
// - (-3) followed by (1001 . "APP") items lets through entities carrying
//   extended data of every application named (each a wildcard pattern); other
//   extended-data items in the filter are not tested.
// - An entity list without a tested group fails the test, except that the
//   common properties an entity list leaves out at their defaults count with
//   those defaults: line type (6) "BYLAYER", colour (62) 256, thickness (39)
//   0, line-type scale (48) 1, visibility (60) 0, space (67) 0, line weight
//   (370) -1, extrusion (210) 0,0,1.
// - A group that occurs several times in an entity list (vertices) passes a
//   test when any of its occurrences does.
#pragma once

#include "platform/cad/ads/ResBuf.h"

#include <memory>
#include <string>
#include <vector>

namespace ov {

// A filter list checked and prepared once, to be applied to many entities.
class SelectionFilter {
 public:
  // A filter that lets everything through (the empty filter list).
  SelectionFilter();
  ~SelectionFilter();
  SelectionFilter(SelectionFilter&&) noexcept;
  SelectionFilter& operator=(SelectionFilter&&) noexcept;

  // Prepares the filter list (copied; the caller keeps its list). On a
  // malformed list returns false and says why in error.
  bool compile(const resbuf* filter, std::string& error);

  bool matches(const resbuf* entityList) const;

  // What matches() looks at: an entity list reduced to the groups tested
  // (in their order) and, when extended data is tested, the (-3) marker
  // with the (1001 . app) items gives the same answer as the whole list, so
  // callers can leave the rest unbuilt.
  bool testsGroup(int code) const;
  // The group codes of the tests, ascending, each once.
  const std::vector<int>& testedGroups() const { return tested_; }
  bool testsExtendedData() const { return testsXData_; }
  // False when the entity type (group 0) alone rules the entity out: a test
  // of group 0 at the top level fails for it. Lets a whole-drawing selection
  // pass over entities of other types without building their lists.
  bool mayMatchType(const std::string& dxfType) const;
  // The groups (other than 0) of the tests at the top level, in filter order.
  const std::vector<int>& topLevelGroups() const { return topLevel_; }
  // False when a test of the group at the top level fails for a list that
  // holds only that group's items: the entity is ruled out.
  bool topLevelTestsPass(int code, const resbuf* groupItems) const;

  // The comparison of a test.
  enum class Op;
  struct Node;

 private:
  std::unique_ptr<Node> root_;
  ResBufPtr values_;         // the copied filter list the nodes point into
  std::vector<int> tested_;  // group codes of the tests, sorted, unique
  std::vector<int> topLevel_;
  bool testsXData_ = false;
};

// Whether the entity list passes the filter (nullptr: no filter, everything
// passes). A malformed filter lets nothing through.
bool matchesFilter(const resbuf* entityList, const resbuf* filter);

// An empty text when the filter is well formed, otherwise what is wrong with
// it, naming the offending item: unbalanced or mismatched groups, unknown
// operators, operators that do not fit the group, wrong operand counts.
std::string validateFilter(const resbuf* filter);

}  // namespace ov
