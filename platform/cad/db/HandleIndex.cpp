#include "platform/cad/db/HandleIndex.h"

#include <algorithm>

namespace ov::db {

namespace {

// A table of at least this many entries is always allowed (512 KB); beyond
// it, the table may be at most four times as long as there are handles.
constexpr std::size_t kSmallTable = std::size_t{1} << 16;

}  // namespace

void HandleIndex::set(std::uint64_t handle, ObjectStub* stub) {
  if (handle >= dense_.size() && stub && !widenFor(handle)) {
    auto [it, added] = sparse_.try_emplace(handle, stub);
    if (added)
      ++count_;
    else
      it->second = stub;
    return;
  }
  if (handle < dense_.size()) {
    ObjectStub*& slot = dense_[handle];
    if (!slot && stub) ++count_;
    if (slot && !stub) --count_;
    slot = stub;
    return;
  }
  count_ -= sparse_.erase(handle);  // removing a handle beyond the table
}

bool HandleIndex::widenFor(std::uint64_t handle) {
  const std::size_t limit = std::max(kSmallTable, 4 * (count_ + 1));
  if (handle >= limit) return false;
  const std::size_t size = std::min(limit, std::max(static_cast<std::size_t>(handle) + 1, 2 * dense_.size()));
  dense_.resize(size, nullptr);
  // Handles the table now covers move into it.
  for (auto it = sparse_.begin(); it != sparse_.end();) {
    if (it->first < size) {
      dense_[it->first] = it->second;
      it = sparse_.erase(it);
    } else {
      ++it;
    }
  }
  return true;
}

}  // namespace ov::db
