// A group row whose check box switches a frame part on (and keeps the group
// closed while off), with the check box it shows while selected. The
// fold-mark, block and map groups are such rows.
#pragma once

#include <cstdint>
#include <string>

#include "frames/dialogs/InplaceControls.h"
#include "frames/dialogs/PropItemBase.h"

// Item data that the grid theme and the plan tab tell rows apart by.
constexpr DWORD_PTR kItemDataDesignCategory = 103;
constexpr DWORD_PTR kItemDataCheckGroup = 105;

class COVPropGridCheckExpandItem;

class CInplaceCheckBox : public CButton {
 public:
  explicit CInplaceCheckBox(COVPropGridCheckExpandItem* owner) : owner_(owner) {}
  // BM_SETCHECK: a state other than the row's is stored in the row, handed to
  // its SetCheck and reported as a value change of the row.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  const CInplaceBackground& Background() const { return background_; }

 private:
  CInplaceBackground background_;
  COVPropGridCheckExpandItem* owner_ = nullptr;
};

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
