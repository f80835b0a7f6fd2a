/*
 * Finds variables by a text pattern and lets the user walk through the hits while the owner window
 * shows them. runSearch collects the matching records in hits_ and marks them, and step and
 * allHits then work on that collection with position_ as the current hit. All three report through
 * sendResult, so the owner can turn the Preselect marks into a visible selection. Pattern, option
 * boxes and window geometry are loaded from context_.Settings in OnInitDialog and written back by
 * storeState on cancelling. layoutControls places the controls again when the client area changes.
 */
#include "sysvars/SearchDialog.h"

#include "framework/MsgBox.h"
#include "framework/TextFormat.h"
#include "platform/cad/ads/ResBuf.h"
#include "platform/cad/ads/WildcardMatch.h"
#include "platform/win/Keyboard.h"
#include "platform/win/Window.h"
#include "platform/win/WindowSizing.h"
#include "sysvars/EnvReportContext.h"
#include "sysvars/EnvReportShell.h"
#include "sysvars/EnvReportTexts.h"
#include "sysvars/MainDialog.h"
#include "sysvars/WindowHelpers.h"

namespace {

constexpr int kLabel = 1022, kPattern = 1006, kGroup = 1023, kName = 1015, kDescription = 1016,
              kCurrent = 1018, kNew = 1017, kSearch = 4, kPrevious = 1021, kNext = 1020, kAll = 1024,
              kHelp = 57670;
// The window's size limits in pixels.
constexpr LONG kMinWidth = 275, kHeight = 235;

// The option boxes and their bits in SearchCheck.
const std::pair<int, int> kOptions[] = {{kName, 1}, {kDescription, 2}, {kCurrent, 4}, {kNew, 8}};

}  // namespace

// Builds the template in dialog units. The texts given here are placeholders: OnInitDialog sets
// the title and the text of every control again, so a control added here needs an entry there too.
DlgFind2::DlgFind2(cEnvDocCntx& context, CWnd* parent) : CDialog(IDD, parent), context_(context) {
  SetTemplate("System-Variablen - Suchen", 176, 110, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME);
  const DWORD shown = WS_CHILD | WS_VISIBLE;
  AddControl(kLabel, "Static", "Suchen nach", shown, 7, 7, 40, 8);
  AddControl(kPattern, "Edit", "", shown | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 50, 7, 119, 12);
  AddControl(kGroup, "Button", "Suche in ...", shown | BS_GROUPBOX, 7, 24, 100, 60);
  AddControl(kName, "Button", "Variable", shown | WS_TABSTOP | BS_AUTOCHECKBOX, 12, 34, 90, 10);
  AddControl(kDescription, "Button", "Beschreibung", shown | WS_TABSTOP | BS_AUTOCHECKBOX, 12, 46, 90, 10);
  AddControl(kCurrent, "Button", "aktueller Wert", shown | WS_TABSTOP | BS_AUTOCHECKBOX, 12, 58, 90, 10);
  AddControl(kNew, "Button", "neuer Wert", shown | WS_TABSTOP | BS_AUTOCHECKBOX, 12, 70, 90, 10);
  AddControl(kSearch, "Button", "ID_BTN_SEARCH", shown | WS_TABSTOP | BS_DEFPUSHBUTTON, 7, 90, 50, 14);
  AddControl(kPrevious, "Button", "ID_BTN_PREV", shown | WS_TABSTOP, 119, 24, 50, 14);
  AddControl(kNext, "Button", "ID_BTN_NEXT", shown | WS_TABSTOP, 119, 42, 50, 14);
  AddControl(kAll, "Button", "ID_BTN_ALL", shown | WS_TABSTOP, 119, 60, 50, 14);
  AddControl(IDCANCEL, "Button", "IDCANCEL", shown | WS_TABSTOP, 62, 90, 50, 14);
  AddControl(kHelp, "Button", "ID_HELP", shown | WS_TABSTOP, 117, 90, 50, 14);
  SetDefID(kSearch);
}

BOOL DlgFind2::OnInitDialog() {
  CDialog::OnInitDialog();
  pattern_.SubclassDlgItem(kPattern, this);
  position_ = 0;
  // An empty rectangle makes the first layoutControls call run even if this object was shown
  // before at the same size.
  lastClient_ = CRect(0, 0, 0, 0);
  EnvReportSettings& s = context_.Settings;
  fitWindowToScreen(s.SearchPosX, s.SearchPosY, s.SearchSizeX, s.SearchSizeY, this);
  setDialogIcon(this);
  SetWindowText(etx("TiSearch").c_str());
  const std::pair<int, const char*> texts[] = {{kSearch, "RsBtnSearch"},
                                               {IDCANCEL, "RsBtnCancel"},
                                               {kHelp, "RsBtnHelp"},
                                               {kPrevious, "RsBtnPrevious"},
                                               {kNext, "RsBtnNext"},
                                               {kAll, "RsBtnAll"},
                                               {kName, "RsBtnCheckVariable"},
                                               {kDescription, "RsBtnCheckDescription"},
                                               {kCurrent, "RsBtnCheckValueOld"},
                                               {kNew, "RsBtnCheckValueNew"},
                                               {kLabel, "RsStcSearchPattern"},
                                               {kGroup, "RsStcSearchOptions"}};
  for (const auto& [id, key] : texts) SetDlgItemText(id, etx(key).c_str());
  // There are no hits to walk through yet; runSearch and step enable these buttons.
  for (int id : {kNext, kPrevious, kAll}) GetDlgItem(id)->EnableWindow(FALSE);
  for (const auto& [id, bit] : kOptions)
    CheckDlgButton(id, (s.SearchCheck & bit) ? BST_CHECKED : BST_UNCHECKED);
  SetDlgItemText(kPattern, s.SearchPattern.c_str());
  layoutControls();
  return TRUE;
}

// Tells the owner about a search, a step or the full selection. Without a notify window nothing is
// sent. SendMessage returns only after the owner has handled the message, so the header can live
// on the stack.
void DlgFind2::sendResult(int k) {
  if (!notify_) return;
  NMHDR header;
  header.hwndFrom = GetSafeHwnd();
  // The cast through INT_PTR keeps the sign of k in the unsigned field; the receiver casts back
  // the same way, so -5 arrives as -5.
  header.idFrom = static_cast<UINT_PTR>(static_cast<INT_PTR>(k));
  header.code = envid::SearchResult;
  notify_->SendMessage(WM_NOTIFY, static_cast<WPARAM>(static_cast<INT_PTR>(k)),
                       reinterpret_cast<LPARAM>(&header));
}

// Starts a fresh search over the model, replacing the earlier hits. It runs from the search
// button, from Enter in the pattern field and from OnOK.
void DlgFind2::runSearch() {
  hits_.clear();
  CString text;
  GetDlgItemText(kPattern, text);
  const std::string typed(text.GetString());
  // The stars make the text match anywhere: "dim" becomes "*dim*". Wildcards typed by the user
  // stay in force.
  const std::string pattern = typed.empty() ? std::string() : "*" + typed + "*";
  const bool name = IsDlgButtonChecked(kName), description = IsDlgButtonChecked(kDescription),
             current = IsDlgButtonChecked(kCurrent), newValue = IsDlgButtonChecked(kNew);
  for (const auto& r : context_.Model.records()) {
    // In restricted mode only variables of the user's own list can become hits.
    if (restrict_ && !r->has(sysvarflag::InUserList)) continue;
    std::string candidate;
    // The ticked texts are joined into one string, so a single match call covers them all and a
    // record enters hits_ at most once.
    if (description) candidate += r->description;
    if (name) candidate += r->name;
    if (current) candidate += r->currentText;
    if (newValue) candidate += r->newText;
    // The third argument makes the match ignore case; RTNORM means that the pattern matched.
    if (acutWcMatchEx(candidate.c_str(), pattern.c_str(), true) != RTNORM) continue;
    r->set(sysvarflag::Preselect);
    // hits_ does not own the records, so step and allHits ask the model whether a record still
    // exists before they touch it.
    hits_.push_back(r.get());
  }
  const int count = static_cast<int>(hits_.size());
  position_ = 0;
  // Sent before the message box, so the owner has already reacted to the hits when the user reads
  // the count.
  sendResult(-count);
  msgBoxInfo(count == 0   ? etx("TxVarNotFound")
             : count == 1 ? etx("TxOneVarFound")
                          : ov::fw::formatText("%d %s", count, etx("TxVarFound").c_str()));
  // After a search all hits are marked anyway, so this button waits until a step has narrowed the
  // marks to one hit.
  GetDlgItem(kAll)->EnableWindow(FALSE);
  GetDlgItem(kNext)->EnableWindow(count >= 2);
  GetDlgItem(kPrevious)->EnableWindow(count >= 2);
}

// Moves to the next or previous hit and marks just that one. With fewer than two hits there is
// nowhere to go, and the check also keeps the modulo below from dividing by zero.
void DlgFind2::step(int delta) {
  const int m = static_cast<int>(hits_.size());
  if (m < 2) return;
  GetDlgItem(kAll)->EnableWindow(TRUE);
  // Adding m keeps the sum from going negative, so the walk wraps at both ends: with three hits,
  // position 0 and delta -1 give (0 - 1 + 3) % 3 = 2, and position 2 and delta 1 give 0.
  position_ = (position_ + delta + m) % m;
  // A hit may have gone with the model meanwhile (a new description file).
  if (context_.Model.contains(hits_[static_cast<std::size_t>(position_)]))
    hits_[static_cast<std::size_t>(position_)]->set(sysvarflag::Preselect);
  sendResult(position_);
}

// Marks the complete hit collection again after single steps. position_ stays as it is, so a later
// step continues from the same hit.
void DlgFind2::allHits() {
  GetDlgItem(kAll)->EnableWindow(FALSE);
  for (SysVarRecord* hit : hits_)
    if (context_.Model.contains(hit)) hit->set(sysvarflag::Preselect);
  sendResult(-position_);
}

// Handles the dialog's own buttons. IDCANCEL is left to the base class, which leads to OnCancel
// and so to storeState.
BOOL DlgFind2::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == BN_CLICKED) switch (LOWORD(wParam)) {
      case kSearch:
        runSearch();
        return TRUE;
      case kNext:
        step(1);
        return TRUE;
      case kPrevious:
        step(-1);
        return TRUE;
      case kAll:
        allHits();
        return TRUE;
      case kHelp:
        showEnvReportHelp("SearchDialog");
        return TRUE;
      default:
        break;
    }
  return CDialog::OnCommand(wParam, lParam);
}

BOOL DlgFind2::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* key = reinterpret_cast<const EditKeyNotify*>(lParam);
  // The message is known to be an EditKeyNotify only once the code matches, so virtualKey may be
  // read only after this test.
  if (key && key->header.code == kEditKeyNotification &&
      key->header.idFrom == static_cast<UINT_PTR>(kPattern)) {
    if (key->virtualKey == VK_RETURN)
      runSearch();
    else if (key->virtualKey == VK_ESCAPE)
      GetDlgItem(IDCANCEL)->SetFocus();
    *result = 0;
    return TRUE;
  }
  return CDialog::OnNotify(wParam, lParam, result);
}

LRESULT DlgFind2::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_GETMINMAXINFO) {
    // The dialog can grow wider but keeps its one height.
    auto* info = reinterpret_cast<LPMINMAXINFO>(lParam);
    // The same height as minimum and maximum fixes it, while the maximum width keeps the value the
    // system supplied.
    info->ptMinTrackSize = POINT{kMinWidth, kHeight};
    info->ptMaxTrackSize.y = kHeight;
    return 0;
  }
  if (message == WM_SIZE) {
    // The base class handles the new size first; the controls are then placed in the resulting
    // client area.
    const LRESULT handled = CDialog::WindowProc(message, wParam, lParam);
    layoutControls();
    return handled;
  }
  return CDialog::WindowProc(message, wParam, lParam);
}

// Enter belongs to the default button (Suchen); the dialog ends only by
// Abbrechen, Escape or the close box, which store the state while the
// controls still exist.
void DlgFind2::OnOK() { runSearch(); }

void DlgFind2::OnCancel() {
  storeState();
  EndDialog(IDCANCEL);
}

void DlgFind2::storeState() {
  if (!GetSafeHwnd()) return;
  EnvReportSettings& s = context_.Settings;
  CRect r;
  GetWindowRect(&r);
  s.SearchPosX = r.left;
  s.SearchPosY = r.top;
  s.SearchSizeX = r.Width();
  s.SearchSizeY = r.Height();
  // Rebuilds the bit set from the boxes: name and current value ticked give 1 + 4 = 5, which
  // OnInitDialog splits up again.
  s.SearchCheck = 0;
  for (const auto& [id, bit] : kOptions)
    if (IsDlgButtonChecked(id)) s.SearchCheck |= bit;
  CString text;
  GetDlgItemText(kPattern, text);
  s.SearchPattern = text.GetString();
}

// Keeps the sizes of the controls, apart from the stretched pattern field, group box and option
// boxes, and computes new positions in pixels. The sizes are read before anything moves. An
// unchanged client area needs no work.
void DlgFind2::layoutControls() {
  CRect client;
  GetClientRect(&client);
  if (client == lastClient_) return;
  lastClient_ = client;
  auto rectOf = [this](int id) {
    CRect r;
    GetDlgItem(id)->GetWindowRect(&r);
    ScreenToClient(&r);
    return r;
  };
  const int W = client.Width(), H = client.Height();
  const CRect label = rectOf(kLabel), edit = rectOf(kPattern), search = rectOf(kSearch), next = rectOf(kNext),
              group = rectOf(kGroup), check = rectOf(kName);
  const int bw = search.Width(), bh = search.Height();
  GetDlgItem(kLabel)->MoveWindow(10, 10, label.Width(), label.Height(), TRUE);
  GetDlgItem(kPattern)->MoveWindow(20 + label.Width(), 10, W - 10 - (20 + label.Width()), edit.Height(),
                                   TRUE);
  // Centres three buttons with gaps of 10: for W = 400 and bw = 100 the first starts at (400 - 300
  // - 40) / 2 + 10 = 40 and the last ends at 360.
  int x = (W - 3 * bw - 40) / 2 + 10;
  for (int id : {kSearch, static_cast<int>(IDCANCEL), kHelp}) {
    GetDlgItem(id)->MoveWindow(x, H - 10 - bh, bw, bh, TRUE);
    x += bw + 10;
  }
  int y = 20 + edit.Height();
  for (int id : {kPrevious, kNext, kAll}) {
    GetDlgItem(id)->MoveWindow(W - 10 - next.Width(), y, next.Width(), next.Height(), TRUE);
    y += next.Height() + 5;
  }
  // The group box reaches down to 10 pixels above the bottom button row.
  const int groupTop = 20 + label.Height();
  GetDlgItem(kGroup)->MoveWindow(10, groupTop, group.Width(), (H - 10 - bh - 10) - groupTop, TRUE);
  y = groupTop + 15;
  for (int id : {kName, kDescription, kCurrent, kNew}) {
    // The width comes to the group's width less 20, which leaves 10 pixels free inside the frame
    // on either side.
    GetDlgItem(id)->MoveWindow(20, y, 10 + group.Width() - 10 - 20, check.Height(), TRUE);
    y += check.Height() + 5;
  }
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}
