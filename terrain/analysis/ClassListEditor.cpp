/*
 * Drives a list of value and colour rows for a host dialog without knowing how the rows are
 * stored: reads and changes go through the ClassRows the caller passes with each call. init must
 * come first, since fill writes into its columns. A button reads the fields, checks them, changes
 * the rows and rebuilds the list; a click copies a row back into the fields.
 */
#include "terrain/analysis/ClassListEditor.h"

#include <cmath>
#include <cstdlib>

#include "platform/mfc/ListCtrl.h"
#include "terrain/exchange/colortable/ColorSeries.h"
#include "terrain/host/DialogText.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/SystemCalls.h"

namespace ov::terrain {

namespace {

// The rows read their value as far as it is a number; one that reads as no
// finite number ("inf", "nan", "1e999") would make a row no drawing or
// settings file can hold.
bool reads_as_infinite(const std::string& text) {
  // end stays at the start when nothing parses, so "abc" or an empty field does not count as
  // infinite; "1e999" overflows to infinity and does.
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  return end != text.c_str() && !std::isfinite(value);
}

}  // namespace

bool ClassListEditor::init(const char* value_column, int value_width, int colour_width) {
  const bool made = create_colour_controls(&dialog_, palette_, sample_);
  if (made) palette_.SetColor(0);
  auto* list = static_cast<CListCtrl*>(dialog_.GetDlgItem(list_id_));
  list->SetExtendedStyle(LVS_EX_FULLROWSELECT);
  list->InsertColumn(0, ansi_to_wide(value_column).c_str(), LVCFMT_LEFT, value_width);
  list->InsertColumn(1, "Farbe", LVCFMT_LEFT, colour_width);
  return made;
}

void ClassListEditor::fill(const ClassRows* rows) {
  auto* list = static_cast<CListCtrl*>(dialog_.GetDlgItem(list_id_));
  // Rebuilding drops the selection, so a further "entfernen" or "zuweisen" needs a row picked
  // anew.
  list->DeleteAllItems();
  if (!rows) return;
  for (std::size_t row = 0; row < rows->count(); ++row) {
    const int at = list->InsertItem(static_cast<int>(row), ansi_to_wide(rows->value_text(row)).c_str());
    list->SetItemText(at, 1, ansi_to_wide(rows->colour_text(row)).c_str());
  }
}

int ClassListEditor::selected_row() const {
  return static_cast<const CListCtrl*>(dialog_.GetDlgItem(list_id_))->GetNextItem(-1, LVNI_SELECTED);
}

bool ClassListEditor::command(int id, int code, ClassRows* rows) {
  if (code != BN_CLICKED || (id != kAdd && id != kRemove && id != kAssign)) return false;
  const int row = selected_row();
  // The sign is tested before the cast: -1, no selection, would turn into a huge index.
  const bool on_row = rows && row >= 0 && static_cast<std::size_t>(row) < rows->count();
  if (id == kRemove) {
    if (on_row) rows->remove(static_cast<std::size_t>(row));
  } else if (rows && (id == kAdd || on_row)) {
    const std::string value = item_text(&dialog_, kValue);
    double low = 0.0, high = 0.0, typed = 0.0;
    if (rows->value_range(value, low, high) && !read_number_field(&dialog_, kValue, low, high, typed))
      return true;
    if (reads_as_infinite(value)) {
      message_box(kValueNotFiniteMessage, nullptr, MB_OK);
      return true;
    }
    // The star colour is what the rows get when colour_needed says the colour field does not
    // count.
    int colour = rows->star_colour();
    if (rows->colour_needed(value, id == kAdd) &&
        !read_typed_colour(item_text(&dialog_, kColour), rows->star_colour(), colour)) {
      message_box(kColourRangeMessage, nullptr, MB_OK);
      return true;
    }
    if (id == kAdd)
      rows->add(value, colour);
    else
      rows->assign(static_cast<std::size_t>(row), value, colour);
  }
  // Refused input has returned before this and keeps its selection; from here the list is rebuilt
  // even if no row changed.
  fill(rows);
  return true;
}

bool ClassListEditor::notify(const NMHDR* header, const ClassRows* rows) {
  if (header->idFrom != static_cast<UINT_PTR>(list_id_) || header->code != NM_CLICK) return false;
  const int row = selected_row();
  // Still a click on this list, so it counts as handled, but the fields keep their text.
  if (!rows || row < 0 || static_cast<std::size_t>(row) >= rows->count()) return true;
  const auto at = static_cast<std::size_t>(row);
  set_item_text(&dialog_, kValue, rows->value_text(at));
  set_item_text(&dialog_, kColour, rows->colour_text(at));
  palette_.SetColor(rows->colour(at));
  return true;
}

}  // namespace ov::terrain
