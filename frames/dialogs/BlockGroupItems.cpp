/*
 * Runs a property-grid group that edits one block record through a working copy, data_, and an
 * optional record of the caller behind bound_. The child rows are created in OnAddChildItem; the
 * setters can come earlier, so they test the child pointers first. A scale or layer edit goes into
 * data_ and, where bound, into the caller's record, and then through OnChildChanged, which reports
 * the group as changed. Ticking leads through SetCheck to the block chooser when no file is named,
 * and a chooser left without a file leads back to SetCheck, which switches the group off.
 */
#include "frames/dialogs/BlockGroupItems.h"

#include <cstdio>

#include "frames/core/FrameDocContext.h"
#include "frames/core/FrameTexts.h"
#include "frames/core/RecordChecks.h"
#include "frames/dialogs/FrameDlgBasis.h"
#include "frames/dialogs/LayerColorItems.h"
#include "frames/dialogs/OffsetXYItem.h"
#include "framework/OvInvoce.h"
#include "platform/win/CodePage.h"

// ---- children -----------------------------------------------------------------------

// The offset row; its button lets the user show the block's place.
class COVPropGrItemCheckOffset::Offset : public COVPropGridItemOffsetXY {
 public:
  Offset(const CString& caption, const CPoint2D& value, COVPropGrItemCheckOffset& group)
      : COVPropGridItemOffsetXY(caption, true, value, nullptr), group_(group) {
    SetFlags(xtpGridItemHasEdit | xtpGridItemHasExpandButton);
  }
  void OnInplaceButtonDown() override { group_.GetBlockPosition(); }
  void SetValue(CString value) override {
    // The base takes the text first, because the point is read back from the row on the next line.
    COVPropGridItemOffsetXY::SetValue(value);
    group_.data_.offset = GetPoint();
  }

 protected:
  void OnPointEdited(const CPoint2D& point) override {
    // The working copy is filled before the base runs, so whatever the base calls for an edit
    // finds the new point in it.
    group_.data_.offset = point;
    COVPropGridItemOffsetXY::OnPointEdited(point);
  }

 private:
  COVPropGrItemCheckOffset& group_;
};

// The block scale: a factor from a millionth to a million.
class COVPropGrItemCheckOffset::Scale : public CXTPPropertyGridItem {
 public:
  Scale(const CString& caption, COVPropGrItemCheckOffset& group)
      : CXTPPropertyGridItem(caption), group_(group) {}
  void OnValueChanged(CString value) override {
    double scale = group_.data_.scale;
    if (readRowNumber(GetCaption(), value.str(), RowReading::kDistance, ov::frames::kLeastBlockScale,
                      ov::frames::kMostBlockScale, scale)) {
      group_.data_.scale = scale;
      if (group_.bound_) group_.bound_->scale = scale;
    }
    // The text is rewritten from data_ whether or not the input was taken: with 2 stored, a
    // refused entry brings the 2 back.
    CXTPPropertyGridItem::SetValue(CString(COVAcadPropItemBase::ConvertDoubleToString(group_.data_.scale)));
    group_.OnChildChanged();
  }

 private:
  COVPropGrItemCheckOffset& group_;
};

// The layer row: its layer name is the block's layer.
class COVPropGrItemCheckOffset::Layer : public COVPropGridItemLayer {
 public:
  Layer(const CString& caption, COVPropGrItemCheckOffset& group)
      : COVPropGridItemLayer(caption), group_(group) {}
  void OnValueChanged(CString value) override {
    // LayerKey() is read only after the base has handled the new text; read earlier it would give
    // the previous layer.
    COVPropGridItemLayer::OnValueChanged(value);
    group_.data_.layerKey = LayerKey();
    if (group_.bound_) group_.bound_->layerKey = LayerKey();
    group_.OnChildChanged();
  }

 private:
  COVPropGrItemCheckOffset& group_;
};

// ---- the group ------------------------------------------------------------------------

COVPropGrItemCheckOffset::COVPropGrItemCheckOffset(const CString& caption, COVDlgBasis* dialog,
                                                   const std::string& layerClass,
                                                   const std::string& layerObject, const CPlankopfData& value,
                                                   CPlankopfData* bound)
    : COVPropGridCheckExpandItem(caption, dialog),
      data_(value),
      bound_(bound),
      layerClass_(layerClass),
      layerObject_(layerObject) {
  // Without the edit flag the block name is not typed into the row; it comes from the chooser or
  // from SetData.
  SetFlags(xtpGridItemHasExpandButton);
  // Writes to the bound record only when the file is refused. Otherwise that record keeps its
  // content until BindToData or an edit.
  checkBlockFile();
}

void COVPropGrItemCheckOffset::checkBlockFile() {
  // Two cases pass silently: a readable file, and no name at all on a group that is off. A named
  // but unreadable file is reported even when the group is off.
  if (data_.CanReadBlockFile() || (data_.blockFile.empty() && !data_.enable)) return;
  if (Dialog())
    Dialog()->ShowWarning("", frameText("TxErrBlockFileNotFond") + "\n\n" + GetCaption().str() + "    " +
                                  data_.blockFile + "\n\n" + frameText("TxErrBlockFileNotFond1"));
  data_.blockFile.clear();
  data_.enable = 0;
  if (bound_) *bound_ = data_;
}

void COVPropGrItemCheckOffset::BindToData(CPlankopfData* bound) {
  // The pointer is kept, also inside the child rows, so the record must live as long as it stays
  // bound.
  bound_ = bound;
  if (!bound_) return;
  *bound_ = data_;
  // The rows are pointed into the record after the copy, so they meet current values there. The
  // scale row needs no binding of its own because it writes through the group's bound_.
  if (offset_) offset_->BindToPoint(&bound_->offset);
  if (color_) color_->BindToColorData(&bound_->color);
  if (layer_) layer_->BindToText(&bound_->layerKey);
}

void COVPropGrItemCheckOffset::SetData(const CPlankopfData& data) {
  data_ = data;
  checkBlockFile();
  CXTPPropertyGridItem::SetValue(CString(data_.blockFile));
  // An empty name keeps the layer the layer system gives the object.
  if (layer_) layer_->SetLayer(data_.layerKey);
  // Read back because the row may show another layer than the one asked for, as with an empty
  // name; data_ must hold the layer that is shown before BindToData copies it.
  if (layer_) data_.layerKey = layer_->LayerKey();
  if (color_ && data_.color.HasOwnColor()) color_->SetColorData(data_.color);
  if (scale_) scale_->SetValue(CString(ConvertDoubleToString(data_.scale)));
  if (offset_) offset_->SetPoint(data_.offset);
  BindToData(bound_);
  // This group's SetCheck does not store the tick, so it is set first. Otherwise
  // OnInplaceButtonDown would see an unticked group and the chooser would not open.
  setCheckState(data_.enable != 0);
  SetCheck(data_.enable != 0);
}

void COVPropGrItemCheckOffset::SetLayerDirectory(const std::string& folder) {
  // Kept even without a layer row; OnAddChildItem hands it to the row when it creates it.
  layerFolder_ = folder;
  if (layer_) {
    layer_->SetDirectory(folder);
    layer_->RefreshFromObject();
  }
}

void COVPropGrItemCheckOffset::SetLayerModuleKey(const std::string& key) {
  // Unlike the folder, the key is not kept: a call before the layer row exists has no effect.
  if (!layer_) return;
  layer_->SetModuleKey(key);
  layer_->RefreshFromObject();
}

void COVPropGrItemCheckOffset::SetDescriptions(const CString& group, const CString& offset,
                                               const CString& offsetX, const CString& offsetY,
                                               const CString& scale, const CString& layer) {
  SetDescription(group);
  if (offset_) {
    offset_->SetDescription(offset);
    offset_->SetDescriptions(offsetX, offsetY);
  }
  if (scale_) scale_->SetDescription(scale);
  if (layer_) layer_->SetDescription(layer);
}

void COVPropGrItemCheckOffset::SetColorDescription(const CString& text) {
  if (color_) color_->SetDescription(text);
}

void COVPropGrItemCheckOffset::ExpandOffset(bool expand) {
  if (!offset_) return;
  expand ? offset_->Expand() : offset_->Collapse();
}

bool COVPropGrItemCheckOffset::IsOffsetExpanded() const { return offset_ && offset_->IsExpanded(); }

void COVPropGrItemCheckOffset::SetValue(CString value) { CXTPPropertyGridItem::SetValue(value); }

void COVPropGrItemCheckOffset::OnAddChildItem() {
  try {
    offset_ = static_cast<Offset*>(AddChildItem(new Offset(CString(data_.auxText), data_.offset, *this)));
    if (bound_) offset_->BindToPoint(&bound_->offset);
    scale_ = static_cast<Scale*>(AddChildItem(new Scale(CString(frameText("RsTxBlockScale")), *this)));
    layer_ = static_cast<Layer*>(AddChildItem(new Layer(CString(frameText("RsTxLayer")), *this)));
    layer_->SetObject(layerObject_, layerClass_);
    // A folder set beforehand wins over that of the current document; without a document context
    // it stays empty.
    if (layerFolder_.empty())
      if (const cFrameDocCntx* context = currentFrameContext()) layerFolder_ = context->UserIniFolder();
    layer_->SetDirectory(layerFolder_);
    color_ =
        static_cast<COVAcadItemColor*>(AddChildItem(new COVAcadItemColor(CString(frameText("RsTxColor")))));
    // Linked both ways before RefreshFromObject, so each row can already reach the other when the
    // layer is filled in.
    layer_->Link(color_);
    color_->Link(layer_);
    if (bound_) color_->BindToColorData(&bound_->color);
    layer_->RefreshFromObject();
    // An empty key from the row must not wipe out the layer name that came with the data.
    if (!layer_->LayerKey().empty()) data_.layerKey = layer_->LayerKey();
    if (bound_) layer_->BindToText(&bound_->layerKey);
    setCheckState(data_.enable != 0);
    SetCheck(data_.enable != 0);
    offset_->Expand();
    scale_->SetValue(CString(ConvertDoubleToString(data_.scale)));
  } catch (const std::exception&) {
    showFrameException("COVPropGrItemCheckOffset::OnAddChildItem");
  }
}

void COVPropGrItemCheckOffset::SetCheck(bool check) {
  try {
    data_.enable = check ? 1 : 0;
    if (bound_) bound_->enable = data_.enable;
    if (check) {
      showKitButton(true);
      // If the chooser is left with no file, SetCheck(false) runs nested inside this call, and
      // enable is already 0 again when the next line is reached.
      if (bound_ && bound_->blockFile.empty()) OnInplaceButtonDown();
      if (bound_) CXTPPropertyGridItem::SetValue(CString(bound_->blockFile));
      if (wasExpanded_) {
        wasExpanded_ = false;
        Expand();
      }
    } else {
      showKitButton(false);
      // The state is read before Collapse, which would make it false, and is used to reopen the
      // group at the next tick.
      wasExpanded_ = IsExpanded() != FALSE;
      Collapse();
    }
  } catch (const std::exception&) {
    showFrameException("COVPropGrItemCheckOffset::SetCheck");
  }
}

void COVPropGrItemCheckOffset::InplaceButtonDown() {
  COVDlgBasis* dialog = Dialog();
  try {
    if (dialog) dialog->HideForPicking();
    cOvInvoce invoce;
    std::string ini;
    invoce.GetUserIniFile("OVAX_VERODUDUVU", chooserIni_, ini);
    std::string chosen;
    // The chooser starts only with a bound record; a failed start and an empty answer both end in
    // the else branch.
    if (bound_ && invoce.StartDetailModule(ini, chosen) && !chosen.empty()) {
      // The chooser names the drawing without its extension.
      if (chosen.size() > 4 &&
          ov::utf8EqualNoCase(std::string_view(chosen).substr(chosen.size() - 4), ".dwg"))
        chosen.resize(chosen.size() - 4);
      bound_->blockFile = chosen + ".dwg";
      data_.blockFile = bound_->blockFile;
      // The extents are read once the record names the new file; width and height are then copied
      // so that both records agree.
      bound_->ReadBlockExtents();
      data_.width = bound_->width;
      data_.height = bound_->height;
      bound_->enable = data_.enable = 1;
      CXTPPropertyGridItem::SetValue(CString(chosen));
    } else {
      CXTPPropertyGridItem::SetValue(CString(data_.blockFile));
      // Leaving the chooser keeps a file chosen earlier. Only a group without one is switched off,
      // with the tick cleared separately because SetCheck does not do it.
      if (data_.blockFile.empty()) {
        data_.enable = 0;
        if (bound_) bound_->enable = 0;
        setCheckState(false);
        SetCheck(false);
      }
    }
  } catch (const std::exception&) {
    showFrameException("COVPropGrItemCheckOffset::InplaceButtonDown");
  }
  // Stands after the try block so that the dialog comes back after a caught exception too.
  if (dialog) dialog->ShowAfterPicking();
}

void COVPropGrItemCheckOffset::GetBlockPosition() {
  if (!bound_ || !Dialog() || !offset_) return;
  try {
    // Set only while the position is being picked; the normal path and the handler both reset it,
    // so it does not stay in the caller's record.
    bound_->pickOffset = 1;
    CPoint2D picked;
    const int placed = Dialog()->PickPosition(picked);
    bound_->pickOffset = 0;
    if (!placed) return;
    char text[128];
    // The point takes the same way as text for the row: 12.5 and 3 become "12.500000 ; 3.000000",
    // so the picked position is kept to six decimals.
    std::snprintf(text, sizeof text, "%f ; %f", picked.x, picked.y);
    offset_->SetValue(CString(text));
    data_.offset = offset_->GetPoint();
  } catch (const std::exception&) {
    bound_->pickOffset = 0;
    showFrameException("COVPropGrItemCheckOffset::GetBlockPosition");
  }
}

void COVPropGrItemCheckOffset::OnChildChanged() {
  // The group's own text is passed unchanged; the call serves to report that something below the
  // group has changed.
  OnValueChanged(GetValue());
  if (scale_) scale_->SetValue(CString(ConvertDoubleToString(data_.scale)));
}
