/*
 * Collects the land-use data of a picked area and shows it on the command line and in a dialog.
 * SBDaten asks for an entity until one is hit or the user cancels, and CityPlanUsageRecord then
 * merges the extended data of that entity with the data of the entities its handles name. Printing
 * and dialog both run through kUsageFields, so a field added there appears in both. The merged
 * data lives in memory only and is not written back to the drawing.
 */
#include "cityplan/LandUseData.h"

#include <cstdio>

#include "cityplan/AdsUtil.h"
#include "cityplan/CommandTable.h"
#include "cityplan/Commands.h"
#include "cityplan/GetOvhv.h"
#include "cityplan/LegendConversion.h"
#include "cityplan/SysVarGuard.h"
#include "platform/cad/ed/Output.h"
#include "platform/cad/ed/Selection.h"
#include "platform/cad/ed/View.h"

namespace ov::cityplan {

namespace {

// One field of the record: its key, its printed form and its dialog control.
struct UsageField {
  // Looked up in the unnamed section of the merged data, in either case of letters.
  const char* key;
  // Must contain exactly one %s, since formatUsageRecord passes a single string.
  const char* format;
  int control;
  const char* label;
};

// The order of the rows is the order of the printed lines and of the dialog rows.
constexpr UsageField kUsageFields[] = {
    {"Ebene", "\nEbene: %s", 13016, "Ebene:"},
    {"Nutzung", "\nNutzung: %s", 13001, "Nutzung:"},
    {"Bestand", "\nBestand: %s", 13002, "Bestand:"},
    {"Flurstueck", "\nFlächenNr.:%s", 13003, "Flächennr.:"},
    {"Gemarkung", "\nGemarkung: %s", 13004, "Gemarkung:"},
    {"Flurkarte", "\nFlurkarte: %s", 13005, "Flurkarte:"},
    {"#Flaeche", "\nFläche: %s", 13012, "Fläche"},
    {"#Umfang", "\nUmfang: %s", 13006, "Umfang:"},
    {"Name", "\nName: %s", 13007, "Name:"},
    {"Vorname", "\nVormane: %s", 13008, "Vorname:"},
    {"Strasse", "\nStrasse: %s", 13009, "Straße:"},
    {"PLZ", "\nPlz: %s", 13010, "PLZ:"},
    {"Ort", "\nOrt: %s", 13013, "Ort:"},
    {"Bemerkung1", "\nBemerkung1: %s", 13014, "Bemerkung1:"},
    {"Bemerkung2", "\nBemerkung2: %s", 13015, "Bemerkung2:"},
};

constexpr DWORD kTab = WS_VISIBLE | WS_TABSTOP;

// Adds the entries of an application's data of the entity a handle names.
void mergeFrom(const std::string& handle, const char* application, COVAX_IniFileDwg& target) {
  // An empty handle means that the entity names no such partner, and nothing is added.
  if (handle.empty()) return;
  const COVAX_IniFileDwg source(handle, application);
  if (source.ok()) source.Merge(target);
}

}  // namespace

// ---- the record ---------------------------------------------------------------------------

CityPlanUsageRecord::CityPlanUsageRecord(const ads_name picked) : merged_(picked, kSourceApplication) {
  // The three handles are read before the first merge, because a merged entry replaces one of the
  // same key and could change them. For the same reason the order decides: usage data overrides
  // source data, and where handle1 and handle2 both give "Nutzung" in their usage data, the value
  // from handle2 remains.
  std::string handle, handle1, handle2;
  merged_.GetValue("", "HANDLE", handle);
  merged_.GetValue("", "HANDLE1", handle1);
  merged_.GetValue("", "HANDLE2", handle2);
  mergeFrom(handle1, kSourceApplication, merged_);
  mergeFrom(handle2, kSourceApplication, merged_);
  mergeFrom(handle, kUsageApplication, merged_);
  mergeFrom(handle1, kUsageApplication, merged_);
  mergeFrom(handle2, kUsageApplication, merged_);
}

std::string CityPlanUsageRecord::value(const char* key) const {
  std::string text;
  merged_.GetValue("", key, text);
  return text;
}

std::string formatUsageRecord(const CityPlanUsageRecord& record) {
  std::string out;
  for (const UsageField& field : kUsageFields) {
    const std::string value = record.value(field.key);
    if (value.empty()) continue;
    // The first call only measures. "\nOrt: %s" with "Ulm" gives n = 9; the second call gets size
    // 10, so the closing zero falls on the string's own terminator and the last letter is not cut
    // off.
    const int n = std::snprintf(nullptr, 0, field.format, value.c_str());
    std::string line(static_cast<std::size_t>(n), '\0');
    std::snprintf(line.data(), line.size() + 1, field.format, value.c_str());
    out += line;
  }
  return out;
}

void printUsageRecord(const CityPlanUsageRecord& record) { acedPrompt(formatUsageRecord(record).c_str()); }

// ---- the dialog ---------------------------------------------------------------------------

DlgFlaechenInfo::DlgFlaechenInfo(const CityPlanUsageRecord& record, CWnd* parent)
    : CDialog(kTemplateId, parent), record_(record) {
  SetTemplate("Flächeninformation", 260, 250);
  // Each of the 15 rows takes 14 units, so y ends at 217 and the buttons reach from 221 to 235
  // within the height of 250. More rows need a taller template.
  int y = 7;
  for (const UsageField& field : kUsageFields) {
    AddControl(-1, "Static", field.label, WS_VISIBLE, 7, y + 2, 60, 10);
    // The layer is shown as plain text, the other fields as edit boxes.
    if (field.control == 13016)
      AddControl(field.control, "Static", "", WS_VISIBLE, 70, y + 2, 180, 10);
    else
      AddControl(field.control, "Edit", "", kTab | WS_BORDER | ES_AUTOHSCROLL, 70, y, 180, 12);
    y += 14;
  }
  AddControl(IDOK, "Button", "OK", kTab | BS_DEFPUSHBUTTON, 7, y + 4, 50, 14);
  AddControl(IDCANCEL, "Button", "Abbruch", kTab, 62, y + 4, 50, 14);
  AddControl(kHelp, "Button", "Hilfe", kTab, 117, y + 4, 50, 14);
}

BOOL DlgFlaechenInfo::OnInitDialog() {
  CDialog::OnInitDialog();
  for (const UsageField& field : kUsageFields) {
    // Fields without a value are set to empty text, whereas the printed form leaves them out.
    if (CWnd* control = GetDlgItem(field.control)) control->SetWindowText(record_.value(field.key).c_str());
  }
  return TRUE;
}

BOOL DlgFlaechenInfo::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == kHelp) {
    // GetOvhv takes the help file through its non-const result parameter, so a copy is passed and
    // the member stays unchanged.
    std::string helpFile = helpFile_;
    GetOvhv(15, helpFile, topicFile_.c_str(), topic_.c_str(), topic_);
    // Reports the command as handled, so the base class does not process the help button as well.
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

// ---- the command --------------------------------------------------------------------------

int SBDaten() {
  // Stays open across the prompts and the dialog, and closes on every return path.
  CityPlanSysVarGuard guard(CityPlanSysVarGuard::kConversionCommands);
  const std::string prompt = cityPlanText("objekte_waehlen", nullptr, "Objekte wählen:");
  const std::string retry = cityPlanText("invalid_try_again", nullptr, "\nUngültig! Bitte neuer Versuch!");
  // Cancel leaves at once, a miss prints the retry text and asks again, and a hit ends the command
  // with or without usage data.
  for (;;) {
    acutPrintf("\n");
    ads_name picked;
    ads_point point;
    const int rc = acedEntSel(prompt.c_str(), picked, point);
    if (rc == RTCAN) return 0;
    if (rc == RTNORM) {
      const COVAX_IniFileDwg usage(picked, kUsageApplication);
      if (!usage.sections().empty()) {
        const CityPlanUsageRecord record(picked);
        printUsageRecord(record);
        // Declared before the dialog so that the module's resources are current while it is built
        // and shown, and are switched back after it is destroyed.
        const ModuleResourceScope resources;
        DlgFlaechenInfo dialog(record, CWnd::FromHandle(adsw_acadMainWnd()));
        dialog.DoModal();
        return 0;
      }
    }
    acutPrintf("%s", retry.c_str());
    // A pick of an area without usage record ends the command; a miss asks again.
    if (rc == RTNORM) return 0;
  }
}

}  // namespace ov::cityplan
