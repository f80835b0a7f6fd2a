/*
 * Moves survey points between text files and the POINT entities of a surface, and edits or audits
 * points that are already there. The read and write commands take LISP arguments or ask the user,
 * and both ways end in the same worker, read_points_into or write_points_to. The read settings sit
 * in one static object that outlives the command, so the layout of one run is the starting point
 * of the next. A surface's points have to be loaded before they are counted, written or audited.
 */
#include "terrain/commands/PointFileCommands.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/cad/ed/Input.h"
#include "platform/mfc/FileDialog.h"
#include "terrain/exchange/PointFile.h"
#include "terrain/host/DrawingContext.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/HostUtilities.h"
#include "terrain/host/LayerLock.h"
#include "terrain/host/ReliefIni.h"
#include "terrain/host/SystemCalls.h"
#include "terrain/store/DtmData.h"
#include "terrain/store/PointAudit.h"
#include "terrain/store/SurfaceDialogs.h"
#include "terrain/store/SurfaceStorage.h"
#include "terrain/tin/DtmSurface.h"
#include "terrain/tin/TinLog.h"

namespace ov::terrain {
namespace {

constexpr const char* kSection = "RELIEF Pnts";
constexpr const char* kNoSurfaces =
    "\n(Lisp-Aufruf relief-pdin) Keine Fläche definiert. Legen Sie zunächst eine Fläche an.";

// Set by the first interactive read, so the INI is consulted once and later runs start from the
// settings in memory. A LISP call neither reads the INI nor sets this.
bool g_settings_read = false;

// ---- LISP arguments -------------------------------------------------------------------------

void lisp_error(const char* message, const char* example) {
  // The nil result is how the calling LISP code learns of the failure; the command function itself
  // still answers RTNORM.
  ads_printf("%s", message);
  ads_printf("\nAufruf Beispiel:\n%s\n..Abbruch", example);
  ads_retnil();
}

constexpr const char* kPdinExample = "(relief-pdin \"Flächenname\" 1 (list 0 1 2 3 4) \"Dateiname\")";
constexpr const char* kPdoutExample = "(relief-pdout \"Flächenname\" \"Dateiname\" )";

// The surface a LISP call names (exact name), made current; null after the message.
DtmSurface* named_surface(const std::string& name, const char* not_found, const char* example) {
  // Has to come before the search, which looks only at the surfaces already in the working list.
  ensure_surfaces_read();
  SurfaceState& state = working_surfaces();
  if (state.surfaces.empty()) {
    ads_printf("%s", kNoSurfaces);
    return nullptr;
  }
  // The first surface with the name wins, and its pointer also becomes the current surface, so a
  // successful LISP call changes what later commands work on.
  for (const auto& surface : state.surfaces) {
    if (surface->name != name) continue;
    state.current = surface.get();
    return surface.get();
  }
  lisp_error(not_found, example);
  return nullptr;
}

// (relief-pdin surface-name number-type column-list file-name) into the
// settings; false after the argument's message.
bool take_pdin_arguments(const resbuf* arg, PointFileSettings& settings) {
  // Answers false so that a check can report and leave in one return statement.
  auto fail = [](const char* message) {
    lisp_error(message, kPdinExample);
    return false;
  };
  // The caller passes a non-null list, so the first argument is tested by type alone. The later
  // ones are first tested for being there.
  if (arg->restype != RTSTR)
    return fail("\nrelief-pdin Lisp-Auruf: Fehler - falsches  Argument 1. ( Flächenname ) \nAbbruch");
  const std::string name = arg->resval.rstring;
  arg = arg->rbnext;
  if (!arg) return fail("\nrelief-pdin Lisp-Auruf: Fehler - fehlendes Argument 2. Abbruch");
  if (arg->restype != RTSHORT || arg->resval.rint < 0 || arg->resval.rint >= kPointNumberTypes)
    return fail("\nrelief-pdin Lisp-Auruf: Fehler - falsches  Argument 2. ( Zeichnen ) \nAbbruch");
  const int type = arg->resval.rint;
  arg = arg->rbnext;
  if (!arg) return fail("\nrelief-pdin Lisp-Auruf: Fehler - fehlendes Argument 3. Abbruch");
  constexpr const char* kBadColumns =
      "\nrelief-pdin Lisp-Auruf: Fehler - falsches  Argument 3. ( Spaltendefinition)\nAbbruch";
  if (arg->restype != RTLB) return fail(kBadColumns);
  arg = arg->rbnext;
  if (!arg) return fail("\nrelief-pdin Lisp-Auruf: Fehler - fehlendes Argument 4. Abbruch");
  // Positions the list leaves out keep 0: (list 0 1 2) gives 0, 1, 2, 0, 0.
  std::array<int, kPointFields> columns = {0, 0, 0, 0, 0};
  std::size_t taken = 0;
  // A LISP list arrives flat, its items standing between RTLB and RTLE. Codes after the fifth are
  // still range-checked but then dropped, so a bad sixth code fails the call while a good one has
  // no effect.
  for (; arg && arg->restype != RTLE; arg = arg->rbnext) {
    // A column code names one of six meanings; nothing else may index them.
    if (arg->restype != RTSHORT || arg->resval.rint < 0 || arg->resval.rint >= kPointColumnCount)
      return fail(kBadColumns);
    if (taken < columns.size()) columns[taken++] = arg->resval.rint;
  }
  // The loop stops at RTLE or at the end of the chain. Only in the first case can a file name
  // follow.
  if (!arg || !arg->rbnext)
    return fail("\nrelief-pdin Lisp-Auruf: Fehler - fehlendes Argument 4. (Dateiname)\nAbbruch");
  arg = arg->rbnext;
  if (arg->restype != RTSTR) return fail("\nrelief-pdin Lisp-Auruf: Fehler - falsches  Argument 4. Abbruch");
  const std::string file = arg->resval.rstring;

  DtmSurface* surface =
      named_surface(name, "\nrelief-pdin Lisp-Auruf: Fehler - Die angegebene Fläche existiert nicht. Abbruch",
                    kPdinExample);
  if (!surface) return false;
  // Reached only when every argument was accepted, so a refused call leaves the shared settings as
  // they were.
  settings.surface = surface;
  settings.layout.number_type = type;
  settings.layout.columns = columns;
  settings.file = file;
  return true;
}

// ---- reading ---------------------------------------------------------------------------------

// Lines that are no points are named one by one up to this many.
constexpr std::size_t kShownRefusedLines = 20;

// Writes the file's points as new entities on the surface's layer, then loads the surface again
// from the drawing. The surface's id counter is fetched at the start, raised for each point
// written and handed back at the end.
void read_points_into(DtmSurface& surface, const PointFileSettings& settings) {
  // Extended data can only be attached under a registered application name, so this precedes the
  // writing.
  ads_regapp(kDtmApp);
  unlock_layer(surface.layer.c_str());
  std::uint32_t counter = surface_id(surface, 0);
  // Only a notice: the reading goes on whatever the user thinks of it.
  if (has_triangles(surface)) ads_alert("Aktuelle Fläche: TIN wird durch Punkteingabe ungültig! ");
  load_surface_data(&surface, kLoadPoints);

  // Binary mode gives the line reader the bytes as they stand, without the C library translating
  // line ends.
  UniqueFile file = ansi_fopen(settings.file.c_str(), "rb");
  if (!file) {
    ads_alert(format_text("Kann Datei %s nicht öffnen", settings.file.c_str()).c_str());
    return;
  }
  // Comes after the file check, so a file that cannot be opened leaves no undo mark behind.
  undo_mark();
  ads_printf("\nLese Punkte aus Datei %s", settings.file.c_str());
  int first = 0;
  // Asked only when the layout has no number column to rely on. Any reply other than a typed
  // integer, such as plain Enter, starts at 0.
  if (settings.layout.numbers_automatic() &&
      ads_getint("\nautomatische Nummerierung >Pnr ab:", &first) != RTNORM)
    first = 0;
  std::uint32_t number = static_cast<std::uint32_t>(first);

  {
    // The scope of this block matters: at its end the writer is destroyed before the layer scope,
    // and both before the surface is loaded again below.
    LayerEditScope edit(surface.layer);
    PointLineReader reader(file.get());
    std::string line;
    DtmPoint point;
    SurveyPointWriter writer(surface.layer, true);
    std::size_t refused = 0;
    // Esc stops reading; the points read so far stay and are loaded.
    while (!acedUsrBrk() && reader.next(line)) {
      const PointLine kind = parse_point_line(line, settings.layout, number, point);
      if (kind == PointLine::Skipped) continue;
      if (kind == PointLine::NotPoint) {
        // Said for the first lines; a file of text says so once more below.
        if (++refused <= kShownRefusedLines)
          ads_printf("\nZeile %zu ist kein Punkt: %.60s", reader.line_number(), line.c_str());
        continue;
      }
      // Counts for every line that was neither skipped nor refused, even if it yields no point to
      // write. A refused line uses up no automatic number.
      ++number;
      if (kind != PointLine::Point) continue;
      // Raised before use: a counter of 7 gives the first new point id 8, and the counter then
      // holds the last id handed out.
      point.element_id = ++counter;
      writer.write(point);
    }
    // Gives the full count, including lines not named above: with 25 refused lines, 20 are named
    // and the total says 25.
    if (refused > 0) ads_printf("\n%zu Zeilen sind keine Punkte und wurden nicht gelesen.", refused);
  }
  file.reset();
  // Stored after Esc too, so the ids of the points written so far are covered by the counter.
  surface_id(surface, counter);
  // Forced, because the points were already loaded before the new entities existed.
  load_surface_data(&surface, kLoadForce | kLoadPoints);
  lock_layer(surface.layer.c_str());
}

// ---- writing ---------------------------------------------------------------------------------

void write_points_to(const DtmSurface& surface, const char* path) {
  // Fetched once, so the whole file has the same number of decimals.
  const int decimals = linear_precision();
  // The callback answers false at the first short write, so that a full disk leads to the failure
  // message and not to the success line.
  const bool written = ansi_replace_file(path, [&](std::FILE* file) {
    for (const DtmPoint* point : surface.points->points()) {
      // Converted before the length is taken, since fwrite's count has to match the bytes that
      // really go to the file.
      const std::string bytes = to_text_mode(point_file_line(*point, decimals));
      if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) return false;
    }
    return true;
  });
  if (!written) {
    ads_printf("\nDie Punktdatei %s ist nicht geschrieben: %s.", path, ansi_write_failure(path).c_str());
    return;
  }
  ads_printf(" Punke geschrieben");
}

// ---- point editing ---------------------------------------------------------------------------

// The number as the dialog shows it.
std::string number_text(const DtmPoint& point) {
  switch (point.number_kind()) {
    case PointNumberKind::Integer:
      return format_text("%d", point.integer_number());
    case PointNumberKind::Real:
      // Six decimals, so 12.5 is shown as 12.500000.
      return format_text("%f", point.real_number());
    case PointNumberKind::ShortText: {
      const std::string_view text = point.text_number();
      // Cuts at the first blank, so "AB12" followed by padding shows as "AB12". Without a blank,
      // find gives npos and substr keeps the whole text.
      return std::string(text.substr(0, text.find(' ')));
    }
    case PointNumberKind::LongText:
      return std::string(point.text_number());
  }
  return {};
}

// The edited number into the record, keeping integer and real kinds.
void take_number(DtmPoint& point, const std::string& text) {
  // Relies on PnktEditDlg::OnOK having checked the text against the point's kind, because atoi and
  // atof do not report bad input. The kind is taken from the record, which must therefore be
  // filled in before the call.
  switch (point.number_kind()) {
    case PointNumberKind::Integer:
      point.set_integer_number(std::atoi(text.c_str()));
      return;
    case PointNumberKind::Real:
      point.set_real_number(std::atof(text.c_str()));
      return;
    case PointNumberKind::ShortText:
    case PointNumberKind::LongText:
      point.set_text_number(text);
      return;
  }
}

bool same_number(const DtmPoint& a, const DtmPoint& b) {
  // Lets the edit command recognise an OK without changes, so that the entity is not rewritten for
  // nothing.
  return a.number_kind() == b.number_kind() && a.point_code() == b.point_code() &&
         format_point_number(a) == format_point_number(b) && a.text_number() == b.text_number();
}

resbuf* number_group(const DtmPoint& point) {
  // The group code carries the kind: 1071 is a 32-bit integer, 1040 a real and 1000 a string in
  // extended data. The closing 0 ends the argument list of acutBuildList.
  switch (point.number_kind()) {
    case PointNumberKind::Integer:
      return acutBuildList(1071, point.integer_number(), 0);
    case PointNumberKind::Real:
      return acutBuildList(1040, point.real_number(), 0);
    default:
      return acutBuildList(1000, std::string(point.text_number()).c_str(), 0);
  }
}

// Writes the record's number and code into the POINT's data.
bool write_number(resbuf* list, const DtmPoint& point) {
  if (!replace_number_group(list, number_group(point))) return false;
  // The first 1071 is the element id and the number is the item after it. An integer number is a
  // 1071 as well, so it has to be found by its place and not by its code.
  resbuf* number = next_item(first_item_of(dtm_items(list), 1071));
  resbuf* code = first_item_of(next_item(number), 1070);
  // The search starts behind the number. A code that is there is changed in place; otherwise one
  // is inserted directly after the number. Group 1070 holds a 16-bit integer, hence the cast.
  if (code) {
    code->resval.rint = static_cast<short>(point.point_code());
  } else {
    resbuf* added = acutBuildList(1070, static_cast<int>(point.point_code()), 0);
    // Links the rest of the chain to the new item first; the other way round the items after the
    // number would be lost.
    added->rbnext = number->rbnext;
    number->rbnext = added;
  }
  return ads_entmod(list) == RTNORM;
}

void lock_all_surface_layers(bool lock) {
  // Covers every surface, because the user may pick points of different surfaces in one run of
  // relief-pedit.
  for (const auto& surface : working_surfaces().surfaces)
    lock ? lock_layer(surface->layer.c_str()) : unlock_layer(surface->layer.c_str());
}

std::string upper(std::string text) {
  // The cast to unsigned char is needed for umlauts: toupper is undefined for negative values
  // other than EOF.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

PointFileSettings& point_file_settings() {
  static PointFileSettings settings;
  return settings;
}

double& audit_tolerance() {
  static double tolerance = 0.05;
  return tolerance;
}

int read_point_file_settings(PointFileSettings& settings) {
  auto list = ini_read(nullptr, {kSection});
  IniSection* section = list ? ini_find_section(list.get(), kSection) : nullptr;
  if (!section) return 1;
  if (const char* value = ini_get_value(section, "pnrtyp")) {
    // Stays -1 unless a number is read, and only a value in range reaches the settings.
    int type = -1;
    if (std::sscanf(value, "%d", &type) == 1 && type >= 0 && type < kPointNumberTypes)
      settings.layout.number_type = type;
  }
  if (const char* value = ini_get_value(section, "pos")) {
    std::array<int, kPointFields> c{};
    // Entries sscanf does not reach stay 0 and would pass the range test, so the count is checked
    // too. A stored "1,2,3" fills three of five and is ignored as a whole, which avoids mixing two
    // column orders.
    const bool five = std::sscanf(value, "%d,%d,%d,%d,%d", &c[0], &c[1], &c[2], &c[3], &c[4]) == kPointFields;
    const bool valid = std::all_of(c.begin(), c.end(), [](int v) { return v >= 0 && v < kPointColumnCount; });
    if (five && valid) settings.layout.columns = c;
  }
  return 1;
}

int write_point_file_settings(const PointFileSettings& settings) {
  // The section is read first and only its two keys are set, so its other entries go back with it.
  auto list = ini_read(nullptr, {kSection});
  if (!list) return 0;
  IniSection* section = ini_find_section(list.get(), kSection);
  if (!section) {
    list->sections.push_back({kSection, {}});
    // Taken after the push, as adding to a container may move what it holds.
    section = &list->sections.back();
  }
  const auto& c = settings.layout.columns;
  ini_set_int(section, "pnrtyp", settings.layout.number_type);
  // The same form read_point_file_settings parses: columns 0, 1, 2, 3, 4 become "0,1,2,3,4".
  ini_set_string(section, "pos", format_text("%d,%d,%d,%d,%d", c[0], c[1], c[2], c[3], c[4]).c_str());
  ini_write(list.get());
  return 1;
}

int cmd_read_point_file() {
  PointFileSettings& settings = point_file_settings();
  if (const resbuf* args = ads_getargs()) {
    // The message and the nil result are already out, so there is nothing more to report.
    if (!take_pdin_arguments(args, settings)) return RTNORM;
  } else {
    DtmSurface* surface = current_or_chosen_surface();
    if (!surface) {
      ads_printf("\nKeine Fläche aktiviert.");
      return RTNORM;
    }
    settings.surface = surface;
    // Makes each interactive run ask for its file; the dialog keeps its start button disabled
    // until one is chosen.
    settings.file.clear();
    if (!g_settings_read) {
      read_point_file_settings(settings);
      g_settings_read = true;
    }
    // A copy to compare with after the dialog, so the INI is written only when the number type or
    // column order changed.
    const PointFileLayout before = settings.layout;
    if (!run_point_file_dialog(settings)) return RTNORM;
    ads_printf("\nDatei:(%s)", settings.file.c_str());
    // The dialog may have picked another surface than the one that was current.
    working_surfaces().current = settings.surface;
    if (!(settings.layout == before)) write_point_file_settings(settings);
  }
  if (!settings.surface) return RTNORM;
  read_points_into(*settings.surface, settings);
  return RTNORM;
}

int cmd_write_point_file() {
  DtmSurface* surface = nullptr;
  std::string path;
  if (const resbuf* arg = ads_getargs()) {
    auto fail = [](const char* message) { lisp_error(message, kPdoutExample); };
    if (arg->restype != RTSTR) {
      fail("\nrelief-pdout Lisp-Auruf: Fehler - falsches  Argument 1. Abbruch");
      return RTNORM;
    }
    const std::string name = arg->resval.rstring;
    arg = arg->rbnext;
    if (!arg) {
      fail("\nrelief-pdout Lisp-Auruf: Fehler - fehlendes Argument 2. Abbruch");
      return RTNORM;
    }
    if (arg->restype != RTSTR) {
      fail("\nrelief-pdout Lisp-Auruf: Fehler - falsches  Argument 2. Abbruch");
      return RTNORM;
    }
    path = arg->resval.rstring;
    surface = named_surface(
        name, "\nrelief-pdout Lisp-Auruf: Fehler - Die angegebene Fläche existiert nicht. Abbruch",
        kPdoutExample);
    if (!surface) return RTNORM;
    load_surface_data(surface, kLoadPoints);
    // Leaves before the path is used, so an empty surface does not replace an existing file.
    if (!surface->points || surface->points->count() == 0) return RTNORM;
  } else {
    surface = current_or_chosen_surface();
    if (!surface) {
      ads_printf("\nKeine Fläche aktiviert.");
      return RTNORM;
    }
    // Points are loaded and checked before the file dialog, so the user is not asked for a file
    // when there is nothing to write.
    load_surface_data(surface, kLoadPoints);
    if (!surface->points) {
      ads_printf("\nKeine Punkte auf aktiver Fläche.");
      return RTNORM;
    }
    if (surface->points->count() == 0) return RTNORM;
    resbuf chosen{};
    if (ads_getfiled("Punktdatei schreiben", "", "ASC", 32, &chosen) != RTNORM || chosen.restype != RTSTR)
      return RTNORM;
    path = chosen.resval.rstring;
    // The string from ads_getfiled belongs to the caller. It is released only after path has its
    // own copy.
    std::free(chosen.resval.rstring);
  }
  write_points_to(*surface, path.c_str());
  return RTNORM;
}

int cmd_edit_point() {
  ensure_surfaces_read();
  // Picks and edits points until a selection fails. Every surface layer stays unlocked meanwhile,
  // and the single relocking call stands after the loop, so errors inside must use break and not
  // return.
  lock_all_surface_layers(false);
  ads_regapp(kDtmApp);
  undo_mark();
  for (;;) {
    ads_name ent;
    ads_point at;
    // A click on empty space also ends the command, as it does not answer RTNORM.
    if (ads_entsel("\nPunkt wählen:", ent, at) != RTNORM) break;
    ResBufPtr list = entget_dtm(ent);
    // Other entities, and points without terrain data, are passed over and the question is put
    // again.
    if (!list || text_of(rb_find(0, list.get())) != "POINT" || !has_dtm_data(list.get())) continue;
    const resbuf* id = first_item_of(dtm_items(list.get()), 1071);
    if (!id) {
      ads_printf("\n!RID");
      break;
    }
    const resbuf* number = next_item(id);
    if (!number) {
      ads_printf("\n!RPNR");
      break;
    }
    DtmPoint point;
    read_point_number(point, number);
    PnktEditDlg dialog(number_text(point), static_cast<int>(point.point_code()), point.number_kind(),
                       acad_main_wnd());
    if (dialog.DoModal() != IDOK) continue;
    // The record owns its long text through a pointer, so the fields are copied one by one and the
    // text gets its own string. The original has to stay unchanged for same_number, and
    // take_number needs the kind already in place.
    DtmPoint edited;
    edited.flags = point.flags;
    edited.number = point.number;
    if (point.long_number) edited.long_number = std::make_unique<std::string>(*point.long_number);
    edited.set_point_code(static_cast<std::uint32_t>(dialog.code));
    take_number(edited, dialog.number);
    if (same_number(point, edited)) continue;
    // Group 8 is the entity's layer name.
    LayerEditScope edit(text_of(rb_find(8, list.get())));
    write_number(list.get(), edited);
  }
  lock_all_surface_layers(true);
  return RTNORM;
}

int cmd_audit_points() {
  DtmSurface* surface = current_or_chosen_surface();
  if (!surface) {
    ads_printf("\nKeine Fläche aktiviert.");
    return RTNORM;
  }
  // The lines too: their points are the ones that stay.
  load_surface_data(surface, kLoadPoints | kLoadLines);
  if (!surface->points || surface->points->count() == 0) {
    ads_printf("\nKeine auf Fläche %s Punkte vorhanden.", surface->name.c_str());
    return RTNORM;
  }
  double tolerance = audit_tolerance();
  // Only a typed value replaces the remembered tolerance; plain Enter keeps the one shown.
  if (ads_getreal(format_text("\nMinimaler Punktabstand: <%lf>", tolerance).c_str(), &tolerance) == RTNORM)
    audit_tolerance() = tolerance;
  std::string answer;
  // Bit code 0 lets an empty answer through, and whatever is not M selects erasing.
  ads_initget(0, "L M");
  ads_getkword("\nPunkte <L>öschen / Markieren:", answer);
  const DuplicateAction action =
      upper(answer) == "M" ? DuplicateAction::Mark : DuplicateAction::EraseAndPrint;
  ads_initget(0, "A D");
  answer.clear();
  ads_getkword("\nDoppelte Punkte protokollieren: <A>nzeige / D atei:", answer);
  std::string log_path;
  if (upper(answer) == "D") {
    const std::string name = ansi_to_wide(format_text("%s.log", surface->name.c_str()));
    CFileDialog dialog(FALSE, "log", name.c_str(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, nullptr,
                       acad_main_wnd());
    if (dialog.DoModal() == IDOK) log_path = wide_to_ansi(dialog.GetPathName().GetString());
  }
  int count = 0;
  // Tells whether the audit has run, which is not the same as the log having been written.
  bool audited = false;
  const auto audit = [&](std::FILE* log) {
    count = audit_duplicate_points(*surface, audit_tolerance(), true, action, log);
    audited = true;
    return true;
  };
  if (!log_path.empty() && !ansi_replace_file(log_path.c_str(), audit))
    ads_printf("\nDas Protokoll %s ist nicht geschrieben: %s.", log_path.c_str(),
               ansi_write_failure(log_path.c_str()).c_str());
  // Runs without a log when none was wanted or the file could not be started. If the audit ran and
  // only the file failed, it must not run again: the second pass would meet points already treated
  // and overwrite the count.
  if (!audited) audit(nullptr);
  ads_printf("\n%d doppelte Punkte wurden bearbeitet", count);
  return RTNORM;
}

}  // namespace ov::terrain
