/*
 * Supplies the property-grid rows in which a map template is edited: the map area with its angle
 * and corners, and the outer border, coordinate texts and raster. Each row group holds its own
 * copy of the data and can be bound to a structure of the caller; binding first copies the group's
 * data over that structure. The child rows exist only after OnAddChildItem has run, so the setters
 * and binders test each row pointer, and the three element groups bind again once their rows are
 * there. New data goes in through SetMapCorners or SetData, which update the rows and then the
 * bound structure.
 */
#include "frames/dialogs/MapGroupItems.h"

#include "frames/core/FrameDocContext.h"
#include "frames/core/FrameTexts.h"
#include "frames/core/RecordChecks.h"
#include "frames/dialogs/DialogTexts.h"
#include "frames/dialogs/DistItem.h"
#include "frames/dialogs/FrameDlgBasis.h"
#include "frames/dialogs/LayerColorItems.h"
#include "frames/dialogs/OffsetXYItem.h"
#include "frames/dialogs/TextItems.h"

namespace {

// A Yes/No row of the kit with the module's texts.
CXTPPropertyGridItemBool* yesNo(const CString& caption, BOOL value) {
  // The row is created with new and not deleted here: the item it is added to with AddChildItem
  // takes it over.
  auto* row = new CXTPPropertyGridItemBool(caption, value);
  row->SetTrueFalseText(dialogText("RsTxYes"), dialogText("RsTxNo"));
  return row;
}

}  // namespace

// ---- map area -------------------------------------------------------------------------

class COVAcadPropGridItemMapBorder::Angle : public COVAcadPropItemBase {
 public:
  Angle(const CString& caption, COVAcadPropGridItemMapBorder& area)
      : COVAcadPropItemBase(caption, area.Dialog()), area_(area) {}
  void OnValueChanged(CString value) override {
    // The area decides what the typed text means and returns the text to show, so a refused entry
    // is replaced by the angle still in force. The base class's SetValue is named explicitly to
    // store that text without evaluating it again.
    CXTPPropertyGridItem::SetValue(CString(area_.OnAngleChanged(value.str())));
  }

 private:
  COVAcadPropGridItemMapBorder& area_;
};

// One corner of the area, numbered from 1: lower left, upper left, upper right, lower right. Its
// row is stored at index number - 1 in corners4_. Only number 1 passes true to the base class, in
// line with OnCornerChanged, which accepts a new point from that corner alone.
class COVAcadPropGridItemMapBorder::Corner : public COVPropGridItemOffsetXY {
 public:
  Corner(const CString& caption, int number, const CPoint2D& point, COVAcadPropGridItemMapBorder& area)
      : COVPropGridItemOffsetXY(caption, number == 1, point, nullptr), number_(number), area_(area) {}
  // A typed "x;y" in the drawing's units; a text without ';' changes nothing.
  void OnValueChanged(CString value) override {
    // Starting from the present point means that text which cannot be read passes the old point
    // on, and the area simply shows it again.
    CPoint2D point = GetPoint();
    ReadPoint(value.str(), point);
    area_.OnCornerChanged(number_, point);
  }

 protected:
  // Points edited by other means take the same route as typed ones, so the area applies one rule
  // to both.
  void OnPointEdited(const CPoint2D& point) override { area_.OnCornerChanged(number_, point); }

 private:
  int number_;
  COVAcadPropGridItemMapBorder& area_;
};

// corners_ is initialised before the binding, because BindToCornerData writes it into the target
// at once; the caller's structure therefore takes the values of this row and not the other way
// round. The text is set through the base class, since this class's own SetValue would read it as
// user input.
COVAcadPropGridItemMapBorder::COVAcadPropGridItemMapBorder(const CString& caption, COVDlgBasis* dialog,
                                                           const CMapCornerData& value, CMapCornerData* bound,
                                                           const CViewPortData* viewport)
    : COVAcadPropItemBase(caption, dialog),
      COVAcadPropGridItemMapBorderBase(bound, viewport),
      corners_(value) {
  SetFlags(xtpGridItemHasEdit | xtpGridItemHasExpandButton);
  BindToCornerData(bound);
  CXTPPropertyGridItem::SetValue(CString(sizeText()));
}

// Has the form that SetValue splits at the semicolon, so an unchanged text can be read back.
std::string COVAcadPropGridItemMapBorder::sizeText() const {
  return ConvertDoubleToString(corners_.width) + " ; " + ConvertDoubleToString(corners_.height);
}

// The target is overwritten with the current corners immediately. A null pointer ends the binding,
// and later changes then stay in this row.
void COVAcadPropGridItemMapBorder::BindToCornerData(CMapCornerData* bound) {
  bound_ = bound;
  WriteBack();
}

// Called after each change, so that the bound structure does not lag behind the rows. Without a
// target it does nothing.
void COVAcadPropGridItemMapBorder::WriteBack() {
  if (bound_) *bound_ = corners_;
}

// Replaces the whole area from outside, for instance after another template was chosen. The lower
// left row is set separately because UpdateCorners leaves it out, and the target is written last,
// when everything shown is up to date.
void COVAcadPropGridItemMapBorder::SetMapCorners(const CMapCornerData& corners) {
  COVAcadPropGridItemMapBorderBase::SetMapCorners(corners);
  corners_ = corners;
  CXTPPropertyGridItem::SetValue(CString(sizeText()));
  if (angle_) angle_->CXTPPropertyGridItem::SetValue(CString(AngleToString(corners_.angle)));
  if (corners4_[0]) corners4_[0]->SetPoint(corners_.lowerLeft);
  UpdateCorners();
  WriteBack();
}

// Refreshes the three corners that follow from base point, size and angle. The lower left one is
// the anchor and is not touched by a new size or angle.
void COVAcadPropGridItemMapBorder::UpdateCorners() {
  if (corners4_[1]) corners4_[1]->SetPoint(corners_.upperLeft);
  if (corners4_[2]) corners4_[2]->SetPoint(corners_.upperRight);
  if (corners4_[3]) corners4_[3]->SetPoint(corners_.lowerRight);
}

void COVAcadPropGridItemMapBorder::SetValue(CString value) {
  // "width ; height" of the area in the drawing's units: a map needs an
  // area, so each is at least a millimetre of the model.
  const std::string typed = value.str();
  // For "50;30" the position is 2, which gives "50" before it and "30" after it.
  const std::size_t semicolon = typed.find(';');
  constexpr double kLeast = 0.001;
  // Both numbers are read into local copies, and corners_ changes only when both succeed. "200 ;
  // x" therefore leaves the old width in place too, although 200 was readable.
  double width = corners_.width, height = corners_.height;
  if (semicolon == std::string::npos)
    refuseRowText(GetCaption(), typed, "zwei Zahlen (Breite ; Höhe)", kLeast, ov::frames::kMaxFrameLength);
  else if (readRowNumber(GetCaption(), typed.substr(0, semicolon), RowReading::kDistance, kLeast,
                         ov::frames::kMaxFrameLength, width) &&
           readRowNumber(GetCaption(), typed.substr(semicolon + 1), RowReading::kDistance, kLeast,
                         ov::frames::kMaxFrameLength, height)) {
    corners_.SetWidth(width);
    corners_.SetHeight(height);
  }
  // Written from corners_ and not from the typed text, so after a refused entry the row shows the
  // size that still applies.
  CXTPPropertyGridItem::SetValue(CString(sizeText()));
  UpdateCorners();
  WriteBack();
}

void COVAcadPropGridItemMapBorder::OnInplaceButtonDown() { PickMapArea(); }

// Creates the child rows; until the kit calls this, angle_ and corners4_ are null and the other
// methods skip them. The values are taken from corners_, which may have changed since the
// constructor.
void COVAcadPropGridItemMapBorder::OnAddChildItem() {
  CXTPPropertyGridItem::SetValue(CString(sizeText()));
  angle_ = static_cast<Angle*>(AddChildItem(new Angle(dialogText("RsTxAzimut"), *this)));
  angle_->CXTPPropertyGridItem::SetValue(CString(AngleToString(corners_.angle)));
  const std::pair<const char*, const CPoint2D*> corners[4] = {{"RsTxItemLeftBottom", &corners_.lowerLeft},
                                                              {"RsTxItemLeftTop", &corners_.upperLeft},
                                                              {"RsTxItemRigthTop", &corners_.upperRight},
                                                              {"RsTxItemRigthBottom", &corners_.lowerRight}};
  // Lower left, upper left, lower right, upper right, as the rows stand.
  for (int order : {0, 1, 3, 2})
    corners4_[order] = static_cast<Corner*>(
        AddChildItem(new Corner(dialogText(corners[order].first), order + 1, *corners[order].second, *this)));
  WriteBack();
}

// Reads a typed angle and returns the text the row should show. The variable starts with the
// present angle, so a text that is refused leaves it unchanged and the old angle is returned.
std::string COVAcadPropGridItemMapBorder::OnAngleChanged(const std::string& typed) {
  double angle = corners_.angle;
  readRowNumber(CString(dialogText("RsTxAzimut")), typed, RowReading::kAngle, -ov::frames::kMaxFrameLength,
                ov::frames::kMaxFrameLength, angle);
  // An unchanged angle causes no recalculation and no write to the target.
  if (angle != corners_.angle) {
    corners_.SetAngle(angle);
    UpdateCorners();
    WriteBack();
  }
  return AngleToString(corners_.angle);
}

// The corner number runs from 1 to 4. The call comes from the corner's own row, so that row exists
// here.
void COVAcadPropGridItemMapBorder::OnCornerChanged(int corner, const CPoint2D& point) {
  Corner* row = corners4_[corner - 1];
  if (corner != 1) {
    // Only the lower left corner moves the area; the others are shown.
    UpdateCorners();
    return;
  }
  // The base point moves the area as a whole. The row is then filled from corners_ and not from
  // the argument, so it shows what was really stored.
  corners_.SetBasePoint(point);
  row->SetPoint(corners_.lowerLeft);
  UpdateCorners();
  WriteBack();
}

void COVAcadPropGridItemMapBorder::ExpandLowerLeft(bool expand) {
  if (corners4_[0]) expand ? corners4_[0]->Expand() : corners4_[0]->Collapse();
}

bool COVAcadPropGridItemMapBorder::IsLowerLeftExpanded() const {
  // Answers false as long as the row has not been created, so the state can be asked at any time.
  return corners4_[0] && corners4_[0]->IsExpanded();
}

// Lower right comes before upper right among the parameters, as the rows are displayed, while
// their indexes are 3 and 2. All parameters have the same type, so the compiler does not notice a
// swap.
void COVAcadPropGridItemMapBorder::SetDescriptions(const CString& angle, const CString& lowerLeft,
                                                   const CString& x, const CString& y,
                                                   const CString& upperLeft, const CString& lowerRight,
                                                   const CString& upperRight) {
  if (angle_) angle_->SetDescription(angle);
  if (corners4_[0]) {
    corners4_[0]->SetDescription(lowerLeft);
    corners4_[0]->SetDescriptions(x, y);
  }
  if (corners4_[1]) corners4_[1]->SetDescription(upperLeft);
  if (corners4_[3]) corners4_[3]->SetDescription(lowerRight);
  if (corners4_[2]) corners4_[2]->SetDescription(upperRight);
}

void COVAcadPropGridItemMapBorder::HideForPicking() {
  // Picking is left to the dialog that owns the row, because it knows which window must be
  // released. Without a dialog there is nothing to hide.
  if (Dialog()) Dialog()->HideForPicking();
}

void COVAcadPropGridItemMapBorder::ShowAfterPicking() {
  if (Dialog()) Dialog()->ShowAfterPicking();
}

// ---- the three frame elements --------------------------------------------------------------

COVMapElementItem::COVMapElementItem(const CString& caption, COVDlgBasis* dialog, BOOL value)
    : COVAcadItemBool(caption, value, nullptr), dialog_(dialog) {}

// Adds the two rows that border, coordinate texts and raster have in common. Each element calls
// this first in its OnAddChildItem, so layer and colour stand above its own rows.
void COVMapElementItem::addLayerRows(const char* object, const char* layerCaption) {
  layer_ =
      static_cast<COVPropGridItemLayer*>(AddChildItem(new COVPropGridItemLayer(dialogText(layerCaption))));
  color_ = static_cast<COVAcadItemColor*>(AddChildItem(new COVAcadItemColor(dialogText("RsTxColor"))));
  // Linked in both directions, so that each of the two rows can reach the other.
  layer_->Link(color_);
  color_->Link(layer_);
  layer_->SetObject(frameText(object), frameText("RsObjectArtMapBorder"));
  // There may be no current context; the layer row then goes without a directory.
  if (const cFrameDocCntx* context = currentFrameContext()) layer_->SetDirectory(context->UserIniFolder());
  layer_->SetModuleKey("OVAX_VERODUDUVU");
  // Comes last, since the object, the directory and the module key have to be set before the row
  // is refreshed from them.
  layer_->RefreshFromObject();
}

// Outer border.

COvAcadPropGridItemMapExternBorder::COvAcadPropGridItemMapExternBorder(const CString& caption,
                                                                       COVDlgBasis* dialog,
                                                                       const CMapExternBorderData& value,
                                                                       CMapExternBorderData* bound)
    : COVMapElementItem(caption, dialog, value.enable), data_(value) {
  // No child rows exist yet, so this only copies the value into the target and binds the on/off
  // switch; OnAddChildItem binds the rest.
  BindToData(bound);
}

void COvAcadPropGridItemMapExternBorder::BindToData(CMapExternBorderData* bound) {
  bound_ = bound;
  if (!bound_) return;
  *bound_ = data_;
  // Each row is bound to its own field of the target, so an edit arrives there without passing
  // through data_. The copy made just before ensures that the fields already hold valid values at
  // this moment.
  if (layer_) layer_->BindToText(&bound_->layerKey);
  if (color_) color_->BindToColorData(&bound_->color);
  BindToBool(&bound_->enable);
  if (distance_) distance_->BindToDouble(&bound_->distance);
}

// Takes over new data in three steps: own copy, rows, target. The closing BindToData copies data_
// once more, so the target matches the new data even if a row wrote something into it while being
// set.
void COvAcadPropGridItemMapExternBorder::SetData(const CMapExternBorderData& data) {
  data_ = data;
  if (layer_) layer_->SetLayer(data_.layerKey);
  // The colour is set only if the data carries one of its own. Otherwise the colour row is not
  // touched here, after the layer has been set.
  if (color_ && data_.color.HasOwnColor()) color_->SetColorData(data_.color);
  if (distance_) distance_->SetDouble(data_.distance);
  SetBool(data_.enable);
  BindToData(bound_);
}

void COvAcadPropGridItemMapExternBorder::OnAddChildItem() {
  addLayerRows("RsObjectMapBorderExtern", "RsTxLayer");
  distance_ = static_cast<COVAcadDistItem*>(
      AddChildItem(new COVAcadDistItem(dialogText("RsTxItemDistToMapInner"), dialog_, data_.distance)));
  // Must follow the creation of the rows: the binding done in the constructor could not reach
  // them.
  BindToData(bound_);
}

void COvAcadPropGridItemMapExternBorder::SetDescriptions(const CString& layer, const CString& color,
                                                         const CString& distance) {
  if (layer_) layer_->SetDescription(layer);
  if (color_) color_->SetDescription(color);
  if (distance_) distance_->SetDescription(distance);
}

// Coordinate texts.

COvAcadPropGridItemMapKoordText::COvAcadPropGridItemMapKoordText(const CString& caption, COVDlgBasis* dialog,
                                                                 const CMapTextData& value,
                                                                 CMapTextData* bound)
    : COVMapElementItem(caption, dialog, value.enable), data_(value) {
  BindToData(bound);
}

// Defines the numbering of the nine switches: 0 to 3 are the x texts at left, top, right and
// bottom, 4 to 7 the y texts in the same order, and 8 the corner texts. Index 5, for example, is
// yTop. There is no range check, so callers must stay within 0 to 8. It returns a pointer into the
// structure it is given and so serves both data_ and the bound target.
std::int32_t* COvAcadPropGridItemMapKoordText::switchOf(CMapTextData& data, int index) const {
  std::int32_t* fields[9] = {&data.xLeft, &data.xTop,   &data.xRight,  &data.xBottom,    &data.yLeft,
                             &data.yTop,  &data.yRight, &data.yBottom, &data.cornerTexts};
  return fields[index];
}

void COvAcadPropGridItemMapKoordText::BindToData(CMapTextData* bound) {
  bound_ = bound;
  if (!bound_) return;
  *bound_ = data_;
  if (layer_) layer_->BindToText(&bound_->layerKey);
  if (style_) style_->BindToText(&bound_->textStyle);
  if (color_) color_->BindToColorData(&bound_->color);
  BindToBool(&bound_->enable);
  if (height_) height_->BindToDouble(&bound_->textHeight);
  // Pairs each switch row with the field of the same index in the target. switches_ must therefore
  // be filled in the order of switchOf.
  for (int i = 0; i < 9; ++i)
    if (switches_[i]) switches_[i]->BindToBool(switchOf(*bound_, i));
}

// As with the outer border, the rows are set from data_ first and the target is written by the
// last call. The switches read their values through switchOf, so the numbering is kept in one
// place.
void COvAcadPropGridItemMapKoordText::SetData(const CMapTextData& data) {
  data_ = data;
  for (int i = 0; i < 9; ++i)
    if (switches_[i]) switches_[i]->SetBool(*switchOf(data_, i));
  if (layer_) layer_->SetLayer(data_.layerKey);
  if (color_ && data_.color.HasOwnColor()) color_->SetColorData(data_.color);
  if (height_) height_->SetHeight(data_.textHeight);
  if (style_) style_->SetStyle(data_.textStyle);
  SetBool(data_.enable);
  BindToData(bound_);
}

void COvAcadPropGridItemMapKoordText::OnAddChildItem() {
  addLayerRows("RsObjectMapKoordText", "RsTxTextlayer");
  if (bound_) color_->BindToColorData(&bound_->color);
  height_ = static_cast<COVAcadTextHeightItem*>(AddChildItem(
      new COVAcadTextHeightItem(dialogText("RsTxTexttHeight"), dialog_, data_.textHeight, nullptr)));
  // This row starts out bound to the own copy, so without a target a chosen style goes into data_.
  // BindToData at the end redirects it to the target when there is one.
  style_ = static_cast<COVAcadTextStilItem*>(AddChildItem(
      new COVAcadTextStilItem(dialogText("RsTxTextstil"), dialog_, data_.textStyle, &data_.textStyle)));
  const char* sides[4] = {"RsTxLeft", "RsTxTop", "RsTxRight", "RsTxBottom"};
  xGroup_ = AddChildItem(new CXTPPropertyGridItem(dialogText("RsTxXKoord")));
  // Without flags the row has neither an edit field nor a button: it is only a heading for its
  // four switches. The y group is treated the same way.
  xGroup_->SetFlags(0);
  for (int i = 0; i < 4; ++i)
    switches_[i] = static_cast<CXTPPropertyGridItemBool*>(
        xGroup_->AddChildItem(yesNo(dialogText(sides[i]), *switchOf(data_, i))));
  yGroup_ = AddChildItem(new CXTPPropertyGridItem(dialogText("RsTxYKoord")));
  yGroup_->SetFlags(0);
  // The y switches follow the four x switches, hence the offset: i = 2 gives index 6, the y text
  // on the right.
  for (int i = 0; i < 4; ++i)
    switches_[4 + i] = static_cast<CXTPPropertyGridItemBool*>(
        yGroup_->AddChildItem(yesNo(dialogText(sides[i]), *switchOf(data_, 4 + i))));
  switches_[8] = static_cast<CXTPPropertyGridItemBool*>(
      AddChildItem(yesNo(dialogText("RsTxItemCornerTextDraw"), data_.cornerTexts)));
  BindToData(bound_);
}

// Has an effect only on rows that exist, so it has to be called after OnAddChildItem; before that,
// only the description of the group itself is set.
void COvAcadPropGridItemMapKoordText::SetDescriptions() {
  SetDescription(dialogText("TtMapDesKT"));
  if (layer_) layer_->SetDescription(dialogText("TtMapDesKT_Layer"));
  if (color_) color_->SetDescription(dialogText("TtMapDesKT_Color"));
  if (height_) height_->SetDescription(dialogText("TtMapDesKT_TextSize"));
  if (style_) style_->SetDescription(dialogText("TtMapDesKT_TextStil"));
  if (xGroup_) xGroup_->SetDescription(dialogText("TtMapDesKT_XK"));
  if (yGroup_) yGroup_->SetDescription(dialogText("TtMapDesKT_YK"));
  // The keys stand in the order of switchOf. A switch moved there must be moved here too, or the
  // descriptions end up on the wrong rows.
  const char* keys[9] = {"TtMapDesKT_XK_Left",   "TtMapDesKT_XK_Top",    "TtMapDesKT_XK_Right",
                         "TtMapDesKT_XK_Bottom", "TtMapDesKT_YK_Left",   "TtMapDesKT_YK_Top",
                         "TtMapDesKT_YK_Right",  "TtMapDesKT_YK_Bottom", "TtMapDesKT_BordK_Text"};
  for (int i = 0; i < 9; ++i)
    if (switches_[i]) switches_[i]->SetDescription(dialogText(keys[i]));
}

// Opens or closes the two groups independently. Together with IsXExpanded and IsYExpanded this
// lets a caller save the state and restore it later.
void COvAcadPropGridItemMapKoordText::ExpandSides(bool x, bool y) {
  if (xGroup_) x ? xGroup_->Expand() : xGroup_->Collapse();
  if (yGroup_) y ? yGroup_->Expand() : yGroup_->Collapse();
}

bool COvAcadPropGridItemMapKoordText::IsXExpanded() const { return xGroup_ && xGroup_->IsExpanded(); }
bool COvAcadPropGridItemMapKoordText::IsYExpanded() const { return yGroup_ && yGroup_->IsExpanded(); }

// Raster.

COVAcadPropGridItemMapRaster::COVAcadPropGridItemMapRaster(const CString& caption, COVDlgBasis* dialog,
                                                           const CMapRasterData& value, CMapRasterData* bound)
    : COVMapElementItem(caption, dialog, value.enable), data_(value) {
  BindToData(bound);
}

// Follows the same pattern as the other elements: copy the data, then bind each existing row to
// its field. The raster size is bound as a point, so one row covers both directions.
void COVAcadPropGridItemMapRaster::BindToData(CMapRasterData* bound) {
  bound_ = bound;
  if (!bound_) return;
  *bound_ = data_;
  if (layer_) layer_->BindToText(&bound_->layerKey);
  if (color_) color_->BindToColorData(&bound_->color);
  BindToBool(&bound_->enable);
  if (cross_) cross_->BindToDouble(&bound_->crossSize);
  if (size_) size_->BindToPoint(&bound_->rasterSize);
  if (lines_) lines_->BindToBool(&bound_->bandStrokes);
}

// The target is brought into line by the last call, after all rows show the new values.
void COVAcadPropGridItemMapRaster::SetData(const CMapRasterData& data) {
  data_ = data;
  if (layer_) layer_->SetLayer(data_.layerKey);
  if (color_ && data_.color.HasOwnColor()) color_->SetColorData(data_.color);
  if (size_) size_->SetPoint(data_.rasterSize);
  if (cross_) cross_->SetDouble(data_.crossSize);
  if (lines_) lines_->SetBool(data_.bandStrokes);
  SetBool(data_.enable);
  BindToData(bound_);
}

void COVAcadPropGridItemMapRaster::OnAddChildItem() {
  addLayerRows("RsObjectMapRaster", "RsTxLayer");
  if (bound_) color_->BindToColorData(&bound_->color);
  // The size row gets no target of its own at first; the closing BindToData connects it to
  // rasterSize if the raster is bound.
  size_ = static_cast<COVPropGridItemOffsetXY*>(AddChildItem(
      new COVPropGridItemOffsetXY(dialogText("RsTxItemRasterSize"), true, data_.rasterSize, nullptr)));
  // A raster needs a width: at least a millimetre of the model each way.
  size_->SetRange(0.001, ov::frames::kMaxFrameLength);
  cross_ = static_cast<COVAcadDistItem*>(
      AddChildItem(new COVAcadDistItem(dialogText("RsTxItemCrossSize"), dialog_, data_.crossSize)));
  lines_ = static_cast<CXTPPropertyGridItemBool*>(
      AddChildItem(yesNo(dialogText("RsTxItemRasterCrossInBorder"), data_.bandStrokes)));
  // Connects the rows created above, which were still missing when the constructor bound the data.
  BindToData(bound_);
}

// The size comes before the colour here, unlike the order in which the rows are created. All eight
// parameters are of one type, so a mix-up compiles and shows up only as wrong help texts.
void COVAcadPropGridItemMapRaster::SetDescriptions(const CString& group, const CString& layer,
                                                   const CString& size, const CString& color,
                                                   const CString& sizeX, const CString& sizeY,
                                                   const CString& cross, const CString& lines) {
  SetDescription(group);
  if (layer_) layer_->SetDescription(layer);
  if (size_) {
    size_->SetDescription(size);
    size_->SetDescriptions(sizeX, sizeY);
  }
  if (color_) color_->SetDescription(color);
  if (cross_) cross_->SetDescription(cross);
  if (lines_) lines_->SetDescription(lines);
}

void COVAcadPropGridItemMapRaster::ExpandSize(bool expand) {
  if (size_) expand ? size_->Expand() : size_->Collapse();
}

// A size row that does not exist yet counts as collapsed.
bool COVAcadPropGridItemMapRaster::IsSizeExpanded() const { return size_ && size_->IsExpanded(); }
