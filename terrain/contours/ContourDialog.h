// The contour settings dialog of relief-iso ("Isolinien Einstellungen"):
// the height range, the contour classes, two options and the named contour
// tables; the dialog that names a table when it is saved; and the linetype
// sample. The rules of the class list work on plain data and are tested
// without the dialog.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/mfc/Dialog.h"
#include "terrain/commands/ColourSelection.h"
#include "terrain/contours/ContourTables.h"
#include "terrain/contours/core/ContourLevels.h"
#include "terrain/host/DialogText.h"

namespace ov::terrain {

struct TblNameList;

// ---- the class list ------------------------------------------------------------------

// A colour text: a text with "*" is by layer (-1), an integer 0 to 256 that
// colour; anything else is no colour.
std::optional<int> parse_colour_text(const std::string& text);
// "%d", or "*" for a colour below 1.
std::string colour_list_text(int colour);
// A class from the texts of interval, colour and linetype; none for an
// interval not above 0 or a text that is no colour. A linetype with "*" is
// by layer; a name is kept whole.
std::optional<ContourClass> class_from_texts(const std::string& interval, const std::string& colour,
                                             const std::string& linetype);
// Inserts the class before the first one with a smaller interval, so the
// list stays in descending order; false (nothing added) when a class has
// that interval already.
bool add_contour_class(std::vector<ContourClass>& classes, const ContourClass& added);

// Shows the settings dialog until it ends with OK (1, the values copied
// back) or otherwise (0, nothing changed).
int run_contour_dialog(const std::string& surface_name, double& min, double& max, bool& close_along_hull,
                       bool& draw_at_zero, std::vector<ContourClass>& classes);

// Loads linetypes with the host's LINETYPE command, waiting for its end.
void load_linetypes();

// ---- the linetype sample ---------------------------------------------------------------

// Draws about three repetitions of the chosen linetype's pattern in white
// on black; index 0 is "*" (nothing drawn), i the i-th linetype of the list.
class CLtypeCtrl : public CWnd {
 public:
  BOOL Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
              void* context = nullptr) override;
  void SetList(const TblNameList* list) { list_ = list; }
  void SetIndex(int index);
  int index() const { return index_; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void paint();
  const TblNameList* list_ = nullptr;
  int index_ = -1;
};

// ---- the dialogs -------------------------------------------------------------------------

// One table of the dialog; `from_file` is false for "USER", which lives in
// the dialog only.
struct DialogTable {
  ContourTable table;
  bool from_file = true;
};

class CIsoDialog : public TerrainDialog {
 public:
  static constexpr UINT kTemplateId = 128;
  static constexpr int kLoadResult = 4660;  // ends a showing to run the pending action
  enum Control {
    kHelp = 1002,
    kLogo = 1376,
    kSurfaceName = 1265,
    kMin = 1229,
    kMax = 1230,
    kClose = 1243,
    kAtZero = 1244,
    kClassList = 1245,
    kInterval = 1248,
    kColour = 1249,
    kLinetype = 1250,
    kAdd = 1261,
    kRemove = 1262,
    kAssign = 1263,
    kPalette = 1247,
    kColourSample = 1246,
    kColourText = 1227,
    kLinetypeCombo = 1241,
    kLinetypeSample = 1242,
    kLoad = 1264,
    kTables = 1409,
    kSave = 1410,
    kDelete = 1413,
  };

  CIsoDialog(std::string surface_name, CWnd* parent);
  ~CIsoDialog() override;

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void DoDataExchange(CDataExchange* dx) override;

  double min = 0.0;
  double max = 0.0;
  int close_along_hull = 0;
  int draw_at_zero = 0;
  std::vector<ContourClass> classes;
  void (*pending_action)() = nullptr;

 private:
  void fill_class_list();
  void fill_tables();
  int selected_row() const;
  void set_colour(int colour);
  void on_colour_text(int id);
  void on_linetype_text();
  bool interval_typed();
  void add_class();
  void remove_class();
  void assign_class();
  void switch_table();
  void save_table();
  void delete_table();

  std::string surface_name_;
  std::vector<DialogTable> tables_;
  int current_ = -1;
  std::unique_ptr<TblNameList> linetypes_;
  CColSelCtrl colour_control_;
  CColSelShow colour_sample_;
  CLtypeCtrl linetype_sample_;
};

class CIsoSQDialog : public TerrainDialog {
 public:
  static constexpr UINT kTemplateId = 175;
  static constexpr int kExisting = 1493;
  static constexpr int kName = 1495;
  static constexpr int kLogo = 1494;

  CIsoSQDialog(std::vector<DialogTable>& tables, int current, CWnd* parent);
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;

 private:
  std::vector<DialogTable>& tables_;
  int current_;
};

}  // namespace ov::terrain
