#include "terrain/relief/CommandList.h"

#include <charconv>
#include <span>
#include <string>
#include <vector>

#include "platform/win/CodePage.h"
#include "terrain/host/DialogCalls.h"
#include "terrain/host/Dispatcher.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/HostUtilities.h"
#include "terrain/host/ModuleHelp.h"
#include "terrain/host/SystemCalls.h"
#include "terrain/relief/CommandTable.h"
#include "terrain/relief/ReliefShell.h"

namespace ov::terrain {

namespace {

constexpr const char* kDialogName = "ads_app";
constexpr const char* kListKey = "ads_app";
constexpr const char* kVersionKey = "version";
// The list tile's value is read into 80 characters.
constexpr std::size_t kMaxValue = 79;

// The dialog, one line at a time.
constexpr const char* kDialogLines[] = {
    "ads_app : dialog {",
    "  label = \"Geländemodell      \";",
    "  : text { key = \"version\"; value = \"    \"; }",
    "  : list_box { key = \"ads_app\"; is_tab_stop = true; tabs = \"20\"; width = 57; height = 17; }",
    "  : row {",
    "    : retirement_button { label = \"Starten\"; key = \"accept\"; is_default = true; }",
    "    : retirement_button { label = \"Abbruch\"; key = \"cancel\"; is_cancel = true; }",
    "    : button { label = \"Hilfe\"; key = \"help\"; }",
    "  }",
    "}",
};

// What the dialog's actions share with the command: the row shown on each
// list line and the row chosen. Actions are plain functions, so it is
// reached through a pointer that is set while the dialog runs.
struct ListState {
  std::vector<const CommandEntry*> rows;
  const CommandEntry* chosen = nullptr;
};
ListState* g_list = nullptr;

// The row on the list line a tile value names; null for anything else.
const CommandEntry* row_at(const char* value) {
  if (!g_list || !value) return nullptr;
  const std::string_view text(value);
  std::size_t line = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), line);
  if (ec != std::errc() || end != text.data() + text.size() || line >= g_list->rows.size()) return nullptr;
  return g_list->rows[line];
}

void on_help(ads_callback_packet*) { show_help(); }

void on_accept(ads_callback_packet* packet) {
  std::string value;
  ads_get_tile(packet->dialog, kListKey, value);
  if (value.size() > kMaxValue) value.resize(kMaxValue);
  g_list->chosen = row_at(value.c_str());
  ads_done_dialog(packet->dialog, DLGOK);
}

// Any action of the list: help follows the line picked; a double click
// chooses it.
void on_list(ads_callback_packet* packet) {
  const CommandEntry* row = row_at(packet->value);
  if (row) set_current_command_name(row->name);
  if (packet->reason != CBR_DOUBLE_CLICK) return;
  g_list->chosen = row;
  ads_done_dialog(packet->dialog, DLGOK);
}

bool write_dialog_file(const std::string& path) {
  std::string text;
  for (const char* line : kDialogLines) text += std::string(line) + "\n";
  return ansi_write_text(path.c_str(), text);
}

// Fills and runs the dialog; the row chosen, or null.
const CommandEntry* run_list(ads_hdlg dialog, std::span<const CommandEntry> table) {
  ads_set_tile(dialog, kVersionKey, kVersionLine);
  if (ads_start_list(dialog, kListKey, LIST_NEW, 0) != RTNORM) {
    ads_printf("\nFehler im Dialog");
    return nullptr;
  }
  ListState state;
  state.rows.assign(table.size() + 10, nullptr);
  std::size_t line = 0;
  for (const CommandEntry& row : table) {
    if (cp1252CompareNoCase(row.name, "rlf") == 0) continue;
    state.rows[line++] = &row;
    ads_add_list((cp1252Upper(row.name) + "\t" + row.description).c_str());
  }
  ads_end_list();
  set_current_command_name("RELIEF?");
  ads_set_tile(dialog, kListKey, "0");
  ads_action_tile(dialog, "help", on_help);
  ads_action_tile(dialog, "accept", on_accept);
  ads_action_tile(dialog, kListKey, on_list);

  struct Scope {
    ListState* outer;
    ~Scope() { g_list = outer; }
  } scope{g_list};
  g_list = &state;
  int status = DLGCANCEL;
  ads_start_dialog(dialog, &status);
  return status == DLGOK ? state.chosen : nullptr;
}

}  // namespace

int cmd_command_list() {
  std::string folder;
  const std::string path = read_text_variable("TEMPPREFIX", folder) ? folder + kModuleFileStem + ".dc1" : "";
  int file_id = -1;
  // A file that cannot be written cannot be loaded either.
  if (path.empty() || !write_dialog_file(path) || ads_load_dialog(path.c_str(), &file_id) != RTNORM) {
    ads_printf("Kann Hilfedialog nicht öffnen");
    if (!path.empty()) ansi_remove(path.c_str());
    return 0;
  }
  ansi_remove(path.c_str());

  struct Unload {
    int id;
    ~Unload() { ads_unload_dialog(id); }
  } unload{file_id};
  ads_hdlg dialog = nullptr;
  if (ads_new_dialog(kDialogName, file_id, NULLCB, &dialog) != RTNORM) {
    ads_printf("\nKann Dialog nicht starten.");
    return 0;
  }
  const CommandEntry* chosen = run_list(dialog, command_table());
  if (chosen) send_string_to_execute((std::string(chosen->name) + "\n").c_str());
  return 0;
}

}  // namespace ov::terrain
