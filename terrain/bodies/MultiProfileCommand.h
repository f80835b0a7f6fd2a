// relief-multiprof: a body of 3D polylines along an axis from cross-sections
// given at stations, picked in the drawing or read from a REB 66 file;
// offsets and heights are interpolated between neighbouring stations.
#pragma once

#include <vector>

#include "platform/mfc/Dialog.h"
#include "terrain/bodies/core/MultiProfileBody.h"
#include "terrain/host/DialogText.h"

namespace ov::terrain {

class CMultiProfDialog : public TerrainDialog {
 public:
  static constexpr UINT kTemplateId = 159;
  static constexpr int kPickAxis = 1338;
  static constexpr int kAxisLength = 1438;
  static constexpr int kStations = 1439;
  static constexpr int kStation = 1443;
  static constexpr int kPickSection = 1440;
  static constexpr int kImport = 1222;
  static constexpr int kAdd = 1444;
  static constexpr int kChange = 1445;
  static constexpr int kDelete = 1446;
  static constexpr int kStep = 1350;
  static constexpr int kHelp = 1002;
  static constexpr int kLogo = 1376;
  // End codes that ask for a pick of the axis or of a section.
  static constexpr int kPickAxisResult = 4660;
  static constexpr int kPickSectionResult = 4661;

  // What the passes of one run share.
  double pick_station = 0.0;  // the station of the section being picked
  double axis_length = 0.0;
  VertexList axis;
  MultiProfileEntries entries;
  double step = 0.0;
  // The stations and steps the dialog takes.
  static constexpr double kLastStation = 100000.0;
  static constexpr double kShortestStep = 0.01;
  static constexpr double kLongestStep = 10000.0;

  explicit CMultiProfDialog(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void DoDataExchange(CDataExchange* dx) override;

  // Refills the list control from the entries.
  void FillStationList();
  // "Profildaten aus Datei ...": the sections of a REB 66 file replace the
  // entries.
  void import_reb66_profiles();

 private:
  int selected_row() const;
  void add_entry();
  void change_entry();
  void delete_entry();
  // Ends the dialog for a pick once the edits are taken.
  void end_for_pick(int code);

  double station_ = 0.0;  // the station for the next action
};

// The horizon to keep of a REB file that holds several.
class CMultiProfSelectHor : public TerrainDialog {
 public:
  static constexpr UINT kTemplateId = 160;
  static constexpr int kHorizons = 1406;

  std::vector<unsigned> horizons;
  int chosen_index = 0;
  unsigned chosen = 0;

  explicit CMultiProfSelectHor(std::vector<unsigned> horizon_list, CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;
};

// relief-multiprof. 1.
int cmd_multi_profile_body();
// Draws one 3D polyline per section vertex index on the current layer. 0.
int build_multi_profile_body(const StationVertex* axis, const MultiProfileEntries& entries, double step);

}  // namespace ov::terrain
