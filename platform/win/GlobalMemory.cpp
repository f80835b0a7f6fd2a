#include "platform/win/GlobalMemory.h"

#include <map>
#include <memory>
#include <new>
#include <vector>

#include "platform/win/Error.h"

namespace {

struct Block {
  std::vector<unsigned char> bytes;
  int locks = 0;
};

std::map<HGLOBAL, std::unique_ptr<Block>>& blocks() {
  static std::map<HGLOBAL, std::unique_ptr<Block>> instance;
  return instance;
}

Block* findBlock(HGLOBAL h) {
  const auto it = blocks().find(h);
  return it == blocks().end() ? nullptr : it->second.get();
}

}  // namespace

HGLOBAL GlobalAlloc(UINT, std::size_t size) {
  if (size == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto block = std::make_unique<Block>();
  try {
    block->bytes.assign(size, 0);
  } catch (const std::bad_alloc&) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  const HGLOBAL h = block.get();
  blocks().emplace(h, std::move(block));
  return h;
}

LPVOID GlobalLock(HGLOBAL h) {
  Block* b = findBlock(h);
  if (!b) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  ++b->locks;
  return b->bytes.data();
}

BOOL GlobalUnlock(HGLOBAL h) {
  Block* b = findBlock(h);
  if (!b || b->locks == 0) return FALSE;
  return --b->locks > 0 ? TRUE : FALSE;
}

std::size_t GlobalSize(HGLOBAL h) {
  const Block* b = findBlock(h);
  return b ? b->bytes.size() : 0;
}

HGLOBAL GlobalFree(HGLOBAL h) {
  if (!blocks().erase(h)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return h;
  }
  return nullptr;
}

namespace ov {

bool isGlobalBlock(HGLOBAL h) { return findBlock(h) != nullptr; }

}  // namespace ov
