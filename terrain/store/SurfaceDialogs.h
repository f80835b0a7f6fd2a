// Managing the surfaces of a drawing: the surface dialog of relief-fwahl
// (choose the current surface, create, rename, move to another layer,
// attach or detach a surface file, delete), the definition dialog of one
// surface and the multiple selection that also orders the surface list.
// The surface dialog works on a copy of the list; only OK changes the
// drawing (apply_surface_edits).
#pragma once

#include <string>
#include <vector>

#include "platform/mfc/Dialog.h"
#include "terrain/host/DialogText.h"
#include "terrain/tin/DtmSurface.h"

class CComboBox;
class CListCtrl;

namespace ov::terrain {

// One row of the surface dialog's working copy.
struct SurfaceEditEntry {
  DtmSurface* surface = nullptr;  // null for a surface made in the dialog
  std::string name;
  std::string layer;
  std::string file;  // empty: no surface file
  std::vector<DtmAttribute> attributes;
};

// The working copy: rows in list order (new rows in front) and the chosen row.
struct SurfaceEdits {
  std::vector<SurfaceEditEntry> rows;
  int chosen = -1;
};

// Why a row's name and layer cannot be taken; null when they can. `self`
// is the row being edited (-1 for a new row).
const char* surface_row_conflict(const SurfaceEdits& edits, const std::string& name, const std::string& layer,
                                 int self);

// The drawing's layers into a combo box in table order, the first selected.
void fill_layers(CComboBox* combo);

// The working copy of the current drawing's list.
SurfaceEdits surface_edits_from_list();
// Makes the drawing and the list what the working copy says.
void apply_surface_edits(SurfaceEdits& edits);

// relief-fwahl, and what every command runs that needs a surface and finds
// none current; 1.
int cmd_select_surface();
// The surface a command works on: the current one, else the one the surface
// dialog makes current; null when there is still none.
DtmSurface* current_or_chosen_surface();
// Makes a new surface through the definition dialog; 1 when made (it
// becomes the current one).
int new_surface_dialog();
// The definition dialog: 1 on OK with the values copied back.
int surface_definition_dialog(std::string& name, std::string& layer, std::string& file);
int surface_attribute_dialog(std::string& name, std::string& layer, std::vector<DtmAttribute>& attributes);

// OK, "&Abbruch", "&Hilfe" and the logo along the bottom of a surface
// dialog, at the height y.
void add_common_buttons(TerrainDialog& dialog, int y);
// Help and the logo, the same in every surface dialog; true when handled.
bool common_command(WPARAM wParam);

class CSfSel : public TerrainDialog {
 public:
  static constexpr UINT kTemplateId = 115;
  static constexpr int kList = 1071;
  static constexpr int kCurrent = 1030;
  static constexpr int kNew = 1081;
  static constexpr int kDelete = 1083;
  static constexpr int kProperties = 1085;
  static constexpr int kPick = 1087;
  static constexpr int kHelp = 1002;
  static constexpr int kLogo = 1376;  // every surface dialog's; a click opens the home page
  // The end code that asks for an element pick.
  static constexpr int kPickResult = 119;

  explicit CSfSel(SurfaceEdits& edits, CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  CListCtrl* list() const;
  void fill();
  void show_chosen();
  int selected_row() const;
  void new_row();
  void edit_row();
  SurfaceEdits& edits_;
};

class CSfDefDialog : public TerrainDialog {
 public:
  static constexpr UINT kTemplateId = 116;
  static constexpr int kName = 1028;
  static constexpr int kLayer = 1046;
  static constexpr int kLayers = 1092;
  static constexpr int kFile = 1220;
  static constexpr int kAttach = 1208;
  static constexpr int kBrowse = 1222;

  CSfDefDialog(std::string name, std::string layer, std::string file, CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;

  std::string name;
  std::string layer;
  std::string file;
  bool attach = false;
};

class CSfdefAttrDlg : public TerrainDialog {
 public:
  static constexpr UINT kTemplateId = 120;
  static constexpr int kName = 1028;
  static constexpr int kLayer = 1046;
  static constexpr int kLayers = 1092;
  static constexpr int kList = 1097;
  static constexpr int kValue = 1095;

  CSfdefAttrDlg(std::string name, std::string layer, std::vector<DtmAttribute> attributes,
                CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnOK() override;

  std::string name;
  std::string layer;
  std::vector<DtmAttribute> attributes;  // the changed copy after OK
  bool changed = false;

 private:
  void fill();
  int selected_ = -1;
};

// Several surfaces chosen in list order; the order buttons reorder the
// drawing's surface list.
class CSfMSel : public TerrainDialog {
 public:
  static constexpr UINT kTemplateId = 129;
  static constexpr int kList = 1071;
  static constexpr int kUp = 1488;
  static constexpr int kDown = 1489;

  explicit CSfMSel(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;

  std::vector<DtmSurface*> chosen;

 private:
  void fill(const std::vector<bool>& selected);
  void move(bool up);
};

// Moves the selected entries one place up (or down), keeping the selection
// with them; a selected entry at the edge stays, as do entries it blocks.
void move_selected(std::vector<int>& order, std::vector<bool>& selected, bool up);

}  // namespace ov::terrain
