// Rows of the plan tab beyond the value rows: a group whose check box
// switches a frame part on (and keeps it closed while off), and the layout
// the frame goes into.
#pragma once

#include <cstdint>
#include <string>

#include "frames/dialogs/PropItemBase.h"

constexpr DWORD_PTR kItemDataDesignCategory = 103;
constexpr DWORD_PTR kItemDataCheckGroup = 105;

class COVPropGridCheckExpandItem : public COVAcadPropItemBase {
 public:
  COVPropGridCheckExpandItem(const CString& caption, COVDlgBasis* dialog);
  bool GetCheck() const { return check_; }
  // The tick changes: the bound switch follows.
  virtual void SetCheck(bool check);
  virtual void InplaceButtonDown() {}
  void BindToCheck(std::int32_t* bound);
  // The check box set as the user sets it: a new state is stored, handed to
  // SetCheck and reported as a value change.
  bool ovSetInplaceCheck(bool on, std::string& error) override;

 private:
  bool check_ = false;
  std::int32_t* bound_ = nullptr;
};

// The layout of the template: a drawing layout chosen from the list (the
// model tab as "Model") or a new name typed.
class COVAcadPropGridItemLayout : public COVAcadPropItemBase {
 public:
  COVAcadPropGridItemLayout(const CString& caption, COVDlgBasis* dialog);
  // The drawing's layouts, the model tab first.
  void FillLayoutList();
  void BindToText(std::string* bound);
  void SetValue(CString value) override;

 private:
  std::string* bound_ = nullptr;
};
