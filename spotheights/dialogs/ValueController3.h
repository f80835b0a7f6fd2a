// The controller of the three-point value dialog: P1, P2 and P3 joined in
// a row, with their X, Y, heights and names, and the slope and height
// difference of the legs P1-P2 and P2-P3. 43 state codes say which values
// are open; a typed or picked value moves the open values that depend on
// it. On points that lie on one line in plan, points move along that line
// and the middle point can sit where two grade lines meet.
#pragma once

#include <string>

#include "spotheights/dialogs/PointAcquireJig.h"
#include "spotheights/dialogs/ValueController.h"
#include "spotheights/model/IniFile.h"

class CValueController3 : public CValueController {
 public:
  explicit CValueController3(CEditDlg* dialog);

  bool setState(std::uint32_t bits, std::uint32_t mask) override;
  bool applyState(std::uint32_t code) override;
  void initState() override;
  bool onFixButton(int id) override;
  bool recalculate(int id) override;
  bool fillDialog() override;
  bool apply() override;
  void validateName(int id) override;
  bool updateControls() override;

  // The status questions, in the order XY1, Z1, XY2, Z2, XY3, Z3, for every
  // wanted flag that differs from the working one; false at the first No
  // (flags toggled before it stay toggled).
  bool confirmFixChanges(bool z1, bool xy1, bool z2, bool xy2, bool z3, bool xy3);
  // p2's height interpolated between p1 and p3 over the lengths of the two
  // legs; false (p2 unchanged) when two points coincide or both legs have
  // no length.
  bool interpolateMiddleHeight(const AcGePoint3d& p1, AcGePoint3d& p2, const AcGePoint3d& p3);
  // Lets the user pick point `target` (1..3) with the jig in its mode and
  // stores it in pos; a cancelled or refused pick alerts and keeps pos.
  void pickPointWithJig(const AcGePoint3d& p1, const AcGePoint3d& p2, const AcGePoint3d& p3, int target,
                        int mode);

  std::string msgSection = "EDIT_VALUES";
  std::string alertText;
  CIniFile msgFile;
  CPointAcquireJig jig;
  // Scratch values of one recalculation.
  double enteredSlope = 0.0;
  float enteredHeightDiff = 0.0f;
  double secondSlope = 0.0;

 private:
  void alert(const char* key, const char* def);
  // The other of the three points (0-2) that stands where point k would
  // stand at `at` in plan, or -1: a point there would merge with it.
  int overlappedPoint(const AcGePoint3d& at, int k) const;
  bool onAnotherPoint(const AcGePoint3d& at, int k) const { return overlappedPoint(at, k) >= 0; }

  // The recalculation (ValueController3Recalc.cpp, with recalculate; the
  // rest is in ValueController3.cpp).
  // The recalculation of the codes whose points are not on one line.
  void recalculateGeneral(int id);
  // ... and of the four codes whose points are.
  // False when the step ends without the preview refresh.
  bool recalculateCollinear(int id);

  // Slope and delta h of a shown pair (0: P1-P2, 1: P2-P3).
  void showPair(int pair);
  void showSlope(int pair);
  void showDeltaH(int pair);
  // Moves the followers of point i by dz in height, or by (dx, dy) in plan.
  void carryHeight(int point, double dz);
  void carryPlan(int point, double dx, double dy);
  // Shows every shown pair that ends in one of the moved points.
  void showPairsTouching(const std::vector<int>& moved);
  void showPoint(int point);

  // The collinear rules.
  void carryFromOuter(int point);        // after P1 or P3 moved on 0x126296
  void carryFromMiddleHeight();          // after z2 changed on 0x126296
  void carryFromMiddlePlan();            // after P2 moved in plan on 0x129269
  void carryFromOuterHeight(int point);  // after z1 or z3 changed on 0x129269
  // An X or Y edit of outer point k (0 or 2) on the line through P2.
  bool moveOuterAlongLine(int id, int k);
  bool moveMiddleAlongSegment(int id);
  void intersectGrades(int id);
};
