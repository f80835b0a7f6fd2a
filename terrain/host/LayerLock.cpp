/*
 * Reads and changes layers through their symbol table records, and keeps one module-wide switch
 * that decides whether lock_layer and unlock_layer do anything. Both go through set_layer_locked,
 * which tests the switch, to set_lock_flag, which edits the record. LayerEditScope calls
 * set_lock_flag directly and so works with the switch off. A new layer is made by editing a copy
 * of the current layer's entry and handing it to the host.
 */
#include "terrain/host/LayerLock.h"

#include <cstdlib>
#include <cstring>

#include "terrain/host/HostCalls.h"
#include "terrain/host/HostUtilities.h"
#include "terrain/host/RegistrySettings.h"
#include "terrain/host/TerrainHelpers.h"

namespace ov::terrain {

namespace {

constexpr short kFrozen = 1;
constexpr short kLocked = 4;

bool g_layer_locking = false;

// Sets or clears the lock flag of an existing layer through its record.
void set_lock_flag(const char* name, bool locked) {
  if (!name || !*name) return;
  ads_name record;
  if (ads_tblobjname("LAYER", name, record) != RTNORM) return;
  ResBufPtr list(ads_entget(record));
  resbuf* flags = rb_find(70, list.get());
  if (!flags) return;
  const bool isLocked = (flags->resval.rint & kLocked) != 0;
  // Leaves the drawing untouched when the flag already has the wanted state.
  if (isLocked == locked) return;
  // Only the lock bit changes: 1 (frozen) becomes 5 when locked, and 5 goes back to 1.
  flags->resval.rint =
      static_cast<short>(locked ? flags->resval.rint | kLocked : flags->resval.rint & ~kLocked);
  ads_entmod(list.get());
}

void set_layer_locked(const char* name, bool locked) {
  if (g_layer_locking) set_lock_flag(name, locked);
}

}  // namespace

bool layer_locking() { return g_layer_locking; }

void set_layer_locking(bool on) { g_layer_locking = on; }

int cmd_layer_lock() {
  ads_printf("\nLayereinstellung:");
  if (g_layer_locking) {
    if (ask_yes_no("\nLayersperre deaktivieren ? <J>/N;", YesNo::Yes) == YesNo::Yes) g_layer_locking = false;
  } else {
    if (ask_yes_no("\nLayersperre aktivieren ? <J>/N;", YesNo::Yes) == YesNo::Yes) g_layer_locking = true;
  }
  write_layer_lock();
  return 0;
}

void lock_layer(const char* name) { set_layer_locked(name, true); }

void unlock_layer(const char* name) { set_layer_locked(name, false); }

bool layer_locked(const char* name) {
  if (!name || !*name) return false;
  ResBufPtr record(ads_tblsearch("LAYER", name, 0));
  const resbuf* flags = rb_find(70, record.get());
  return flags && (flags->resval.rint & kLocked) != 0;
}

// layer_ is declared before was_locked_, so the name is in place when the lock state is read
// through it; swapping the members would break that.
LayerEditScope::LayerEditScope(std::string layer)
    : layer_(std::move(layer)), was_locked_(layer_locked(layer_.c_str())) {
  if (was_locked_) set_lock_flag(layer_.c_str(), false);
}

LayerEditScope::~LayerEditScope() {
  if (was_locked_) set_lock_flag(layer_.c_str(), true);
}

bool layer_exists(const char* name) {
  if (!name || !*name) return false;
  return ResBufPtr(ads_tblsearch("LAYER", name, 0)) != nullptr;
}

std::optional<int> layer_colour_entry(const std::string& layer) {
  ResBufPtr record(ads_tblsearch("LAYER", layer.c_str(), 0));
  const resbuf* colour = rb_find(62, record.get());
  if (!colour) return std::nullopt;
  return colour->resval.rint;
}

// An entry of -3, a layer that is off, gives 3.
int layer_colour(const std::string& layer) { return std::abs(layer_colour_entry(layer).value_or(7)); }

bool make_layer_like_current(const char* name) {
  if (!name || !*name || !valid_name(name)) return false;
  resbuf clayer{};
  if (ads_getvar("CLAYER", &clayer) != RTNORM || clayer.restype != RTSTR) return false;
  ResBufPtr current(ads_tblsearch("LAYER", clayer.resval.rstring, 0));
  // Freed only now, as the search above still reads the name.
  std::free(clayer.resval.rstring);
  if (!current) return false;
  if (resbuf* flags = rb_find(70, current.get())) {
    flags->resval.rint = static_cast<short>(flags->resval.rint & ~(kFrozen | kLocked));
  }
  // A negative colour means off; -5 becomes 5, so the copy is switched on.
  if (resbuf* colour = rb_find(62, current.get())) {
    if (colour->resval.rint < 0) colour->resval.rint = static_cast<short>(-colour->resval.rint);
  }
  resbuf* layerName = rb_find(2, current.get());
  if (!layerName) return false;
  replace_chain_text(layerName, name);
  // The result is not tested: a layer that already exists counts as success, so the lookup below
  // decides.
  ads_entmake(current.get());
  return layer_exists(name);
}

void new_layer_like_current(const char* name) { make_layer_like_current(name); }

std::unique_ptr<TblNameList> tbl_name_list(const char* table) {
  if (!table || !*table) return nullptr;
  auto list = std::make_unique<TblNameList>();
  // Only the stored name is cut to 35 characters; the walk uses the full one.
  list->table = std::string(table).substr(0, 35);
  // The entries are kept newest first, as the walk pushes them.
  for (ResBufPtr entry(ads_tblnext(table, 1)); entry; entry.reset(ads_tblnext(table, 0))) {
    list->entries.insert(list->entries.begin(), std::move(entry));
  }
  if (list->entries.empty()) return nullptr;
  return list;
}

}  // namespace ov::terrain
