/*
 * Moves terrain surfaces between the drawing and REB files. The import takes its settings from the
 * dialog, reads the named files into one RebImportData, turns point numbers into references, links
 * the triangles and then makes surfaces horizon by horizon. The export takes the current surface,
 * builds the texts in memory and writes them as one set. In both directions two or three types may
 * share a file, which is recognised by equal path texts. Messages gather in a TinLog and are
 * replayed before a failure ends the command.
 */
#include "terrain/transfer/RebCommands.h"

#include <cstdio>
#include <string>
#include <vector>

#include "platform/cad/ed/Input.h"
#include "terrain/exchange/reb/RebExport.h"
#include "terrain/exchange/reb/RebImport.h"
#include "terrain/host/DrawingContext.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/HostUtilities.h"
#include "terrain/host/SystemCalls.h"
#include "terrain/store/LinePolylines.h"
#include "terrain/store/SurfaceStorage.h"
#include "terrain/store/SurveyPoints.h"
#include "terrain/tin/TinLog.h"
#include "terrain/transfer/RebDialogs.h"

namespace ov::terrain {
namespace {

// The whole file, or nothing when it cannot be read.
bool read_whole_file(const std::string& path, std::string& bytes) {
  UniqueFile file = ansi_fopen(path.c_str(), "rb");
  if (!file) return false;
  char buffer[1 << 16];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) bytes.append(buffer, got);
  // fread returns 0 both at the end of the file and on a read error. ferror tells them apart, so a
  // file broken off half-way does not count as read.
  return !std::ferror(file.get());
}

// Handed to read_reb_records as its break test, so that the user can stop a long read.
bool user_break() { return acedUsrBrk() != 0; }

// The horizon's lines as breakline polylines; those with an entry without a
// point are left out.
void draw_reb_lines(std::vector<DtmLine>& lines, DtmSurface& surface) {
  // Line ids continue after the point ids. With 100 points the caller has set the counter to 101;
  // id then starts at 102 and the first line gets 103. The last id used goes back into the counter
  // at the end.
  std::uint32_t id = surface_id(surface, 0) + 1;
  // Extended data can be attached to an entity only under a registered application name, so this
  // comes before the first polyline.
  ads_regapp(kDtmApp);
  // The complete lines are gathered first so that the total is known for the progress display. The
  // pointers lead into lines, which must not change its size meanwhile.
  std::vector<DtmLine*> valid;
  for (DtmLine& line : lines) {
    bool complete = line.vertices.size() >= 2;
    for (const DtmLineVertex& v : line.vertices) complete = complete && v.point;
    if (!complete) {
      ads_printf("\nEiner Bruchlinie ist ein nicht definierter Punkt zugewiesen. Die Linie wird ignoriert.");
      continue;
    }
    valid.push_back(&line);
  }
  ads_printf("\nZeichne %d Bruchlinien..\n", static_cast<int>(valid.size()));
  int drawn = 0;
  for (DtmLine* line : valid) {
    ++id;
    line->element_id = id;
    line->kind = kBreakline;
    write_line_polyline(*line, surface.layer, kBreakline, id);
    ads_printf("\r%d(%d)", ++drawn, static_cast<int>(valid.size()));
  }
  surface_id(surface, id);
}

// What became of one horizon's surface.
enum class RebSurface { Made, NoPoints, Refused };

// One surface of the import: all points, the lines and triangles of one
// horizon.
RebSurface make_reb_surface(RebSurfaceParts parts, int horizon) {
  const RebImportSettings& settings = reb_import_settings();
  const std::string name = format_text("%s%d", settings.name_prefix.c_str(), horizon);
  const std::string layer = format_text("%s%d", settings.layer_prefix.c_str(), horizon);
  // The surface is created before the points are looked at, so a NoPoints result comes after the
  // surface was made. It does not count as made and does not end the import either.
  DtmSurface* surface = new_surface(layer.c_str(), name.c_str());
  if (!surface) {
    ads_alert(format_text("Kann Fläche %s auf Layer %s nicht anlegen", name.c_str(), layer.c_str()).c_str());
    return RebSurface::Refused;
  }
  ads_printf("\nErzeuge Fläche %s auf Layer %s", name.c_str(), layer.c_str());
  if (!parts.points || parts.points->count() == 0) return RebSurface::NoPoints;
  const auto count = static_cast<std::uint32_t>(parts.points->count());
  ads_printf("\nGesamt: %d Punkte", static_cast<int>(count));
  std::uint32_t id = 0;
  // Points are numbered from 1 without gaps, and the counter is set behind them before any line
  // asks for an id.
  for (DtmPoint* p : parts.points->points()) p->element_id = ++id;
  surface_id(*surface, count + 1);
  // Drawing comes before the move, because parts.points no longer holds the points afterwards. The
  // triangles below follow the same order.
  draw_points(*parts.points, layer, true);
  surface->points = std::move(parts.points);
  if (!parts.lines.empty()) draw_reb_lines(parts.lines, *surface);
  if (parts.triangles) {
    write_tin(*parts.triangles, *surface);
    surface->triangles = std::move(parts.triangles);
  }
  return RebSurface::Made;
}

// The passes over the files the dialog named; false when the import ends.
bool read_reb_files(RebImportData& data, TinLog& log) {
  const RebImportSettings& s = reb_import_settings();
  // A type has its own file when its path differs from those before it. With one path for all
  // three, both flags are false and a single pass takes all types; with three different paths
  // there are three passes of one type each.
  const bool own49 = s.file49 != s.file45;
  const bool own58 = s.file58 != s.file45 && s.file58 != s.file49;
  std::string bytes45, bytes49, bytes58;
  // Every file needed is loaded before the first record is parsed, so a missing second or third
  // file ends the import without a partial read.
  if (!read_whole_file(s.file45, bytes45)) {
    ads_alert("Kann Datei 45 nicht öffnen");
    return false;
  }
  if (own49 && !read_whole_file(s.file49, bytes49)) {
    ads_alert("Kann Datei 49 nicht öffnen");
    return false;
  }
  if (own58 && !read_whole_file(s.file58, bytes58)) {
    ads_alert("Kann Datei 58 nicht öffnen");
    return false;
  }
  ads_printf("\nLese Datei %s", s.file45.c_str());
  const unsigned first = kReb45 | (own49 ? 0u : kReb49) | (own58 ? 0u : kReb58);
  if (!read_reb_records(data, bytes45, s.file45, first, log, user_break)) return false;
  // Lines and triangles refer to points by number, so without points the other passes would have
  // nothing to refer to.
  if (data.points.count() == 0) {
    ads_alert("\nKeine Punkte eingelesen.Abbruch.");
    return false;
  }
  if (own49) {
    ads_printf("\nLese DA49 Datei %s", s.file49.c_str());
    if (!read_reb_records(data, bytes49, s.file49, kReb49 | (own58 ? 0u : kReb58), log, user_break))
      return false;
  }
  if (own58) {
    ads_printf("\nLese DA58 Datei %s", s.file58.c_str());
    if (!read_reb_records(data, bytes58, s.file58, kReb58, log, user_break)) return false;
  }
  return true;
}

}  // namespace

int cmd_reb_import() {
  if (!run_reb_import_dialog()) return RTNORM;
  RebImportData data;
  TinLog log;
  const bool read = read_reb_files(data, log);
  // The log is replayed before the result is tested, so the reasons for a failed read reach the
  // user. Clearing it keeps the next replay from repeating them.
  replay_log(log);
  log.clear();
  if (!read) return RTNORM;

  ads_printf("\n%d Punkte, %d Linien, %d Dreiecke eingelesen", static_cast<int>(data.points.count()),
             static_cast<int>(data.line_count()), static_cast<int>(data.triangle_text_count()));
  for (int h = 0; h < kRebHorizons; ++h)
    if (!data.triangle_texts[static_cast<std::size_t>(h)].empty())
      ads_printf("\nFläche %d: %d Dreiecke:\n", h,
                 static_cast<int>(data.triangle_texts[static_cast<std::size_t>(h)].size()));
  ads_printf("\nDateien eingelesen.");

  // An error text ends the import here, before the undo mark and before anything is drawn.
  const std::string error = resolve_reb_numbers(data, log);
  replay_log(log);
  log.clear();
  if (!error.empty()) {
    message_box(error.c_str(), "Altivex Warnung", MB_OK);
    return RTNORM;
  }
  std::size_t resolved = 0;
  for (const auto& horizon : data.triangles) resolved += horizon.size();
  if (resolved > 0) {
    ads_printf("\nOrdne %d Dreiecke nach Punktnummer zu ...", static_cast<int>(resolved));
    ads_printf("\nVerbinde Dreiecksnetz");
    link_reb_triangles(data, log);
    replay_log(log);
  }

  // Set before the first surface is made, so that what the import draws comes after this mark.
  undo_mark();
  int made = 0;
  bool refused = false;
  // A surface the drawing refused ends the import: the others would be
  // refused alike, and a report of success would hide that nothing came in.
  const auto make = [&](RebSurfaceParts parts, int horizon) {
    if (refused) return;
    const RebSurface result = make_reb_surface(std::move(parts), horizon);
    made += result == RebSurface::Made;
    refused = result == RebSurface::Refused;
  };
  // First round: horizons with triangles, which take their lines along. The two flags of
  // reb_surface_parts ask for lines and for triangles.
  if (resolved > 0) {
    ads_printf("\nErzeuge Flächen in der Zeichnung");
    for (int h = 0; h < kRebHorizons && !refused; ++h) {
      if (data.triangles[static_cast<std::size_t>(h)].empty()) continue;
      ads_printf("\nErzeuge Flächen auf Horizont %d in der Zeichnung", h);
      make(reb_surface_parts(data, h, true, true), h);
    }
  }
  // Second round: horizons that have lines but no triangles. With lines on 2 and 3 and triangles
  // on 3, the first round makes 3 and this one makes 2. It stops before the last horizon, unlike
  // the first round.
  for (int h = 0; h < kRebHorizons - 1 && !refused; ++h) {
    const auto index = static_cast<std::size_t>(h);
    if (data.lines[index].empty() || !data.triangles[index].empty()) continue;
    ads_printf("\nErzeuge Fläche auf Horizont %d mit Punkten und Bruchlinien:", h);
    make(reb_surface_parts(data, h, true, false), h);
  }
  // When neither round made a surface, the points alone become one, numbered 1.
  if (made == 0 && !refused) {
    ads_printf("\nErzeuge eine Fläche mit Punkten:");
    make(reb_surface_parts(data, 1, false, false), 1);
  }
  if (refused) {
    ads_printf("\nDer Import wurde abgebrochen.\n");
    free_surface_list();
    return RTNORM;
  }
  ads_printf("\nGebe %d Punkte frei..\n", static_cast<int>(data.points.count()));
  for (int h = 0; h < kRebHorizons; ++h)
    if (!data.triangles[static_cast<std::size_t>(h)].empty())
      ads_printf("\nHorizont: %d mit  %d Dreiecken\n", h,
                 static_cast<int>(data.triangles[static_cast<std::size_t>(h)].size()));
  ads_printf("\nDer Import wurde abgeschlossen.Zeichnung wird aktualisiert.\n");
  // The new surfaces are read from the drawing at their next use.
  free_surface_list();
  return RTNORM;
}

int cmd_reb_export() {
  if (!run_reb_export_dialog()) return RTNORM;
  // The export dialog has set the current surface from its list; it can still be null when there
  // was nothing to select.
  DtmSurface* surface = working_surfaces().current;
  if (!surface) {
    ads_printf("\nKeine Fläche gewählt.Abbruch");
    return RTNORM;
  }
  const RebExportSettings& s = reb_export_settings();
  load_surface_data(surface, kLoadPoints | kLoadLines | kLoadTriangles);
  if (!surface->points || surface->points->count() == 0) {
    ads_printf("\nKeine Punkte auf aktiver Fläche.");
    return RTNORM;
  }
  ads_printf("\nSchreibe Datei DA45:%s ", s.file45.c_str());
  if (s.single45) ads_printf(" (einspaltige Ausgabe DA45) ");
  ads_printf("\nSchreibe Datei DA49:%s ", s.file49.c_str());
  if (s.single49) ads_printf(" (einspaltige Ausgabe DA49) ");
  ads_printf("\nSchreibe Datei DA58:%s ", s.file58.c_str());
  if (s.single58) ads_printf(" (einspaltige Ausgabe DA58) ");

  // The texts are made first, so that a surface that cannot be written
  // leaves no half-written file behind.
  const bool own49 = s.file49 != s.file45;
  const bool own58 = s.file58 != s.file45 && s.file58 != s.file49;
  std::string text45, text49, text58;
  // Types that share a file share a text. If 49 and 58 have one path and 45 another, own49 is true
  // and own58 false, and the triangles go into text49.
  RebExportFiles files{&text45, own49 ? &text49 : &text45,
                       own58 ? &text58 : (s.file58 == s.file45 ? &text45 : &text49)};
  TinLog log;
  const RebExportResult result = write_reb_export(*surface, {s.single45, s.single49, s.single58}, files, log);
  replay_log(log);
  // An incomplete result returns before any file is touched.
  if (!result.complete) return RTNORM;

  // The files belong together: breaklines beside the points and triangles
  // of another export would be read as one surface. They are written as a
  // set, so a full disk leaves every old file as it was.
  std::vector<TextFile> set{{s.file45, text45}};
  if (own49) set.push_back({s.file49, text49});
  if (own58) set.push_back({s.file58, text58});
  std::string failed;
  if (!ansi_write_text_set(set, failed)) {
    ads_alert(
        format_text("Datei %s kann nicht geschrieben werden: %s.\nKeine der REB-Dateien wurde geändert.",
                    failed.c_str(), ansi_write_failure(failed.c_str()).c_str())
            .c_str());
    return RTNORM;
  }
  if (own49) ads_printf("\nClosing f49");
  if (own58) ads_printf("\nClosing f58");
  if (result.cut_numbers > 0)
    message_box(
        "\nEine oder Mehrere Punktnummern wurden auf 6 Stellen gekürzt.\nBitte überprüfen Sie die erzeugte "
        "Datei "
        "auf Eindeutigkeit der Punktnummern.",
        "Altivex Warnung", MB_OK);
  ads_printf("\nREB-Export abgeschlossen.");
  if (result.divided_lines > 0)
    message_box(
        format_text("\n%d Bruchlinien wurden getrennt, da die Stützpunktzahl in REB auf 99 begrenzt ist.",
                    result.divided_lines)
            .c_str(),
        "Altivex Warnung", MB_OK);
  return RTNORM;
}

}  // namespace ov::terrain
