// The title-block and north-arrow groups of the plan tab: a check box that
// switches the element on, the block drawing chosen through the product's
// block chooser, its offset from the lower right sheet corner (typed or
// shown in the drawing), its scale, layer and colour.
#pragma once

#include <string>

#include "frames/core/PlankopfData.h"
#include "frames/dialogs/CheckGroupItem.h"

class COVAcadItemColor;
class COVPropGridItemLayer;
class COVPropGridItemOffsetXY;

class COVPropGrItemCheckOffset : public COVPropGridCheckExpandItem {
 public:
  // A block file that cannot be read is reported and the element switched off.
  COVPropGrItemCheckOffset(const CString& caption, COVDlgBasis* dialog, const std::string& layerClass,
                           const std::string& layerObject, const CPlankopfData& value, CPlankopfData* bound);
  // The bound object takes the working copy; offset, colour and layer follow.
  void BindToData(CPlankopfData* bound);
  void SetData(const CPlankopfData& data);
  void SetLayerDirectory(const std::string& folder);
  void SetLayerModuleKey(const std::string& key);
  // The chooser's settings file (a user INI file of the module).
  void SetChooserIni(const std::string& name) { chooserIni_ = name; }
  void SetDescriptions(const CString& group, const CString& offset, const CString& offsetX,
                       const CString& offsetY, const CString& scale, const CString& layer);
  void SetColorDescription(const CString& text);
  void ExpandOffset(bool expand);
  bool IsOffsetExpanded() const;
  const CPlankopfData& Data() const { return data_; }

  void SetValue(CString value) override;
  void OnAddChildItem() override;
  // On: the chooser runs at once when no block is chosen; off: the group closes.
  void SetCheck(bool check) override;
  // The block chooser.
  void InplaceButtonDown() override;
  // The offset shown in the drawing (the frame is placed for it).
  void GetBlockPosition();
  // The scale or layer child changed the working copy.
  void OnChildChanged();

 private:
  class Offset;
  class Scale;
  class Layer;
  void checkBlockFile();

  Offset* offset_ = nullptr;
  Scale* scale_ = nullptr;
  Layer* layer_ = nullptr;
  COVAcadItemColor* color_ = nullptr;
  CPlankopfData data_;
  CPlankopfData* bound_ = nullptr;
  std::string chooserIni_;
  std::string layerClass_;
  std::string layerObject_;
  std::string layerFolder_;
  bool wasExpanded_ = false;
};
