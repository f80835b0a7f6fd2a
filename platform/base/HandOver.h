// Passing an object the caller owns to a new owner (a database, a block
// record, a dictionary, a chain) through a call that takes the raw pointer
// and may refuse it.
#pragma once

#include <memory>
#include <utility>

namespace ov {

// Calls give(raw) and answers the object when its new owner kept it (give
// answered true), for the caller to close or use; the new owner is
// responsible for it from then on. A refused object is deleted here and the
// answer is null.
template <class T, class Give>
T* handOver(std::unique_ptr<T> object, Give&& give) {
  T* raw = object.get();
  if (!std::forward<Give>(give)(raw)) return nullptr;  // still ours: deleted with `object`
  return object.release();
}

}  // namespace ov
