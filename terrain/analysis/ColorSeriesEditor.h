// The colour series editor: the group of controls and handlers that the
// colouring dialog and the height-bitmap dialog both carry, with the same
// control ids, as a dialog class they derive from; and the two small
// dialogs it opens, to save a series and to spread it over a height range.
#pragma once

#include <string>
#include <vector>

#include "platform/mfc/Dialog.h"
#include "terrain/analysis/ClassListEditor.h"
#include "terrain/exchange/colortable/ColorSeries.h"
#include "terrain/host/DialogText.h"

namespace ov::terrain {

class CColorSeriesDialog : public TerrainDialog {
 public:
  enum Control {
    kHelp = 1002,
    kLogo = 1376,
    kSeriesCombo = 1409,
    kStepList = 1245,
    kHeight = 1248,
    kColour = 1249,
    kColourText = 1227,
    kPalette = 1247,
    kSample = 1246,
    kAdd = 1261,
    kRemove = 1262,
    kAssign = 1263,
    kSave = 1410,
    kAdjust = 1412,
    kDelete = 1413,
  };

  // The dialog's own list of series (read from the store for each opening)
  // and the index of the current one, -1 when the list is empty.
  std::vector<ColorSeries> series;
  int current = -1;
  ColorSeries* current_series();

 protected:
  CColorSeriesDialog(UINT template_id, CWnd* parent);
  // Lays the editor's groups "Farbwahl", "Höhenzuweisung" and "Farbreihe"
  // out with their top left corner at (x, y) in dialog units.
  void add_editor_controls(int x, int y);
  // Builds the editor: palette and sample over their placeholders, palette
  // at colour 0, the list's columns and rows, the series names.
  void init_editor();
  // The editor's handlers; true when the command or notification was its.
  bool editor_command(int id, int code);
  bool editor_notify(const NMHDR* header);

 private:
  void fill_steps();
  void fill_series_names();
  void on_colour_left(int id);
  void choose_series();
  void adjust_series();
  void save_series();
  void delete_series();

  ClassListEditor steps_{*this, kStepList};
};

// "Farbsequenz speichern": saves the current series' steps under a name
// with a range; the dialog's own list is not changed.
class CColorSQDialog : public TerrainDialog {
 public:
  static constexpr UINT kTemplateId = 152;
  enum Control { kExisting = 1406, kName = 1025, kMin = 1042, kMax = 1408 };

  CColorSQDialog(const std::vector<ColorSeries>& series, const ColorSeries* current, CWnd* parent);
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;

 private:
  const std::vector<ColorSeries>& series_;
  const ColorSeries* current_;
};

// "Farbreihe ausrichten": spreads the series' steps evenly from Von to Bis.
class CColSQAdjustDialog : public TerrainDialog {
 public:
  static constexpr UINT kTemplateId = 153;
  enum Control { kFrom = 1017, kTo = 1036 };

  CColSQAdjustDialog(ColorSeries& series, CWnd* parent);
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  ColorSeries& series_;
};

}  // namespace ov::terrain
