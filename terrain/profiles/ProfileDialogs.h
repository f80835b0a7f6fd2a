// The profile dialogs: the preview of a profile list (CProfCtrl), the plot
// options (CProfOptDlg), the longitudinal profile (CPrfLdialog, relief-prfl)
// and the cross profiles (CPrfQdialog, relief-prfq).
#pragma once

#include <string>
#include <vector>

#include "platform/mfc/Dialog.h"
#include "terrain/host/DialogText.h"
#include "terrain/profiles/ProfileComputation.h"

namespace ov::terrain {

// The preview: every profile as a polyline in its colour, scaled to the
// window. It shows a list the dialog owns.
class CProfCtrl : public CWnd {
 public:
  // Made over the static control (3 pixels larger each side), which it
  // replaces.
  BOOL create_over(CWnd* placeholder, CWnd* parent);
  void set_profiles(const ProfileList* profiles);
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  double min_station = 1e10, max_station = -1e10;
  double min_height = 1e10, max_height = -1e10;
  double scale = 1.0;

 private:
  void paint(CDC& dc);
  const ProfileList* profiles_ = nullptr;
};

// The plot settings of the longitudinal profile and of the cross profiles.
ProfilePlotSettings& long_profile_settings();
ProfilePlotSettings& cross_profile_settings();

// Runs the options dialog on the settings: the cross-profile variant (132)
// when the kind begins with "Q", else the longitudinal one (131). 1 on OK.
int run_profile_options(const char* kind, ProfilePlotSettings& settings);

class CProfOptDlg : public TerrainDialog {
 public:
  static constexpr UINT kLongTemplate = 131;
  static constexpr UINT kCrossTemplate = 132;
  enum ControlId : int {
    kFrame = 1287,              // "Rahmen"
    kSeparation = 1289,         // "Abtrennung links"
    kSurfaceLabel = 1303,       // "Flächenbezeichnung"
    kHorizonLabel = 1304,       // "Horizont"
    kPointNumbers = 1305,       // "Punktnummern"
    kVerticalLines = 1300,      // "vertikale Linien"
    kDistanceLabels = 1301,     // "Bem Abstand"
    kHeightLabels = 1302,       // "Bem Höhen"
    kCentre = 1306,             // "zentrieren"
    kStationTitle = 1307,       // "Stationierung" (cross profiles only)
    kHorizon = 1062,            // "Horizont" (the value)
    kExaggeration = 1056,       // "Überhöhung"
    kAnnotationHeight = 1310,   // "Textgröße Bemaßung"
    kSurfaceTextHeight = 1049,  // "Textgröße Flächen"
    kHorizonTextHeight = 1052,  // "Textgröße Horizont"
    kPointNumberHeight = 1054,  // "Textgröße Punktnr."
    kTotalWidth = 1064,         // "Gesamtbreite"
    kTotalHeight = 1065,        // "Gesamthöhe"
    kProfileWidth = 1058,       // "Breite Profil"
    kProfileHeight = 1060,      // "Höhe Profil"
    kUserBlock = 1311,          // "Benutzerblock"
  };
  CProfOptDlg(bool cross, ProfilePlotSettings& settings, CWnd* parent);
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;

 private:
  double value(int id) const;
  void show(int id, double value);
  void total_height();
  bool cross_;
  ProfilePlotSettings& settings_;
};

// The module's commands.
int cmd_long_profile();    // relief-prfl
int cmd_cross_profiles();  // relief-prfq

}  // namespace ov::terrain
