// The layout row of a template: the layout the frame goes into.
#pragma once

#include <string>

#include "frames/dialogs/InplaceControls.h"
#include "frames/dialogs/PropItemBase.h"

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
  void SetFrameKind(int kind) { frameKind_ = kind; }
  void BindToText(std::string* bound);
  void SetValue(CString value) override;

 private:
  std::string* bound_ = nullptr;
  bool includeModel_ = true;
  int frameKind_ = 0;  // 0 plan frame, otherwise map frame
  CInplaceButton button_{this};
};
