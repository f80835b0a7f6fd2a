/*
 * Shows the variables of the model in a two-column list and adds the selected ones to the user's
 * list when OK is pressed. FillList builds the rows from the model and turns Preselect marks into
 * selected rows; the search dialog uses this by setting marks and then notifying this window. Each
 * row carries its record's pointer, which recordOfRow checks against the model before use. Drawing
 * is done by the owner, with shared helpers for row colours and cells. Window geometry and column
 * widths live in context_.Settings between calls.
 */
#include "sysvars/SelectDialog.h"

#include <algorithm>

#include "platform/mfc/CommonControlMessages.h"
#include "platform/mfc/DeviceContext.h"
#include "platform/win/Window.h"
#include "sysvars/EnvReportContext.h"
#include "sysvars/EnvReportShell.h"
#include "sysvars/EnvReportTexts.h"
#include "sysvars/MainDialog.h"
#include "sysvars/SearchDialog.h"
#include "sysvars/VariableRows.h"
#include "sysvars/WindowHelpers.h"

namespace {

constexpr int kList = 1005, kFind = 4, kSelectAll = 1000, kInvert = 1001;
constexpr int kMenuSelectAll = 8100, kMenuInvert = 8101;

}  // namespace

cDlgSlctSysVar::cDlgSlctSysVar(cEnvDocCntx& context, CWnd* parent) : CDialog(IDD, parent), context_(context) {
  SetTemplate("Dialogfeld", 344, 151, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME);
  const DWORD shown = WS_CHILD | WS_VISIBLE;
  // LVS_OWNERDRAWFIXED sends the painting of rows to OnDrawItem, and LVS_SHOWSELALWAYS keeps the
  // selection visible while the search dialog has the focus.
  AddControl(kList, WC_LISTVIEW, "",
             shown | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_OWNERDRAWFIXED | LVS_SHOWSELALWAYS, 7, 7, 330,
             115);
  AddControl(IDOK, "Button", "OK", shown | WS_TABSTOP | BS_DEFPUSHBUTTON, 177, 130, 50, 14);
  AddControl(IDCANCEL, "Button", "Abbrechen", shown | WS_TABSTOP, 232, 130, 50, 14);
  AddControl(kHelpButton, "Button", "XHelp", shown | WS_TABSTOP, 287, 130, 50, 14);
  AddControl(kFind, "Button", "XFind", shown | WS_TABSTOP, 7, 130, 50, 14);
  AddControl(kSelectAll, "Button", "XMA", shown | WS_TABSTOP | BS_FLAT, 62, 130, 15, 15);
  AddControl(kInvert, "Button", "Button1", shown | WS_TABSTOP | BS_FLAT, 80, 130, 15, 15);
}

BOOL cDlgSlctSysVar::OnInitDialog() {
  CDialog::OnInitDialog();
  list_.SubclassDlgItem(kList, this);
  lastClient_ = CRect(0, 0, 0, 0);
  EnvReportSettings& s = context_.Settings;
  fitWindowToScreen(s.SelectionPosX, s.SelectionPosY, s.SelectionSizeX, s.SelectionSizeY, this);
  SetDlgItemText(kHelpButton, etx("RsBtnHelp").c_str());
  SetDlgItemText(kFind, etx("RsBtnSearch").c_str());
  SetDlgItemText(IDCANCEL, etx("RsBtnCancel").c_str());
  SetDlgItemText(IDOK, etx("RsBtnOk").c_str());
  for (const auto& [id, icon] : {std::pair{kSelectAll, 1084u}, std::pair{kInvert, 1085u}}) {
    CWnd* button = GetDlgItem(id);
    // BS_ICON is needed for the button to show the image set by BM_SETIMAGE instead of its text.
    button->ModifyStyle(BS_FLAT, WS_CHILD | WS_VISIBLE | BS_ICON);
    button->SendMessage(BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(envResources().LoadIcon(icon)));
  }
  SetWindowText(etx("TiSlctSysVar").c_str());
  // The two icon buttons say what they do in their tool tips.
  tips_.Create(this);
  tips_.AddTool(GetDlgItem(kSelectAll), etx("MnSelectAll").c_str());
  tips_.AddTool(GetDlgItem(kInvert), etx("MnInverse").c_str());
  setDialogIcon(this);
  contextMenu_ = std::make_unique<CMenu>();
  contextMenu_->CreatePopupMenu();
  contextMenu_->AppendMenu(MF_STRING, kMenuSelectAll, etx("MnSelectAll").c_str());
  contextMenu_->AppendMenu(MF_STRING, kMenuInvert, etx("MnInverse").c_str());
  // Dropping an earlier image list lets the same object be shown again. The order in which the
  // icons are added fixes the image indexes used by the rows.
  images_.DeleteImageList();
  images_.Create(16, 16, ILC_COLOR32 | ILC_MASK, 6, 6);
  for (UINT icon : kVariableRowIcons) images_.Add(envResources().LoadIcon(icon));
  list_.SetImageList(&images_, LVSIL_SMALL);
  // Stored widths are brought into a usable range: 0 becomes 46 and 3000 becomes 1200. The columns
  // must exist before FillList writes into the second one.
  s.ListCtrl2FirstCol = std::max(std::min(s.ListCtrl2FirstCol, 1200), 46);
  s.ListCtrl2SecCol = std::max(std::min(s.ListCtrl2SecCol, 1200), 20);
  list_.DeleteAllItems();
  list_.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
  list_.InsertColumn(0, etx("ClVariable").c_str(), LVCFMT_LEFT, s.ListCtrl2FirstCol);
  list_.InsertColumn(1, etx("ClAcadValue").c_str(), LVCFMT_LEFT, s.ListCtrl2SecCol);
  FillList();
  layoutControls();
  list_.SetFocus();
  // FALSE tells the dialog manager that the focus has been set here, so it does not move it to the
  // first control.
  return FALSE;
}

// Rebuilds the list from the model. The old selection is lost; what is selected afterwards comes
// from the Preselect marks alone. Redrawing is off meanwhile to avoid flicker.
void cDlgSlctSysVar::FillList() {
  list_.SendMessage(WM_SETREDRAW, FALSE, 0);
  list_.DeleteAllItems();
  int row = 0;
  // The filter accepts every record, so variables that are already in the user's list appear too.
  for (const VariableRow& r : arrangeVariableRows(context_.Model, context_.Settings.Arrangement,
                                                  [](const SysVarRecord&) { return true; })) {
    const bool preselect = r.record && r.record->has(sysvarflag::Preselect);
    list_.InsertItem(LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM | LVIF_STATE, row, r.text.c_str(),
                     preselect ? LVIS_SELECTED : 0, LVIS_SELECTED, r.image,
                     reinterpret_cast<LPARAM>(r.record));
    if (r.record) {
      // A mark counts for one filling only; left standing, it would select the row again at the
      // next refill.
      r.record->clear(sysvarflag::Preselect);
      list_.SetItemText(row, 1, r.record->currentText.c_str());
    }
    ++row;
  }
  list_.SendMessage(WM_SETREDRAW, TRUE, 0);
  // Switching redraw back on does not paint the rows by itself, so the list is invalidated and
  // updated explicitly.
  list_.Invalidate(TRUE);
  list_.UpdateWindow();
}

// The record of a row, or nullptr for a heading row and for a record that has left the model. The
// pointer must not be followed before this check.
SysVarRecord* cDlgSlctSysVar::recordOfRow(int row) const {
  auto* record = reinterpret_cast<SysVarRecord*>(list_.GetItemData(row));
  return context_.Model.contains(record) ? record : nullptr;
}

void cDlgSlctSysVar::selectRows(bool invert) {
  for (int row = 0; row < list_.GetItemCount(); ++row) {
    const bool now = (list_.GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) != 0;
    // Rows without a record end up unselected in both modes. With a heading, a selected A and an
    // unselected B, inverting leaves only B selected.
    const bool selected = recordOfRow(row) && (invert ? !now : true);
    list_.SetItemState(row, selected ? LVIS_SELECTED : 0, LVIS_SELECTED);
  }
  list_.SetFocus();
}

// Refills the list from the marks and scrolls to the row that k refers to. A search reports minus
// the hit count, so n equals the selected count and the first hit is shown; a single step leaves
// one selected row, which is shown whatever k is.
void cDlgSlctSysVar::OnSearchResult(int k) {
  FillList();
  const int n = -k;
  POSITION pos = list_.GetFirstSelectedItemPosition();
  const int count = static_cast<int>(list_.GetSelectedCount());
  if (count == 0 || !pos) return;
  const int first = list_.GetNextSelectedItem(pos);
  if (count == n || count == 1) {
    list_.EnsureVisible(first, FALSE);
    return;
  }
  // A positive k belongs to a single step and gives no position within a multiple selection.
  if (n < 0) return;
  int row = first;
  // After "all hits" n is a position counted from 0: with rows 4, 9 and 15 selected and n = 2 the
  // walk goes 4, 9, 15 and stops at 15. If the selection runs out first, row becomes -1 and
  // nothing scrolls.
  for (int i = 0; i < n && row >= 0; ++i) row = pos ? list_.GetNextSelectedItem(pos) : -1;
  if (row >= 0) list_.EnsureVisible(row, FALSE);
}

BOOL cDlgSlctSysVar::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
    case kHelpButton:
      showEnvReportHelp("AddDialog");
      return TRUE;
    case kFind: {
      // DoModal blocks here, but the search results still arrive during the call, because they are
      // sent straight to this window's OnNotify. No restriction is set, so the whole model is
      // searched.
      DlgFind2 search(context_);
      search.SetNotifyWindow(this);
      search.DoModal();
      return TRUE;
    }
    case kSelectAll:
    case kMenuSelectAll:
      selectRows(false);
      return TRUE;
    case kInvert:
    case kMenuInvert:
      selectRows(true);
      return TRUE;
    default:
      break;
  }
  return CDialog::OnCommand(wParam, lParam);
}

BOOL cDlgSlctSysVar::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header && header->code == envid::SearchResult) {
    // Casting back through INT_PTR restores the sign that tells a count or position after a full
    // marking from a single step.
    OnSearchResult(static_cast<int>(static_cast<INT_PTR>(wParam)));
    *result = 0;
    return TRUE;
  }
  return CDialog::OnNotify(wParam, lParam, result);
}

void cDlgSlctSysVar::OnDrawItem(int controlId, LPDRAWITEMSTRUCT item) {
  if (controlId != kList || !item) {
    CDialog::OnDrawItem(controlId, item);
    return;
  }
  CDC* dc = CDC::FromHandle(item->hDC);
  const int row = static_cast<int>(item->itemID);
  // An itemID of -1 becomes a negative row and is skipped, like rows beyond the end of the list.
  if (!dc || row < 0 || row >= list_.GetItemCount()) return;
  SysVarRecord* record = recordOfRow(row);
  const RowColours colours = variableRowColours(record, (item->itemState & ODS_SELECTED) != 0, 2);
  // A heading has no record, so the first text is taken from the row itself, cut to 255
  // characters. The value comes from the record and stays empty for a heading.
  const std::string texts[2] = {std::string(list_.GetItemText(row, 0).GetString()).substr(0, 255),
                                record ? record->currentText : ""};
  // The image index has to be fetched first, since the indent depends on it as well as on the
  // arrangement.
  LVITEM info;
  info.mask = LVIF_IMAGE;
  info.iItem = row;
  list_.GetItem(&info);
  const int indent = rowImageIndent(context_.Settings.Arrangement, record != nullptr, info.iImage);
  const int widths[2] = {list_.GetColumnWidth(0), list_.GetColumnWidth(1)};
  drawVariableRowCells(*dc, images_, item->rcItem, widths, 2, texts, colours, info.iImage, indent, 1);
}

LRESULT cDlgSlctSysVar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE: {
      const LRESULT handled = CDialog::WindowProc(message, wParam, lParam);
      layoutControls();
      return handled;
    }
    case WM_CONTEXTMENU: {
      // The coordinates are signed: on a monitor left of the main one x can be -10, which would
      // read as 65526 without the cast to short.
      const int x = static_cast<short>(LOWORD(static_cast<DWORD_PTR>(lParam)));
      const int y = static_cast<short>(HIWORD(static_cast<DWORD_PTR>(lParam)));
      CRect r;
      list_.GetWindowRect(&r);
      // An lParam of -1 means that the menu was requested by keyboard; no menu opens then.
      // Otherwise the click must lie inside the list's border.
      if (lParam != -1 && contextMenu_ && x > r.left && x < r.right - 1 && y > r.top && y < r.bottom - 1)
        contextMenu_->TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, x, y, this);
      return 0;
    }
    case WM_CLOSE:
      // Saved before the base class handles the message. If closing then leads to OnCancel,
      // saveState runs a second time, which it allows: the menu pointer is already empty by then.
      saveState();
      break;
    default:
      break;
  }
  return CDialog::WindowProc(message, wParam, lParam);
}

// Only adds to the user's list: unselected rows keep the flag they had, so nothing is removed
// here.
void cDlgSlctSysVar::OnOK() {
  for (int row = 0; row < list_.GetItemCount(); ++row)
    if (SysVarRecord* record = recordOfRow(row);
        record && (list_.GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED))
      record->set(sysvarflag::InUserList);
  saveState();
  EndDialog(IDOK);
}

void cDlgSlctSysVar::OnCancel() {
  saveState();
  EndDialog(IDCANCEL);
}

// Must run before EndDialog, while the window and the list can still be measured. It also gives up
// the context menu, after which WM_CONTEXTMENU does nothing.
void cDlgSlctSysVar::saveState() {
  EnvReportSettings& s = context_.Settings;
  CRect r;
  GetWindowRect(&r);
  s.SelectionPosX = r.left;
  s.SelectionPosY = r.top;
  s.SelectionSizeX = r.Width();
  s.SelectionSizeY = r.Height();
  // A width of 0 is not stored and the previous setting stays; others are clamped, so a column
  // dragged to 10 pixels is kept as 46.
  if (const int w = list_.GetColumnWidth(0)) s.ListCtrl2FirstCol = std::clamp(w, 46, 1200);
  if (const int w = list_.GetColumnWidth(1)) s.ListCtrl2SecCol = std::clamp(w, 20, 1200);
  if (contextMenu_) contextMenu_->DestroyMenu();
  contextMenu_.reset();
}

void cDlgSlctSysVar::layoutControls() {
  CRect client;
  GetClientRect(&client);
  // WM_SIZE can arrive before OnInitDialog has attached the list; nothing is placed until then.
  if (client == lastClient_ || !list_.GetSafeHwnd()) return;
  lastClient_ = client;
  CRect find, select;
  GetDlgItem(kFind)->GetWindowRect(&find);
  GetDlgItem(kSelectAll)->GetWindowRect(&select);
  const int W = client.Width(), H = client.Height(), bw = find.Width(), bh = find.Height(),
            sw = select.Width();
  list_.SendMessage(WM_SETREDRAW, FALSE, 0);
  int buttonsY = 0;
  // With room enough the list fills the height above the buttons: for H = 300 and bh = 24 it is
  // 246 high and the buttons start at 266. In a low window it keeps two button heights, and the
  // buttons follow directly below even if they are cut off.
  if (H > 3 * bh + 30) {
    buttonsY = H - 10 - bh;
    list_.MoveWindow(10, 10, W - 20, H - 30 - bh, TRUE);
  } else {
    list_.MoveWindow(10, 10, W - 20, 2 * bh, TRUE);
    buttonsY = 20 + 2 * bh;
  }
  GetDlgItem(kFind)->MoveWindow(10, buttonsY, bw, bh, TRUE);
  // The two icon buttons become squares of the text buttons' height, 4 pixels apart.
  GetDlgItem(kSelectAll)->MoveWindow(20 + bw, buttonsY, bh, bh, TRUE);
  GetDlgItem(kInvert)->MoveWindow(24 + bw + bh, buttonsY, bh, bh, TRUE);
  // In a wide window the three buttons are aligned right: W = 500 with bw = 80 and bh = sw = 24
  // gives x = 230 and an end at 490. At W = 400, below the limit of 430, they start at 162, 10
  // pixels after the icon buttons, so the groups do not overlap.
  int x = W > 2 * sw + 4 * bw + 62 ? W - 10 - 3 * bw - 20 : 24 + bw + 2 * bh + 10;
  for (int id : {static_cast<int>(IDOK), static_cast<int>(IDCANCEL), kHelpButton}) {
    GetDlgItem(id)->MoveWindow(x, buttonsY, bw, bh, TRUE);
    x += bw + 10;
  }
  list_.SendMessage(WM_SETREDRAW, TRUE, 0);
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}
