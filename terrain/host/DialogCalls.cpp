#include "terrain/host/DialogCalls.h"

#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/cad/ed/Documents.h"
#include "terrain/host/HostArgs.h"
#include "terrain/host/HostCalls.h"

namespace ov::terrain {

namespace {

// The module's actions, by dialog and key (in the host's form; "" for the
// dialog's default action). The host calls action_thunk, which finds the
// module's action and hands it the packet with the value in ANSI.
std::map<std::pair<ads_hdlg, std::string>, CLIENTFUNC> g_dialog_actions;

void forget_actions(ads_hdlg hdlg) {
  std::erase_if(g_dialog_actions, [&](const auto& entry) { return entry.first.first == hdlg; });
}

void action_thunk(ads_callback_packet* packet) {
  std::vector<char> key(2000);
  if (acedGetAttrString(packet->tile, "key", key.data(), static_cast<int>(key.size())) != RTNORM)
    key[0] = '\0';
  auto it = g_dialog_actions.find({packet->dialog, key.data()});
  if (it == g_dialog_actions.end()) it = g_dialog_actions.find({packet->dialog, std::string()});
  if (it == g_dialog_actions.end()) return;
  std::string value = wide_to_ansi(packet->value ? packet->value : "");
  ads_callback_packet ansi = *packet;
  ansi.value = value.data();
  it->second(&ansi);
}

}  // namespace

int ads_load_dialog(const char* dclfile, int* dcl_id) {
  return acedLoadDialog(WideArg(dclfile).get(), dcl_id);
}

int ads_unload_dialog(int dcl_id) { return acedUnloadDialog(dcl_id); }

int ads_new_dialog(const char* dlgname, int dcl_id, CLIENTFUNC def_callback, ads_hdlg* hdlg) {
  const int rc = acedNewDialog(WideArg(dlgname).get(), dcl_id, def_callback ? action_thunk : NULLCB, hdlg);
  if (rc != RTNORM) return rc;
  // A handle may come again after its dialog has gone: drop what it had.
  forget_actions(*hdlg);
  if (def_callback) g_dialog_actions[{*hdlg, std::string()}] = def_callback;
  return rc;
}

int ads_start_dialog(ads_hdlg hdlg, int* status) {
  struct Forget {
    ads_hdlg hdlg;
    ~Forget() { forget_actions(hdlg); }
  } forget{hdlg};
  return acedStartDialog(hdlg, status);
}

int ads_done_dialog(ads_hdlg hdlg, int status) { return acedDoneDialog(hdlg, status); }

int ads_set_tile(ads_hdlg hdlg, const char* key, const char* value) {
  return acedSetTile(hdlg, WideArg(key).get(), WideArg(value).get());
}

int ads_get_tile(ads_hdlg hdlg, const char* key, std::string& value) {
  const WideArg wideKey(key);
  // The host cuts at its buffer's end, never within a character: room for
  // more than a character past the text means nothing was cut.
  for (std::size_t size = 256;; size *= 4) {
    std::vector<char> buffer(size);
    const int rc = acedGetTile(hdlg, wideKey.get(), buffer.data(), static_cast<int>(size));
    if (rc != RTNORM) {
      value.clear();
      return rc;
    }
    if (std::strlen(buffer.data()) + 4 < size) {
      value = wide_to_ansi(buffer.data());
      return rc;
    }
  }
}

int ads_action_tile(ads_hdlg hdlg, const char* key, CLIENTFUNC tilefunc) {
  const std::string wideKey = ansi_to_wide(key ? key : "");
  const int rc = acedActionTile(hdlg, key ? wideKey.c_str() : nullptr, tilefunc ? action_thunk : NULLCB);
  if (rc != RTNORM) return rc;
  if (tilefunc)
    g_dialog_actions[{hdlg, wideKey}] = tilefunc;
  else
    g_dialog_actions.erase({hdlg, wideKey});
  return rc;
}

int ads_start_list(ads_hdlg hdlg, const char* key, short operation, short index) {
  return acedStartList(hdlg, WideArg(key).get(), operation, index);
}

int ads_add_list(const char* item) { return acedAddList(WideArg(item).get()); }

int ads_end_list() { return acedEndList(); }

bool send_string_to_execute(const char* text) {
  AcApDocument* doc = acDocManager->curDocument();
  if (!doc || !text) return false;
  return acDocManager->sendStringToExecute(doc, ansi_to_wide(text).c_str(), false, true, true) == Acad::eOk;
}

}  // namespace ov::terrain
