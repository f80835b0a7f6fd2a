// The stage of the value-dialog tests: a drawing with spot-height points,
// and a value dialog opened on them without a modal loop, so that a test
// clicks, types and answers boxes step by step and reads the controls.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/mfc/ControlMessages.h"
#include "spotheights/dialogs/EditDlg.h"
#include "spotheights/dialogs/ValueController.h"
#include "spotheights/dialogs/ValueDialogIds.h"
#include "spotheights/model/tests/SlopeFixture.h"

namespace ov::test {

class ValueDialogFixture : public SlopeFixture {
 protected:
  void SetUp() override {
    SlopeFixture::SetUp();
    g_settings.linearPrecision = 3;
    g_settings.SlopeType = 0;
    g_settings.CheckInDlgs = 0;
    g_settings.NamePrefix.clear();
    g_settings.NameSuffix.clear();
  }
  void TearDown() override {
    dialog_.reset();
    ov::destroyAllWindows();
    SlopeFixture::TearDown();
  }

  // A point with its status flags.
  CSlopePoint* point(const AcGePoint3d& p, const std::string& name, bool xyVariable, bool zVariable) {
    CSlopePoint* made = addPoint(p, name);
    made->setXYVariable(xyVariable);
    made->setZVariable(zVariable);
    return made;
  }
  // The dialog of the template on the points, initialised and shown.
  CEditDlg& open(UINT templateId, const std::vector<CSlopePoint*>& points) {
    dialog_ = std::make_unique<CEditDlg>(templateId);
    for (std::size_t i = 0; i < points.size(); ++i) dialog_->m_points[i] = points[i];
    EXPECT_TRUE(dialog_->Create(templateId));
    dialog_->ShowWindow(SW_SHOW);
    return *dialog_;
  }
  CValueController& controller() { return *currentController; }
  std::uint32_t code() { return currentController->appliedState; }

  void click(int id) { dialog_->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
  // Typing into a field and pressing Enter.
  void type(int id, const std::string& text) {
    CWnd* field = dialog_->GetDlgItem(id);
    field->SetWindowText(text.c_str());
    field->SendMessage(EM_SETMODIFY, TRUE);
    dialog_->SendMessage(WM_USER + 100, static_cast<WPARAM>(id), 0);
  }
  std::string text(int id) {
    CString t;
    dialog_->GetDlgItemText(id, t);
    return t.GetString();
  }
  double value(int id) { return dialog_->numEdit(id)->value(); }
  bool writable(int id) { return !(dialog_->GetDlgItem(id)->GetStyle() & ES_READONLY); }
  bool enabled(int id) { return dialog_->GetDlgItem(id)->IsWindowEnabled() != FALSE; }
  unsigned bitmap(int id) { return dialog_->button(id)->bitmapId(); }

  std::unique_ptr<CEditDlg> dialog_;
};

}  // namespace ov::test
