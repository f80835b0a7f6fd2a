/*
 * Edits the measures of the fold marks as a property-grid group with a list of ready formats. Text
 * from the list is parsed into the working copy data_, while distance and pair rows send their
 * input to the group, which checks it against the other measures before storing it. Both ways end
 * in UpdateChildren, which shows data_ in the rows again and copies it to the bound record through
 * BindToData. A refused entry therefore needs no undo in the rows: redrawing from data_ brings the
 * old value back.
 */
#include "frames/dialogs/FoldMarkItems.h"

#include "frames/core/FrameDocContext.h"
#include "frames/core/FrameTexts.h"
#include "frames/core/RecordChecks.h"
#include "frames/dialogs/FrameDlgBasis.h"
#include "frames/dialogs/LayerColorItems.h"
#include "framework/OvInvoce.h"
#include "platform/cad/ads/ResBuf.h"
#include "platform/mfc/File.h"
#include "platform/uikits/PropertyGrid.h"

// ---- fold-mark group -------------------------------------------------------------------

// A distance of the group; an edit goes to the group's check first.
class COVPropItemFaltMarken::Dist : public COVAcadDistItem {
 public:
  Dist(const CString& caption, int id, COVDlgBasis* dialog, double value, COVPropItemFaltMarken& group)
      : COVAcadDistItem(caption, dialog, value), id_(id), group_(group) {}
  // The base is not called, so the row does not take the text itself; it gets its value back
  // through UpdateChildren once the group has decided.
  void OnValueChanged(CString value) override { group_.OnChildValueChanged(id_, value.str(), GetCaption()); }
  // A distance shown in the drawing is a paper length: on the model tab it
  // is scaled by the plot scale.
  void OnInplaceButtonDown() override {
    COVDlgBasis* dialog = Dialog();
    if (!dialog) return;
    dialog->SetPickLabel(GetCaption().str());
    double picked = 0;
    if (dialog->GetAcadDist(picked, true) != RTNORM) return;
    const cFrameDocCntx* context = currentFrameContext();
    // With a ratio of 0.1, a picked length of 2100 on the model tab becomes 210; in paper space it
    // stays as picked.
    if (context && !cOvInvoce().IsPaperSpace()) picked *= context->plotScaleRatio;
    // Goes through the same check as typed text, so a picked distance cannot bypass the group's
    // limits.
    OnValueChanged(CString(ConvertDoubleToString(picked)));
  }

 private:
  int id_;
  COVPropItemFaltMarken& group_;
};

// A row of two distances "a;b" with a child for each.
class COVPropItemFaltMarken::Pair : public CXTPPropertyGridItem {
 public:
  Pair(const CString& caption, int id, COVPropItemFaltMarken& group)
      : CXTPPropertyGridItem(caption), id_(id), group_(group) {}
  // The text is split by the group, which also rewrites it from the stored values.
  void OnValueChanged(CString value) override { group_.OnPairValueChanged(id_, value.str()); }

 private:
  int id_;
  COVPropItemFaltMarken& group_;
};

COVPropItemFaltMarken::COVPropItemFaltMarken(const CString& caption, COVDlgBasis* dialog,
                                             const CFaltMarkenData& value, CFaltMarkenData* bound)
    : COVPropGridCheckExpandItem(caption, dialog), data_(value), bound_(bound) {
  SetFlags(xtpGridItemHasComboButton);
  // The caller's record matches the working copy from the start, before any child row exists.
  if (bound_) *bound_ = data_;
}

void COVPropItemFaltMarken::LoadFormatList(const std::string& path) {
  // The old list goes first, so a file that cannot be opened leaves the list empty.
  GetConstraints()->RemoveAll();
  CStdioFile file;
  if (!file.Open(path.c_str(), CFile::modeRead | CFile::typeText)) {
    if (Dialog()) Dialog()->ShowFileNotFound(path);
  } else {
    CString line;
    while (file.ReadString(line)) {
      CFaltMarkenData format;
      // The parsed format only serves as a test. The line itself becomes the list entry and is
      // parsed again by OnValueChanged when it is chosen.
      if (!line.IsEmpty() && format.Parse(line.str()) >= 1) GetConstraints()->AddConstraint(line);
    }
  }
  SetFlags(xtpGridItemHasComboButton);
}

void COVPropItemFaltMarken::OnAddChildItem() {
  auto dist = [&](CXTPPropertyGridItem* parent, const char* key, int id, double value) {
    // Each row is filed under its id, by which UpdateChildren finds it again; the same id tells
    // OnChildValueChanged which measure was edited.
    children_[id] = static_cast<Dist*>(
        parent->AddChildItem(new Dist(CString(frameText(key)), id, Dialog(), value, *this)));
  };
  dist(this, "RsFaltMarkeWidth", kFoldedWidth, data_.foldedWidth);
  dist(this, "RsFaltMarkeHeight", kFoldedHeight, data_.foldedHeight);
  margin_ =
      static_cast<Pair*>(AddChildItem(new Pair(CString(frameText("RsFaltMarkeLeft")), kMarginPair, *this)));
  dist(margin_, "RsFaltMarkeLeftNorm", kBindingMargin, data_.bindingMargin);
  dist(margin_, "RsFaltMarkeLeftMin", kMinBindingMargin, data_.minBindingMargin);
  rest_ =
      static_cast<Pair*>(AddChildItem(new Pair(CString(frameText("RsFaltMarkeRestMin")), kRestPair, *this)));
  dist(rest_, "RsFaltMarkeRestMinWidth", kMinRestWidth, data_.minRestWidth);
  dist(rest_, "RsFaltMarkeRestMinHeight", kMinRestHeight, data_.minRestHeight);
  dist(this, "RsFaltMarkeStrich", kStrokeLength, data_.strokeLength);
  layer_ = static_cast<COVPropGridItemLayer*>(
      AddChildItem(new COVPropGridItemLayer(CString(frameText("RsTxLayer")))));
  color_ =
      static_cast<COVAcadItemColor*>(AddChildItem(new COVAcadItemColor(CString(frameText("RsTxColor")))));
  layer_->Link(color_);
  color_->Link(layer_);
  layer_->SetObject(frameText("RsObjectObjectFaltMarken"), frameText("RsObjectArtPlanBorder"));
  layer_->SetModuleKey("OVAX_VERODUDUVU");
  if (const cFrameDocCntx* context = currentFrameContext()) layer_->SetDirectory(context->UserIniFolder());
  layer_->RefreshFromObject();
  // Must follow RefreshFromObject, so that a layer or colour named in the data replaces the one
  // found for the object.
  showLayer();
  if (const cFrameDocCntx* context = currentFrameContext()) {
    // The two pair rows open as the settings left them.
    if (context->planGridFlags[kPl3_1_1]) margin_->Expand();
    if (context->planGridFlags[kPl3_1_2]) rest_->Expand();
  }
  // Comes last because it fills the two pair rows and binds the layer and colour rows, which must
  // exist by then.
  UpdateChildren();
}

// The data's own layer and colour, where it names them.
void COVPropItemFaltMarken::showLayer() {
  if (layer_) layer_->SetLayer(data_.layerKey);
  if (color_ && data_.color.HasOwnColor()) color_->SetColorData(data_.color);
}

void COVPropItemFaltMarken::SetLayerDescription(const CString& text) {
  if (layer_) layer_->SetDescription(text);
}

void COVPropItemFaltMarken::SetColorDescription(const CString& text) {
  if (color_) color_->SetDescription(text);
}

void COVPropItemFaltMarken::SetData(const CFaltMarkenData& data) {
  data_ = data;
  // The rows take the new layer and colour before UpdateChildren binds them. Bound earlier, they
  // would write their old values over the new data.
  showLayer();
  UpdateChildren();
  BindToData(bound_);
  SetCheck(data_.enable != 0);
}

void COVPropItemFaltMarken::BindToData(CFaltMarkenData* bound) {
  bound_ = bound;
  if (!bound_) return;
  *bound_ = data_;
  // The layer and colour rows write their own values.
  if (layer_) layer_->BindToText(&bound_->layerKey);
  if (color_) color_->BindToColorData(&bound_->color);
  // Read back after the rows have written, so that the working copy and the bound record hold the
  // same layer and colour.
  if (layer_) data_.layerKey = bound_->layerKey;
  if (color_) data_.color = bound_->color;
}

void COVPropItemFaltMarken::UpdateChildren() {
  auto show = [&](int id, double value) {
    // SetDouble stores and shows the number without passing through OnValueChanged, so a refresh
    // does not start the group's check again.
    if (children_[id]) children_[id]->SetDouble(value);
  };
  show(kBindingMargin, data_.bindingMargin);
  show(kFoldedWidth, data_.foldedWidth);
  show(kFoldedHeight, data_.foldedHeight);
  show(kStrokeLength, data_.strokeLength);
  show(kMinBindingMargin, data_.minBindingMargin);
  show(kMinRestWidth, data_.minRestWidth);
  show(kMinRestHeight, data_.minRestHeight);
  if (margin_)
    margin_->SetValue(CString(ConvertDoubleToString(data_.bindingMargin) + ";" +
                              ConvertDoubleToString(data_.minBindingMargin)));
  if (rest_)
    rest_->SetValue(CString(ConvertDoubleToString(data_.minRestWidth) + ";" +
                            ConvertDoubleToString(data_.minRestHeight)));
  // The base version is named on purpose: this class's own OnValueChanged calls UpdateChildren,
  // and the two would call each other without end.
  CXTPPropertyGridItem::OnValueChanged(CString(data_.Format()));
  BindToData(bound_);
}

void COVPropItemFaltMarken::SetCheck(bool check) {
  data_.enable = check ? 1 : 0;
  if (bound_) bound_->enable = data_.enable;
  COVPropGridCheckExpandItem::SetCheck(check);
  if (!check) {
    wasExpanded_ = IsExpanded() != FALSE;
    Collapse();
  } else if (wasExpanded_) {
    Expand();
  }
}

void COVPropItemFaltMarken::OnValueChanged(CString value) {
  // An empty text leaves the measures as they are; the refresh then shows them again.
  if (!value.IsEmpty()) data_.Parse(value.str());
  UpdateChildren();
}

void COVPropItemFaltMarken::refuse(const CString& caption, const std::string& value, const char* first,
                                   const char* second) {
  // The message texts are appended, never used as formats.
  if (!second) {
    // The short form repeats the caption as the subject of the message; the long form below puts
    // two sentences under the value.
    ShowError(caption.str() + " = " + value + "\n" + caption.str() + " " + frameText(first));
    return;
  }
  ShowError(caption.str() + "= " + value + "\n\n" + frameText(first) + "\n" + frameText(second));
}

void COVPropItemFaltMarken::OnChildValueChanged(int id, const std::string& text, const CString& caption) {
  double d = 0;
  // The lower limit is negative so that a value such as -5 gets through here and is answered by
  // the group's own message below.
  if (!readRowNumber(caption, text, RowReading::kDistance, -ov::frames::kMaxFrameLength,
                     ov::frames::kMaxFrameLength, d)) {
    UpdateChildren();
    return;
  }
  const std::string shown = ConvertDoubleToString(d);
  if (d < 0) {
    refuse(caption, shown, "TxErrRandCannotLesserNull", nullptr);
  } else {
    switch (id) {
      case kBindingMargin:
        // The margin may equal its minimum but not fall below it: with a minimum of 10, an entry
        // of 10 is stored and 8 is refused.
        if (d < data_.minBindingMargin) {
          refuse(caption, shown, "TxErrRandCannotLesser", "TxErrRandCannotLesser1");
          break;
        }
        data_.bindingMargin = d;
        data_.formatName.clear();
        break;
      case kFoldedWidth:
        data_.foldedWidth = d;
        data_.formatName.clear();
        // The smallest rest may not exceed the folded width: when the width goes from 210 to 180,
        // a rest of 190 is cut to 180.
        if (data_.minRestWidth > d) data_.minRestWidth = d;
        break;
      case kFoldedHeight:
        data_.foldedHeight = d;
        // The same rule for the height, the rest being lowered to the new folded height.
        if (data_.minRestHeight > d) data_.minRestHeight = d;
        break;
      case kStrokeLength:
        data_.strokeLength = d;
        break;
      case kMinBindingMargin:
        // Counterpart of the margin's check. To go from margin 20 and minimum 10 to a minimum of
        // 25, the margin has to be raised first.
        if (d > data_.bindingMargin) {
          refuse(caption, shown, "TxErrRandCannotBigger", "TxErrRandCannotBigger1");
          break;
        }
        data_.minBindingMargin = d;
        break;
      case kMinRestWidth:
        data_.minRestWidth = d;
        break;
      case kMinRestHeight:
        data_.minRestHeight = d;
        break;
      default:
        break;
    }
  }
  // Reached after a refusal as well, where it puts the stored value back into the row.
  UpdateChildren();
}

void COVPropItemFaltMarken::OnPairValueChanged(int id, const std::string& text) {
  // The first semicolon divides the text: "20;10" gives a = 20 and b = 10, and a further semicolon
  // would stay in the second part.
  const std::size_t semicolon = text.find(';');
  const CString caption = id == kMarginPair ? margin_->GetCaption() : rest_->GetCaption();
  double a = 0, b = 0;
  if (semicolon == std::string::npos) {
    refuseRowText(caption, text, "zwei Zahlen (a ; b)", 0, ov::frames::kMaxFrameLength);
    UpdateChildren();
    return;
  }
  // Both parts must be read before anything is stored, so a bad second number does not leave the
  // first one half applied.
  if (!readRowNumber(caption, text.substr(0, semicolon), RowReading::kDistance, 0,
                     ov::frames::kMaxFrameLength, a) ||
      !readRowNumber(caption, text.substr(semicolon + 1), RowReading::kDistance, 0,
                     ov::frames::kMaxFrameLength, b)) {
    UpdateChildren();
    return;
  }
  if (id == kMarginPair) {
    // The first number is the margin, the second its minimum, which must be smaller: "20;10" is
    // stored, "10;20" is not.
    if (b < a) {
      data_.bindingMargin = a;
      data_.minBindingMargin = b;
      UpdateChildren();
    }
    return;
  }
  // The two rests are judged separately. With a folded size of 210 by 297, "100;300" stores the
  // width of 100 and leaves the height alone.
  if (a >= 0 && a < data_.foldedWidth) {
    data_.minRestWidth = a;
    UpdateChildren();
  }
  if (b >= 0 && b < data_.foldedHeight) {
    data_.minRestHeight = b;
    UpdateChildren();
  }
}
