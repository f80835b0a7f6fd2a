#include "platform/base/MemoryRequests.h"

#include <cstdio>
#include <cstdlib>
#include <new>

namespace ov {

namespace {

thread_local std::size_t t_refused = 0;

}  // namespace

std::size_t refusedMemoryRequest() { return t_refused; }

void noteRefusedMemoryRequest(std::size_t bytes) { t_refused = bytes; }

void clearRefusedMemoryRequest() { t_refused = 0; }

bool operatorNewNotesRefusals() {
#if defined(__SANITIZE_ADDRESS__)
  return false;
#else
  return true;
#endif
}

std::string memorySizeText(std::size_t bytes) {
  static const char* const kUnits[] = {"KB", "MB", "GB", "TB", "PB", "EB"};
  if (bytes < 1024) return std::to_string(bytes) + " Byte";
  double value = static_cast<double>(bytes) / 1024.0;
  std::size_t unit = 0;
  while (value >= 1024.0 && unit + 1 < std::size(kUnits)) {
    value /= 1024.0;
    ++unit;
  }
  char text[32];
  if (value < 10.0 && value != static_cast<double>(static_cast<int>(value))) {
    std::snprintf(text, sizeof text, "%.1f %s", value, kUnits[unit]);
    for (char* c = text; *c; ++c)
      if (*c == '.') *c = ',';
  } else {
    std::snprintf(text, sizeof text, "%.0f %s", value, kUnits[unit]);
  }
  return text;
}

}  // namespace ov

#if !defined(__SANITIZE_ADDRESS__)
// The program's operator new: the standard one's loop (ask, call the new
// handler, ask again), noting the size before it gives up. The array form
// and the no-throw forms of the run-time library call this one; operator
// delete stays the library's, which frees what malloc gave.
void* operator new(std::size_t bytes) {
  const std::size_t asked = bytes == 0 ? 1 : bytes;
  for (;;) {
    if (void* block = std::malloc(asked)) return block;
    const std::new_handler handler = std::get_new_handler();
    if (!handler) {
      ov::noteRefusedMemoryRequest(bytes);
      throw std::bad_alloc();
    }
    handler();
  }
}

// The aligned form likewise (the library's aligned operator delete frees
// what aligned_alloc gave).
void* operator new(std::size_t bytes, std::align_val_t alignment) {
  std::size_t align = static_cast<std::size_t>(alignment);
  if (align < sizeof(void*)) align = sizeof(void*);
  // aligned_alloc takes whole multiples of the alignment.
  const std::size_t asked = bytes == 0 ? align : (bytes + align - 1) / align * align;
  for (;;) {
    if (void* block = asked >= bytes ? std::aligned_alloc(align, asked) : nullptr) return block;
    const std::new_handler handler = std::get_new_handler();
    if (!handler) {
      ov::noteRefusedMemoryRequest(bytes);
      throw std::bad_alloc();
    }
    handler();
  }
}
#endif
