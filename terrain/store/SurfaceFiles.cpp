/*
 * Opens and replaces surface files on disk, leaving their layout to the stream and text functions
 * it calls. The binary read and write gather their messages in a TinLog and replay it once the
 * stream call is done, whether it worked or not. The text listing works on the current surface and
 * loads its parts itself; the other functions take the surface or buffer from the caller.
 */
#include "terrain/store/SurfaceFiles.h"

#include <string>

#include "platform/win/MessageBox.h"
#include "platform/win/Time.h"
#include "terrain/exchange/SurfaceFile.h"
#include "terrain/host/DrawingContext.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/HostUtilities.h"
#include "terrain/host/SystemCalls.h"
#include "terrain/store/SurfaceStorage.h"
#include "terrain/tin/TinLog.h"

namespace ov::terrain {

void report_missing_surface_file(const char* path) {
  message_box(format_text("Dateibezug %s nicht gefunden", path).c_str(), "Altivex", MB_OK);
}

bool write_surface_file(DtmSurface& surface, const char* path) {
  // _strdate writes mm/dd/yy: eight characters and the terminating zero fill the nine bytes.
  char date[9];
  _strdate(date);
  TinLog log;
  // A file that cannot be written whole leaves the one it was to replace.
  const bool written = ansi_replace_file(
      path, [&](std::FILE* file) { return write_surface_stream(surface, file, date, log); });
  const std::string why = written ? std::string() : ansi_write_failure(path);
  replay_log(log);
  if (!written) {
    ads_printf("\nFehler beim Schreiben der Datei %s: %s. Die Datei ist nicht geändert.", path, why.c_str());
    return false;
  }
  // Lines and triangles count only beside points: a surface with 12 lines and no points is
  // reported as 0, 0, 0.
  const bool has_points = surface.points && surface.points->count() > 0;
  ads_printf("\n%d Punkte, %d Linien , %d Dreiecke geschrieben.",
             has_points ? static_cast<int>(surface.points->count()) : 0,
             has_points && surface.lines ? static_cast<int>(surface.lines->lines.size()) : 0,
             has_points && surface.triangles ? static_cast<int>(surface.triangles->count()) : 0);
  return true;
}

bool read_surface_file(DtmSurface* surface, const char* path, std::vector<std::uint8_t>* header) {
  if (!surface) {
    ads_printf("\nDateibezug: Keine Fläche spezifiziert.");
    return false;
  }
  UniqueFile file = ansi_fopen(path, "rb");
  if (!file) {
    report_missing_surface_file(path);
    return false;
  }
  TinLog log;
  const bool read = read_surface_stream(*surface, file.get(), path, log, header);
  replay_log(log);
  return read;
}

bool read_surface_file_header(const char* path, std::vector<std::uint8_t>& buffer) {
  UniqueFile file = ansi_fopen(path, "rb");
  if (!file) {
    report_missing_surface_file(path);
    return false;
  }
  std::vector<std::uint8_t> bytes(kSurfaceHeaderPrefix);
  // The bytes reach the caller's buffer only after the whole prefix was read, so a short file
  // leaves it as it was.
  if (std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) return false;
  buffer = std::move(bytes);
  return true;
}

bool write_surface_text(const char* path) {
  DtmSurface* surface = working_surfaces().current;
  load_surface_data(surface, kLoadPoints | kLoadLines | kLoadTriangles);
  // With no current surface the load runs the selection dialog, so the choice has to be fetched
  // again; it is still null when nothing was chosen.
  surface = working_surfaces().current;
  if (!surface) return false;
  const std::string text = surface_text(*surface, linear_precision());
  if (ansi_write_text(path, text)) return true;
  ads_printf("\nFehler beim Schreiben der Datei %s: %s. Die Datei ist nicht geändert.", path,
             ansi_write_failure(path).c_str());
  return false;
}

}  // namespace ov::terrain
