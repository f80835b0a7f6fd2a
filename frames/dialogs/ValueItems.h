// Single-value rows of the frame grids: the Yes/No switch that closes its
// children while it is off, and the plot scale typed or chosen from a list.
#pragma once

#include <string>

#include "frames/dialogs/InplaceControls.h"
#include "frames/dialogs/PropItemBase.h"
#include "platform/uikits/PropertyGridItem.h"

constexpr DWORD_PTR kItemDataBoolGroup = 106;

class COVAcadItemBool : public CXTPPropertyGridItemBool {
 public:
  // "Ja"/"Nein", item data 106.
  COVAcadItemBool(const CString& caption, BOOL value, BOOL* bound);
  // Off: remembers whether the row was open and closes it; on: opens it
  // again when it was open.
  void OnValueChanged(CString value) override;

 private:
  bool wasExpanded_ = false;
};

// The north arrow's direction: typed in the drawing's angle units or shown
// in the drawing (the frame is placed and the arrow turned there).
class COVPropGrItemBlockAngle : public COVAcadPropItemBase {
 public:
  COVPropGrItemBlockAngle(const CString& caption, COVDlgBasis* dialog, double angle, double* bound);
  void SetAngle(double radians);
  double GetAngle() const { return angle_; }
  void BindToDouble(double* bound);
  void SetValue(CString value) override;
  void OnInplaceButtonDown() override;

 private:
  double angle_ = 0;
  double* bound_ = nullptr;
};

class COVAcadScaleItem : public COVAcadPropItemBase {
 public:
  COVAcadScaleItem(const CString& caption, COVDlgBasis* dialog);
  // Every line of the file that is a scale, in file order.
  void LoadScaleList(const std::string& path);
  // "a:b" or "a=b", both parts in architectural units, each at least
  // 0.00001: ratio a / b.
  static bool ParseScale(const std::string& text, double& ratio);
  void SetFactor(double factor) { factor_ = factor; }
  double GetFactor() const { return factor_; }
  // The ratio of the value times the factor; 0 when it is no scale.
  double GetScale() const;
  // A new scale is shown and reported; anything else shows the last one.
  void SetValue(CString value) override;
  void OnValueChanged(CString value) override;
  // The template's scale text follows the row.
  void BindToText(std::string* bound);

 private:
  std::string accepted_;
  double factor_ = 1.0;
  std::string* bound_ = nullptr;
};

// A row whose whole value area is a push button while it is selected.
class COVAcadBigButtonItem : public COVAcadPropItemBase {
 public:
  COVAcadBigButtonItem(const CString& caption, COVDlgBasis* dialog, const CString& buttonText);
  const CString& ButtonText() const { return buttonText_; }
  // The button covers the whole value area from selection to deselection;
  // the kit is told of no value area, so it shows no editor.
  void OnSelect() override;
  void OnDeselect() override;
  CRect GetValueRect() override;
  BOOL OnDrawItemValue(CDC& dc, CRect rect) override;
  CInplaceButton& Button() { return button_; }

 private:
  CString buttonText_;
  CInplaceButton button_{this};
};

// "Ansichtsfenster erzeugen": the viewport dialog in the plan template's
// layout (made when missing); nothing without a layout name.
class COVAcadVPortItem : public COVAcadBigButtonItem {
 public:
  COVAcadVPortItem(const CString& caption, COVDlgBasis* dialog);
  void OnButtonClicked() override;
};
