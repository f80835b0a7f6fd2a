#include "terrain/earthworks/FillVolumeCommand.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

#include "platform/mfc/FileDialog.h"
#include "terrain/earthworks/core/FillLevel.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/SystemCalls.h"
#include "terrain/store/SurfaceDialogs.h"
#include "terrain/store/SurfaceStorage.h"
#include "terrain/tin/TinLog.h"

namespace ov::terrain {
namespace {

constexpr double kDefaultStep = 0.1;

// The table file the user names; none after Cancel.
std::optional<std::string> ask_table_file() {
  CFileDialog dialog(FALSE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, nullptr,
                     acad_main_wnd());
  if (dialog.DoModal() != IDOK) return std::nullopt;
  return wide_to_ansi(dialog.GetPathName().GetString());
}

// Prints the prompt with the value and reads a new one; Enter keeps it.
// False when the user cancels.
bool ask_value(const char* prompt, double& value) {
  ads_printf(prompt, value);
  double answer = value;
  const int status = ads_getreal("", &answer);
  if (status == RTNONE) return true;
  if (status != RTNORM) return false;
  value = answer;
  return true;
}

}  // namespace

int cmd_fill_volume() {
  ads_printf("\nBerechnung von Füllstandsvolumen\n");
  DtmSurface* surface = current_or_chosen_surface();
  if (!surface) {
    ads_printf("\nKeine aktuelle Fläche. Abbruch");
    return RTNORM;
  }
  const std::uint32_t loaded =
      load_surface_data(surface, kLoadPoints | kLoadLines | kLoadTriangles | kLoadHull);
  if (!(loaded & kLoadTriangles) || !surface->points || surface->points->count() == 0) {
    ads_printf("\nKein TIN vorhanden. Berechnen Sie bitte zunächst das TIN");
    return RTNORM;
  }
  const std::optional<std::string> table_path = ask_table_file();

  double low = surface->points->slot(1)->z;
  double high = low;
  for (const DtmPoint* p : surface->points->points()) {
    low = std::min(low, p->z);
    high = std::max(high, p->z);
  }
  ads_printf("\nHöhen der Fläche:\nMin:%.3lf\nMax:%.3lf", low, high);
  double z_min = low;
  double z_max = high;
  double step = kDefaultStep;
  if (!ask_value("\nBerechnung von z-Min:<%.3lf>", z_min)) return RTNORM;
  if (!ask_value("\nBerechnung bis z-Max:<%.3lf>", z_max)) return RTNORM;
  for (;;) {
    if (!ask_value("\nSchrittweite:<%.3lf>", step)) return RTNORM;
    if (step > 0.0) break;
    // A step of 0 or less would never reach the upper height.
    ads_printf("\nDie Schrittweite muss größer als 0 sein.");
    step = kDefaultStep;
  }

  ads_printf("\rBerechne Tabelle mit Schrittweite: %.3lf", step);
  ads_printf("\n            Z              F             V ");
  std::string table = "Z;F;V\n";
  const double count = fill_level_count(z_min, z_max, step);
  for (double k = 0; k < count; ++k) {
    const double z = z_min + k * step;
    double area = 0.0;
    double volume = 0.0;
    TinLog log;
    fill_level_at(surface, z, &area, &volume, log);
    replay_log(log);
    ads_printf("\n%10.3lf %10.3lf %10.3lf", z, area, volume);
    table += format_text("%10.3lf;%10.3lf;%10.3lf\n", z, area, volume);
  }
  if (table_path && !ansi_write_text(table_path->c_str(), table))
    ads_printf("\nDie Tabelle %s ist nicht geschrieben: %s.", table_path->c_str(),
               ansi_write_failure(table_path->c_str()).c_str());
  return RTNORM;
}

}  // namespace ov::terrain
