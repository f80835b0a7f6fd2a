/*
 * Edits colour series, lists of heights with a colour each, in three dialogs. The first holds the
 * series in a vector with the shown one as an index; it wraps that one in a short-lived StepRows
 * so that the shared list editor changes its steps in place, and refills its controls from the
 * vector afterwards. The second writes a copy under a typed name and range to the store. The third
 * spreads the shown series itself between two heights.
 */
#include "terrain/analysis/ColorSeriesEditor.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "platform/base/Printf.h"
#include "platform/mfc/ComboBox.h"
#include "platform/mfc/ListCtrl.h"
#include "terrain/analysis/ColorSeriesStore.h"
#include "terrain/host/DialogText.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/ModuleHelp.h"
#include "terrain/host/SystemCalls.h"

namespace ov::terrain {
namespace {

// Heights of a series and the range it is spread over: beyond this no
// terrain lies, and the stored series keep their digits.
constexpr double kSeriesHeightLimit = 1e6;

// A height field read whole and in range; refused with the host's message.
bool read_height(CWnd* dialog, int id, double& value) {
  return read_number_field(dialog, id, -kSeriesHeightLimit, kSeriesHeightLimit, value);
}

// The steps of a series as the list editor shows and changes them.
class StepRows : public ClassRows {
 public:
  // Holds a reference into the dialog's vector, so an instance is made for one message or refill
  // and must not outlive a change to that vector.
  explicit StepRows(ColorSeries& series) : series_(series) {}
  std::size_t count() const override { return series_.steps.size(); }
  std::string value_text(std::size_t row) const override {
    // Two decimals are for display, but a click copies this text into the height field: a step at
    // 12.346 shows as 12.35, and "zuweisen" after the click stores 12.35.
    return formatPrintf("%.2lf", series_.steps[row].height);
  }
  std::string colour_text(std::size_t row) const override {
    return std::to_string(series_.steps[row].colour);
  }
  int colour(std::size_t row) const override { return series_.steps[row].colour; }
  int star_colour() const override { return 255; }
  bool colour_needed(const std::string&, bool) const override { return true; }
  bool value_range(const std::string&, double& low, double& high) const override {
    // Returning true for any text makes the list editor check the height field first, so the atof
    // calls below see only numbers it accepted within these limits.
    low = -kSeriesHeightLimit, high = kSeriesHeightLimit;
    return true;
  }
  void add(const std::string& value, int colour) override {
    color_steps_set(series_.steps, std::atof(value.c_str()), colour);
  }
  void remove(std::size_t row) override { color_steps_remove(series_.steps, row); }
  void assign(std::size_t row, const std::string& value, int colour) override {
    color_steps_replace_at(series_.steps, row, std::atof(value.c_str()), colour);
  }

 private:
  ColorSeries& series_;
};

}  // namespace

// ---- CColorSeriesDialog ---------------------------------------------------------------

CColorSeriesDialog::CColorSeriesDialog(UINT template_id, CWnd* parent) : TerrainDialog(template_id, parent) {
  register_palette_bitmap();  // the picture of placeholder 1247
}

// The index -1 means no series. The pointer goes into the vector and is void once an element is
// erased, so callers fetch it anew for each message.
ColorSeries* CColorSeriesDialog::current_series() {
  if (current < 0 || current >= static_cast<int>(series.size())) return nullptr;
  return &series[static_cast<std::size_t>(current)];
}

// x and y move the whole block: with 7 and 7 the step list lands at 158, 17. The dialogs built
// here add their controls in the constructor, before the window exists; GetDlgItem finds them only
// later, from OnInitDialog on.
void CColorSeriesDialog::add_editor_controls(int x, int y) {
  AddControl(-1, "Button", "Farbwahl", WS_VISIBLE | BS_GROUPBOX, x, y, 141, 84);
  AddControl(kPalette, "Static", "#107", WS_VISIBLE | SS_BITMAP, x + 4, y + 6, 105, 78);
  AddControl(kSample, "Static", "", WS_VISIBLE, x + 113, y + 10, 24, 24);
  AddControl(kColourText, "Edit", "", kTab | WS_BORDER, x + 113, y + 38, 24, 12);
  AddControl(-1, "Button", "Höhenzuweisung", WS_VISIBLE | BS_GROUPBOX, x + 146, y, 170, 130);
  // LVS_SINGLESEL makes the first selected row, which the list editor acts on, the only one.
  AddControl(kStepList, "SysListView32", "",
             kTab | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SINGLESEL, x + 151, y + 10, 160, 80);
  AddControl(kHeight, "Edit", "", kTab | WS_BORDER, x + 151, y + 94, 50, 12);
  AddControl(kColour, "Edit", "", kTab | WS_BORDER, x + 205, y + 94, 50, 12);
  AddControl(kAdd, "Button", "hinzu", kTab, x + 151, y + 110, 50, 14);
  AddControl(kRemove, "Button", "entfernen", kTab, x + 205, y + 110, 50, 14);
  AddControl(kAssign, "Button", "zuweisen", kTab, x + 259, y + 110, 52, 14);
  AddControl(-1, "Button", "Farbreihe", WS_VISIBLE | BS_GROUPBOX, x, y + 134, 316, 40);
  AddControl(kSeriesCombo, "ComboBox", "", kTab | CBS_DROPDOWNLIST | WS_VSCROLL, x + 5, y + 146, 110, 100);
  AddControl(kSave, "Button", "speichern..", kTab, x + 120, y + 145, 60, 14);
  AddControl(kAdjust, "Button", "ausrichten", kTab, x + 185, y + 145, 60, 14);
  AddControl(kDelete, "Button", "löschen", kTab, x + 250, y + 145, 60, 14);
  // Without SS_NOTIFY a static control sends no STN_CLICKED, and editor_command would not see the
  // click.
  AddControl(kLogo, "Static", "", WS_VISIBLE | SS_BITMAP | SS_NOTIFY, x + 4, y + 90, 50, 20);
}

void CColorSeriesDialog::init_editor() {
  // The list columns are made even when the palette is missing, so the steps can still be filled
  // after the message. init has to precede fill_steps, which writes the second column.
  if (!steps_.init("Höhe", 70, 70)) message_box("Farbwahl fehlt.", nullptr, MB_OK);
  steps_.palette().SetColor(0);
  fill_steps();
  fill_series_names();
}

void CColorSeriesDialog::fill_steps() {
  ColorSeries* shown = current_series();
  if (!shown) {
    steps_.fill(nullptr);
    return;
  }
  StepRows rows(*shown);
  steps_.fill(&rows);
}

void CColorSeriesDialog::fill_series_names() {
  auto* combo = static_cast<CComboBox*>(GetDlgItem(kSeriesCombo));
  combo->ResetContent();
  for (const ColorSeries& s : series) combo->AddString(ansi_to_wide(s.name).c_str());
  // The names were added in vector order, so the combo position equals the index; -1 clears the
  // selection.
  combo->SetCurSel(current);
}

void CColorSeriesDialog::on_colour_left(int id) {
  const std::string text = item_text(this, id);
  // In the step's colour field a star anywhere counts, so "1*" sets the palette to 0; the other
  // field must hold exactly "*".
  const bool by_star = id == kColour ? text.find('*') != std::string::npos : text == "*";
  // A step's colour that is no colour of a series stays as typed, so that
  // "hinzu" and "zuweisen" refuse it; the palette would show it as "*".
  int colour = 0;
  if (id == kColour && !by_star && !read_typed_colour(text, 255, colour)) return;
  steps_.palette().SetColor(by_star ? 0 : std::atoi(text.c_str()));
}

void CColorSeriesDialog::choose_series() {
  const int chosen = static_cast<CComboBox*>(GetDlgItem(kSeriesCombo))->GetCurSel();
  // No selection comes back as a negative position and becomes -1, which current_series answers
  // with null.
  current = chosen >= 0 && chosen < static_cast<int>(series.size()) ? chosen : -1;
}

void CColorSeriesDialog::adjust_series() {
  ColorSeries* s = current_series();
  if (!s) return;
  // The dialog gets the series by reference and changes it only on its OK, so the result of
  // DoModal need not be looked at; editor_command refills the steps afterwards either way.
  CColSQAdjustDialog dialog(*s, this);
  dialog.DoModal();
}

void CColorSeriesDialog::save_series() {
  const ColorSeries* s = current_series();
  if (!s) {
    message_box("Keine Farbreihe zum Speichern.", nullptr, MB_OK);
    return;
  }
  CColorSQDialog dialog(series, s, this);
  dialog.DoModal();
}

void CColorSeriesDialog::delete_series() {
  const ColorSeries* s = current_series();
  // The series named "default" stays, whatever its position in the list.
  if (!s || s->name == "default") return;
  series.erase(series.begin() + current);
  // The first series left is shown next: deleting index 2 of 4 leads to index 0, not to its
  // neighbour. Only the names are refilled here; the steps follow in editor_command.
  current = series.empty() ? -1 : 0;
  fill_series_names();
}

bool CColorSeriesDialog::editor_command(int id, int code) {
  ColorSeries* shown = current_series();
  std::optional<StepRows> rows;
  // With no current series the list editor gets null: its three buttons still count as handled but
  // change nothing.
  if (shown) rows.emplace(*shown);
  // The shared editor is asked first and refills its own list, so its buttons never reach the
  // switch below.
  if (steps_.command(id, code, rows ? &*rows : nullptr)) {
    UpdateData(FALSE);
    return true;
  }
  if (code == EN_KILLFOCUS && (id == kColour || id == kColourText)) {
    on_colour_left(id);
    return true;
  }
  if (code == CBN_SELCHANGE && id == kSeriesCombo) {
    choose_series();
  } else if (code == STN_CLICKED && id == kLogo) {
    open_home_page();
    return true;
  } else if (code != BN_CLICKED) {
    return false;
  } else {
    switch (id) {
      case kAdjust:
        adjust_series();
        break;
      case kSave:
        save_series();
        // Saving works on a copy and leaves the shown steps alone, so the refill at the end is
        // skipped.
        return true;
      case kDelete:
        delete_series();
        break;
      case kHelp:
        show_help();
        return true;
      default:
        return false;
    }
  }
  // Reached after choosing, adjusting or deleting. rows may refer to an erased element by now, so
  // fill_steps looks the series up again instead of using it.
  fill_steps();
  UpdateData(FALSE);
  return true;
}

bool CColorSeriesDialog::editor_notify(const NMHDR* header) {
  ColorSeries* shown = current_series();
  // Without a series a click on the list is still reported as handled, with nothing copied into
  // the fields.
  if (!shown) return steps_.notify(header, nullptr);
  StepRows rows(*shown);
  return steps_.notify(header, &rows);
}

// ---- CColorSQDialog ---------------------------------------------------------------------

CColorSQDialog::CColorSQDialog(const std::vector<ColorSeries>& series, const ColorSeries* current,
                               CWnd* parent)
    : TerrainDialog(kTemplateId, parent), series_(series), current_(current) {
  // With no series given, the first one lends its name, range and steps; if there is none at all,
  // the fields stay empty and OnOK saves an empty list of steps.
  if (!current_ && !series_.empty()) current_ = &series_.front();
  SetTemplate("Farbsequenz speichern", 220, 120);
  AddControl(-1, "Static", "Vorhandene Sequenzen überschreiben:", WS_VISIBLE, 7, 7, 150, 10);
  AddControl(kExisting, "ComboBox", "", kTab | CBS_DROPDOWNLIST | WS_VSCROLL, 7, 19, 150, 100);
  AddControl(-1, "Static", "Speichern als: ", WS_VISIBLE, 7, 38, 150, 10);
  AddControl(kName, "Edit", "", kTab | WS_BORDER | ES_AUTOHSCROLL, 7, 50, 150, 12);
  AddControl(-1, "Static", "Min", WS_VISIBLE, 7, 70, 20, 10);
  AddControl(kMin, "Edit", "", kTab | WS_BORDER, 30, 68, 50, 12);
  AddControl(-1, "Static", "Max", WS_VISIBLE, 90, 70, 20, 10);
  AddControl(kMax, "Edit", "", kTab | WS_BORDER, 113, 68, 50, 12);
  AddControl(IDOK, "Button", "Speichern", kTab | BS_DEFPUSHBUTTON, 7, 98, 60, 14);
  AddControl(IDCANCEL, "Button", "Abbrechen", kTab, 72, 98, 60, 14);
}

BOOL CColorSQDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  auto* combo = static_cast<CComboBox*>(GetDlgItem(kExisting));
  for (const ColorSeries& s : series_) combo->AddString(ansi_to_wide(s.name).c_str());
  combo->SetCurSel(0);
  if (current_) {
    set_item_text(this, kName, current_->name);
    set_item_text(this, kMin, formatPrintf("%.2lf", current_->min));
    set_item_text(this, kMax, formatPrintf("%.2lf", current_->max));
  }
  return TRUE;
}

BOOL CColorSQDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == kExisting && HIWORD(wParam) == CBN_SELCHANGE) {
    const int chosen = static_cast<CComboBox*>(GetDlgItem(kExisting))->GetCurSel();
    // Only the name is taken over. Range and steps stay those of current_, so picking "A" while
    // "B" is current writes B's steps under A's name.
    if (chosen >= 0 && chosen < static_cast<int>(series_.size()))
      set_item_text(this, kName, series_[static_cast<std::size_t>(chosen)].name);
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

void CColorSQDialog::OnOK() {
  double min = 0.0, max = 0.0;
  // A bad minimum ends the test before the maximum is read, so one message appears at a time. Each
  // early return skips EndDialog and keeps the dialog open with its input.
  if (!read_height(this, kMin, min) || !read_height(this, kMax, max)) return;
  // Equal heights are refused too: 5 to 5 is no range.
  if (!(max > min)) {
    message_box("Ungültige Werte min,max", nullptr, MB_OK);
    return;
  }
  const std::string name = item_text(this, kName);
  // A name the store cannot give back as the same key would save a series
  // that is never found again, or a second key beside the first.
  if (const char* problem = color_series_name_problem(name)) {
    message_box(problem, nullptr, MB_OK);
    return;
  }
  // The typed range goes in beside the steps without moving them; spreading heights over a range
  // is the work of the adjust dialog.
  ColorSeries saved{name, 0, min, max, current_ ? current_->steps : ColorSteps{}};
  write_color_series(saved);
  EndDialog(IDOK);
}

// ---- CColSQAdjustDialog -----------------------------------------------------------------

CColSQAdjustDialog::CColSQAdjustDialog(ColorSeries& series, CWnd* parent)
    : TerrainDialog(kTemplateId, parent), series_(series) {
  SetTemplate("Farbreihe ausrichten", 200, 90);
  AddControl(-1, "Static",
             "Die Farbreihe wird vom Min- bis Maxwert verteilt.\nAlle Zwischenwerte werden in "
             "gleichmäßigem Abstand neu berechnet.",
             WS_VISIBLE, 7, 7, 186, 30);
  AddControl(-1, "Static", "Von", WS_VISIBLE, 7, 44, 20, 10);
  AddControl(kFrom, "Edit", "", kTab | WS_BORDER, 30, 42, 50, 12);
  AddControl(-1, "Static", "Bis", WS_VISIBLE, 90, 44, 20, 10);
  AddControl(kTo, "Edit", "", kTab | WS_BORDER, 113, 42, 50, 12);
  AddControl(IDOK, "Button", "OK", kTab | BS_DEFPUSHBUTTON, 7, 68, 60, 14);
  AddControl(IDCANCEL, "Button", "Abbrechen", kTab, 72, 68, 60, 14);
}

BOOL CColSQAdjustDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  // The range is offered with two decimals, and OnOK reads the fields back: a minimum of 1.234
  // left untouched goes on as 1.23.
  set_item_text(this, kFrom, formatPrintf("%.2lf", series_.min));
  set_item_text(this, kTo, formatPrintf("%.2lf", series_.max));
  return TRUE;
}

void CColSQAdjustDialog::OnOK() {
  double from = 0.0, to = 0.0;
  if (!read_height(this, kFrom, from) || !read_height(this, kTo, to)) return;
  // Both ends are read before the series is touched, so a field that fails its check leaves the
  // series as it was. EndDialog comes only after the spread succeeds.
  if (!spread_color_series(series_, from, to)) {
    message_box("Ungültige Werte", nullptr, MB_OK);
    return;
  }
  EndDialog(IDOK);
}

}  // namespace ov::terrain
