/*
 * Shows and edits the curve parameters in a dialog whose controls are laid out in code. The caller
 * fills the public values before the dialog opens, and OnInitDialog copies them into the controls.
 * Afterwards each of the two numbers has an edit field and a slider that follow each other:
 * editChanged carries typing to the slider, WindowProc carries dragging to the field. The filling_
 * flag keeps the second path from setting off the first. Changes go into the members at once, so
 * the dialog result tells the caller whether to use them.
 */
#include "curveruler/ParamsDialog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "curveruler/CurveCommands.h"
#include "curveruler/QuillContext.h"
#include "curveruler/QuillTexts.h"
#include "framework/NumberText.h"
#include "platform/mfc/CommonControlMessages.h"
#include "platform/mfc/DeviceContext.h"
#include "platform/win/Window.h"

namespace {

constexpr int kResolutionEdit = 1001, kMinPartEdit = 1002, kResolutionBar = 1003, kMinPartBar = 1004;
constexpr int kColourButton = 1005, kSwatch = 1006, kHelp = 1007, kCount = 1008, kCountLabel = 1009;
constexpr int kResolutionFrame = 1010, kMinPartFrame = 1011, kPropertiesFrame = 1012, kTypeLabel = 1013,
              kType = 1014;

}  // namespace

// The captions given here are placeholders for the layout; OnInitDialog replaces most of them with
// the program's texts.
cDlgParams::cDlgParams(CWnd* parent, cQuillDocCntx& context) : CDialog(IDD, parent), context_(context) {
  Colour.SetCode(256);
  SetTemplate("Kurvenlineal - Parameter", 220, 170);
  const DWORD shown = WS_VISIBLE | WS_CHILD;
  AddControl(kResolutionFrame, "Button", " Aulösungsfaktor ", shown | BS_GROUPBOX, 5, 5, 210, 32);
  AddControl(kResolutionBar, TRACKBAR_CLASS, "", shown | WS_TABSTOP, 10, 15, 150, 16);
  AddControl(kResolutionEdit, "Edit", "", shown | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 165, 15, 40, 14);
  AddControl(kMinPartFrame, "Button", " minimale Teilintervall-Auflösung ", shown | BS_GROUPBOX, 5, 40, 210,
             32);
  AddControl(kMinPartBar, TRACKBAR_CLASS, "", shown | WS_TABSTOP, 10, 50, 150, 16);
  AddControl(kMinPartEdit, "Edit", "", shown | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 165, 50, 40, 14);
  AddControl(kPropertiesFrame, "Button", " Eigenschaften ", shown | BS_GROUPBOX, 5, 75, 210, 65);
  AddControl(kColourButton, "Button", "Farbe ...", shown | WS_TABSTOP | BS_PUSHBUTTON, 10, 86, 60, 14);
  AddControl(kSwatch, "Button", "-", shown | BS_OWNERDRAW, 75, 86, 40, 14);
  AddControl(kCountLabel, "Static", "Anzahl Stützpunkte:", shown, 10, 105, 80, 10);
  AddControl(kCount, "Static", "?", shown, 95, 105, 40, 10);
  AddControl(kTypeLabel, "Static", "Die Kurve ist", shown, 10, 120, 80, 10);
  AddControl(kType, "Static", "offen", shown, 95, 120, 60, 10);
  AddControl(IDOK, "Button", "OK", shown | WS_TABSTOP | BS_DEFPUSHBUTTON, 5, 148, 50, 14);
  AddControl(IDCANCEL, "Button", "Abbrechen", shown | WS_TABSTOP | BS_PUSHBUTTON, 60, 148, 50, 14);
  AddControl(kHelp, "Button", "Hilfe", shown | WS_TABSTOP | BS_PUSHBUTTON, 165, 148, 50, 14);
}

BOOL cDlgParams::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(qtx("RsParamersTitle").c_str());
  const std::pair<int, const char*> texts[] = {{kResolutionFrame, "RsFrmResolution"},
                                               {kMinPartFrame, "RsFrmMinPartRes"},
                                               {kPropertiesFrame, "RsFrmProperties"},
                                               {kColourButton, "RsBtnColorDialog"},
                                               {kCountLabel, "RsTxtNumVertices"},
                                               {kTypeLabel, "RsTxtCurveType"},
                                               {IDOK, "RsBtnOk"},
                                               {IDCANCEL, "RsBtnCancel"},
                                               {kHelp, "RsBtnHelp"}};
  for (const auto& [id, key] : texts) SetDlgItemText(id, qtx(key).c_str());
  // The sliders have to be attached to their windows before SetRange and SetPos can reach them.
  resolutionBar_.SubclassDlgItem(kResolutionBar, this);
  minPartBar_.SubclassDlgItem(kMinPartBar, this);
  // SetDlgItemInt makes an edit field send EN_CHANGE at once. While this flag is set, OnCommand
  // ignores that message, so filling a field is not taken for typing.
  filling_ = true;
  resolutionBar_.SetRange(1, 100);
  resolutionBar_.SetPos(Resolution);
  minPartBar_.SetRange(1, 100);
  minPartBar_.SetPos(MinPartRes);
  SetDlgItemInt(kResolutionEdit, static_cast<UINT>(Resolution), TRUE);
  SetDlgItemInt(kMinPartEdit, static_cast<UINT>(MinPartRes), TRUE);
  filling_ = false;
  // Computed once for OnDrawItem, which paints the field from this value.
  swatch_ = Colour.ToColorRef();
  SetDlgItemInt(kCount, static_cast<UINT>(getDocCurve(context_).GetCount()), TRUE);
  SetDlgItemText(kType, qtx(CurveType == 3 ? qkey::CurveClosed : qkey::CurveOpen).c_str());
  CRect r;
  GetWindowRect(&r);
  // Reopens the dialog where storePosition last left it, at its own size.
  MoveWindow(context_.DlgPosX, context_.DlgPosY, r.Width(), r.Height());
  return TRUE;
}

// Takes over a typed number without rewriting the field, so the user can go on typing. Typing 250
// sets the slider and the value to 100, while the field still shows 250. Moving the slider with
// SetPos sends no scroll message, so nothing comes back to the field.
void cDlgParams::editChanged(int editId) {
  CString text;
  GetDlgItemText(editId, text);
  // Text that is not one whole number ("5abc", "2.5", "nan") leaves the
  // value as it was; a whole number beyond the slider's ends takes the end.
  double typed = 0.0;
  if (!ov::fw::readWholeNumber(text.GetString(), typed) || typed != std::floor(typed)) return;
  const int value = static_cast<int>(std::clamp(typed, 1.0, 100.0));
  if (editId == kResolutionEdit) {
    resolutionBar_.SetPos(value);
    Resolution = value;
  } else {
    minPartBar_.SetPos(value);
    MinPartRes = value;
  }
}

// Deals with the fields, the colour button and Help. The rest, OK and Cancel included, goes to the
// base class, which calls OnOK and OnCancel.
BOOL cDlgParams::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  if (code == EN_CHANGE && (id == kResolutionEdit || id == kMinPartEdit)) {
    if (!filling_) editChanged(id);
    return TRUE;
  }
  if (code == BN_CLICKED && id == kColourButton) {
    // Choosing a colour ends the dialog with a result of its own, which the caller can tell from
    // OK and Cancel.
    EndDialog(static_cast<int>(kColourResult));
    return TRUE;
  }
  if (code == BN_CLICKED && id == kHelp) {
    showQuillHelp("splp");
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

LRESULT cDlgParams::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Only these two codes carry the slider position in the high word; with the others that word
  // does not hold it.
  if (message == WM_HSCROLL && (LOWORD(wParam) == TB_THUMBTRACK || LOWORD(wParam) == TB_THUMBPOSITION)) {
    const HWND bar = reinterpret_cast<HWND>(lParam);
    const int position = static_cast<short>(HIWORD(wParam));
    const int id = ::GetDlgCtrlID(bar);
    if (id == kResolutionBar || id == kMinPartBar) {
      (id == kResolutionBar ? Resolution : MinPartRes) = position;
      // Without the flag, writing the number into the field would come back through editChanged.
      filling_ = true;
      SetDlgItemInt(id == kResolutionBar ? kResolutionEdit : kMinPartEdit, static_cast<UINT>(position), TRUE);
      filling_ = false;
      return 0;
    }
  }
  return CDialog::WindowProc(message, wParam, lParam);
}

void cDlgParams::OnDrawItem(int controlId, LPDRAWITEMSTRUCT item) {
  if (controlId != kSwatch || !item) {
    CDialog::OnDrawItem(controlId, item);
    return;
  }
  // FromHandle gives a temporary wrapper around the caller's device context, so nothing is
  // released here.
  CDC* dc = CDC::FromHandle(item->hDC);
  if (!dc) return;
  const CRect r(item->rcItem);
  dc->FillSolidRect(&r, swatch_);
  dc->MoveTo(r.left, r.top);
  // The right and bottom of a rectangle lie just outside it: with left 0 and right 40, the last
  // column is 39.
  dc->LineTo(r.right - 1, r.top);
  dc->LineTo(r.right - 1, r.bottom - 1);
  dc->LineTo(r.left, r.bottom - 1);
  dc->LineTo(r.left, r.top);
}

// Keeps the upper left corner in the document's context for the next opening; it is called while
// the window still exists.
void cDlgParams::storePosition() {
  CRect r;
  GetWindowRect(&r);
  context_.DlgPosX = r.left;
  context_.DlgPosY = r.top;
}

void cDlgParams::OnOK() {
  storePosition();
  EndDialog(IDOK);
}

// The members may already hold changed numbers here, so a caller that receives IDCANCEL has to
// ignore them.
void cDlgParams::OnCancel() {
  storePosition();
  EndDialog(IDCANCEL);
}
