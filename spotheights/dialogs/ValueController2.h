// The controller of the two-point value dialog: two joined points P1 and
// P2 with their X, Y, heights and names, and the slope and height
// difference between them. Eleven state codes say which values are open;
// a typed or picked value moves what depends on it.
#pragma once

#include "spotheights/dialogs/ValueController.h"

class CValueController2 : public CValueController {
 public:
  // Field masks of the two-point state code.
  static constexpr std::uint32_t kZ1 = 0x3, kXY1 = 0xC, kZ2 = 0x30, kXY2 = 0xC0, kSlope = 0x300, kIR1 = 0xC00;
  // The accepted codes.
  static constexpr std::uint32_t k602 = 0x25A, k614 = 0x266, k618 = 0x26A, k665 = 0x299, k677 = 0x2A5,
                                 k678 = 0x2A6, k682 = 0x2AA, k1434 = 0x59A, k1449 = 0x5A9, k2458 = 0x99A,
                                 k2473 = 0x9A9;
  static bool isAccepted(std::uint32_t code);

  explicit CValueController2(CEditDlg* dialog);

  bool setState(std::uint32_t bits, std::uint32_t mask) override;
  bool applyState(std::uint32_t code) override;
  void initState() override;
  bool onFixButton(int id) override;
  bool recalculate(int id) override;
  bool fillDialog() override;
  bool apply() override;
  void validateName(int id) override;
  bool updateControls() override;

  // The status questions, in the order XY1, Z1, XY2, Z2, for every wanted
  // flag that differs from the working one; false at the first No.
  bool confirmFixChanges(bool z1, bool xy1, bool z2, bool xy2);

 private:
  // Tries the slope pair open, then closed; true when one is accepted.
  bool applyWithSlopePair();
  // 5006 and 5007 from the open side f (0 or 1) against the other point.
  void refresh(int f);
  void showSlope(int f);
  bool lockOn() const;
  // A coordinate edit read into its point; answers the value it had before.
  double readInto(int id, int point);
  void pickInto(int point, int mode);
};
