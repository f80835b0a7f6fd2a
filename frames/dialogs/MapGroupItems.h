// The rows of the map tab that describe one map template: the map area
// (width ; height, rotation and the four corners, also taken from the
// drawing) and the three switchable frame elements: outer border,
// coordinate texts and coordinate raster. Each row edits a working copy of
// its part of the template and writes every change through.
#pragma once

#include <string>

#include "frames/core/MapAreaEditing.h"
#include "frames/core/MapCornerData.h"
#include "frames/core/MapParts.h"
#include "frames/dialogs/PropItemBase.h"
#include "frames/dialogs/ValueItems.h"

class COVAcadDistItem;
class COVAcadItemColor;
class COVAcadTextHeightItem;
class COVAcadTextStilItem;
class COVPropGridItemLayer;
class COVPropGridItemOffsetXY;

class COVAcadPropGridItemMapBorder : public COVAcadPropItemBase, public COVAcadPropGridItemMapBorderBase {
 public:
  COVAcadPropGridItemMapBorder(const CString& caption, COVDlgBasis* dialog, const CMapCornerData& value,
                               CMapCornerData* bound, const CViewPortData* viewport);
  void BindToCornerData(CMapCornerData* bound);
  // A new area: every row shows it and the template takes it.
  void SetMapCorners(const CMapCornerData& corners) override;
  void UpdateCorners();
  void WriteBack();
  // "width ; height"; a size that reads as 0 becomes 1.
  void SetValue(CString value) override;
  void OnInplaceButtonDown() override;
  void OnAddChildItem() override;
  std::string OnAngleChanged(const std::string& text);
  // Only the lower left corner (1) moves the area; the others keep their values.
  void OnCornerChanged(int corner, const CPoint2D& point);
  void ExpandLowerLeft(bool expand);
  bool IsLowerLeftExpanded() const;
  void SetDescriptions(const CString& angle, const CString& lowerLeft, const CString& x, const CString& y,
                       const CString& upperLeft, const CString& lowerRight, const CString& upperRight);
  const CMapCornerData& Corners() const { return corners_; }

 protected:
  void HideForPicking() override;
  void ShowAfterPicking() override;

 private:
  class Angle;
  class Corner;
  std::string sizeText() const;

  Angle* angle_ = nullptr;
  Corner* corners4_[4] = {};  // lower left, upper left, upper right, lower right (corner numbers 1-4)
  CMapCornerData corners_;
  CMapCornerData* bound_ = nullptr;
};

// A switchable element: a Yes/No group (closed while off) with a layer and
// a colour row.
class COVMapElementItem : public COVAcadItemBool {
 public:
  COVMapElementItem(const CString& caption, COVDlgBasis* dialog, BOOL value);

 protected:
  // A linked layer and colour row for the element's object.
  void addLayerRows(const char* object, const char* layerCaption);
  COVDlgBasis* dialog_ = nullptr;
  COVPropGridItemLayer* layer_ = nullptr;
  COVAcadItemColor* color_ = nullptr;
};

class COvAcadPropGridItemMapExternBorder : public COVMapElementItem {
 public:
  COvAcadPropGridItemMapExternBorder(const CString& caption, COVDlgBasis* dialog,
                                     const CMapExternBorderData& value, CMapExternBorderData* bound);
  void BindToData(CMapExternBorderData* bound);
  void SetData(const CMapExternBorderData& data);
  void OnAddChildItem() override;
  void SetDescriptions(const CString& layer, const CString& color, const CString& distance);

 private:
  COVAcadDistItem* distance_ = nullptr;
  CMapExternBorderData data_;
  CMapExternBorderData* bound_ = nullptr;
};

class COvAcadPropGridItemMapKoordText : public COVMapElementItem {
 public:
  COvAcadPropGridItemMapKoordText(const CString& caption, COVDlgBasis* dialog, const CMapTextData& value,
                                  CMapTextData* bound);
  void BindToData(CMapTextData* bound);
  void SetData(const CMapTextData& data);
  void OnAddChildItem() override;
  void SetDescriptions();
  void ExpandSides(bool x, bool y);
  bool IsXExpanded() const;
  bool IsYExpanded() const;

 private:
  // The nine switches in the order: X left, top, right, bottom; Y left,
  // top, right, bottom; corner texts.
  std::int32_t* switchOf(CMapTextData& data, int index) const;

  COVAcadTextHeightItem* height_ = nullptr;
  COVAcadTextStilItem* style_ = nullptr;
  CXTPPropertyGridItem* xGroup_ = nullptr;
  CXTPPropertyGridItem* yGroup_ = nullptr;
  CXTPPropertyGridItemBool* switches_[9] = {};
  BOOL switchValues_[9] = {};
  CMapTextData data_;
  CMapTextData* bound_ = nullptr;
};

class COVAcadPropGridItemMapRaster : public COVMapElementItem {
 public:
  COVAcadPropGridItemMapRaster(const CString& caption, COVDlgBasis* dialog, const CMapRasterData& value,
                               CMapRasterData* bound);
  void BindToData(CMapRasterData* bound);
  void SetData(const CMapRasterData& data);
  void OnAddChildItem() override;
  void SetDescriptions(const CString& group, const CString& layer, const CString& size, const CString& color,
                       const CString& sizeX, const CString& sizeY, const CString& cross,
                       const CString& lines);
  void ExpandSize(bool expand);
  bool IsSizeExpanded() const;

 private:
  COVPropGridItemOffsetXY* size_ = nullptr;
  COVAcadDistItem* cross_ = nullptr;
  CXTPPropertyGridItemBool* lines_ = nullptr;
  CMapRasterData data_;
  CMapRasterData* bound_ = nullptr;
};
