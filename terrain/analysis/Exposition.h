// The exposition analysis (relief-expo3d): every triangle of the current
// surface classed by the angle between its normal and a reference
// direction, horizontal ("Nord") or in space ("Raum"), and drawn as a flat
// SOLID in its class colour inside one anonymous block. The classes come
// from exposition colour series (section "RELIEF ColorSQ3" of relief.ini,
// read only) whose bounds one of three distributions spreads over an angle
// range; the settings are chosen in the dialog and kept while the module
// stays loaded.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/mfc/Dialog.h"
#include "terrain/analysis/ClassListEditor.h"
#include "terrain/host/DialogText.h"
#include "terrain/tin/TriangleLocation.h"

namespace ov::terrain {

inline constexpr double kDegreesPerRadian = 57.29577951308232;
inline constexpr std::size_t kMaxExpoClasses = 255;

struct ExpoSettings {
  double azimuth = 3.141592653589793;        // radians, from +Y towards +X
  double elevation = 3.141592653589793 / 4;  // radians above the horizontal
  double range = 90.0;                       // degrees
  bool horizontal = false;                   // "Nord"
  int distribution = 0;                      // 0 "Linear", 1 "Sinus", 2 "Sinus²"
};
// The settings kept from module load to unload; only "Durchführen" changes them.
ExpoSettings& expo_settings();

struct ExpoColorSeries {
  std::string name;
  std::vector<std::uint8_t> colours;  // class i's colour, at most 255 classes
  std::vector<double> bounds;         // class i's upper angle bound, radians
};

// The series: the built-in "Benutzer" (one class of colour 255) first, then
// the stored ones in file order, their bounds spread by the settings. A
// stored value of more than 255 colours is cut there, and one holding a
// colour outside 1 to 255 passed over, each with a message.
std::vector<ExpoColorSeries> load_expo_series(const ExpoSettings& settings);
// The colours of a stored value: an integer at the start and after each
// comma; text that is no integer adds no class. A colour outside 1 to 255
// refuses the whole value: none are given back and bad holds that colour.
std::vector<std::uint8_t> parse_expo_colours(const std::string& value, bool& cut, std::optional<long>& bad);
// Spreads the bounds of every series over 0 .. range (degrees).
void expo_class_bounds(std::vector<ExpoColorSeries>& list, double range, int distribution);

struct ExpoTriangle {
  const DtmTriangle* triangle = nullptr;
  Vec3 normal{};
  std::uint8_t class_number = 0;  // 0: none, not drawn
};

// The angle of a normal to the reference direction (NaN where none can be
// formed) and its class: 1 for an angle of 0 or none, 0 at or beyond the
// last bound.
double expo_angle(const ExpoSettings& settings, const Vec3& normal);
int expo_class(const ExpoColorSeries& series, double angle);
// Prints the class lines and classes every triangle.
void classify_expo_triangles(const ExpoSettings& settings, const ExpoColorSeries& series,
                             std::vector<ExpoTriangle>& triangles);
void draw_expo_solids(const ExpoColorSeries& series, const std::vector<ExpoTriangle>& triangles);

class CExpo3dDlg : public TerrainDialog {
 public:
  static constexpr UINT kTemplateId = 149;
  enum Control {
    kHelp = 1002,
    kLogo = 1376,
    kList = 1402,
    kBound = 1248,
    kColour = 1249,
    kAdd = 1261,
    kRemove = 1262,
    kAssign = 1263,
    kSeriesCombo = 1385,
    kDistribution = 1388,
    kRange = 1023,
    kAzimuth = 1386,
    kElevation = 1041,
    kDirection = 1387,
    kNorth = 1389,
    kSpace = 1400,
    kRun = 1377,
  };

  CExpo3dDlg(std::vector<ExpoColorSeries>& list, CWnd* parent);
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void DoDataExchange(CDataExchange* dx) override;

  int current = 0;  // index into the list
  int distribution = 0;
  double azimuth = 0.0;    // degrees
  double elevation = 0.0;  // degrees
  double range = 0.0;      // degrees
  int mode_radio = 0;      // 0 "Nord", 1 "Raum"

 private:
  ExpoColorSeries* current_series();
  void fill_list();
  bool read_fields();
  void recompute();
  void choose_direction();

  std::vector<ExpoColorSeries>& list_;
  ClassListEditor classes_{*this, kList};
};

// Runs the dialog on the values; writes them back only after "Durchführen"
// (1), else 0. Any missing argument: a message box and 0.
int run_expo_dialog(std::vector<ExpoColorSeries>* list, int* current, int* distribution, bool* horizontal,
                    double* range, double* azimuth, double* elevation);

int cmd_exposition_3d();  // relief-expo3d

}  // namespace ov::terrain
