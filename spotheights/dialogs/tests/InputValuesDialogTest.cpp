// The lock rules of the input-values dialog and its value-dialog base: which
// fields are read-only and which lock buttons act for the fixed states of two
// points, and how a typed height difference or an overlapping position acts.
#include <gtest/gtest.h>

#include <memory>

#include "platform/base/Transcript.h"
#include "platform/mfc/Edit.h"
#include "platform/win/MessageBox.h"
#include "spotheights/dialogs/DlgCreate.h"
#include "spotheights/model/PickRun.h"
#include "spotheights/model/SlopePoint.h"
#include "spotheights/model/tests/SlopeFixture.h"

namespace ov::test {
namespace {

using namespace editids;

class InputValuesDialogTest : public SlopeFixture {
 protected:
  void SetUp() override {
    SlopeFixture::SetUp();
    g_settings.linearPrecision = 2;
    run_.currentPoint = addPoint(AcGePoint3d(0, 0, 10), "100");
    run_.options = kOptLine;
    dialog_ = std::make_unique<cDlgCreate>(&run_);
    // The dialog gets a heap copy and not the model's own point, because it deletes the points it
    // holds.
    dialog_->m_points.push_back(new CSlopePoint(*run_.currentPoint));
    ASSERT_TRUE(dialog_->Create(cDlgCreate::kTemplateId));
  }
  // The window and the dialog go before the base fixture's teardown, while the objects the dialog
  // was built on still exist.
  void TearDown() override {
    dialog_->DestroyWindow();
    dialog_.reset();
    SlopeFixture::TearDown();
  }
  bool readOnly(int id) { return (dialog_->GetDlgItem(id)->GetStyle() & ES_READONLY) != 0; }
  bool enabled(int id) { return dialog_->GetDlgItem(id)->IsWindowEnabled() != FALSE; }
  // Pass only ids of bitmap buttons: for any other control the cast yields null and the call
  // crashes.
  UINT picture(int id) { return dynamic_cast<CCtlBitmapButton*>(dialog_->GetDlgItem(id))->bitmapId(); }
  std::string text(int id) {
    CString t;
    dialog_->GetDlgItemText(id, t);
    return t.GetString();
  }
  // The dialog with two points in plan 10 apart at the given heights, both fixed in plan.
  void twoPoints(double z0, double z1, int zFixed0, int zFixed1) {
    auto* second = new CSlopePoint(*run_.currentPoint);
    second->setPosition(AcGePoint3d(10, 0, z1));
    dialog_->m_points[0]->setPosition(AcGePoint3d(0, 0, z0));
    dialog_->m_points.push_back(second);
    // The flags are written straight into the dialog, and only the height lock of point 1 is
    // applied afterwards. A test that looks at the controls of point 0 must apply its locks
    // itself.
    dialog_->m_xyFixed[0] = dialog_->m_xyFixed[1] = 1;
    dialog_->m_zFixed[0] = zFixed0;
    dialog_->m_zFixed[1] = zFixed1;
    dialog_->applyZFixed(1);
  }

  // Declared ahead of dialog_, which is given its address, so that it is destroyed after it.
  PickRunState run_;
  std::unique_ptr<cDlgCreate> dialog_;
};

TEST_F(InputValuesDialogTest, TheFirstSetOpensWithItsLockAndOneFieldIsThePendingInput) {
  EXPECT_TRUE(readOnly(kSlope));
  EXPECT_TRUE(readOnly(kDeltaH));
  EXPECT_FALSE(enabled(kX + 1));
  EXPECT_TRUE(enabled(kRiseFall + 1));
  EXPECT_FALSE(readOnly(kZ));  // the first point's height is free
  EXPECT_EQ(picture(cDlgCreate::kDirection), cDlgCreate::kBitmapLevel);
  dialog_->OnSlopeLock(kSlopeLock);
  EXPECT_FALSE(readOnly(kSlope));
  EXPECT_FALSE(readOnly(kDeltaH));
  // Once unlocked, the two fields describe the same connection, so the one that takes the focus
  // becomes the input and the other turns read-only.
  dialog_->GetDlgItem(kDeltaH)->SetFocus();
  EXPECT_TRUE(readOnly(kSlope));
  EXPECT_FALSE(readOnly(kDeltaH));
  dialog_->GetDlgItem(kSlope)->SetFocus();
  EXPECT_FALSE(readOnly(kSlope));
  EXPECT_TRUE(readOnly(kDeltaH));
}

// With one height fixed, a typed slope or difference determines the other height. With both fixed
// the difference is already settled at 2.5, and with neither fixed it would not say which end has
// to move.
TEST_F(InputValuesDialogTest, TheConnectionCanBeTypedOnlyWithExactlyOneFixedHeight) {
  struct Case {
    int z0, z1;
    bool typable;
  } cases[] = {{1, 0, true}, {0, 1, true}, {1, 1, false}, {0, 0, false}};
  for (const Case& c : cases) {
    dialog_->m_points.resize(1);  // the dialog deletes what it holds; keep one copy
    twoPoints(10.0, 12.5, c.z0, c.z1);
    EXPECT_EQ(picture(kSlopeLock), c.typable ? kBitmapFree : kBitmapLocked) << c.z0 << c.z1;
    EXPECT_EQ(enabled(kSlopeLock), c.typable) << c.z0 << c.z1;
    EXPECT_EQ(readOnly(kSlope), !c.typable) << c.z0 << c.z1;
    EXPECT_EQ(readOnly(kDeltaH), !c.typable) << c.z0 << c.z1;
    // The vector holds raw pointers, so shrinking it frees nothing and the second point is deleted
    // by hand. The pointer dangles until the next resize, so nothing may use the dialog in
    // between.
    delete dialog_->m_points[1];
  }
  // Drops the pointer deleted in the last pass, which the dialog would otherwise delete again.
  dialog_->m_points.resize(1);
}

TEST_F(InputValuesDialogTest, ATypedHeightDifferenceMovesTheFreeHeight) {
  twoPoints(10.0, 12.5, 1, 0);
  dialog_->showDeltaH(0);
  EXPECT_EQ(text(kDeltaH), "2.50");
  dialog_->SetDlgItemText(kDeltaH, "-1");
  // Setting the text from code does not count as typing; the flag marks the field as edited by the
  // user.
  dynamic_cast<CEdit*>(dialog_->GetDlgItem(kDeltaH))->SetModify(TRUE);
  dialog_->applyDeltaHEdit(0);
  // The difference counts from the first point to the second: 10 + (-1) = 9, and the fixed height
  // stays at 10.
  EXPECT_DOUBLE_EQ(dialog_->m_points[1]->position().z, 9.0);
  EXPECT_DOUBLE_EQ(dialog_->m_points[0]->position().z, 10.0);
}

TEST_F(InputValuesDialogTest, AFullyFixedPointCannotBePickedOrTypedAndAnOverlapIsRefused) {
  twoPoints(10.0, 12.5, 1, 0);
  dialog_->m_zFixed[0] = 1;
  dialog_->applyXYFixed(0);
  dialog_->applyZFixed(0);
  EXPECT_FALSE(enabled(kPick));
  for (int id : {kX, kY, kZ}) EXPECT_TRUE(readOnly(id)) << id;
  dialog_->m_xyFixed[1] = 0;
  driver_->box(IDOK);
  // The target lies 2.5 above the first point and is still refused, so the overlap is judged in
  // plan alone.
  EXPECT_FALSE(dialog_->setPointPosition(1, AcGePoint3d(0, 0, 12.5)));
  EXPECT_TRUE(transcript().contains(TranscriptKind::MessageBox, "Overlaps first point."));
  EXPECT_TRUE(dialog_->m_points[1]->position().isEqualTo(AcGePoint3d(10, 0, 12.5)));
}

}  // namespace
}  // namespace ov::test
