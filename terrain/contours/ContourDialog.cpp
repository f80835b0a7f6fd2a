/*
 * Shows the contour settings dialog and hands the edited range, options and classes back to the
 * caller when it ends with OK. run_contour_dialog owns the dialog object and may show it several
 * times, since loading linetypes ends one showing, runs the host command and starts the next.
 * While it is open, classes is the working copy behind the list and its buttons, and tables_ holds
 * the named tables with current_ as index. The colour controls, the linetype combo box and the
 * sample feed the edit fields, and a class is built from the texts of those fields. Saving a table
 * goes through a second dialog, which reads the same tables_ by reference.
 */
#include "terrain/contours/ContourDialog.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/mfc/ComboBox.h"
#include "platform/mfc/DataExchange.h"
#include "platform/mfc/DeviceContext.h"
#include "platform/mfc/ListCtrl.h"
#include "terrain/host/DialogText.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/HostUtilities.h"
#include "terrain/host/LayerLock.h"
#include "terrain/host/ModuleHelp.h"
#include "terrain/host/SystemCalls.h"

namespace ov::terrain {

// ---- the class list ------------------------------------------------------------------

std::optional<int> parse_colour_text(const std::string& text) {
  // The star is looked for before the digits, so a mixed text such as "7*" also means by layer.
  if (text.find('*') != std::string::npos) return kByLayerColour;
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return std::nullopt;
  const std::size_t last = text.find_last_not_of(' ');
  // Only outer blanks are trimmed: " 12 " gives 12, while "1 2" keeps its inner blank and is
  // refused by the digit test below.
  const std::string digits = text.substr(first, last - first + 1);
  // At most three characters reach atoi, so the conversion cannot overflow. The price is that a
  // padded "0012" is refused although its value would fit.
  if (digits.empty() || digits.size() > 3) return std::nullopt;
  for (char c : digits)
    if (c < '0' || c > '9') return std::nullopt;
  const int colour = std::atoi(digits.c_str());
  if (colour > 256) return std::nullopt;
  return colour;
}

// Both 0 and the negative by-layer value come out as "*", so the list text alone does not tell
// them apart.
std::string colour_list_text(int colour) { return colour < 1 ? "*" : std::to_string(colour); }

std::optional<ContourClass> class_from_texts(const std::string& interval, const std::string& colour,
                                             const std::string& linetype) {
  double value = 0.0;
  // sscanf stops at the first character that does not fit, so "2abc" would pass here as 2; the
  // dialog calls interval_typed first to have the whole field checked. Writing the test as !(value
  // > 0.0) also refuses NaN, and isfinite refuses infinity.
  if (std::sscanf(interval.c_str(), "%lf", &value) != 1 || !(value > 0.0) || !std::isfinite(value))
    return std::nullopt;
  const std::optional<int> c = parse_colour_text(colour);
  if (!c) return std::nullopt;
  return ContourClass{value, *c, linetype.find('*') != std::string::npos ? std::string("*") : linetype};
}

bool add_contour_class(std::vector<ContourClass>& classes, const ContourClass& added) {
  // The walk relies on the list being in descending order. With 10, 5, 1 and a new 2 it passes 10
  // and 5, stops at 1 and inserts there, giving 10, 5, 2, 1. A new 5 meets its equal before
  // anything smaller and is refused; a new 0.5 runs to the end and is appended.
  auto at = classes.begin();
  for (; at != classes.end(); ++at) {
    if (at->interval == added.interval) return false;
    if (at->interval < added.interval) break;
  }
  classes.insert(at, added);
  return true;
}

void load_linetypes() { run_command_wait("_LINETYPE"); }

int run_contour_dialog(const std::string& surface_name, double& min, double& max, bool& close_along_hull,
                       bool& draw_at_zero, std::vector<ContourClass>& classes) {
  // One dialog object serves all showings, so the class list edited before a linetype load is
  // still in its members when the dialog opens again.
  CIsoDialog dialog(surface_name, acad_main_wnd());
  dialog.classes = classes;
  dialog.min = min;
  dialog.max = max;
  dialog.close_along_hull = close_along_hull ? 1 : 0;
  dialog.draw_at_zero = draw_at_zero ? 1 : 0;
  INT_PTR result;
  for (;;) {
    // Cleared before each showing, so an action left from the previous round cannot run a second
    // time.
    dialog.pending_action = nullptr;
    result = dialog.DoModal();
    // Any result but the load code ends the loop. The host command then runs between two showings,
    // while this modal dialog is closed, and the next OnInitDialog reads the linetype table
    // afresh.
    if (result != CIsoDialog::kLoadResult) break;
    if (dialog.pending_action) dialog.pending_action();
  }
  // The caller's references are written only below this line, so a cancelled dialog leaves them
  // untouched even when classes were edited or linetypes loaded.
  if (result != IDOK) return 0;
  classes = dialog.classes;
  min = dialog.min;
  max = dialog.max;
  close_along_hull = dialog.close_along_hull != 0;
  draw_at_zero = dialog.draw_at_zero != 0;
  return 1;
}

// ---- the linetype sample ---------------------------------------------------------------

BOOL CLtypeCtrl::Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                        UINT id, void*) {
  // The window is made three pixels larger on each side than the given rectangle, to leave room
  // for the two sunken edge styles around the drawing area.
  RECT outer{rect.left - 3, rect.top - 3, rect.right + 3, rect.bottom + 3};
  return CreateEx(WS_EX_CLIENTEDGE | WS_EX_STATICEDGE, className ? className : "OvLtypeCtrl", windowName,
                  style, outer, parent, id);
}

void CLtypeCtrl::SetIndex(int index) {
  // Index 0 is valid even without a list; every other index needs a list that reaches that far. An
  // index outside this range changes nothing, which covers the -1 of a combo box without a
  // selection.
  if (index < 0 || index > (list_ ? list_->count() : 0)) return;
  index_ = index;
  Invalidate();
  // The sample is a child of the placeholder control, and the placeholder is a child of the
  // dialog, so the dialog is two parents up.
  CWnd* dialog = GetParent() ? GetParent()->GetParent() : nullptr;
  if (!dialog) return;
  std::string name = "*";
  if (index > 0)
    if (const resbuf* rb = rb_find(2, list_->entries[static_cast<std::size_t>(index - 1)].get()))
      name = rb->resval.rstring;
  // The chosen name goes into the linetype field, from which add_class and assign_class read it.
  // Setting the text from code moves no focus, so on_linetype_text is not called back and the two
  // cannot chase each other.
  set_item_text(dialog, CIsoDialog::kLinetype, name);
  dialog->UpdateWindow();
}

LRESULT CLtypeCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // WM_PAINT is handled here alone and not passed on. The CPaintDC in paint validates the window;
  // without that the system would keep sending the message.
  if (message != WM_PAINT) return CWnd::WindowProc(message, wParam, lParam);
  paint();
  return 0;
}

void CLtypeCtrl::paint() {
  CPaintDC dc(this);
  RECT client;
  GetClientRect(&client);
  // The background is black (the sample's window class brush).
  if (dc.m_ps.fErase) dc.FillSolidRect(&client, RGB(0, 0, 0));
  // Index i stands for list entry i - 1. Index 0, the initial -1, a missing list and an index past
  // its end leave just the background.
  if (index_ < 1 || !list_ || index_ > list_->count()) return;
  const int width = client.right - client.left;
  const int y = (client.bottom - client.top) / 2;
  const resbuf* entry = list_->entries[static_cast<std::size_t>(index_ - 1)].get();
  const resbuf* length = rb_find(40, entry);
  if (!length || !(length->resval.rreal > 0.0)) return;
  // Group 40 is the total length of the pattern, so three repetitions fill the width. In a window
  // 300 pixels wide a pattern of length 1.0 gets a scale of 100, and a dash of 0.5 becomes 50
  // pixels.
  const double scale = width / (3.0 * length->resval.rreal);
  std::vector<double> dashes;
  // Each group 49 is one element of the pattern: positive for a dash, negative for a gap, zero for
  // a dot.
  for (const resbuf* rb = entry; rb; rb = rb->rbnext)
    if (rb->restype == 49) dashes.push_back(rb->resval.rreal);
  CPen pen(PS_SOLID, 2, RGB(255, 255, 255));
  CPen* old = dc.SelectObject(&pen);
  double x = 0.0;
  while (x < width) {
    const double start = x;
    for (double d : dashes) {
      const int x0 = static_cast<int>(x);
      // The extra 1 gives a dot a length of one pixel; with a zero element x1 would otherwise
      // equal x0 and nothing would be drawn.
      const int x1 = static_cast<int>(std::fabs(scale * d) + x0 + 1.0);
      if (scale * d >= 0) {
        dc.MoveTo(x0, y);
        dc.LineTo(x1, y);
      }
      // Gaps advance the position as well, but x itself takes no extra pixel and stays fractional,
      // so the rounding of single dashes does not add up across the window.
      x += std::fabs(scale * d);
    }
    // With no elements, or with dots alone, x does not move and the outer loop would run forever.
    if (x == start) break;  // a pattern without length
  }
  // The pen is destroyed before the device context, since it was declared later, so it must be
  // deselected first.
  dc.SelectObject(old);
}

// ---- CIsoDialog --------------------------------------------------------------------------

namespace {

std::string format_number(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

CIsoDialog::CIsoDialog(std::string surface_name, CWnd* parent)
    : TerrainDialog(kTemplateId, parent), surface_name_(std::move(surface_name)) {
  register_palette_bitmap();  // the picture of placeholder 1247
  // No window exists yet at this point, so the constructor just describes the controls. Everything
  // that needs GetDlgItem waits for OnInitDialog, which runs once for each showing.
  SetTemplate("Isolinien Einstellungen", 330, 260);
  AddControl(-1, "Static", "Aktuelle RELIEF-Fläche:", WS_VISIBLE, 7, 7, 90, 10);
  AddControl(kSurfaceName, "Static", "", WS_VISIBLE, 100, 7, 150, 10);
  AddControl(kLogo, "Static", "", WS_VISIBLE | SS_BITMAP | SS_NOTIFY, 270, 5, 50, 20);
  AddControl(-1, "Button", "Bereich", WS_VISIBLE | BS_GROUPBOX, 7, 22, 150, 40);
  AddControl(-1, "Static", "Min", WS_VISIBLE, 12, 34, 20, 10);
  AddControl(kMin, "Edit", "", kTab | WS_BORDER | ES_AUTOHSCROLL, 35, 32, 45, 12);
  AddControl(-1, "Static", "Max:", WS_VISIBLE, 85, 34, 20, 10);
  AddControl(kMax, "Edit", "", kTab | WS_BORDER | ES_AUTOHSCROLL, 105, 32, 45, 12);
  AddControl(-1, "Button", "Linienerzeugung", WS_VISIBLE | BS_GROUPBOX, 165, 22, 158, 40);
  AddControl(kClose, "Button", "Linien schließen", kTab | BS_AUTOCHECKBOX, 170, 32, 140, 10);
  AddControl(kAtZero, "Button", "Linien auf Höhe 0 zeichnen", kTab | BS_AUTOCHECKBOX, 170, 46, 140, 10);
  AddControl(-1, "Button", "Intervalle", WS_VISIBLE | BS_GROUPBOX, 7, 66, 170, 150);
  AddControl(kClassList, "SysListView32", "",
             kTab | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SINGLESEL, 12, 76, 160, 80);
  AddControl(kInterval, "Edit", "", kTab | WS_BORDER, 12, 160, 50, 12);
  AddControl(kColour, "Edit", "", kTab | WS_BORDER, 66, 160, 50, 12);
  AddControl(kLinetype, "Edit", "", kTab | WS_BORDER | ES_AUTOHSCROLL, 120, 160, 52, 12);
  AddControl(kAdd, "Button", "hinzu", kTab, 12, 178, 50, 14);
  AddControl(kRemove, "Button", "entfernen", kTab, 66, 178, 50, 14);
  AddControl(kAssign, "Button", "zuweisen", kTab, 120, 178, 52, 14);
  AddControl(-1, "Button", "Farbe", WS_VISIBLE | BS_GROUPBOX, 182, 66, 141, 84);
  AddControl(kPalette, "Static", "#107", WS_VISIBLE | SS_BITMAP, 186, 72, 105, 78);
  AddControl(kColourSample, "Static", "", WS_VISIBLE, 295, 76, 24, 24);
  AddControl(kColourText, "Edit", "", kTab | WS_BORDER, 295, 104, 24, 12);
  AddControl(-1, "Button", "Linientyp", WS_VISIBLE | BS_GROUPBOX, 182, 150, 141, 66);
  AddControl(kLinetypeCombo, "ComboBox", "", kTab | CBS_DROPDOWNLIST | WS_VSCROLL, 186, 158, 133, 100);
  AddControl(kLinetypeSample, "Static", "", WS_VISIBLE, 186, 176, 133, 14);
  AddControl(kLoad, "Button", "Laden", kTab, 186, 196, 50, 14);
  AddControl(-1, "Button", "Vorlagen", WS_VISIBLE | BS_GROUPBOX, 7, 218, 316, 22);
  AddControl(kTables, "ComboBox", "", kTab | CBS_DROPDOWNLIST | WS_VSCROLL, 12, 226, 150, 100);
  AddControl(kSave, "Button", "speichern..", kTab, 168, 225, 70, 13);
  AddControl(kDelete, "Button", "löschen", kTab, 242, 225, 70, 13);
  AddControl(IDOK, "Button", "Durchführen", kTab | BS_DEFPUSHBUTTON, 7, 243, 70, 14);
  AddControl(IDCANCEL, "Button", "Abbrechen", kTab, 82, 243, 70, 14);
  AddControl(kHelp, "Button", "Hilfe", kTab, 157, 243, 70, 14);
}

// Defined here and not in the header because the header only forward declares TblNameList, and
// destroying the unique_ptr to it needs the complete type.
CIsoDialog::~CIsoDialog() = default;

// Runs in both directions: the base OnInitDialog puts the members into the controls, and
// UpdateData(TRUE) or OK reads them back. DDX_Check works on int, so the two options are int here
// and bool at the caller.
void CIsoDialog::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Text(dx, kMin, min);
  DDX_Text(dx, kMax, max);
  DDX_Check(dx, kClose, close_along_hull);
  DDX_Check(dx, kAtZero, draw_at_zero);
}

BOOL CIsoDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  if (!create_colour_controls(this, colour_control_, colour_sample_))
    message_box("IsoDlg Init...0X", nullptr, MB_OK);
  if (CWnd* placeholder = GetDlgItem(kLinetypeSample)) {
    RECT client;
    placeholder->GetClientRect(&client);
    // The sample sits inside the placeholder and fills its client area, so the template alone
    // decides its place and size.
    linetype_sample_.Create(nullptr, "", WS_CHILD | WS_VISIBLE, client, placeholder, kLinetypeSample);
  }
  // An empty list gets one starting class, interval 1 by layer. This must come before the USER
  // table is made, as that table takes a copy of the classes.
  if (classes.empty()) classes.push_back(ContourClass{1.0, kByLayerColour, "*"});

  tables_.clear();
  // The caller's classes become table 0 and the current one; the tables read from file follow. The
  // list is rebuilt on each showing, so after a linetype load the classes being edited appear
  // under USER.
  tables_.push_back({ContourTable{"USER", classes}, false});
  for (ContourTable& table : read_contour_tables()) tables_.push_back({std::move(table), true});
  current_ = 0;
  fill_tables();

  set_colour(0);
  // Must follow set_colour, which writes into both colour texts. The field beside the palette ends
  // up empty, while the one under the class list keeps its value.
  set_item_text(this, kColourText, "");
  set_item_text(this, kSurfaceName, surface_name_);

  auto* list = static_cast<CListCtrl*>(GetDlgItem(kClassList));
  list->SetExtendedStyle(LVS_EX_FULLROWSELECT);
  list->InsertColumn(0, "Abst", LVCFMT_LEFT, 50);
  list->InsertColumn(1, "Farbe", LVCFMT_LEFT, 50);
  list->InsertColumn(2, "LTyp", LVCFMT_LEFT, 50);
  fill_class_list();

  linetypes_ = tbl_name_list("ltype");
  // Assigning linetypes_ frees the list of an earlier showing, and the sample holds a plain
  // pointer to it. The new list must be set before the sample is used or painted again.
  linetype_sample_.SetList(linetypes_.get());
  auto* combo = static_cast<CComboBox*>(GetDlgItem(kLinetypeCombo));
  combo->ResetContent();
  // The star takes position 0, so linetype i of the list is entry i + 1 of the combo box. The
  // sample counts the same way, which lets a combo selection be passed straight to SetIndex.
  combo->AddString("*");
  if (linetypes_)
    for (const ResBufPtr& entry : linetypes_->entries)
      if (const resbuf* name = rb_find(2, entry.get()))
        combo->AddString(ansi_to_wide(name->resval.rstring).c_str());
  combo->SetCurSel(0);
  // Also puts "*" into the linetype field, so a class can be added without choosing a linetype
  // first.
  linetype_sample_.SetIndex(0);
  return TRUE;
}

void CIsoDialog::fill_tables() {
  auto* combo = static_cast<CComboBox*>(GetDlgItem(kTables));
  combo->ResetContent();
  for (const DialogTable& t : tables_) combo->AddString(ansi_to_wide(t.table.name).c_str());
  // An index of -1 clears the selection. SetCurSel sends no CBN_SELCHANGE, so switch_table does
  // not run from here.
  combo->SetCurSel(current_);
}

void CIsoDialog::fill_class_list() {
  auto* list = static_cast<CListCtrl*>(GetDlgItem(kClassList));
  // Rows are inserted in the order of the classes, so a row number is also an index into them.
  // remove_class and assign_class depend on that, and the list control must not sort by itself.
  // Refilling also drops the selection.
  list->DeleteAllItems();
  int row = 0;
  for (const ContourClass& c : classes) {
    const int at = list->InsertItem(row++, format_number("%g", c.interval).c_str());
    list->SetItemText(at, 1, colour_list_text(c.colour).c_str());
    list->SetItemText(at, 2, ansi_to_wide(c.linetype).c_str());
  }
}

int CIsoDialog::selected_row() const {
  const auto* list = static_cast<const CListCtrl*>(GetDlgItem(kClassList));
  return list->GetNextItem(-1, LVNI_SELECTED);
}

// The colour control shows the colour (framed, previewed) and puts its
// number in both colour texts, "*" outside 1 to 255.
void CIsoDialog::set_colour(int colour) { colour_control_.SetColor(colour); }

void CIsoDialog::on_colour_text(int id) {
  const std::string text = item_text(this, id);
  // The two colour fields differ in how they treat a star: beside the palette only a plain "*"
  // counts, so "7*" is ignored there, while under the class list it means by layer. A text that is
  // no colour leaves the colour control as it was.
  std::optional<int> colour = id == kColourText && text != "*" && text.find('*') != std::string::npos
                                  ? std::nullopt
                                  : parse_colour_text(text);
  if (colour) set_colour(*colour);
}

void CIsoDialog::on_linetype_text() {
  const std::string text = item_text(this, kLinetype);
  auto* combo = static_cast<CComboBox*>(GetDlgItem(kLinetypeCombo));
  if (text == "*") {
    combo->SetCurSel(0);
    linetype_sample_.SetIndex(0);
    return;
  }
  if (!linetypes_) return;
  for (int i = 0; i < linetypes_->count(); ++i) {
    const resbuf* name = rb_find(2, linetypes_->entries[static_cast<std::size_t>(i)].get());
    // The comparison is exact, including case. A name that matches no loaded linetype stays in the
    // field as typed, and the combo box and the sample keep their last choice.
    if (!name || text != name->resval.rstring) continue;
    combo->SetCurSel(i + 1);
    linetype_sample_.SetIndex(i + 1);
    return;
  }
}

// The interval field read whole as a finite number, refused with the
// host's message otherwise; whether the command can trace it is the
// command's to say.
bool CIsoDialog::interval_typed() {
  double interval = 0.0;
  return read_number_field(this, kInterval, interval);
}

void CIsoDialog::add_class() {
  // This check reports a bad number to the user. What it lets through can still be refused below
  // without a message: an interval of 0 or less, a text that is no colour, or an interval already
  // in the list.
  if (!interval_typed()) return;
  const std::optional<ContourClass> added =
      class_from_texts(item_text(this, kInterval), item_text(this, kColour), item_text(this, kLinetype));
  if (!added || !add_contour_class(classes, *added)) return;
  fill_class_list();
}

void CIsoDialog::remove_class() {
  const int row = selected_row();
  // Without a selection the row is -1. The upper bound keeps erase within the vector.
  if (row < 0 || row >= static_cast<int>(classes.size())) return;
  classes.erase(classes.begin() + row);
  fill_class_list();
}

void CIsoDialog::assign_class() {
  const int row = selected_row();
  if (row < 0 || row >= static_cast<int>(classes.size()) || !interval_typed()) return;
  const std::optional<ContourClass> assigned =
      class_from_texts(item_text(this, kInterval), item_text(this, kColour), item_text(this, kLinetype));
  if (!assigned) return;
  classes[static_cast<std::size_t>(row)] = *assigned;
  fill_class_list();
}

void CIsoDialog::switch_table() {
  const int chosen = static_cast<CComboBox*>(GetDlgItem(kTables))->GetCurSel();
  if (chosen < 0 || chosen >= static_cast<int>(tables_.size())) return;
  // The edits go back into the table being left before current_ moves on, or they would be lost.
  // They are kept in memory only; writing to file is the business of the save dialog.
  if (current_ >= 0) tables_[static_cast<std::size_t>(current_)].table.classes = classes;
  current_ = chosen;
  classes = tables_[static_cast<std::size_t>(current_)].table.classes;
  fill_class_list();
}

void CIsoDialog::save_table() {
  UpdateData(TRUE);
  // The classes shown are what the user saves: they go into the current
  // table first, as a switch to another table would take them.
  if (current_ >= 0) tables_[static_cast<std::size_t>(current_)].table.classes = classes;
  // The dialog holds a reference to tables_, so the table list must not change while it is open;
  // being modal, it is gone before this method returns.
  CIsoSQDialog dialog(tables_, current_, this);
  dialog.DoModal();
}

void CIsoDialog::delete_table() {
  if (tables_.empty()) {
    message_box("!m_QL 439876", nullptr, MB_OK);
    return;
  }
  // The table called "default" cannot be deleted, and without a current table there is nothing to
  // delete.
  if (current_ < 0 || tables_[static_cast<std::size_t>(current_)].table.name == "default") return;
  // A copy, because the erase below destroys the element while its name and origin are still
  // needed. A table that did not come from file leaves just the list.
  const DialogTable gone = tables_[static_cast<std::size_t>(current_)];
  tables_.erase(tables_.begin() + current_);
  if (gone.from_file) delete_contour_table(gone.table.name);
  // The value -1 means that no table is left; the code that indexes tables_ with current_ tests
  // for it first.
  current_ = tables_.empty() ? -1 : 0;
  fill_tables();
  fill_class_list();
  UpdateData(TRUE);
}

BOOL CIsoDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  // Typed texts are taken up when the field loses the focus, not at each key, so a half-typed
  // number or name does not disturb the palette or the sample.
  if (code == EN_KILLFOCUS) {
    if (id == kColourText || id == kColour) on_colour_text(id);
    if (id == kLinetype) on_linetype_text();
    return CDialog::OnCommand(wParam, lParam);
  }
  if (code == CBN_SELCHANGE) {
    if (id == kLinetypeCombo)
      linetype_sample_.SetIndex(static_cast<CComboBox*>(GetDlgItem(kLinetypeCombo))->GetCurSel());
    if (id == kTables) switch_table();
    return CDialog::OnCommand(wParam, lParam);
  }
  // Buttons and static controls share this branch, as both click codes are 0. OK and Cancel fall
  // through to the base class, which reads the fields on OK and ends the dialog.
  if (code != BN_CLICKED && code != STN_CLICKED) return CDialog::OnCommand(wParam, lParam);
  switch (id) {
    case kAdd:
      add_class();
      return TRUE;
    case kRemove:
      remove_class();
      return TRUE;
    case kAssign:
      assign_class();
      return TRUE;
    case kLoad:
      // The action must be set before the dialog ends, since run_contour_dialog looks at it as
      // soon as DoModal returns. The special result keeps this exit apart from OK and Cancel.
      pending_action = load_linetypes;
      EndDialog(kLoadResult);
      return TRUE;
    case kSave:
      save_table();
      return TRUE;
    case kDelete:
      delete_table();
      return TRUE;
    case kHelp:
      show_help();
      return TRUE;
    case kLogo:
      open_home_page();
      return TRUE;
    default:
      return CDialog::OnCommand(wParam, lParam);
  }
}

BOOL CIsoDialog::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header->idFrom == static_cast<UINT_PTR>(kClassList) && header->code == NM_CLICK) {
    // A clicked row fills the three edit fields, so that the user can change a value and put it
    // back with assign. A click beside the rows gives -1 and leaves the fields alone.
    const int row = selected_row();
    if (row >= 0) {
      auto* list = static_cast<CListCtrl*>(GetDlgItem(kClassList));
      SetDlgItemText(kInterval, list->GetItemText(row, 0).GetString());
      SetDlgItemText(kColour, list->GetItemText(row, 1).GetString());
      SetDlgItemText(kLinetype, list->GetItemText(row, 2).GetString());
    }
  }
  return CDialog::OnNotify(wParam, lParam, result);
}

// ---- CIsoSQDialog ------------------------------------------------------------------------

CIsoSQDialog::CIsoSQDialog(std::vector<DialogTable>& tables, int current, CWnd* parent)
    : TerrainDialog(kTemplateId, parent), tables_(tables), current_(current) {
  SetTemplate("Farbsequenz speichern", 220, 110);
  AddControl(-1, "Static", "Vorhandene Sequenzen überschreiben:", WS_VISIBLE, 7, 7, 150, 10);
  AddControl(kExisting, "ComboBox", "", kTab | CBS_DROPDOWNLIST | WS_VSCROLL, 7, 19, 150, 100);
  AddControl(-1, "Static", "Speichern als: ", WS_VISIBLE, 7, 40, 150, 10);
  AddControl(kName, "Edit", "", kTab | WS_BORDER | ES_AUTOHSCROLL, 7, 52, 150, 12);
  AddControl(kLogo, "Static", "", WS_VISIBLE | SS_BITMAP | SS_NOTIFY, 165, 7, 48, 20);
  AddControl(IDOK, "Button", "Speichern", kTab | BS_DEFPUSHBUTTON, 7, 88, 60, 14);
  AddControl(IDCANCEL, "Button", "Abbrechen", kTab, 72, 88, 60, 14);
  AddControl(CIsoDialog::kHelp, "Button", "Hilfe", kTab, 137, 88, 60, 14);
}

BOOL CIsoSQDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  if (tables_.empty()) {
    message_box("!m_QL 739876", nullptr, MB_OK);
    return TRUE;
  }
  auto* combo = static_cast<CComboBox*>(GetDlgItem(kExisting));
  for (const DialogTable& t : tables_) combo->AddString(ansi_to_wide(t.table.name).c_str());
  combo->SetCurSel(0);
  // The name field starts with the table being edited, whatever the combo box shows, so confirming
  // at once saves it under its own name.
  if (current_ >= 0) set_item_text(this, kName, tables_[static_cast<std::size_t>(current_)].table.name);
  return TRUE;
}

BOOL CIsoSQDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  if (id == kExisting && code == CBN_SELCHANGE) {
    const int chosen = static_cast<CComboBox*>(GetDlgItem(kExisting))->GetCurSel();
    // Choosing an existing table only copies its name into the field; the classes to be saved stay
    // those of the current table.
    if (chosen >= 0 && chosen < static_cast<int>(tables_.size()))
      set_item_text(this, kName, tables_[static_cast<std::size_t>(chosen)].table.name);
    return TRUE;
  }
  if (code == BN_CLICKED && id == CIsoDialog::kHelp) {
    show_help();
    return TRUE;
  }
  if (code == STN_CLICKED && id == kLogo) {
    open_home_page();
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

void CIsoSQDialog::OnOK() {
  // With nothing to save the dialog closes as if confirmed, before any table is indexed.
  if (tables_.empty() || current_ < 0) {
    EndDialog(IDOK);
    return;
  }
  const std::string name = item_text(this, kName);
  // A name with a problem is reported and the dialog stays open, because EndDialog is not reached
  // and the user can correct the text.
  if (const char* problem = contour_table_name_problem(name)) {
    message_box(problem, "Farbsequenz speichern", MB_OK | MB_ICONWARNING);
    return;
  }
  write_contour_tables({ContourTable{name, tables_[static_cast<std::size_t>(current_)].table.classes}});
  EndDialog(IDOK);
}

}  // namespace ov::terrain
