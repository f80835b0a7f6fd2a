#include "platform/cad/db/StubList.h"

#include <algorithm>
#include <new>
#include <unordered_map>

#include "platform/cad/db/Object.h"

namespace ov::db {

namespace {

constexpr std::size_t kBlockBytes =
    sizeof(ObjectStub::BlockHead) + ObjectStub::kBlockSize * sizeof(ObjectStub);

// The transient reactors of the few slots that have any. Never destroyed:
// the slots of a database that outlives it (a static one) still end.
std::unordered_map<const ObjectStub*, ObjectReactors>& reactorLists() {
  static auto* lists = new std::unordered_map<const ObjectStub*, ObjectReactors>();
  return *lists;
}

}  // namespace

ObjectStub::~ObjectStub() {
  if (hasReactors) reactorLists().erase(this);
}

const ObjectReactors& ObjectStub::reactors() const {
  static const ObjectReactors none;
  return hasReactors ? reactorLists().find(this)->second : none;
}

ObjectReactors& ObjectStub::reactorsToChange() {
  hasReactors = true;
  return reactorLists()[this];
}

StubList::~StubList() {
  for (ObjectStub* first : blocks_) {
    for (std::size_t i = 0; i < kBlockSize; ++i) first[i].~ObjectStub();
    auto* head = reinterpret_cast<ObjectStub::BlockHead*>(first) - 1;
    head->~BlockHead();
    ::operator delete(head, kBlockBytes);
  }
}

ObjectStub& StubList::append(AcDbDatabase* database) {
  if ((size_ & (kBlockSize - 1)) == 0) {
    // Room for the block's place before the block is made (so that the
    // push cannot fail with the block in hand), grown by doubling: growing
    // it by one place copied the whole list at every block, which for a
    // drawing of millions of objects is a copy per thousand objects of a
    // list as long as the drawing.
    if (blocks_.size() == blocks_.capacity()) blocks_.reserve(std::max<std::size_t>(16, 2 * blocks_.size()));
    void* block = ::operator new(kBlockBytes);
    auto* head = new (block) ObjectStub::BlockHead{database};
    auto* first = reinterpret_cast<ObjectStub*>(head + 1);
    for (std::size_t i = 0; i < kBlockSize; ++i) new (first + i) ObjectStub();
    blocks_.push_back(first);
  }
  ObjectStub& stub = *(*this)[size_];
  stub.index = static_cast<std::uint32_t>(size_);
  ++size_;
  return stub;
}

}  // namespace ov::db
