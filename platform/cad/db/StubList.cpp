#include "platform/cad/db/StubList.h"

#include "platform/cad/db/Object.h"

namespace ov::db {

ObjectStub& StubList::append() {
  if ((size_ & (kBlockSize - 1)) == 0) blocks_.push_back(std::make_unique<ObjectStub[]>(kBlockSize));
  ObjectStub& stub = *(*this)[size_];
  stub.index = static_cast<std::uint32_t>(size_);
  ++size_;
  return stub;
}

}  // namespace ov::db
