// Rows of the plan tab beyond the value rows: a group whose check box
// switches a frame part on (and keeps it closed while off), and the layout
// the frame goes into.
#pragma once

#include <cstdint>
#include <string>

#include "frames/dialogs/InplaceControls.h"
#include "frames/dialogs/PropItemBase.h"

constexpr DWORD_PTR kItemDataDesignCategory = 103;
constexpr DWORD_PTR kItemDataCheckGroup = 105;

class COVPropGridCheckExpandItem : public COVAcadPropItemBase {
 public:
  COVPropGridCheckExpandItem(const CString& caption, COVDlgBasis* dialog);
  bool GetCheck() const { return check_; }
  // The tick changes: the bound switch follows.
  virtual void SetCheck(bool check);
  // The group's own browse action; the button does it only while ticked.
  virtual void InplaceButtonDown() {}
  void OnInplaceButtonDown() override;
  void BindToCheck(std::int32_t* bound);
  // The check box's new state: stored, handed to SetCheck and reported as a
  // value change (the value text itself does not change).
  void OnInplaceCheck(bool on);
  // The check box lives from selection to deselection, left of the value.
  void OnSelect() override;
  void OnDeselect() override;
  CRect GetValueRect() override;
  BOOL OnDrawItemValue(CDC& dc, CRect rect) override;
  CInplaceCheckBox& CheckBox() { return checkBox_; }
  bool ovSetInplaceCheck(bool on, std::string& error) override;

 protected:
  // The tick alone, without SetCheck.
  void setCheckState(bool check) { check_ = check; }
  // The kit's "..." or list button of the selected row shown or hidden.
  void showKitButton(bool show);

 private:
  bool check_ = false;
  std::int32_t* bound_ = nullptr;
  CInplaceCheckBox checkBox_{this};
};

// The layout of the template: a drawing layout chosen from the list, or a
// new name given through the small button left of the value (the layout is
// made when a frame is inserted into it).
class COVAcadPropGridItemLayout : public COVAcadPropItemBase {
 public:
  COVAcadPropGridItemLayout(const CString& caption, COVDlgBasis* dialog, bool includeModel);
  // The drawing's layouts in dictionary order ("Model" only when asked for).
  void FillLayoutList();
  // The new-layout dialog; a new name is added to the list and shown.
  void OnButtonClicked() override;
  // The new-layout button lives from selection to deselection, left of the value.
  void OnSelect() override;
  void OnDeselect() override;
  BOOL OnDrawItemValue(CDC& dc, CRect rect) override;
  bool ovClickInplaceControl(std::string& error) override;
  void SetFrameKind(int kind) { frameKind_ = kind; }
  void BindToText(std::string* bound);
  void SetValue(CString value) override;

 private:
  std::string* bound_ = nullptr;
  bool includeModel_ = true;
  int frameKind_ = 0;  // 0 plan frame, otherwise map frame
  CInplaceButton button_{this};
};
