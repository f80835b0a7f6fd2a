#include "platform/cad/db/StubList.h"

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
    blocks_.reserve(blocks_.size() + 1);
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
