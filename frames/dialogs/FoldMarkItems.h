// The fold-mark group of the plan tab: a check box that switches the marks
// on, the format chosen from a list, and the seven distances, which are
// checked against each other before they are taken.
#pragma once

#include <string>

#include "frames/core/FaltMarkenData.h"
#include "frames/dialogs/CheckGroupItem.h"
#include "frames/dialogs/DistItem.h"

class COVAcadItemColor;
class COVPropGridItemLayer;

class COVPropItemFaltMarken : public COVPropGridCheckExpandItem {
 public:
  // The ids of the distance rows.
  enum DistanceRow {
    kBindingMargin = 1,
    kFoldedWidth,
    kFoldedHeight,
    kStrokeLength,
    kMinBindingMargin,
    kMinRestWidth,
    kMinRestHeight,
    kDistanceRowEnd
  };
  // The ids of the rows that show two distances as "a;b".
  enum PairRow { kMarginPair = 1, kRestPair };

  COVPropItemFaltMarken(const CString& caption, COVDlgBasis* dialog, const CFaltMarkenData& value,
                        CFaltMarkenData* bound);
  // Every line that reads as a format, in file order.
  void LoadFormatList(const std::string& path);
  void SetData(const CFaltMarkenData& data);
  void BindToData(CFaltMarkenData* bound);
  void UpdateChildren();
  void SetCheck(bool check) override;
  // A format chosen from the list.
  void OnValueChanged(CString value) override;
  void OnAddChildItem() override;
  // The format list.
  void InplaceButtonDown() override { CXTPPropertyGridItem::OnInplaceButtonDown(); }
  // A distance row was edited: checked, then taken or refused.
  void OnChildValueChanged(int id, const std::string& text, const CString& caption);
  // "a;b" in the binding-margin or the minimum-rest pair row.
  void OnPairValueChanged(int id, const std::string& text);
  const CFaltMarkenData& Data() const { return data_; }
  void SetLayerDescription(const CString& text);
  void SetColorDescription(const CString& text);

 private:
  class Dist;
  class Pair;
  void showLayer();
  void refuse(const CString& caption, const std::string& value, const char* first, const char* second);

  CFaltMarkenData data_;
  CFaltMarkenData* bound_ = nullptr;
  Dist* children_[kDistanceRowEnd] = {};  // by id
  Pair* margin_ = nullptr;
  Pair* rest_ = nullptr;
  COVPropGridItemLayer* layer_ = nullptr;
  COVAcadItemColor* color_ = nullptr;
  bool wasExpanded_ = false;
};
