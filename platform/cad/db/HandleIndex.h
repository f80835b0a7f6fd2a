// The slots of one database by handle. Handles are given out one after the
// other and files mostly number their objects the same way, so the index
// is a table by handle value; only handles far beyond the others (a file's
// odd numbering, the provisional handles of a file being read) go to a
// hash map. A hash map for all of them cost more than the object itself
// held for a simple entity.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace ov::db {

struct ObjectStub;

class HandleIndex {
 public:
  // The slot of a handle, or null.
  ObjectStub* find(std::uint64_t handle) const {
    if (handle < dense_.size()) return dense_[handle];
    if (sparse_.empty()) return nullptr;
    const auto it = sparse_.find(handle);
    return it == sparse_.end() ? nullptr : it->second;
  }
  bool contains(std::uint64_t handle) const { return find(handle) != nullptr; }
  // Sets the slot of a handle (null removes it).
  void set(std::uint64_t handle, ObjectStub* stub);
  void erase(std::uint64_t handle) { set(handle, nullptr); }

 private:
  // Widens the table to take handle when the table would stay dense enough.
  bool widenFor(std::uint64_t handle);

  std::vector<ObjectStub*> dense_;
  std::unordered_map<std::uint64_t, ObjectStub*> sparse_;
  std::size_t count_ = 0;  // handles held (both parts)
};

}  // namespace ov::db
