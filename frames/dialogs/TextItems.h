// The rows of the map's coordinate texts: the text height (typed, or asked
// from the product's text-height module through the small button at the
// right of the value) and the text style chosen from the drawing's styles.
#pragma once

#include <string>

#include "frames/dialogs/InplaceControls.h"
#include "frames/dialogs/PropItemBase.h"

class COVAcadTextHeightItem : public COVAcadPropItemBase {
 public:
  COVAcadTextHeightItem(const CString& caption, COVDlgBasis* dialog, double height, double* bound);
  void BindToDouble(double* bound);
  void SetHeight(double height);
  double GetHeight() const { return height_; }
  // A text that does not read as a distance is 0.
  void SetValue(CString value) override;
  // The text-height module, in the layout of the plan template.
  void OnButtonClicked() override;
  // The image button takes the right 20 pixels of the value area from
  // selection to deselection.
  void OnSelect() override;
  void OnDeselect() override;
  CRect GetValueRect() override;
  BOOL OnDrawItemValue(CDC& dc, CRect rect) override;

 private:
  double height_ = 0;
  double* bound_ = nullptr;
  CInplaceBitmapButton button_;
};

class COVAcadTextStilItem : public COVAcadPropItemBase {
 public:
  // A style the drawing does not have becomes "Standard".
  COVAcadTextStilItem(const CString& caption, COVDlgBasis* dialog, const std::string& style,
                      std::string* bound);
  // The drawing's styles in table order and "Weitere Textstile..." last.
  void FillStyleList(std::string& style);
  void SetStyle(const std::string& style);
  void BindToText(std::string* bound);
  // The last entry runs the host's style command and takes the style it
  // leaves current; any other entry is taken as it stands.
  void OnValueChanged(CString value) override;

 private:
  void take(const std::string& style);
  std::string* bound_ = nullptr;
};
