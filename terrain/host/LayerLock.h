// Layers of the terrain module: the lock that keeps the surfaces' layers
// locked between commands (switched by relief-layer), making a layer like
// the current one, the existence test, and the list of a symbol table's
// entries.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/cad/ads/ResBuf.h"

namespace ov::terrain {

// Whether layer locking is on (off until the registry says otherwise).
bool layer_locking();
void set_layer_locking(bool on);

// Handler of relief-layer: asks whether to switch locking off (when on) or
// on (when off) and stores the choice in the registry.
int cmd_layer_lock();

// With locking on, sets (or clears) the lock flag of an existing layer.
// Commands unlock a surface's layers before changing entities on them and
// lock them again afterwards.
void lock_layer(const char* name);
void unlock_layer(const char* name);
// True when the layer exists and is locked.
bool layer_locked(const char* name);

// The module's own edit of its entities on a layer. The host refuses to
// change or erase an entity on a locked layer, and a surface's layer may be
// locked by the user while the module's locking is off; so the layer is
// unlocked for the edit whatever the switch says, and locked again on
// leaving when it was locked before. (With locking on, the commands lock
// their layers themselves once done, as before.)
class LayerEditScope {
 public:
  explicit LayerEditScope(std::string layer);
  ~LayerEditScope();
  LayerEditScope(const LayerEditScope&) = delete;
  LayerEditScope& operator=(const LayerEditScope&) = delete;

 private:
  std::string layer_;
  bool was_locked_;
};

// True when the drawing has a layer of that name (any letter case).
bool layer_exists(const char* name);

// The colour number the layer table keeps for a layer, negative while the
// layer is off; none when the drawing has no such layer.
std::optional<int> layer_colour_entry(const std::string& layer);
// The colour a layer draws in: its number without the sign that only says
// the layer is off; 7 for a layer the drawing does not have.
int layer_colour(const std::string& layer);

// Creates a layer of that name as a copy of the current layer, thawed, on
// and unlocked; nothing for a name that is no valid symbol name. True when
// the drawing has the layer afterwards (made now or there before).
bool make_layer_like_current(const char* name);
void new_layer_like_current(const char* name);

// The entries of a symbol table: each the host's list of one entry (texts
// in Windows-1252), in the order the table walks them.
struct TblNameList {
  std::string table;
  std::vector<ResBufPtr> entries;
  int count() const { return static_cast<int>(entries.size()); }
};
// Null for no name or an empty table.
std::unique_ptr<TblNameList> tbl_name_list(const char* table);

}  // namespace ov::terrain
