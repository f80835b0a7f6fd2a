/*
 * Builds the options dialog in code, keeps its controls and the working settings in step, and runs
 * it in a loop around the actions of the host. Clicks and checked distances go into the working
 * copies at once; the dial's angle follows only in endWith, and OK then copies working to stored.
 * A button that needs the host ends the dialog with an id, runTileCraftDialog acts on it and calls
 * DoModal again, and OnInitDialog refills the new window. The context is thus what carries the
 * state from one round to the next.
 */
#include "roofoptions/DlgTileCraft.h"

#include <cmath>
#include <numbers>

#include "framework/HelpFile.h"
#include "framework/KeptPosition.h"
#include "framework/ModuleRes.h"
#include "framework/MsgBoxOwner.h"
#include "framework/NumberText.h"
#include "framework/SysVarSave.h"
#include "framework/TextFormat.h"
#include "platform/cad/ads/ResBuf.h"
#include "platform/cad/ed/HostCommands.h"
#include "platform/cad/ed/Input.h"
#include "platform/mfc/Button.h"
#include "platform/mfc/DeviceContext.h"
#include "platform/mfc/Paint.h"
#include "platform/win/SystemInfo.h"
#include "roofoptions/TileCraftSettings.h"
#include "roofoptions/TileCraftShell.h"
#include "roofoptions/TileCraftTexts.h"

namespace {

constexpr DWORD kTab = WS_VISIBLE | WS_TABSTOP;

// The check boxes and the working copies they set.
struct CheckCopy {
  int id;
  const char* text;
  // A pointer to member, so one loop can read or write the right field of the copy; clicks store 1
  // for checked and 0 for not.
  int TileCraftValues::*copy;
};
// The constructor, setTexts, OnInitDialog and OnCommand all loop over this table, so a row needs
// no code of its own. Space is the limit: the rows start at 14 and lie 12 units apart, so the
// fifth ends at 72 and a sixth would run into the distance field at 74.
constexpr CheckCopy kChecks[] = {
    {DlgTileCraft::kFillBackground, "ChkFillBackground", &TileCraftValues::shadow},
    {DlgTileCraft::kAsk4Sun, "ChkAsk4SunAlignment", &TileCraftValues::ask4Sun},
    {DlgTileCraft::kPoint4Hatch, "ChkDefinePoint4Hatch", &TileCraftValues::triFirst},
    {DlgTileCraft::kHatchSync, "ChkHatchSync", &TileCraftValues::shadowSync},
    {DlgTileCraft::kOverhang, "ChkRoofDist2Wall", &TileCraftValues::overhang},
};

// The help of the options: topic "skylon_para" of section "skylon" in
// skylon.top beside skylon.chm; failures in the owner-less error box.
void showOptionsHelp() {
  cHelpFile help("skylon");
  help.SetHelpFileName("skylon.chm");
  help.SetFailureReport([](const std::string& text) { msgBoxOwnerError(text, nullptr); });
  help.ShowTopicIn("skylon", "skylon_para", "");
}

// Cuts before formatting, because "%.3f" alone would round: 2.3456 has to show as 2.345, not
// 2.346.
std::string distanceText(double copy) { return ov::fw::formatText("%.3f", distanceShown(copy)); }

// A typed distance: one number with blanks around it and, as these distances
// are metres, an "m" after it. Any other rest ("5abc", "1,5", "2.5 cm") would
// be dropped unseen, so such a text is no distance. Decimals beyond three are
// cut as the field shows them.
bool readTypedDistance(const CString& typed, double& value) {
  std::string text = typed.GetString();
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
  // Takes off one "m" at most, so "2.5 mm" still has a letter at its end and is refused.
  if (!text.empty() && text.back() == 'm') text.pop_back();
  double whole = 0.0;
  // The first call only decides whether the text is one number, and its result is dropped; the
  // second delivers the value cut to three decimals.
  return ov::fw::readWholeNumber(text.c_str(), whole) && ov::fw::readDecimals(text.c_str(), 3, value);
}

// The element whose swatch or layer button has the id, or -1.
int elementOf(int id) {
  // Both ids lead to the same index, which makes a click on the swatch work like one on the layer
  // button. OnDrawItem has to tell the two apart again.
  for (std::size_t i = 0; i < kRoofElementCount; ++i)
    if (DlgTileCraft::kElements[i].swatch == id || DlgTileCraft::kElements[i].button == id)
      return static_cast<int>(i);
  return -1;
}

}  // namespace

double distanceShown(double copy) {
  double shown = copy;
  // Goes through a text with ten decimals because many decimal fractions lie slightly below their
  // value in binary. 1.005 is stored as 1.00499999..., prints as 1.0050000000 and is cut to 1.005;
  // cutting the stored number itself would give 1.004.
  ov::fw::readDecimals(ov::fw::formatText("%.10f", copy).c_str(), 3, shown);
  return shown;
}

// Creates the controls with empty texts; setTexts fills them in once the windows exist. Positions
// and sizes are in dialog units.
DlgTileCraft::DlgTileCraft(cTileCraftDocCntx& context, CWnd* parent)
    : CDialog(kTemplateId, parent), context_(context) {
  SetTemplate("", 360, 300);
  AddControl(kCommonFrame, "Button", "", WS_VISIBLE | BS_GROUPBOX, 7, 4, 200, 118);
  int y = 14;
  for (const CheckCopy& c : kChecks) {
    AddControl(c.id, "Button", "", kTab | BS_AUTOCHECKBOX, 12, y, 190, 10);
    y += 12;
  }
  AddControl(kHatchDistanceLabel, "Static", "", WS_VISIBLE, 12, 76, 60, 10);
  AddControl(kHatchDistance, "Edit", "", kTab | WS_BORDER | ES_AUTOHSCROLL, 80, 74, 60, 12);
  AddControl(kPickHatchDistance, "Button", "", kTab | BS_ICON, 144, 73, 16, 14);
  AddControl(kOverhangDistance, "Edit", "", kTab | WS_BORDER | ES_AUTOHSCROLL, 80, 90, 60, 12);
  AddControl(kPickOverhangDistance, "Button", "", kTab | BS_ICON, 144, 89, 16, 14);
  AddControl(kAsGroup, "Button", "", kTab | WS_GROUP | BS_RADIOBUTTON, 12, 106, 80, 10);
  AddControl(kAsBlock, "Button", "", kTab | BS_RADIOBUTTON, 100, 106, 80, 10);
  AddControl(kCatchObjectsFrame, "Button", "", WS_VISIBLE | BS_GROUPBOX, 7, 126, 200, 28);
  AddControl(kLines, "Button", "", kTab, 12, 136, 60, 14);
  AddControl(kRidge, "Button", "", kTab, 76, 136, 60, 14);
  AddControl(kDormer, "Button", "", kTab, 140, 136, 60, 14);
  AddControl(kSunAlignmentFrame, "Button", "", WS_VISIBLE | BS_GROUPBOX, 7, 158, 200, 110);
  AddControl(kSunDial, "Button", "", kTab | BS_OWNERDRAW, 60, 170, 96, 92);
  y = 4;
  // One box per element in table order, 44 units apart: the six start at 4 and the last one ends
  // at 264.
  for (const ElementControls& e : kElements) {
    AddControl(e.frame, "Button", "", WS_VISIBLE | BS_GROUPBOX, 212, y, 142, 40);
    AddControl(e.swatch, "Button", "", kTab | BS_OWNERDRAW, 218, y + 16, 14, 14);
    AddControl(e.name, "Edit", "", kTab | WS_BORDER | ES_READONLY | ES_AUTOHSCROLL, 236, y + 16, 92, 12);
    AddControl(e.button, "Button", "", kTab | BS_ICON, 332, y + 15, 16, 14);
    y += 44;
  }
  AddControl(IDOK, "Button", "", kTab | BS_DEFPUSHBUTTON, 7, 278, 60, 14);
  AddControl(IDCANCEL, "Button", "", kTab, 72, 278, 60, 14);
  AddControl(kHelp, "Button", "", kTab, 137, 278, 60, 14);
}

void DlgTileCraft::setTexts() {
  SetWindowText(ttx("TiTileCraftOptions").c_str());
  const std::pair<int, const char*> texts[] = {
      {IDOK, "BtnOk"},
      {IDCANCEL, "BtnCancel"},
      {kHelp, "BtnHelp"},
      {kCommonFrame, "FrmCommon"},
      {kHatchDistanceLabel, "StcHatchDistance"},
      {kAsGroup, "ChkAsGroup"},
      {kAsBlock, "ChkAsBlock"},
      {kCatchObjectsFrame, "FrmCatchObjects"},
      {kLines, "BtnLines"},
      {kRidge, "BtnRidge"},
      {kDormer, "BtnDormer"},
      {kSunAlignmentFrame, "FrmSunAlignment"},
  };
  for (const auto& [id, key] : texts) SetDlgItemText(id, ttx(key).c_str());
  for (const CheckCopy& c : kChecks) SetDlgItemText(c.id, ttx(c.text).c_str());
  for (const ElementControls& e : kElements) SetDlgItemText(e.frame, ttx(e.frameText).c_str());
}

// Runs anew for each round of the loop in runTileCraftDialog, on the same dialog object but with
// new windows, so whatever is to be seen again must come from the context.
BOOL DlgTileCraft::OnInitDialog() {
  CDialog::OnInitDialog();
  TileCraftValues& copy = context_.Settings.working;
  if (HICON icon = tileCraftResources().LoadIcon(kIcon))
    SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
  // The image list outlives the window, so the one of the last round has to go before Create makes
  // another.
  images_.DeleteImageList();
  images_.Create(kButtonImages, 16, 1, RGB(255, 0, 255));
  dial_.SubclassDlgItem(kSunDial, this);
  // The settings hold degrees and the dial takes radians; endWith converts back.
  dial_.SetDirection(copy.sunAngle * std::numbers::pi / 180.0);
  setTexts();
  SetDlgItemText(kHatchDistance, ov::fw::formatText("%.3f", copy.hatchDistance).c_str());
  SetDlgItemText(kOverhangDistance, ov::fw::formatText("%.3f", copy.overhangDistance).c_str());
  // Only 1 counts as checked. Another value shows as unchecked and stays in the copy until the box
  // is clicked.
  for (const CheckCopy& c : kChecks) CheckDlgButton(c.id, copy.*c.copy == 1 ? BST_CHECKED : BST_UNCHECKED);
  // Forces the value to 1 or 2, so that exactly one radio button is checked: 0 becomes 1 and 5
  // becomes 2.
  copy.group = copy.group <= 0 ? 1 : copy.group > 2 ? 2 : copy.group;
  CheckDlgButton(kAsGroup, copy.group == 1 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kAsBlock, copy.group == 2 ? BST_CHECKED : BST_UNCHECKED);
  auto setImage = [&](int id, int image) {
    auto* button = static_cast<CButton*>(GetDlgItem(id));
    // With a missing control or too short an image list the button simply stays without an icon.
    if (button && image < images_.GetImageCount())
      if (HICON icon = images_.ExtractIcon(image)) button->SetIcon(icon);
  };
  setImage(kPickHatchDistance, 0);
  setImage(kPickOverhangDistance, 0);
  for (std::size_t i = 0; i < kRoofElementCount; ++i) {
    setImage(kElements[i].button, 1);
    // Read from the context in each round, so a layer chosen in between shows up here.
    SetDlgItemText(kElements[i].name, context_.Elements[i].layer.LayerName().c_str());
  }
  CRect window;
  GetWindowRect(&window);
  // Moves to the kept corner only if isOnDesktop accepts it; otherwise the dialog stays where it
  // was created. As endWith keeps the corner, the dialog returns to its place after a host action.
  if (ov::fw::isOnDesktop(context_.Settings.dlgPosX, context_.Settings.dlgPosY))
    MoveWindow(context_.Settings.dlgPosX, context_.Settings.dlgPosY, window.Width(), window.Height());
  return TRUE;
}

void DlgTileCraft::validateDistance(int id) {
  const bool hatch = id == kHatchDistance;
  // A reference, so the code below serves both fields; the flag also tells isRoofDistance which of
  // the two distances it judges.
  double& copy = hatch ? context_.Settings.working.hatchDistance : context_.Settings.working.overhangDistance;
  CString text;
  GetDlgItemText(id, text);
  double value = 0.0;
  if (!readTypedDistance(text, value) || !isRoofDistance(value, hatch))
    msgBoxOwnerError(ttx("ErrEditValueWrong"), nullptr);
  else
    copy = value;
  // Runs in both cases, so field and copy agree again. After an error the old value returns, and a
  // good "2.5 m" turns into 2.500.
  SetDlgItemText(id, distanceText(copy).c_str());
}

void DlgTileCraft::endWith(int code) {
  CRect window;
  GetWindowRect(&window);
  context_.Settings.dlgPosX = window.left;
  context_.Settings.dlgPosY = window.top;
  // The dial is read nowhere else. Without this line each host action would lose a turn of the
  // dial, as the next round sets it from the copy again.
  context_.Settings.working.sunAngle = dial_.Direction() * 180.0 / std::numbers::pi;
  EndDialog(code);
}

BOOL DlgTileCraft::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  TileCraftValues& copy = context_.Settings.working;
  // Has to come before the test for BN_CLICKED, which passes other codes on to the base class.
  if (code == EN_KILLFOCUS && (id == kHatchDistance || id == kOverhangDistance)) {
    validateDistance(id);
    return TRUE;
  }
  if (code != BN_CLICKED) return CDialog::OnCommand(wParam, lParam);
  for (const CheckCopy& c : kChecks) {
    if (c.id != id) continue;
    // The box is automatic and has already toggled when the click arrives, so this reads the new
    // state.
    copy.*c.copy = IsDlgButtonChecked(id) == BST_CHECKED ? 1 : 0;
    return TRUE;
  }
  if (id == kAsGroup || id == kAsBlock) {
    // The radio buttons are not automatic: a click selects the one clicked.
    CheckDlgButton(id, BST_CHECKED);
    const bool group = id == kAsGroup;
    copy.group = group ? 1 : 2;
    CheckDlgButton(group ? kAsBlock : kAsGroup, BST_UNCHECKED);
    return TRUE;
  }
  if (const int element = elementOf(id); element >= 0) {
    // The end code is the button's id even if the swatch was clicked, since runTileCraftDialog
    // compares with that id alone.
    endWith(kElements[element].button);
    return TRUE;
  }
  switch (id) {
    case kLines:
    case kRidge:
    case kDormer:
    case kPickHatchDistance:
    case kPickOverhangDistance:
      endWith(id);
      return TRUE;
    case kHelp:
      showOptionsHelp();
      return TRUE;
    default:
      // OK and Cancel come through here as well, also from Enter and Esc; the base class turns
      // them into OnOK and OnCancel.
      return CDialog::OnCommand(wParam, lParam);
  }
}

void DlgTileCraft::OnDrawItem(int controlId, LPDRAWITEMSTRUCT drawItem) {
  const int element = elementOf(controlId);
  // A layer button's id finds an element too, hence the second test. A null drawItem goes to the
  // base class before anything reads it.
  if (element < 0 || controlId != kElements[element].swatch || !drawItem) {
    CDialog::OnDrawItem(controlId, drawItem);
    return;
  }
  CDC* dc = CDC::FromHandle(drawItem->hDC);
  const CRect area(drawItem->rcItem);
  dc->FillSolidRect(&area, context_.Elements[static_cast<std::size_t>(element)].layer.Record().displayColor);
  // The shadow colour at the top left and the highlight at the bottom right make the swatch look
  // sunken.
  dc->Draw3dRect(&area, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
}

void DlgTileCraft::OnOK() {
  // Must come before the copy below, because it puts the dial's angle into working; the other way
  // round the old angle would be stored. EndDialog only marks the dialog as ended, so the lines
  // after it still run.
  endWith(IDOK);
  context_.Settings.stored = context_.Settings.working;
  writeTileCraftLayerNames(context_);
}

void DlgTileCraft::OnCancel() {
  // Goes past endWith, so neither the position nor the dial's angle of this round is kept, and
  // stored stays as it is. The layer names are written as with OK.
  EndDialog(IDCANCEL);
  writeTileCraftLayerNames(context_);
}

void editObjectSnaps(int& setting) {
  cSysVarSave echo("CMDECHO", static_cast<short>(0));
  // The host's drafting settings show and change OSMODE itself, so the setting is put there first
  // and read back while this object still lives.
  cSysVarSave osmode("OSMODE", static_cast<short>(setting));
  // The list is read as pairs of type and value up to the closing 0. "_" asks for the command's
  // global name and "." for the built-in command, while the 2 answers its question for the tab.
  ov::ResBufPtr command(acutBuildList(RTSTR, "_.+DSETTINGS", RTSHORT, 2, 0));
  if (acedCmd(command.get()) == RTNORM) setting = getVarShort("OSMODE");
}

void runTileCraftDialog(cTileCraftDocCntx& context) {
  DlgTileCraft dialog(context);
  // Only the returns for OK, Cancel and a failed DoModal leave the loop. A break leaves just the
  // switch, and the dialog opens again.
  for (;;) {
    cModuleRes& resources = tileCraftResources();
    resources.SwitchToModule();
    const INT_PTR result = dialog.DoModal();
    // Switched back before any action runs, so the module's resources are selected only while the
    // dialog is open.
    resources.SwitchBack();
    TileCraftSettings& s = context.Settings;
    switch (result) {
      case DlgTileCraft::kLines:
        editObjectSnaps(s.osnapLines);
        break;
      case DlgTileCraft::kRidge:
        editObjectSnaps(s.osnapFirst);
        break;
      case DlgTileCraft::kDormer:
        editObjectSnaps(s.osnapDormer);
        break;
      case DlgTileCraft::kPickHatchDistance:
      case DlgTileCraft::kPickOverhangDistance: {
        const bool hatch = result == DlgTileCraft::kPickHatchDistance;
        double distance = 0.0;
        // A cancelled pick or a distance of zero changes nothing and brings no message; the dialog
        // just comes back.
        if (acedGetDist(nullptr, ttx("MsgGetFirstPoint").c_str(), &distance) != RTNORM || distance <= 0)
          break;
        // Picked distances pass the same range check as typed ones, and a refused one leaves the
        // copy as it was.
        if (isRoofDistance(distance, hatch))
          (hatch ? s.working.hatchDistance : s.working.overhangDistance) = distance;
        else
          msgBoxOwnerError(ttx("ErrEditValueWrong"), nullptr);
        break;
      }
      case IDOK:
      case IDCANCEL:
        // Nothing is left to save here, as OnOK and OnCancel have done their work before DoModal
        // returned.
        return;
      case -1:
        // A dialog that cannot be made would be opened again for ever.
        msgBoxOwnerError("Der Dialog \"" + ttx("TiTileCraftOptions") + "\" kann nicht geöffnet werden.",
                         nullptr);
        return;
      default:
        // The remaining codes are looked up among the layer buttons. One that matches no element
        // changes nothing, and the dialog opens again.
        for (std::size_t i = 0; i < kRoofElementCount; ++i)
          if (DlgTileCraft::kElements[i].button == result) chooseElementLayer(context.Elements[i]);
        break;
    }
  }
}
