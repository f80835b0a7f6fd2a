/*
 * Runs the browser's main window: the variable list, a description and a value field below it, a
 * tool bar, a menu and a status bar. OnInitDialog creates the parts, loads the variables and fills
 * the list; from then on menu items, tool buttons and the context menu lead to OnCommand. View,
 * order and compare mode live in the context's settings, which outlast the dialog, and the menu
 * and tool bar are set from them. The same object can be shown several times, so each start
 * rebuilds what saveGeometry released at the end.
 */
#include "sysvars/MainDialog.h"

#include <algorithm>
#include <iterator>

#include "framework/TextFormat.h"
#include "platform/mfc/CommonControlMessages.h"
#include "platform/mfc/DeviceContext.h"
#include "platform/win/Window.h"
#include "sysvars/EnvReportContext.h"
#include "sysvars/EnvReportShell.h"
#include "sysvars/EnvReportTexts.h"
#include "sysvars/InfoDialog.h"
#include "sysvars/SearchDialog.h"
#include "sysvars/WindowHelpers.h"

namespace {

// The tool bar's buttons: icon and the command each posts; 0 separates groups.
struct ToolButton {
  // Also serves as the mark of a real button: each loop over the table treats an entry with icon 0
  // as a separator and does not count it.
  UINT icon;
  int command;
  const char* tip;  // the menu text of the command
};
// Position matters. The n-th entry that is no separator, counted from 0, gets image n and the id
// FirstButton + n, and updateToolBarStates addresses buttons by these numbers. Inserting an entry
// in the middle shifts all later ones and requires changes there, in the two compare constants and
// in the id range OnCommand skips.
const ToolButton kButtons[] = {
    {1068, envid::New, "MnNew"},
    {1079, envid::Open, "MnOpen"},
    {1082, envid::Save, "MnSave"},
    {1083, envid::SaveAs, "MnSaveAs"},
    {0, 0, nullptr},
    {1084, envid::SelectAll, "MnSelectAll"},
    {1085, envid::Invert, "MnInverse"},
    {1105, envid::SelectNew, "MnSelectList"},
    {1086, envid::Find, "MnFind"},
    {0, 0, nullptr},
    {1087, envid::ShowAll, "MnShowAll"},
    {1088, envid::ShowList, "MnShowList"},
    {0, 0, nullptr},
    {1072, envid::SortLetter, "MnSortLetter"},
    {1073, envid::SortTheme, "MnSortTheme"},
    {1110, envid::SortGlobeA, "MnSortGlobeA"},
    {1111, envid::SortGlobeT, "MnSortGlobeT"},
    {0, 0, nullptr},
    {1070, envid::Add, "MnAdd"},
    {1090, envid::Delete, "MnDelete"},
    {0, 0, nullptr},
    {1091, envid::SetAll, "MnSetAll"},
    {1092, envid::SetSelection, "MnSetSelection"},
    {0, 0, nullptr},
    {1075, envid::Compare, "MnCompare"},
    {0, 0, nullptr},
    {1095, envid::Help, "MnHelp"},
};
// Compare is number 18 when the separators are left out: New is 0, ShowAll 8, SortLetter 10, Add
// 14 and Help 19.
constexpr int kCompareButton = envid::FirstButton + 18;
constexpr int kCompareImage = 18;

// Menu items and their text keys; pop-up titles by position.
const std::pair<int, const char*> kMenuTexts[] = {
    {envid::New, "MnNew"},
    {envid::Open, "MnOpen"},
    {envid::Save, "MnSave"},
    {envid::SaveAs, "MnSaveAs"},
    {envid::End, "MnEnd"},
    {envid::SelectAll, "MnSelectAll"},
    {envid::Invert, "MnInverse"},
    {envid::SelectNew, "MnSelectList"},
    {envid::Find, "MnFind"},
    {envid::ShowAll, "MnShowAll"},
    {envid::ShowList, "MnShowList"},
    {envid::SortLetter, "MnSortLetter"},
    {envid::SortTheme, "MnSortTheme"},
    {envid::SortGlobeA, "MnSortGlobeA"},
    {envid::SortGlobeT, "MnSortGlobeT"},
    {envid::ShowErrorLog, "MnShowErrorLog"},
    {envid::Add, "MnAdd"},
    {envid::Delete, "MnDelete"},
    {envid::SetSelection, "MnSetSelection"},
    {envid::SetAll, "MnSetAll"},
    {envid::Compare, "MnCompare"},
    {envid::Config, "MnConfig"},
    {envid::Help, "MnHelp"},
    {envid::Info, "MnInfo"},
};
// The order must be that of the pop-ups in the main menu, since setMenuTexts finds them by
// position.
const char* const kPopupTexts[] = {"MnFile", "MnEdit", "MnView", "MnVar", "MnOptions", "MnCatHelp"};

// Without a device context the width is estimated at 6 pixels a character, so a text of 10
// characters counts as 60.
int textWidth(CWnd& window, const std::string& text) {
  CDC* dc = window.GetDC();
  if (!dc) return static_cast<int>(text.size()) * 6;
  const int width = dc->GetTextExtent(CString(text.c_str())).cx;
  window.ReleaseDC(dc);
  return width;
}

}  // namespace

// The context is kept by reference and must outlive the dialog. The positions given here are only
// a start, because layoutControls places the three controls anew from the size of the window.
cDlgEnvRep::cDlgEnvRep(cEnvDocCntx& context, CWnd* parent) : CDialog(IDD, parent), context_(context) {
  SetTemplate("EnvReport", 188, 150, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MAXIMIZEBOX);
  const DWORD shown = WS_CHILD | WS_VISIBLE;
  AddControl(envid::List, WC_LISTVIEW, "",
             shown | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_OWNERDRAWFIXED | LVS_SHOWSELALWAYS, 7, 21, 174,
             62);
  AddControl(envid::Description, "Edit", "", shown | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_READONLY, 7,
             86, 174, 31);
  AddControl(envid::Value, "Edit", "", shown | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 7, 120, 174, 12);
}

cDlgEnvRep::~cDlgEnvRep() = default;

// ---- window creation and start ----------------------------------------------------

void cDlgEnvRep::createBars() {
  // A second DoModal on this object comes through here again, so the images of the previous run
  // are removed before the list is created anew.
  toolImages_.DeleteImageList();
  toolImages_.Create(16, 16, ILC_COLOR32 | ILC_MASK, 20, 20);
  // Separators add no image, which keeps image numbers and button numbers equal.
  for (const ToolButton& b : kButtons)
    if (b.icon) toolImages_.Add(envResources().LoadIcon(b.icon));
  toolBar_.Create(WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | CCS_TOP, CRect(0, 0, 0, 0), this, AFX_IDW_TOOLBAR);
  toolBar_.SetImageList(&toolImages_);
  if (toolBar_.GetButtonCount() == 0) {
    std::vector<TBBUTTON> entries;
    int index = 0;
    for (const ToolButton& b : kButtons) {
      TBBUTTON e;
      if (b.icon) {
        e.iBitmap = index;
        // The button gets an id of its own and not that of its command; OnNotify translates a
        // click back through kButtons.
        e.idCommand = envid::FirstButton + index;
        e.fsState = TBSTATE_ENABLED;
        e.fsStyle = TBSTYLE_BUTTON;
        e.dwData = static_cast<DWORD_PTR>(index);
        ++index;
      } else {
        e.fsStyle = TBSTYLE_SEP;
      }
      entries.push_back(e);
    }
    toolBar_.AddButtons(static_cast<int>(entries.size()), entries.data());
    toolBar_.SetStyle(toolBar_.GetStyle() | TBSTYLE_FLAT);
    // New buttons start out enabled and not pressed, so the stored settings are applied right
    // away.
    updateToolBarStates();
  }
  toolBar_.SetIndent(3);
  // saveGeometry takes the tool tips away when the dialog ends, so a reopened window creates them
  // again here.
  if (!toolBar_.GetToolTips()) {
    toolTips_ = std::make_unique<CToolTipCtrl>();
    toolTips_->Create(&toolBar_);
    int index = 0;
    for (const ToolButton& b : kButtons) {
      if (!b.icon) continue;
      CRect r;
      // The area of a tip is the button's rectangle, which exists only after the buttons were
      // added above.
      toolBar_.GetItemRect(toolBar_.CommandToIndex(envid::FirstButton + index), &r);
      toolTips_->AddTool(&toolBar_, etx(b.tip).c_str(), &r,
                         static_cast<UINT_PTR>(envid::FirstButton + index));
      ++index;
    }
    toolBar_.SetToolTips(toolTips_.get());
  }
  status_.Create(WS_CHILD | WS_VISIBLE | CCS_BOTTOM, CRect(0, 0, 0, 0), this, AFX_IDW_STATUS_BAR);
  // The parts are set up before SetStatusTexts writes into them.
  layoutStatusParts();
  status_.ShowWindow(SW_SHOW);
  SetStatusTexts("", "", "");
}

// The order of the steps counts: controls and bars must exist before the layout and the loading,
// and the records must be loaded before FillList builds rows from them.
BOOL cDlgEnvRep::OnInitDialog() {
  CDialog::OnInitDialog();
  description_.SubclassDlgItem(envid::Description, this);
  value_.SubclassDlgItem(envid::Value, this);
  list_.SubclassDlgItem(envid::List, this);
  createBars();
  // An empty rectangle differs from any real client area, so layoutControls cannot skip its work
  // for a new window that has the size of the last one.
  lastClient_ = CRect(0, 0, 0, 0);
  EnvReportSettings& s = context_.Settings;
  fitWindowToScreen(s.MainPosX, s.MainPosY, s.MainSizeX, s.MainSizeY, this);
  // May show message boxes, for example the question about the error log, before the list is
  // filled.
  LoadVariables();
  setDialogIcon(this);
  setTitle();
  // A menu left from an earlier run of the same object is released before it is loaded again.
  menu_.DestroyMenu();
  if (menu_.LoadMenu(kMainMenu)) SetMenu(&menu_);
  setMenuTexts();
  updateMenuStates();
  InitListControl();
  FillList();
  ShowVariable(nullptr);
  contextMenu_ = std::make_unique<CMenu>();
  contextMenu_->CreatePopupMenu();
  contextMenu_->AppendMenu(MF_STRING, envid::SelectAll, etx("MnSelectAll").c_str());
  contextMenu_->AppendMenu(MF_STRING, envid::Invert, etx("MnInverse").c_str());
  contextMenu_->AppendMenu(MF_STRING, envid::SelectNew, etx("MnSelectList").c_str());
  contextMenu_->AppendMenu(MF_SEPARATOR);
  contextMenu_->AppendMenu(MF_STRING, envid::SetAll, etx("MnSetAll").c_str());
  contextMenu_->AppendMenu(MF_STRING, envid::SetSelection, etx("MnSetSelection").c_str());
  layoutControls();
  list_.SetFocus();
  // FALSE tells the dialog manager that the focus was already set; with TRUE it would move it to
  // the first control.
  return FALSE;
}

// The personal view adds the list's name in brackets, so this has to run after each change of the
// view or of listName.
void cDlgEnvRep::setTitle() {
  const std::string& title = etx("TiEnvRep");
  const std::string& drawing = context_.DrawingFileName();
  const std::string caption = context_.Settings.ViewUserList
                                  ? ov::fw::formatText("%s - %s - [%s]", title.c_str(), drawing.c_str(),
                                                       context_.Model.listName.c_str())
                                  : ov::fw::formatText("%s - %s", title.c_str(), drawing.c_str());
  SetWindowText(caption.c_str());
}

void cDlgEnvRep::setMenuTexts() {
  if (!menu_.GetSafeHmenu()) return;
  // Each pop-up's handle is passed back together with MF_POPUP; otherwise the title would become a
  // plain item and lose its submenu.
  for (int i = 0; i < static_cast<int>(std::size(kPopupTexts)); ++i)
    menu_.ModifyMenu(static_cast<UINT>(i), MF_BYPOSITION | MF_STRING | MF_POPUP,
                     reinterpret_cast<UINT_PTR>(GetSubMenu(menu_, i)), etx(kPopupTexts[i]).c_str());
  for (const auto& [id, key] : kMenuTexts)
    menu_.ModifyMenu(static_cast<UINT>(id), MF_BYCOMMAND | MF_STRING, static_cast<UINT_PTR>(id),
                     etx(key).c_str());
}

// Brings check marks and greyed items in line with the settings and does nothing while no menu is
// loaded.
void cDlgEnvRep::updateMenuStates() {
  if (!menu_.GetSafeHmenu()) return;
  const EnvReportSettings& s = context_.Settings;
  auto check = [&](int id, bool on) {
    menu_.CheckMenuItem(id, MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
  };
  check(envid::ShowAll, !s.ViewUserList);
  check(envid::ShowList, s.ViewUserList != 0);
  // Relies on the four sort ids being consecutive and in the order of Arrangement: the value 2
  // checks SortLetter + 2, which is SortGlobeA.
  for (int a = 0; a < 4; ++a) check(envid::SortLetter + a, s.Arrangement == a);
  check(envid::Compare, s.Compare != 0);
  // Add and Delete work on the personal list, so they are greyed in the full view.
  const UINT listOnly = MF_BYCOMMAND | (s.ViewUserList ? MF_ENABLED : MF_GRAYED);
  menu_.EnableMenuItem(envid::Add, listOnly);
  menu_.EnableMenuItem(envid::Delete, listOnly);
  // Windows does not repaint a menu bar by itself after such changes.
  DrawMenuBar(GetSafeHwnd());
}

// The counterpart of updateMenuStates for the tool bar; both read the same settings and should be
// called together when one of these changes.
void cDlgEnvRep::updateToolBarStates() {
  if (!toolBar_.GetSafeHwnd()) return;
  const EnvReportSettings& s = context_.Settings;
  auto button = [](int index) { return envid::FirstButton + index; };
  // Buttons 10 to 13 are the four sort orders, and exactly the one equal to Arrangement is
  // pressed.
  for (int a = 0; a < 4; ++a) toolBar_.PressButton(button(10 + a), s.Arrangement == a);
  toolBar_.PressButton(button(8), !s.ViewUserList);
  toolBar_.PressButton(button(9), s.ViewUserList != 0);
  // Add and Delete, as in the menu: disabled and shown as indeterminate in the full view.
  for (int index : {14, 15}) {
    toolBar_.EnableButton(button(index), s.ViewUserList != 0);
    toolBar_.Indeterminate(button(index), !s.ViewUserList);
  }
  toolBar_.PressButton(kCompareButton, s.Compare != 0);
  // The image is replaced in its slot and not appended, so the image numbers of the other buttons
  // stay the same.
  toolImages_.Replace(kCompareImage, envResources().LoadIcon(s.Compare ? 1109 : 1075));
}

// ---- commands -------------------------------------------------------------------------------

void cDlgEnvRep::setView(int viewFlag) {
  // The setting is stored first because the title, the menu and the tool bar are all derived from
  // it.
  context_.Settings.ViewUserList = viewFlag;
  setTitle();
  updateMenuStates();
  updateToolBarStates();
  FillList();
  list_.SetFocus();
}

// Handles notifications of the two edit fields first, then the commands; TRUE means handled, and
// ids not known here go on to the base class.
BOOL cDlgEnvRep::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  // A read-only value passes the focus back to the list. Otherwise the whole text is selected, by
  // a posted message, so that the selection comes after the field has finished handling the focus
  // change or click.
  if (id == envid::Value && code == EN_SETFOCUS) {
    if (value_.GetStyle() & ES_READONLY)
      list_.SetFocus();
    else
      value_.PostMessage(EM_SETSEL, 0, -1);
    return TRUE;
  }
  // Leaving the field is enough to commit the input; no key has to be pressed.
  if (id == envid::Value && code == EN_KILLFOCUS) {
    CommitValue();
    return TRUE;
  }
  // The description never keeps the focus: it goes on to the value field, and from there to the
  // list if the value is read-only.
  if (id == envid::Description && code == EN_SETFOCUS) {
    value_.SetFocus();
    return TRUE;
  }
  // The tool bar's own command ids arrive after its click notification,
  // which posted the command the button stands for.
  if (id >= envid::FirstButton && id < envid::FirstButton + 20) return TRUE;
  switch (id) {
    case envid::New:
      NewList();
      return TRUE;
    case envid::Open:
      OpenList();
      return TRUE;
    case envid::Save:
      SaveList();
      return TRUE;
    case envid::SaveAs:
      SaveListAs();
      return TRUE;
    case envid::End:
      end();
      return TRUE;
    case envid::SelectAll:
    case envid::Invert:
    case envid::SelectNew:
      selectRows(id);
      return TRUE;
    case envid::Find: {
      DlgFind2 search(context_);
      // The search reports to this window while it is open; a hit arrives in OnNotify as
      // SearchResult.
      search.SetNotifyWindow(this);
      search.SetRestrictToUserList(context_.Settings.ViewUserList != 0);
      search.DoModal();
      return TRUE;
    }
    case envid::ShowAll:
    case envid::ShowList:
      setView(id == envid::ShowList ? 1 : 0);
      return TRUE;
    case envid::SortLetter:
    case envid::SortTheme:
    case envid::SortGlobeA:
    case envid::SortGlobeT:
      // The difference of the ids is the arrangement: SortTheme gives 1, SortGlobeT gives 3.
      setArrangement(id - envid::SortLetter);
      return TRUE;
    case envid::ShowErrorLog:
      ShowErrorLog();
      return TRUE;
    case envid::Add:
      AddVariables();
      return TRUE;
    case envid::Delete:
      DeleteVariables();
      return TRUE;
    case envid::SetSelection:
    case envid::SetAll: {
      const bool all = id == envid::SetAll;
      // Only rows now in the list are looked at. SetSelection also clears the mark of the rows
      // that are not selected, so a mark left from an earlier command does not take part.
      for (int row = 0; row < list_.GetItemCount(); ++row) {
        SysVarRecord* record = RecordOfRow(row);
        if (!record) continue;
        if (all || (list_.GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED))
          record->set(sysvarflag::ToSet);
        else
          record->clear(sysvarflag::ToSet);
      }
      actionCode = 16;
      // Works on the marks set above; the list is rebuilt afterwards to show the resulting values.
      SetMarkedVariables();
      FillList();
      return TRUE;
    }
    case envid::Compare:
      toggleCompare();
      return TRUE;
    case envid::Config:
      Configure();
      return TRUE;
    case envid::Help:
      showEnvReportHelp("MainDialog");
      return TRUE;
    case envid::Info: {
      cDlgInfo info(this, etx("TiEnvRep"), "Version: 1.1", "OVAX_ENVREP", kEnvReportNotice);
      info.DoModal();
      return TRUE;
    }
    default:
      break;
  }
  return CDialog::OnCommand(wParam, lParam);
}

BOOL cDlgEnvRep::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
  if (!header) return CDialog::OnNotify(wParam, lParam, result);
  // Recognised by its code alone, before the sender is looked at, and the number passes through a
  // signed type so that a negative value survives.
  if (header->code == envid::SearchResult) {
    OnSearchResult(static_cast<int>(static_cast<INT_PTR>(wParam)));
    *result = 0;
    return TRUE;
  }
  if (header->idFrom == AFX_IDW_TOOLBAR && header->code == NM_CLICK) {
    const auto* click = reinterpret_cast<const NMMOUSE*>(lParam);
    // The button's number is found again by counting the entries with an icon: number 10 leads to
    // SortLetter. An id that belongs to no button matches nothing, and no command is posted.
    const int index = static_cast<int>(click->dwItemSpec) - envid::FirstButton;
    int seen = 0;
    for (const ToolButton& b : kButtons) {
      if (!b.icon) continue;
      // Posted and not sent, so the tool bar is done with the click before a command opens a
      // dialog or changes the buttons.
      if (seen++ == index) PostMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(b.command), 0), 0);
    }
    *result = 0;
    return TRUE;
  }
  if (header->idFrom == static_cast<UINT_PTR>(envid::List)) {
    if (header->code == NM_CLICK) {
      onListClick();
      *result = 0;
      return TRUE;
    }
    if (header->code == LVN_KEYDOWN) {
      onListKeyDown(reinterpret_cast<const NMLVKEYDOWN*>(lParam)->wVKey);
      *result = 0;
      return TRUE;
    }
    // A result of 0 allows the change of the row; any other value would prevent it.
    if (header->code == LVN_ITEMCHANGING) {
      *result = 0;
      return TRUE;
    }
  }
  return CDialog::OnNotify(wParam, lParam, result);
}

void cDlgEnvRep::showContextMenu(int x, int y) {
  CRect r;
  list_.GetWindowRect(&r);
  // Expects screen coordinates and ignores points outside the list or on its border.
  if (!contextMenu_ || x <= r.left || x >= r.right - 1 || y <= r.top || y >= r.bottom - 1) return;
  contextMenu_->TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, x, y, this);
}

// Both ways of closing the window are led to end, because OnCancel here only gives up the input
// and would leave the window open.
LRESULT cDlgEnvRep::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE:
      end();
      return 0;
    case WM_SYSCOMMAND:
      // The system uses the lowest four bits itself, so they are masked out before the comparison.
      if ((wParam & 0xFFF0) == SC_CLOSE) {
        end();
        return 0;
      }
      break;
    case WM_SIZE: {
      // The base class handles the new size first; the controls are then arranged in the final
      // client area.
      const LRESULT handled = CDialog::WindowProc(message, wParam, lParam);
      layoutControls();
      return handled;
    }
    case WM_CONTEXTMENU: {
      // The halves are signed: on a screen left of the main one the low word can be 0xFFF6, which
      // means -10 and not 65526.
      const int x = static_cast<short>(LOWORD(static_cast<DWORD_PTR>(lParam)));
      const int y = static_cast<short>(HIWORD(static_cast<DWORD_PTR>(lParam)));
      // A request from the keyboard (-1, -1) has no point inside the list.
      if (lParam != -1) showContextMenu(x, y);
      return 0;
    }
    default:
      break;
  }
  return CDialog::WindowProc(message, wParam, lParam);
}

// The Enter key commits the value and keeps the dialog open.
void cDlgEnvRep::OnOK() { CommitValue(); }

void cDlgEnvRep::OnCancel() {
  // Must come before the change of focus: leaving the value field calls CommitValue, which should
  // no longer find a current variable for the abandoned input.
  current_ = nullptr;
  list_.SetFocus();
}

// The code 0 makes runEnvReportLoop stop after this run. The geometry is read before EndDialog,
// while the window and its controls still exist.
void cDlgEnvRep::end() {
  context_.Model.clearAllPreselect();
  actionCode = 0;
  saveGeometry();
  EndDialog(IDOK);
}

// Stores the position, size and column widths in the settings and also releases the tool tips and
// the context menu, so call it only when the dialog is about to close.
void cDlgEnvRep::saveGeometry() {
  CRect r;
  GetWindowRect(&r);
  EnvReportSettings& s = context_.Settings;
  s.MainPosX = r.left;
  s.MainPosY = r.top;
  s.MainSizeX = r.Width();
  s.MainSizeY = r.Height();
  int* widths[] = {&s.ListCtrlFirstCol, &s.ListCtrlSecCol, &s.ListCtrlThirdCol};
  for (int c = 0; c < 3; ++c) {
    const int w = list_.GetSafeHwnd() ? list_.GetColumnWidth(c) : 0;
    // A width of 0, as without a list window, keeps the stored value; others are limited, so 5 is
    // stored as 20 and 3000 as 1200.
    if (w != 0) *widths[c] = std::clamp(w, 20, 1200);
  }
  // The tool bar lets go of the tips before the object behind them is destroyed.
  if (toolBar_.GetSafeHwnd()) toolBar_.SetToolTips(nullptr);
  toolTips_.reset();
  if (contextMenu_) contextMenu_->DestroyMenu();
  contextMenu_.reset();
}

// ---- layout -----------------------------------------------------------------------------------

void cDlgEnvRep::layoutStatusParts() {
  if (!status_.GetSafeHwnd()) return;
  // Each part is as wide as the longer of its two possible texts, so changing from one to the
  // other needs no new layout.
  const int w1 = std::max(textWidth(status_, etx("StDrawSpecific")), textWidth(status_, etx("StGlobal")));
  const int w2 = std::max(textWidth(status_, etx("StProtected")), textWidth(status_, etx("StChangeable")));
  CRect client;
  GetClientRect(&client);
  // These are right edges, not widths: with a client width of 600, w1 = 80 and w2 = 70 they are
  // 450 and 520, and -1 extends the last part to the window's edge.
  int edges[3] = {client.Width() - w1 - w2, client.Width() - w1, -1};
  status_.SetParts(3, edges);
}

void cDlgEnvRep::updateDescriptionScrollBar() {
  if (!description_.GetSafeHwnd()) return;
  // Compares with the number of lines layoutControls last gave the field, so it has to run after
  // that was decided.
  const bool needed = description_.GetLineCount() > visibleDescriptionLines;
  description_.ModifyStyle(needed ? 0 : WS_VSCROLL, needed ? WS_VSCROLL : 0);
}

void cDlgEnvRep::layoutControls() {
  // WM_SIZE can arrive while the dialog is still being created, before these windows exist.
  if (!list_.GetSafeHwnd() || !status_.GetSafeHwnd() || !toolBar_.GetSafeHwnd()) return;
  // The status bar places itself at the bottom edge when it gets this message, whatever size is
  // passed; its top edge is needed below.
  status_.SendMessage(WM_SIZE, 0, 0);
  toolBar_.AutoSize();
  CRect client;
  GetClientRect(&client);
  // Nothing moves while the client area stays the same, which saves a full repaint.
  if (client == lastClient_) return;
  lastClient_ = client;
  auto rectOf = [this](CWnd& w) {
    CRect r;
    w.GetWindowRect(&r);
    ScreenToClient(&r);
    return r;
  };
  const CRect bar = rectOf(toolBar_), statusRect = rectOf(status_);
  CRect list = rectOf(list_), desc = rectOf(description_), value = rectOf(value_);
  const int h = value.Height();
  list.right = desc.right = value.right = client.right - 10;
  // Places from the bottom up with gaps of 10: value field, description, and the list in what
  // remains below the tool bar. With h = 20, the tool bar ending at 30 and the status bar starting
  // at 300, the value takes 270 to 290, the description 200 to 260 and the list 40 to 190.
  value.bottom = statusRect.top - 10;
  value.top = value.bottom - h;
  desc.bottom = value.top - 10;
  desc.top = desc.bottom - 3 * h;
  visibleDescriptionLines = 3;
  list.top = bar.bottom + 10;
  list.bottom = desc.top - 10;
  // The description gives up lines until the list is at least 6 value heights tall. With the
  // status bar at 250 in the same example the list has 100 of the 120 needed; two description
  // lines bring it to exactly 120, and the loop stops.
  for (int lines : {2, 1}) {
    if (list.Height() >= 6 * h) break;
    desc.top = desc.bottom - lines * h;
    visibleDescriptionLines = lines;
    list.bottom = desc.top - 10;
  }
  // In a window too low even for a list of two value heights, the controls stay where they were.
  if (list.Height() >= 2 * h) {
    list_.MoveWindow(&list, TRUE);
    description_.MoveWindow(&desc, TRUE);
    value_.MoveWindow(&value, TRUE);
  }
  // The right edges of the status parts depend on the client width, so they are computed again
  // even when the controls were not moved.
  layoutStatusParts();
  updateDescriptionScrollBar();
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}
