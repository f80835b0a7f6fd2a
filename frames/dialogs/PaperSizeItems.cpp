/*
 * Holds two grid rows and a pick button: the sheet size with width and height children, and the
 * inner border's four distances. An edit in a child is checked there, merged into the parent's
 * value and passed to the parent's OnValueChanged as formatted text, so child edits and typed rows
 * share one path. A row keeps its value as numbers, copies it to the bound object and rewrites its
 * own and its children's texts from it. CInplacePicRectButton measures a rectangle in the drawing
 * and feeds the two sides into the size row.
 */
#include "frames/dialogs/PaperSizeItems.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "frames/core/RecordChecks.h"
#include "frames/dialogs/FrameDlgBasis.h"
#include "frames/dialogs/FrameResources.h"
#include "frames/dialogs/HostViews.h"
#include "frames/dialogs/PropItemBase.h"
#include "platform/cad/ed/Input.h"
#include "platform/mfc/DeviceContext.h"
#include "platform/mfc/File.h"
#include "platform/uikits/PropertyGrid.h"

namespace {

// A side of a sheet in its unit (millimetres or inches), no longer than a
// frame can be. A side typed into its row is at least 1; the size row also
// holds the 0 x 0 of no sheet chosen (and a pick's first side), which the
// frame's insertion refuses.
constexpr double kLeastTypedSide = 1;
bool readSheetLength(const CString& caption, const std::string& text, double low, double& length) {
  return readRowNumber(caption, text, RowReading::kPlain, low, ov::frames::kMaxFrameLength, length);
}

}  // namespace

// ---- sheet size --------------------------------------------------------------------

// The width or the height child: an edit hands the text to the parent.
class COVPropertyGridPaperSize::Child : public CXTPPropertyGridItem {
 public:
  Child(const CString& caption, COVPropertyGridPaperSize& parent, bool width)
      : CXTPPropertyGridItem(caption), parent_(parent), width_(width) {}
  void OnValueChanged(CString value) override {
    const std::string text = value.str();
    // The number serves just as the check; the parent gets the text. A refused text is replaced by
    // the side the parent still holds.
    double length = 0;
    if (!readSheetLength(GetCaption(), text, kLeastTypedSide, length))
      parent_.UpdateChildren();
    else
      width_ ? parent_.SetWidthText(text) : parent_.SetHeightText(text);
  }

 private:
  COVPropertyGridPaperSize& parent_;
  bool width_;
};

COVPropertyGridPaperSize::COVPropertyGridPaperSize(const CString& caption, COVDlgBasis* dialog,
                                                   const CPaperSize& value, CPaperSize* bound)
    : CXTPPropertyGridItem(caption), size_(value), bound_(bound), dialog_(dialog) {
  if (bound_) *bound_ = size_;
  CXTPPropertyGridItem::SetValue(CString(size_.Format()));
}

void COVPropertyGridPaperSize::LoadSizeList(const std::string& path) {
  // The old entries go first, so a file that cannot be opened leaves an empty list; the combo
  // button is set in that case too.
  GetConstraints()->RemoveAll();
  CStdioFile file;
  if (!file.Open(path.c_str(), CFile::modeRead | CFile::typeText)) {
    if (dialog_) dialog_->ShowFileNotFound(path);
    SetFlags(xtpGridItemHasComboButton);
    return;
  }
  // The header: INCH=<flag> and SUFIX=<unit label>, in either order.
  int seen = -2;
  bool inchSeen = false, suffixSeen = false;
  int inch = 0;
  std::string suffix;
  CString line;
  // seen counts the header lines up from -2 and the loop ends at 0. "INCH=0" and "SUFIX= mm" take
  // it to -1 and 0 and leave the suffix "mm". Two INCH lines would end the loop as well, which is
  // why both keys are tested again below.
  while (seen < 0 && file.ReadString(line)) {
    const std::string text = line.str();
    const std::size_t equal = text.find('=');
    if (equal == std::string::npos || equal == 0 || equal + 1 > text.size()) continue;
    const std::string after = text.substr(equal + 1);
    if (text.find("INCH") != std::string::npos) {
      inch = std::atoi(after.c_str());
      inchSeen = true;
      ++seen;
    }
    if (text.find("SUFIX") != std::string::npos) {
      const auto first = after.find_first_not_of(" \t");
      suffix =
          first == std::string::npos ? "" : after.substr(first, after.find_last_not_of(" \t") - first + 1);
      suffixSeen = true;
      ++seen;
    }
  }
  if (seen >= 0 && inchSeen && suffixSeen) {
    // The label goes into size_ before the entries are read, because each entry starts as a copy
    // of size_ and is parsed with its labels.
    if (inch != 0)
      size_.SetInchLabel(suffix);
    else
      size_.SetMmLabel(suffix);
    while (file.ReadString(line)) {
      if (line.IsEmpty()) continue;
      CPaperSize entry = size_;
      // Parse answers less than 1 for a line that is no size, and such a line is left out. The
      // list keeps the line as it stands in the file.
      if (entry.Parse(line.str()) >= 1) GetConstraints()->AddConstraint(line);
    }
  }
  SetFlags(xtpGridItemHasComboButton);
}

void COVPropertyGridPaperSize::SetPaperSize(const CPaperSize& size) {
  size_ = size;
  if (bound_) *bound_ = size_;
  // Calls the base class directly, since this class's SetValue ends in SetPaperSize and would call
  // it without end.
  CXTPPropertyGridItem::SetValue(CString(size_.Format()));
  UpdateChildren();
}

void COVPropertyGridPaperSize::UpdateChildren() {
  if (width_) width_->SetValue(CString(size_.GetWidthText()));
  if (height_) height_->SetValue(CString(size_.GetHeightText()));
}

// Finds the name that belongs to the current sides. The name is cleared first, so a size not in
// the list has none; sides and unit must match exactly, and with several matches the last entry
// gives the name.
void COVPropertyGridPaperSize::nameFromList() {
  size_.SetName("");
  const CXTPPropertyGridItemConstraints& list = *GetConstraints();
  for (int i = 0; i < list.GetCount(); ++i) {
    CPaperSize entry = size_;
    if (entry.Parse(list.GetAt(i).str()) >= 1 && entry.height == size_.height && entry.width == size_.width &&
        entry.inch == size_.inch)
      size_.SetName(entry.name);
  }
}

void COVPropertyGridPaperSize::SetWidthText(const std::string& text) {
  // The new side goes into size_, the name is looked up for the pair, and the whole size then
  // takes the path of a typed row text.
  size_.SetWidthText(text);
  nameFromList();
  OnValueChanged(CString(size_.Format()));
}

void COVPropertyGridPaperSize::SetHeightText(const std::string& text) {
  size_.SetHeightText(text);
  nameFromList();
  OnValueChanged(CString(size_.Format()));
}

// The sides arrive one after the other, each as a full change of the row. Starting from 0 x 0, a
// pick of 420 by 297 passes through 420 x 0, which is why SetValue accepts a side of 0 while the
// child rows ask for at least 1.
void COVPropertyGridPaperSize::TakePickedSize(const std::string& width, const std::string& height) {
  size_.SetName("");
  SetWidthText(width);
  SetHeightText(height);
}

void COVPropertyGridPaperSize::OnSelect() {
  CXTPPropertyGridItem::OnSelect();
  const CRect value = GetValueRect();
  // The button is 20 wide and sits directly left of the value: for a value starting at 120 it runs
  // from 100 to 120, beginning 2 above the row's top.
  if (showInplaceControl(button_, *this, CRect(value.left - 20, value.top - 2, value.left, value.bottom), 0))
    setInplaceImage(button_, kBitmapPickRect, CSize(16, 15));
}

void COVPropertyGridPaperSize::OnDeselect() {
  CXTPPropertyGridItem::OnDeselect();
  removeInplaceControl(button_);
}

BOOL COVPropertyGridPaperSize::OnDrawItemValue(CDC& dc, CRect rect) {
  try {
    dc.DrawText(GetValue(), &rect, DT_SINGLELINE | DT_VCENTER);
  } catch (...) {
  }
  return TRUE;
}

void COVPropertyGridPaperSize::SetWidthCaption(const CString& caption) {
  // Kept as well as set, so captions can be given before or after the children exist.
  widthCaption_ = caption;
  if (width_) width_->SetCaption(caption);
}

void COVPropertyGridPaperSize::SetHeightCaption(const CString& caption) {
  heightCaption_ = caption;
  if (height_) height_->SetCaption(caption);
}

void COVPropertyGridPaperSize::SetDescriptions(const CString& height, const CString& width) {
  // Descriptions are not kept as the captions are: call this after OnAddChildItem has made the
  // children. The height comes first in the arguments.
  if (height_) height_->SetDescription(height);
  if (width_) width_->SetDescription(width);
}

void COVPropertyGridPaperSize::SetReadOnly(BOOL readOnly) {
  CXTPPropertyGridItem::SetReadOnly(readOnly);
  if (width_) width_->SetReadOnly(readOnly);
  if (height_) height_->SetReadOnly(readOnly);
}

// A size chosen from the list or typed as "name(width x height unit)": both
// sides read whole, or the row keeps its sheet.
void COVPropertyGridPaperSize::SetValue(CString value) {
  // The bound sheet is the one that counts: what the text does not carry is taken from it, and
  // after a refused text size_ falls back to it. Without a bound sheet the row's own size plays
  // that part.
  if (bound_) size_ = *bound_;
  CPaperSize typed = size_;
  std::string widthText, heightText;
  double width = 0, height = 0;
  if (typed.Parse(value.str(), &widthText, &heightText) < 1)
    refuseRowText(GetCaption(), value.str(), "Breite x Höhe mit der Einheit", 0, ov::frames::kMaxFrameLength);
  else if (readSheetLength(GetCaption(), widthText, 0, width) &&
           readSheetLength(GetCaption(), heightText, 0, height))
    size_ = typed;
  // Runs for refused texts too, so the row and its children show the kept sheet again.
  SetPaperSize(size_);
}

void COVPropertyGridPaperSize::OnAddChildItem() {
  width_ = static_cast<Child*>(AddChildItem(new Child(widthCaption_, *this, true)));
  height_ = static_cast<Child*>(AddChildItem(new Child(heightCaption_, *this, false)));
  UpdateChildren();
}

// ---- inner border distances -----------------------------------------------------------

namespace {

// A distance of the inner border in the sheet's unit: none before the sheet's
// edge, and no longer than a frame can be.
bool readBorderDistance(const CString& caption, const std::string& text, double& distance) {
  return readRowNumber(caption, text, RowReading::kPlain, 0, ov::frames::kMaxFrameLength, distance);
}

}  // namespace

class COVPropGridItemOffsetInnen::Child : public CXTPPropertyGridItem {
 public:
  Child(const CString& caption, COVPropGridItemOffsetInnen& parent, int side)
      : CXTPPropertyGridItem(caption), parent_(parent), side_(side) {}
  void OnValueChanged(CString value) override {
    // The change is made in a copy of the parent's distances. If the text is refused the copy is
    // unchanged, and passing it on simply shows the old distance again.
    COffsetInnen o = parent_.offset_;
    double distance = 0;
    if (readBorderDistance(GetCaption(), value.str(), distance)) {
      // The order left, top, right, bottom is the child's index from OnAddChildItem: side 1 is the
      // top. The caption and text arrays use the same order and must change together.
      double* sides[4] = {&o.left, &o.top, &o.right, &o.bottom};
      *sides[side_] = distance;
    }
    parent_.OnValueChanged(CString(o.Format()));
  }

 private:
  COVPropGridItemOffsetInnen& parent_;
  int side_;
};

COVPropGridItemOffsetInnen::COVPropGridItemOffsetInnen(const CString& caption, const COffsetInnen& value,
                                                       COffsetInnen* bound)
    : CXTPPropertyGridItem(caption), offset_(value), bound_(bound) {
  writeBound();
  CXTPPropertyGridItem::SetValue(CString(offset_.Format()));
}

// The row edits the four distances: the border's switch, layer and colour
// belong to other rows and are not overwritten with this row's stale copy.
void COVPropGridItemOffsetInnen::writeBound() {
  if (!bound_) return;
  bound_->left = offset_.left;
  bound_->top = offset_.top;
  bound_->right = offset_.right;
  bound_->bottom = offset_.bottom;
}

void COVPropGridItemOffsetInnen::SetOffset(const COffsetInnen& offset) {
  offset_ = offset;
  writeBound();
  CXTPPropertyGridItem::SetValue(CString(offset_.Format()));
  UpdateChildren();
}

// The row's text is "left ; top ; right ; bottom": four distances, each
// read whole, or none is taken and the row shows what it had.
void COVPropGridItemOffsetInnen::SetValue(CString value) {
  const std::string text = value.str();
  std::string parts[4];
  std::size_t start = 0;
  int count = 0;
  // After the last part start is set past the end, which marks the text as used up. "10;5;5;20"
  // gives four parts with start at 10 for a length of 9. "10;5;5" stops at three parts, and
  // "1;2;3;4;5" has four but leaves start at 8 of 9, so both are refused.
  for (; count < 4 && start <= text.size(); ++count) {
    const std::size_t semicolon = text.find(';', start);
    parts[count] = text.substr(start, semicolon == std::string::npos ? std::string::npos : semicolon - start);
    start = semicolon == std::string::npos ? text.size() + 1 : semicolon + 1;
  }
  // Starts from the current offset so that the members other than the four distances keep their
  // values.
  COffsetInnen typed = offset_;
  double* sides[4] = {&typed.left, &typed.top, &typed.right, &typed.bottom};
  bool whole = count == 4 && start > text.size();
  if (!whole)
    refuseRowText(GetCaption(), text, "vier Zahlen (durch ; getrennt)", 0, ov::frames::kMaxFrameLength);
  // Stops at the first part that is refused; the parts already read sit in typed, which is then
  // dropped.
  for (int i = 0; whole && i < 4; ++i) whole = readBorderDistance(GetCaption(), parts[i], *sides[i]);
  SetOffset(whole ? typed : offset_);
}

void COVPropGridItemOffsetInnen::UpdateChildren() {
  const std::string texts[4] = {offset_.GetLeftText(), offset_.GetTopText(), offset_.GetRightText(),
                                offset_.GetBottomText()};
  for (int i = 0; i < 4; ++i)
    if (sides_[i]) sides_[i]->SetValue(CString(texts[i]));
}

void COVPropGridItemOffsetInnen::OnAddChildItem() {
  for (int i = 0; i < 4; ++i)
    sides_[i] = static_cast<Child*>(AddChildItem(new Child(captions_[i], *this, i)));
  UpdateChildren();
}

void COVPropGridItemOffsetInnen::SetCaptions(const CString& left, const CString& top, const CString& right,
                                             const CString& bottom) {
  const CString texts[4] = {left, top, right, bottom};
  for (int i = 0; i < 4; ++i) {
    // Stored for children that do not exist yet; OnAddChildItem creates them with these captions.
    captions_[i] = texts[i];
    if (sides_[i]) sides_[i]->SetCaption(texts[i]);
  }
}

void COVPropGridItemOffsetInnen::SetDescriptions(const CString& left, const CString& top,
                                                 const CString& right, const CString& bottom) {
  const CString texts[4] = {left, top, right, bottom};
  // Reaches just the children that exist, so it has to follow OnAddChildItem.
  for (int i = 0; i < 4; ++i)
    if (sides_[i]) sides_[i]->SetDescription(texts[i]);
}

// ---- rectangle pick of the sheet size ---------------------------------------------------

BOOL CInplacePicRectButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (isInplaceCtlColor(message)) return answerInplaceCtlColor(background_, owner_, wParam, result);
  // A click arrives here as a notification reflected to the button; it is handled completely and
  // not passed on to the base class.
  if (isInplaceClick(message, wParam)) {
    OnClicked();
    return TRUE;
  }
  return CXTButton::OnChildNotify(message, wParam, lParam, result);
}

void CInplacePicRectButton::OnClicked() {
  if (!owner_) return;
  short cvport = 1;
  bool switched = false;
  if (pickInPaperSpace_) {
    // Viewport 1 is paper space itself. From any other viewport the pick first moves there, so
    // that the sides are measured on the sheet and not in the model; the old number is kept for
    // the way back.
    cvport = currentViewport();
    if (cvport != 1) {
      setCurrentViewport(1);
      runHostCommand("_.PSPACE");
      switched = true;
    }
  }
  COVDlgBasis* dialog = owner_->Dialog();
  // The dialog has to give way for the pick in the drawing. It comes back whether the pick
  // succeeds or is cancelled.
  if (dialog) dialog->HideForPicking();
  ads_point first = {0, 0, 0}, second = {0, 0, 0};
  char width[64] = {}, height[64] = {};
  bool picked = false;
  // The second corner is asked for just when the first was given, and anything but two normal
  // answers leaves the size as it was.
  if (acedGetPoint(nullptr, nullptr, first) == RTNORM && acedGetCorner(first, nullptr, second) == RTNORM) {
    // The corners may come in any order: from (300, 10) to (90, 307) gives 210.000000 and
    // 297.000000. The sides go on as text because the size row takes them that way.
    std::snprintf(width, sizeof width, "%f", std::fabs(second[0] - first[0]));
    std::snprintf(height, sizeof height, "%f", std::fabs(second[1] - first[1]));
    picked = true;
  }
  if (dialog) dialog->ShowAfterPicking();
  if (switched) {
    // Undone in reverse: model space first, then the viewport that was current, as the command
    // alone does not say which one to return to.
    runHostCommand("_.MSPACE");
    setCurrentViewport(cvport);
  }
  // Taken over after the dialog and the viewport are restored, since a refused side reports back
  // to the user.
  if (picked) owner_->TakePickedSize(width, height);
  if (CWnd* grid = owner_->GetGrid()) grid->SetFocus();
  if (CWnd* list = owner_->GetInplaceButton()) list->EnableWindow(TRUE);
}
