/*
 * Turns computed profiles into file text and writes it to a path the user picks. Both writers turn
 * away empty input, copy the profile nodes into plain point lists, and let the extension of the
 * chosen name decide between the PRF and the REB form. The text is complete before its file is
 * opened, so a value too wide for the D66 columns stops the export with nothing written. Cross
 * profiles in REB form produce a second file beside the first.
 */
#include "terrain/profiles/ProfileFileOutput.h"

#include <cctype>
#include <optional>

#include "platform/mfc/FileDialog.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/SystemCalls.h"
#include "terrain/profiles/ProfileDialogParts.h"
#include "terrain/profiles/core/ProfileFiles.h"
#include "terrain/tin/TinLog.h"

namespace ov::terrain {
namespace {

// Description and pattern alternate between the bars, and the double bar ends the list. The chosen
// entry is not read back: the format follows from the path alone.
constexpr const char* kFilter =
    "Profil-Datei (*.prf)|*.prf|REB D66 Datei (*.d66)|*.d66| Alle Dateien (*.*)|*.*||";

// The path the user chose; none when cancelled.
std::optional<std::string> choose_file() {
  // FALSE makes this a save dialog, which asks before replacing an existing file, so the writers
  // don't check for one.
  CFileDialog dialog(FALSE, "prf", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kFilter, acad_main_wnd());
  if (dialog.DoModal() != IDOK) return std::nullopt;
  return wide_to_ansi(dialog.GetPathName().GetString());
}

// A separator after the last dot means the dot belongs to a folder: "C:\a.d66\plan" is not REB,
// while "plan.d66" and "plan.D66" both are.
bool is_reb(const std::string& path) {
  const std::size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || path.find_first_of("/\\", dot) != std::string::npos) return false;
  std::string extension = path.substr(dot);
  // The cast keeps umlauts, negative where char is signed, out of toupper, which is undefined for
  // them.
  for (char& c : extension) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return extension == ".D66";
}

// Writes the text in text mode; says so when the file cannot be made.
bool write_text(const std::string& path, const std::string& text) {
  if (ansi_write_text(path.c_str(), text)) return true;
  tell(format_text("Datei %s kann nicht erstellt werden: %s.", path.c_str(),
                   ansi_write_failure(path.c_str()).c_str()),
       profile_dialog::kCaption);
  return false;
}

// True tells the caller to stop before writing.
bool report_overflow(const std::optional<RebOverflow>& overflow) {
  if (!overflow) return false;
  tell(format_text(
           "Der Wert %.3lf passt nicht in die Spalten der REB-Datei.\nDie Datei wird nicht geschrieben.",
           overflow->value),
       profile_dialog::kCaption);
  return true;
}

// A node without a surface gets an empty name, and one without vertices still yields an entry with
// no points.
ProfilePoints points_of(const ProfileNode& node) {
  ProfilePoints points;
  points.surface_name = node.surface ? node.surface->name : "";
  for (const StationVertex* v = node.vertices.get(); v; v = v->next) points.points.push_back({v->x, v->y});
  return points;
}

}  // namespace

// Swaps the last ".d66" and keeps the rest: "plan.d66" becomes "plan.d45".
std::string d45_companion(const std::string& d66_path) {
  const std::size_t at = d66_path.rfind(".d66");
  if (at == std::string::npos) return "RLF3.d45";
  return d66_path.substr(0, at) + ".d45" + d66_path.substr(at + 4);
}

void write_long_profile_file(const ProfileList& profiles) {
  if (profiles.empty()) {
    tell("\nNoch kein Profil interpoliert", profile_dialog::kCaption);
    return;
  }
  const std::optional<std::string> path = choose_file();
  if (!path) return;
  std::vector<ProfilePoints> data;
  for (const ProfileNode& node : profiles) data.push_back(points_of(node));
  std::string text;
  if (is_reb(*path)) {
    std::optional<RebOverflow> overflow;
    text = long_profile_d66(data, &overflow);
    if (report_overflow(overflow)) return;
  } else {
    text = long_profile_prf(data);
  }
  if (write_text(*path, text)) tell("Datei erstellt.", profile_dialog::kCaption);
}

void write_cross_profile_file(const std::vector<CrossProfileRecord>& records) {
  if (records.empty()) {
    tell("\nNoch kein Profil interpoliert", profile_dialog::kCaption);
    return;
  }
  std::vector<CrossProfileData> data;
  for (const CrossProfileRecord& record : records) {
    CrossProfileData one;
    one.station = record.station;
    one.axis = {record.axis[0], record.axis[1]};
    one.left = {record.left[0], record.left[1]};
    one.right = {record.right[0], record.right[1]};
    for (const ProfileNode& node : record.profiles) one.profiles.push_back(points_of(node));
    data.push_back(std::move(one));
  }
  // Looks at the first station only; later ones may be without profiles.
  if (data.front().profiles.empty()) {
    tell("Keine Profile vorhanden!", profile_dialog::kCaption);
    return;
  }
  const std::optional<std::string> path = choose_file();
  if (!path) return;
  if (!is_reb(*path)) {
    if (write_text(*path, cross_profile_prf(data))) tell("Datei erstellt.", profile_dialog::kCaption);
    return;
  }
  std::optional<RebOverflow> overflow;
  const std::string d66 = cross_profile_d66(data, &overflow);
  if (report_overflow(overflow)) return;
  if (!write_text(*path, d66)) return;
  // Stations beyond the six digits of the type 45 lines would shift their
  // columns: then the companion is not written.
  const std::optional<std::string> d45 = cross_profile_d45(data, &overflow);
  // The D66 file is already on disk here, so its success message still follows the refusal of the
  // companion.
  if (!d45) {
    tell(format_text("Station %s passt nicht in die REB-Datenart 45.\nDie Datei %s wird nicht geschrieben.",
                     format_station(overflow ? overflow->value : 0.0).c_str(), d45_companion(*path).c_str()),
         profile_dialog::kCaption);
    tell("Datei erstellt.", profile_dialog::kCaption);
    return;
  }
  if (write_text(d45_companion(*path), *d45)) tell("Datei erstellt.", profile_dialog::kCaption);
}

}  // namespace ov::terrain
