/*
 * Keeps two ways of handling the surface list apart: the surface dialog edits a SurfaceEdits copy,
 * while the multiple selection and the new-surface command change working_surfaces() directly. The
 * copy is taken by surface_edits_from_list, passed by reference through CSfSel as often as the
 * dialog reopens, and written back once by apply_surface_edits. Names and layers are entered in
 * one of two definition dialogs, chosen by whether attribute templates exist, and must pass
 * surface_row_conflict before a row or surface is made from them. Rows tie back to the drawing
 * through raw DtmSurface pointers owned by the list, so a copy is valid only while those surfaces
 * live.
 */
#include "terrain/store/SurfaceDialogs.h"

#include <algorithm>
#include <cstdio>

#include "platform/cad/ads/EntityList.h"
#include "platform/mfc/ComboBox.h"
#include "platform/mfc/FileDialog.h"
#include "platform/mfc/ListCtrl.h"
#include "terrain/host/DialogText.h"
#include "terrain/host/DrawingContext.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/HostUtilities.h"
#include "terrain/host/LayerLock.h"
#include "terrain/host/ModuleHelp.h"
#include "terrain/host/SystemCalls.h"
#include "terrain/host/TerrainHelpers.h"
#include "terrain/store/SurfaceFiles.h"
#include "terrain/store/SurfaceStorage.h"

namespace ov::terrain {
namespace {

// The column order is shared with add_surface_row, which writes the layer to column 1 and the file
// to column 2. Change both together.
void add_surface_columns(CListCtrl& list) {
  list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
  list.InsertColumn(0, ansi_to_wide("Fläche").c_str(), LVCFMT_LEFT, 120);
  list.InsertColumn(1, "Layer", LVCFMT_LEFT, 120);
  list.InsertColumn(2, "XRef*", LVCFMT_LEFT, 250);
}

void add_surface_row(CListCtrl& list, int index, const std::string& name, const std::string& layer,
                     const std::string& file) {
  // InsertItem returns the index the row really got, and the other two columns must be set on that
  // one.
  const int row = list.InsertItem(index, ansi_to_wide(name).c_str());
  list.SetItemText(row, 1, ansi_to_wide(layer).c_str());
  list.SetItemText(row, 2, ansi_to_wide(file).c_str());
}

std::string combo_text(const CComboBox* combo) {
  const int index = combo->GetCurSel();
  // GetCurSel gives a negative index when nothing is selected. That becomes an empty string, since
  // GetLBText needs a valid index.
  if (index < 0) return {};
  CString text;
  combo->GetLBText(index, text);
  return wide_to_ansi(text.GetString());
}

}  // namespace

// OK, cancel, help and the logo at the foot of each surface dialog.
void add_common_buttons(TerrainDialog& dialog, int y) {
  dialog.AddControl(IDOK, "Button", "OK", kTab | BS_DEFPUSHBUTTON, 7, y, 50, 14);
  dialog.AddControl(IDCANCEL, "Button", "&Abbruch", kTab, 62, y, 50, 14);
  dialog.AddControl(CSfSel::kHelp, "Button", "&Hilfe", kTab, 117, y, 50, 14);
  // SS_NOTIFY is what makes a static control send STN_CLICKED. Without it common_command would
  // never see a click on the logo.
  dialog.AddControl(CSfSel::kLogo, "Static", "", WS_VISIBLE | SS_BITMAP | SS_NOTIFY, 200, y - 6, 40, 20);
}

// Help and the logo, the same in every surface dialog; true when handled.
bool common_command(WPARAM wParam) {
  // The ids come from CSfSel but serve all dialogs built with add_common_buttons, so no such
  // dialog may use 1002 or 1376 for a control of its own.
  const int id = LOWORD(wParam);
  if (id == CSfSel::kHelp) {
    show_help(nullptr, "RELIEF?");
    return true;
  }
  if (id == CSfSel::kLogo && HIWORD(wParam) == STN_CLICKED) {
    open_home_page();
    return true;
  }
  return false;
}

// Rebuilds the combo from nothing, so it can be called again without doubling entries. Selecting
// an entry by code sends no CBN_SELCHANGE, so the layer field beside the combo keeps its text
// until the user picks a layer.
void fill_layers(CComboBox* combo) {
  if (!combo) return;
  combo->ResetContent();
  if (auto layers = tbl_name_list("LAYER")) {
    for (const ResBufPtr& entry : layers->entries) {
      // Each table entry is a chain of result buffers, and the string under group code 2 is the
      // layer's name.
      for (const resbuf* rb = entry.get(); rb; rb = rb->rbnext)
        if (rb->restype == 2 && rb->resval.rstring)
          combo->AddString(ansi_to_wide(rb->resval.rstring).c_str());
    }
  }
  combo->SetCurSel(0);
}

// ---- working copy ------------------------------------------------------------------------------

const char* surface_row_conflict(const SurfaceEdits& edits, const std::string& name, const std::string& layer,
                                 int self) {
  // All names are compared before any layer, so a row that clashes in both reports the name. The
  // comparison is exact, including upper and lower case. A self of -1 matches no index, so a new
  // row is checked against every row.
  for (std::size_t i = 0; i < edits.rows.size(); ++i) {
    if (static_cast<int>(i) == self) continue;
    if (edits.rows[i].name == name)
      return self < 0 ? "Der Flächennamen ist bereits vergeben."
                      : "Der Name ist bereits für eine andere Fläche vergeben.";
  }
  for (std::size_t i = 0; i < edits.rows.size(); ++i) {
    if (static_cast<int>(i) != self && edits.rows[i].layer == layer)
      return "Der Layername ist bereits für eine RELIEF-Fläche vergeben.";
  }
  // The layer's form is tested last, so a layer already in use is reported as taken. The empty
  // test stands on its own and does not depend on how valid_name treats an empty string.
  if (!valid_name(layer.c_str()) || layer.empty()) return "Kein gültiger Layername.";
  return nullptr;
}

// Copies name, layer, file and attributes by value, so dialog edits leave the surfaces alone until
// they are applied. Taking the copy also calls unlock_layer for every surface's layer, even if the
// user cancels afterwards.
SurfaceEdits surface_edits_from_list() {
  SurfaceEdits edits;
  SurfaceState& state = working_surfaces();
  for (const auto& s : state.surfaces) {
    unlock_layer(s->layer.c_str());
    edits.rows.push_back({s.get(), s->name, s->layer, s->file_reference.value_or(""), s->attributes});
    // The row was just appended, so its index is the size less one: if the third surface is
    // current, size is 3 and chosen becomes 2. With no current surface chosen stays -1.
    if (s.get() == state.current) edits.chosen = static_cast<int>(edits.rows.size()) - 1;
  }
  return edits;
}

// Works in a fixed order: deletions, changes to existing surfaces, new surfaces, then the current
// surface. A step that fails in the drawing leaves the matching field of the DtmSurface unchanged,
// so the list goes on describing what the drawing holds, and the remaining rows are still handled.
void apply_surface_edits(SurfaceEdits& edits) {
  undo_mark();
  SurfaceState& state = working_surfaces();
  DtmSurface* chosen_surface = nullptr;
  // Deleted surfaces: no row refers to them any more.
  std::vector<DtmSurface*> gone;
  // The surfaces to delete are gathered first because remove_surface alters state.surfaces, which
  // must not happen while this loop walks it.
  for (const auto& s : state.surfaces) {
    const bool kept = std::any_of(edits.rows.begin(), edits.rows.end(),
                                  [&](const auto& r) { return r.surface == s.get(); });
    if (!kept) gone.push_back(s.get());
  }
  for (DtmSurface* surface : gone) {
    ads_printf("\nLösche Fläche:%s", surface->name.c_str());
    // A surface whose entities stay in the drawing stays in the list.
    if (delete_surface_entities(*surface)) remove_surface(surface);
  }
  for (SurfaceEditEntry& row : edits.rows) {
    DtmSurface* surface = row.surface;
    // Rows without a surface were made in the dialog. They are created in the later loop.
    if (!surface) continue;
    // The scope object lasts for the whole loop body, so it covers the attribute, name, layer and
    // file changes of this surface. It is built with the old layer name, before any move.
    LayerEditScope edit(surface->layer);
    bool changed = false;
    // Attributes are paired by position, not by tag, so the row's copy must keep the order of the
    // surface. The double bound covers lists of different length.
    for (std::size_t i = 0; i < surface->attributes.size() && i < row.attributes.size(); ++i) {
      DtmAttribute& attribute = surface->attributes[i];
      if (attribute.value == row.attributes[i].value) continue;
      ads_name ent = {attribute.attrib.word[0], attribute.attrib.word[1]};
      // An attribute with no entity behind it gives an empty list. The search for group 1, the
      // text value, then finds nothing and the attribute is skipped.
      ResBufPtr list(attribute.attrib.none() ? nullptr : ads_entget(ent));
      resbuf* value = list.get();
      while (value && value->restype != 1) value = value->rbnext;
      if (!value) continue;
      rbSetString(value, row.attributes[i].value);
      if (ads_entmod(list.get()) != RTNORM) {
        ads_printf("\nAttribut %s der Fläche %s kann nicht geändert werden.", attribute.tag.c_str(),
                   surface->name.c_str());
        continue;
      }
      // The value in memory follows only after ads_entmod succeeded. After a failure it still
      // differs from the row, so applying again would retry it.
      attribute.value = row.attributes[i].value;
      changed = true;
    }
    if (row.name != surface->name) {
      ads_printf("\nÄndere Flächennamen von %s in %s", surface->name.c_str(), row.name.c_str());
      // The surface's name is stored in the extended data of its definition insert. Code -3 starts
      // the extended data, and the first 1000 string after it is taken as the name. Going to -3
      // first keeps the search out of the entity's ordinary groups.
      ResBufPtr list = definition_insert_entity(*surface);
      resbuf* rb = list.get();
      while (rb && rb->restype != -3) rb = rb->rbnext;
      while (rb && rb->restype != 1000) rb = rb->rbnext;
      if (rb) {
        rbSetString(rb, row.name);
        if (ads_entmod(list.get()) == RTNORM) {
          surface->name = row.name;
          changed = true;
        } else {
          ads_printf("\nFehler in Entmod");
        }
      }
    }
    // Changing an attribute or extended data does not by itself redraw the block reference, so the
    // insert is updated once after all its changes.
    if (changed && !surface->definition_insert.none()) {
      ads_name ent = {surface->definition_insert.word[0], surface->definition_insert.word[1]};
      acdbEntUpd(ent);
    }
    if (row.layer != surface->layer) {
      ads_printf("\nÄndere Layerzuweisung Fläche %s von Layer %s zu %s", surface->name.c_str(),
                 surface->layer.c_str(), row.layer.c_str());
      // The surface takes the new layer name only when move_surface_layer reports success.
      // Otherwise it keeps the layer its entities are still on.
      if (move_surface_layer(surface->layer, row.layer)) surface->layer = row.layer;
    }
    // A missing reference and an empty string count as the same here, so a surface without a file
    // and a row with an empty file field give no change.
    const std::string old_file = surface->file_reference.value_or("");
    if (row.file != old_file) {
      char text[800];
      // A null path detaches the file. On failure the continue skips the message box, which would
      // otherwise report a change that did not happen.
      if (!set_surface_file(*surface, row.file.empty() ? nullptr : row.file.c_str())) {
        ads_printf("\nFehler in Entmod");
        continue;
      }
      if (old_file.empty())
        std::snprintf(text, sizeof text, "Fläche %s Xref hinzugefügt:%s", surface->name.c_str(),
                      row.file.c_str());
      else if (row.file.empty())
        std::snprintf(text, sizeof text, "Fläche %s Xref entfernt", surface->name.c_str());
      else
        std::snprintf(text, sizeof text, "Fläche %s Xref geändert:%s", surface->name.c_str(),
                      row.file.c_str());
      message_box(text, "Altivex", MB_OK);
    }
  }
  for (std::size_t i = 0; i < edits.rows.size(); ++i) {
    SurfaceEditEntry& row = edits.rows[i];
    if (row.surface) continue;
    ads_printf("\nNeue Fläche: %s Layer:%s", row.name.c_str(), row.layer.c_str());
    auto surface = std::make_unique<DtmSurface>();
    surface->name = row.name;
    surface->layer = row.layer;
    if (!row.file.empty()) surface->file_reference = row.file;
    surface->attributes = std::move(row.attributes);
    // Ownership moves into the list here and the local pointer becomes null, so the address for
    // the row has to be read back from the front of the list.
    state.surfaces.insert(state.surfaces.begin(), std::move(surface));
    row.surface = state.surfaces.front().get();
    write_definition_insert(*row.surface);
  }
  // Looked up only now because the chosen row may be a new one, whose surface pointer was null
  // until the loop above filled it. A chosen of -1 leaves the drawing with no current surface.
  if (edits.chosen >= 0 && edits.chosen < static_cast<int>(edits.rows.size()))
    chosen_surface = edits.rows[static_cast<std::size_t>(edits.chosen)].surface;
  state.current = chosen_surface;
  if (chosen_surface)
    ads_printf("\nFläche %s aktiviert", chosen_surface->name.c_str());
  else
    ads_printf("\nKeine aktive Fläche gesetzt.");
}

// ---- commands ----------------------------------------------------------------------------------

int cmd_select_surface() {
  undo_mark();
  ensure_surfaces_read();
  SurfaceEdits edits = surface_edits_from_list();
  for (;;) {
    CSfSel dialog(edits, acad_main_wnd());
    const INT_PTR result = dialog.DoModal();
    if (result == IDOK) {
      apply_surface_edits(edits);
      return 1;
    }
    if (result != CSfSel::kPickResult) return 1;
    // The user picks an element; its layer names the row.
    for (;;) {
      ads_name ent;
      ads_point at;
      const int status = ads_entsel("\nElement wählen:", ent, at);
      // Cancelling the pick ends the whole command without applying the edits made before it.
      if (status == RTCAN) return 1;
      // A click that hits no element is not a cancel, so the prompt is repeated.
      if (status != RTNORM) continue;
      ResBufPtr list(ads_entget(ent));
      std::string layer;
      // Group 8 carries the layer name. It is compared with the layers in the working copy, so a
      // layer renamed in the dialog but not yet applied is matched under its new name.
      for (const resbuf* rb = list.get(); rb; rb = rb->rbnext)
        if (rb->restype == 8 && rb->resval.rstring) layer = rb->resval.rstring;
      auto row =
          std::find_if(edits.rows.begin(), edits.rows.end(), [&](const auto& r) { return r.layer == layer; });
      if (row == edits.rows.end()) {
        ads_alert("Layer gehört zu keiner Fläche !");
        continue;
      }
      edits.chosen = static_cast<int>(row - edits.rows.begin());
      break;
    }
  }
}

// The result of cmd_select_surface says nothing about success, so the current surface is read
// again afterwards.
DtmSurface* current_or_chosen_surface() {
  ensure_surfaces_read();
  if (!working_surfaces().current) cmd_select_surface();
  return working_surfaces().current;
}

int new_surface_dialog() {
  ensure_surfaces_read();
  SurfaceState& state = working_surfaces();
  // The suggested number is the count plus one: with two surfaces the dialog opens with "Fläche_3"
  // and "RELIEF_3". After deletions such a name may already be taken, which the conflict check
  // after the dialog catches.
  const std::size_t number = state.surfaces.size() + 1;
  std::string name = "Fläche_" + std::to_string(number);
  std::string layer = "RELIEF_" + std::to_string(number);
  std::string file;
  std::vector<DtmAttribute> attributes;
  int ok;
  if (!attribute_templates().empty()) {
    attributes = attribute_list_from_template();
    ok = surface_attribute_dialog(name, layer, attributes);
  } else {
    ok = surface_definition_dialog(name, layer, file);
  }
  if (!ok) return 0;
  // A fresh working copy serves only as input for the conflict check here. It is never applied.
  SurfaceEdits existing = surface_edits_from_list();
  if (const char* conflict = surface_row_conflict(existing, name, layer, -1)) {
    warn(conflict);
    return 0;
  }
  auto surface = std::make_unique<DtmSurface>();
  surface->name = name;
  surface->layer = layer;
  if (!file.empty()) surface->file_reference = file;
  surface->attributes = std::move(attributes);
  // New surfaces go to the front of the list. The object is owned by a unique_ptr, so its address
  // stays valid as current surface when the list later grows or is reordered.
  state.surfaces.insert(state.surfaces.begin(), std::move(surface));
  DtmSurface* made = state.surfaces.front().get();
  write_definition_insert(*made);
  state.current = made;
  return 1;
}

// The arguments change only on OK. If the attach box is off, the file comes back empty even when a
// path is still in the field, and callers read that as no surface file.
int surface_definition_dialog(std::string& name, std::string& layer, std::string& file) {
  CSfDefDialog dialog(name, layer, file, acad_main_wnd());
  if (dialog.DoModal() != IDOK) return 0;
  name = dialog.name;
  layer = dialog.layer;
  file = dialog.attach ? dialog.file : std::string();
  return 1;
}

int surface_attribute_dialog(std::string& name, std::string& layer, std::vector<DtmAttribute>& attributes) {
  // Without attributes the attribute dialog would have an empty list, so the plain definition
  // dialog takes over.
  if (attributes.empty()) {
    std::string file;
    return surface_definition_dialog(name, layer, file);
  }
  CSfdefAttrDlg dialog(name, layer, attributes, acad_main_wnd());
  if (dialog.DoModal() != IDOK) return 0;
  name = dialog.name;
  layer = dialog.layer;
  if (dialog.changed) attributes = dialog.attributes;
  return 1;
}

// ---- CSfSel ------------------------------------------------------------------------------------

CSfSel::CSfSel(SurfaceEdits& edits, CWnd* parent) : TerrainDialog(kTemplateId, parent), edits_(edits) {
  SetTemplate("RELIEF Flächen", 330, 200);
  AddControl(kList, "SysListView32", "", kTab | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SINGLESEL, 7,
             7, 250, 150);
  AddControl(-1, "Static", "Aktuell:", WS_VISIBLE, 7, 162, 40, 10);
  AddControl(kCurrent, "Edit", "", kTab | WS_BORDER | ES_READONLY, 50, 160, 207, 12);
  AddControl(kNew, "Button", "Neu", kTab, 265, 7, 58, 14);
  AddControl(kDelete, "Button", "&Löschen", kTab, 265, 25, 58, 14);
  AddControl(kProperties, "Button", "&Eigenschaften", kTab, 265, 43, 58, 14);
  AddControl(kPick, "Button", "Element &>", kTab, 265, 61, 58, 14);
  add_common_buttons(*this, 180);
}

CListCtrl* CSfSel::list() const { return static_cast<CListCtrl*>(GetDlgItem(kList)); }

BOOL CSfSel::OnInitDialog() {
  CDialog::OnInitDialog();
  add_surface_columns(*list());
  fill();
  return TRUE;
}

// Rebuilds the list from the working copy, so row index and vector index are the same number. The
// other methods rely on this when they use a list index on edits_.rows.
void CSfSel::fill() {
  CListCtrl& l = *list();
  l.DeleteAllItems();
  for (std::size_t i = 0; i < edits_.rows.size(); ++i)
    add_surface_row(l, static_cast<int>(i), edits_.rows[i].name, edits_.rows[i].layer, edits_.rows[i].file);
  if (edits_.chosen >= 0)
    l.SetItemState(edits_.chosen, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  show_chosen();
}

void CSfSel::show_chosen() {
  if (edits_.chosen >= 0 && edits_.chosen < static_cast<int>(edits_.rows.size()))
    set_item_text(this, kCurrent, edits_.rows[static_cast<std::size_t>(edits_.chosen)].name);
  else
    set_item_text(this, kCurrent, "Keine Fläche aktiv");
}

// The list allows a single selection, so the direction of the search does not matter. It returns
// -1 when no row is selected.
int CSfSel::selected_row() const {
  const CListCtrl& l = *list();
  for (int i = l.GetItemCount() - 1; i >= 0; --i)
    if (l.GetItemState(i, LVIS_SELECTED) & LVIS_SELECTED) return i;
  return -1;
}

BOOL CSfSel::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header->idFrom == static_cast<UINT_PTR>(kList) &&
      (header->code == NM_CLICK || header->code == NM_DBLCLK)) {
    const int row = selected_row();
    // A click beside the rows selects nothing and leaves the chosen row as it was.
    if (row >= 0) {
      edits_.chosen = row;
      show_chosen();
      // A double click both chooses the row and ends with IDOK, so all pending edits are applied
      // along with the choice.
      if (header->code == NM_DBLCLK) EndDialog(IDOK);
    }
  }
  return CDialog::OnNotify(wParam, lParam, result);
}

BOOL CSfSel::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
    case kNew:
      new_row();
      return TRUE;
    case kProperties:
      edit_row();
      return TRUE;
    case kDelete: {
      const int row = selected_row();
      if (row < 0) return TRUE;
      // Removes only the row of the copy. apply_surface_edits later treats a surface without a row
      // as deleted.
      edits_.rows.erase(edits_.rows.begin() + row);
      // The chosen index must keep naming the same surface: with chosen 3, deleting row 1 moves it
      // to 2, deleting row 3 clears it to -1, and deleting row 4 leaves it alone.
      if (edits_.chosen == row)
        edits_.chosen = -1;
      else if (edits_.chosen > row)
        --edits_.chosen;
      fill();
      return TRUE;
    }
    case kPick:
      EndDialog(kPickResult);
      return TRUE;
    default:
      // Commands handled nowhere above go to the base class. This includes IDOK and IDCANCEL, so
      // OK and cancel depend on this call.
      return common_command(wParam) || CDialog::OnCommand(wParam, lParam);
  }
}

// The new row keeps its null surface pointer, which is the mark apply_surface_edits uses to create
// a surface. Nothing is added if the user cancels or the values conflict.
void CSfSel::new_row() {
  const std::size_t number = edits_.rows.size() + 1;
  SurfaceEditEntry row;
  row.name = "Fläche_" + std::to_string(number);
  row.layer = "RELIEF_" + std::to_string(number);
  int ok;
  if (!attribute_templates().empty()) {
    row.attributes = attribute_list_from_template();
    ok = surface_attribute_dialog(row.name, row.layer, row.attributes);
  } else {
    ok = surface_definition_dialog(row.name, row.layer, row.file);
  }
  if (!ok) return;
  if (const char* conflict = surface_row_conflict(edits_, row.name, row.layer, -1)) {
    warn(conflict);
    return;
  }
  edits_.rows.insert(edits_.rows.begin(), std::move(row));
  // Inserting in front shifts every row by one, so the chosen index moves along. The new row
  // itself does not become the chosen one.
  if (edits_.chosen >= 0) ++edits_.chosen;
  fill();
}

// The dialogs work on local copies, so cancelling or a conflict leaves the row untouched. The
// row's own index is passed to the conflict check; otherwise an unchanged name would clash with
// itself.
void CSfSel::edit_row() {
  const int index = selected_row();
  if (index < 0) return;
  SurfaceEditEntry& row = edits_.rows[static_cast<std::size_t>(index)];
  std::string name = row.name;
  std::string layer = row.layer;
  std::string file = row.file;
  std::vector<DtmAttribute> attributes = row.attributes;
  int ok;
  // The attribute dialog needs both templates and attributes on this row. A surface stored without
  // attributes gets the plain dialog even if templates exist.
  if (!attribute_templates().empty() && !attributes.empty())
    ok = surface_attribute_dialog(name, layer, attributes);
  else
    ok = surface_definition_dialog(name, layer, file);
  if (!ok) return;
  if (const char* conflict = surface_row_conflict(edits_, name, layer, index)) {
    warn(conflict);
    return;
  }
  row.name = name;
  row.layer = layer;
  row.file = file;
  row.attributes = std::move(attributes);
  fill();
}

// ---- CSfDefDialog ------------------------------------------------------------------------------

CSfDefDialog::CSfDefDialog(std::string name_, std::string layer_, std::string file_, CWnd* parent)
    : TerrainDialog(kTemplateId, parent),
      name(std::move(name_)),
      layer(std::move(layer_)),
      file(std::move(file_)) {
  SetTemplate("Flächendefinition", 260, 150);
  AddControl(-1, "Static", "Bezeichnung", WS_VISIBLE, 7, 9, 60, 10);
  AddControl(kName, "Edit", "", kTab | WS_BORDER | ES_AUTOHSCROLL, 70, 7, 180, 12);
  AddControl(-1, "Static", "Flächenlayer", WS_VISIBLE, 7, 25, 60, 10);
  AddControl(kLayer, "Edit", "", kTab | WS_BORDER | ES_AUTOHSCROLL, 70, 23, 180, 12);
  AddControl(-1, "Static", "Vorhandene Layer", WS_VISIBLE, 7, 41, 60, 10);
  AddControl(kLayers, "ComboBox", "", kTab | CBS_DROPDOWNLIST | WS_VSCROLL, 70, 39, 180, 80);
  AddControl(-1, "Button", "Externe Referenzdatei", WS_VISIBLE | BS_GROUPBOX, 7, 58, 246, 50);
  AddControl(kFile, "Edit", "", kTab | WS_BORDER | ES_AUTOHSCROLL, 14, 70, 232, 12);
  AddControl(kAttach, "Button", "Zuordnen", kTab | BS_AUTOCHECKBOX, 14, 88, 60, 12);
  AddControl(kBrowse, "Button", "Datei..", kTab, 190, 87, 56, 14);
  add_common_buttons(*this, 128);
}

BOOL CSfDefDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  fill_layers(static_cast<CComboBox*>(GetDlgItem(kLayers)));
  set_item_text(this, kName, name);
  set_item_text(this, kLayer, layer);
  set_item_text(this, kFile, file);
  // The box starts checked exactly when a file was passed in, so pressing OK without a change
  // keeps an existing reference and adds none.
  CheckDlgButton(kAttach, file.empty() ? BST_UNCHECKED : BST_CHECKED);
  return TRUE;
}

BOOL CSfDefDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (id == kLayers && HIWORD(wParam) == CBN_SELCHANGE) {
    // At CBN_SELCHANGE the selection has already changed, so combo_text returns the new layer. It
    // is copied into the edit field, the only one of the two that OnOK reads.
    auto* combo = static_cast<CComboBox*>(GetDlgItem(kLayers));
    const std::string chosen = combo_text(combo);
    set_item_text(this, kLayer, chosen);
    ads_printf("\nSelection %d: %s", combo->GetCurSel(), chosen.c_str());
    return TRUE;
  }
  if (id == kBrowse) {
    // Only a file that is there: a surface referring to a missing one
    // fails at its first use.
    const std::string filter = ansi_to_wide("Altivex Flächendatei (*.rlf)|*.rlf|Alle Dateien (*.*)|*.*||");
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, filter.c_str(), this);
    if (dialog.DoModal() == IDOK) {
      set_item_text(this, kFile, wide_to_ansi(dialog.GetPathName().GetString()));
      // Choosing a file also checks the attach box. Without that, surface_definition_dialog would
      // drop the path.
      CheckDlgButton(kAttach, BST_CHECKED);
    }
    return TRUE;
  }
  return common_command(wParam) || CDialog::OnCommand(wParam, lParam);
}

void CSfDefDialog::OnOK() {
  // Names and layers keep their full length: a long name shown here must
  // not be cut (and so renamed) by pressing OK.
  name = item_text(this, kName).substr(0, kMaxSurfaceNameLength);
  layer = item_text(this, kLayer).substr(0, kMaxSurfaceNameLength);
  file = item_text(this, kFile).substr(0, 255);
  attach = IsDlgButtonChecked(kAttach) == BST_CHECKED;
  // A typed path is held to what "Datei.." takes: a file that is there. A
  // reference to a missing one would only fail at its first use.
  if (attach && !file.empty() && !ansi_file_exists(file.c_str())) {
    report_missing_surface_file(file.c_str());
    return;
  }
  CDialog::OnOK();
}

// ---- CSfdefAttrDlg -----------------------------------------------------------------------------

CSfdefAttrDlg::CSfdefAttrDlg(std::string name_, std::string layer_, std::vector<DtmAttribute> attributes_,
                             CWnd* parent)
    : TerrainDialog(kTemplateId, parent),
      name(std::move(name_)),
      layer(std::move(layer_)),
      attributes(std::move(attributes_)) {
  SetTemplate("Flächendefinition mit zusätzlichen Bezeichnern", 260, 200);
  AddControl(kName, "Edit", "", kTab | WS_BORDER | ES_AUTOHSCROLL, 70, 7, 180, 12);
  AddControl(kLayer, "Edit", "", kTab | WS_BORDER | ES_AUTOHSCROLL, 70, 23, 180, 12);
  AddControl(kLayers, "ComboBox", "", kTab | CBS_DROPDOWNLIST | WS_VSCROLL, 70, 39, 180, 80);
  AddControl(kList, "SysListView32", "", kTab | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SINGLESEL, 7,
             58, 246, 90);
  AddControl(kValue, "Edit", "", kTab | WS_BORDER | ES_AUTOHSCROLL, 7, 154, 246, 12);
  add_common_buttons(*this, 178);
}

BOOL CSfdefAttrDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  fill_layers(static_cast<CComboBox*>(GetDlgItem(kLayers)));
  set_item_text(this, kName, name);
  set_item_text(this, kLayer, layer);
  auto* list = static_cast<CListCtrl*>(GetDlgItem(kList));
  list->SetExtendedStyle(LVS_EX_FULLROWSELECT);
  list->InsertColumn(0, "Atrribut", LVCFMT_LEFT, 200);
  list->InsertColumn(1, "Wert", LVCFMT_LEFT, 100);
  fill();
  return TRUE;
}

// Deleting the items also loses the selection, so it is restored from selected_. Rows and
// attributes share their index.
void CSfdefAttrDlg::fill() {
  auto* list = static_cast<CListCtrl*>(GetDlgItem(kList));
  list->DeleteAllItems();
  for (std::size_t i = 0; i < attributes.size(); ++i) {
    const int row = list->InsertItem(static_cast<int>(i), ansi_to_wide(attributes[i].tag).c_str());
    list->SetItemText(row, 1, ansi_to_wide(attributes[i].value).c_str());
  }
  if (selected_ >= 0) list->SetItemState(selected_, LVIS_SELECTED, LVIS_SELECTED);
}

BOOL CSfdefAttrDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header->idFrom == static_cast<UINT_PTR>(kList) && header->code == NM_CLICK) {
    auto* list = static_cast<CListCtrl*>(GetDlgItem(kList));
    // The selection is remembered in a member because the value is stored later, when the edit
    // field loses focus. Clicking beside the rows resets it to -1, and the field then belongs to
    // no attribute.
    selected_ = -1;
    for (int i = list->GetItemCount() - 1; i >= 0 && selected_ < 0; --i)
      if (list->GetItemState(i, LVIS_SELECTED) & LVIS_SELECTED) selected_ = i;
    if (selected_ >= 0) set_item_text(this, kValue, attributes[static_cast<std::size_t>(selected_)].value);
  }
  return CDialog::OnNotify(wParam, lParam, result);
}

BOOL CSfdefAttrDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (id == kLayers && HIWORD(wParam) == CBN_SELCHANGE) {
    set_item_text(this, kLayer, combo_text(static_cast<CComboBox*>(GetDlgItem(kLayers))));
    return TRUE;
  }
  // A typed value is stored when its field loses focus, cut to 79 characters, and goes to the
  // attribute selected_ names. With no row selected the text is not stored. Leaving the field sets
  // changed even if the text is the same, and surface_attribute_dialog then copies the whole
  // attribute list back.
  if (id == kValue && HIWORD(wParam) == EN_KILLFOCUS && selected_ >= 0) {
    attributes[static_cast<std::size_t>(selected_)].value = item_text(this, kValue).substr(0, 79);
    changed = true;
    fill();
    return TRUE;
  }
  return common_command(wParam) || CDialog::OnCommand(wParam, lParam);
}

void CSfdefAttrDlg::OnOK() {
  name = item_text(this, kName).substr(0, kMaxSurfaceNameLength);
  layer = item_text(this, kLayer).substr(0, kMaxSurfaceNameLength);
  CDialog::OnOK();
}

// ---- CSfMSel -----------------------------------------------------------------------------------

void move_selected(std::vector<int>& order, std::vector<bool>& selected, bool up) {
  const std::size_t n = order.size();
  // Besides having nothing to move, an empty list would make n - 1 wrap around in the downward
  // loop.
  if (n < 2) return;
  if (up) {
    for (std::size_t i = 1; i < n; ++i) {
      if (!selected[i] || selected[i - 1]) continue;
      std::swap(order[i], order[i - 1]);
      // Elements of a vector<bool> are proxy objects, not real references, so its own static swap
      // is needed.
      std::vector<bool>::swap(selected[i], selected[i - 1]);
    }
    return;
  }
  // Moving down, the rows are taken from the bottom, so that a selected
  // row never moves into the place of another selected row.
  for (std::size_t i = n - 1; i-- > 0;) {
    if (!selected[i] || selected[i + 1]) continue;
    std::swap(order[i], order[i + 1]);
    std::vector<bool>::swap(selected[i], selected[i + 1]);
  }
}

CSfMSel::CSfMSel(CWnd* parent) : TerrainDialog(kTemplateId, parent) {
  SetTemplate("RELIEF Flächen Merhfachauswahl", 330, 180);
  // Without LVS_SINGLESEL this list allows several selected rows, unlike the one in CSfSel.
  // LVS_SHOWSELALWAYS keeps them visible while the focus is on the order buttons.
  AddControl(kList, "SysListView32", "", kTab | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS, 7, 7, 250, 150);
  AddControl(-1, "Button", "Reihenfolge", WS_VISIBLE | BS_GROUPBOX, 262, 7, 62, 50);
  AddControl(kUp, "Button", "n.oben", kTab, 266, 18, 54, 14);
  AddControl(kDown, "Button", "n.unten", kTab, 266, 36, 54, 14);
  add_common_buttons(*this, 162);
}

BOOL CSfMSel::OnInitDialog() {
  CDialog::OnInitDialog();
  // The list must be read before fill() uses it, since this dialog shows the live surfaces and has
  // no working copy.
  ensure_surfaces_read();
  add_surface_columns(*static_cast<CListCtrl*>(GetDlgItem(kList)));
  SurfaceState& state = working_surfaces();
  std::vector<bool> selected;
  for (const auto& s : state.surfaces) selected.push_back(s.get() == state.current);
  fill(selected);
  return TRUE;
}

void CSfMSel::fill(const std::vector<bool>& selected) {
  auto* list = static_cast<CListCtrl*>(GetDlgItem(kList));
  list->DeleteAllItems();
  SurfaceState& state = working_surfaces();
  for (std::size_t i = 0; i < state.surfaces.size(); ++i) {
    const DtmSurface& s = *state.surfaces[i];
    add_surface_row(*list, static_cast<int>(i), s.name, s.layer, s.file_reference.value_or(""));
    if (i < selected.size() && selected[i])
      list->SetItemState(static_cast<int>(i), LVIS_SELECTED, LVIS_SELECTED);
  }
}

// Reorders the live surface list at once, so the new order stays even if the dialog is then
// cancelled. The selection is read from the list control, moved together with the order and shown
// again by fill().
void CSfMSel::move(bool up) {
  auto* list = static_cast<CListCtrl*>(GetDlgItem(kList));
  SurfaceState& state = working_surfaces();
  ads_printf("%zu Flächen", state.surfaces.size());
  ads_printf("\nItemCount:%d", list->GetItemCount());
  std::vector<int> order;
  std::vector<bool> selected;
  for (int i = 0; i < list->GetItemCount(); ++i) {
    order.push_back(i);
    const bool on = list->GetItemState(i, LVIS_SELECTED) & LVIS_SELECTED;
    selected.push_back(on);
    if (on) ads_printf("\nIndex:%d selected.\n", i);
  }
  // Row indices are used on state.surfaces below, so both must have the same number of entries.
  if (order.size() != state.surfaces.size()) return;
  move_selected(order, selected, up);
  std::vector<std::unique_ptr<DtmSurface>> reordered;
  // The order holds every index once, so each surface is moved once and none is lost. Only the
  // owning pointers change place; the surfaces keep their addresses, and state.current stays
  // valid.
  for (int index : order) reordered.push_back(std::move(state.surfaces[static_cast<std::size_t>(index)]));
  state.surfaces = std::move(reordered);
  fill(selected);
}

BOOL CSfMSel::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (id == kUp || id == kDown) {
    move(id == kUp);
    return TRUE;
  }
  return common_command(wParam) || CDialog::OnCommand(wParam, lParam);
}

void CSfMSel::OnOK() {
  SurfaceState& state = working_surfaces();
  // With no surfaces OK does nothing and the dialog stays open. With surfaces but no selection it
  // closes with an empty result, which callers must expect.
  if (state.surfaces.empty()) return;
  auto* list = static_cast<CListCtrl*>(GetDlgItem(kList));
  // The result holds plain pointers in list order, owned by the surface list. They are valid only
  // as long as those surfaces are not removed.
  chosen.clear();
  for (int i = 0; i < list->GetItemCount() && i < static_cast<int>(state.surfaces.size()); ++i)
    if (list->GetItemState(i, LVIS_SELECTED) & LVIS_SELECTED)
      chosen.push_back(state.surfaces[static_cast<std::size_t>(i)].get());
  CDialog::OnOK();
}

}  // namespace ov::terrain
