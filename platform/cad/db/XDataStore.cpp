#include "platform/cad/db/XDataStore.h"

#include <cstring>

namespace ov::db {

namespace {

template <class T>
void put(std::uint8_t*& at, T value) {
  std::memcpy(at, &value, sizeof(T));
  at += sizeof(T);
}

void putBytes(std::uint8_t*& at, std::string_view text) {
  put(at, static_cast<std::uint32_t>(text.size()));
  if (!text.empty()) std::memcpy(at, text.data(), text.size());
  at += text.size();
}

template <class T>
T get(const std::uint8_t*& at) {
  T value;
  std::memcpy(&value, at, sizeof(T));
  at += sizeof(T);
  return value;
}

std::string getBytes(const std::uint8_t*& at) {
  const auto size = get<std::uint32_t>(at);
  std::string text(reinterpret_cast<const char*>(at), size);
  at += size;
  return text;
}

// The bytes putItem writes for a tag.
std::size_t itemBytes(const Tag& t) {
  const std::size_t head = sizeof t.code + 1;
  switch (t.kind) {
    case TagKind::None:
      return head;
    case TagKind::String:
    case TagKind::Binary:
      return head + sizeof(std::uint32_t) + t.text.size();
    case TagKind::Real:
      return head + sizeof(double);
    case TagKind::Int16:
      return head + sizeof(std::int16_t);
    case TagKind::Int32:
      return head + sizeof(std::int32_t);
    case TagKind::Int64:
    case TagKind::Handle:
      return head + sizeof(std::int64_t);
    case TagKind::Point3d:
      return head + 3 * sizeof(double);
    case TagKind::Point2d:
      return head + 2 * sizeof(double);
    case TagKind::Ref:
      return head + sizeof(ObjectStub*);
  }
  return head;
}

void putItem(std::uint8_t*& out, const Tag& t) {
  put(out, t.code);
  put(out, static_cast<std::uint8_t>(t.kind));
  switch (t.kind) {
    case TagKind::None:
      break;
    case TagKind::String:
    case TagKind::Binary:
      putBytes(out, t.text);
      break;
    case TagKind::Real:
      put(out, t.x);
      break;
    case TagKind::Int16:
      put(out, static_cast<std::int16_t>(t.n));
      break;
    case TagKind::Int32:
      put(out, static_cast<std::int32_t>(t.n));
      break;
    case TagKind::Int64:
    case TagKind::Handle:
      put(out, t.n);
      break;
    case TagKind::Point3d:
      put(out, t.x);
      put(out, t.y);
      put(out, t.z);
      break;
    case TagKind::Point2d:
      put(out, t.x);
      put(out, t.y);
      break;
    case TagKind::Ref:
      put(out, t.id.stub());
      break;
  }
}

Tag getItem(const std::uint8_t*& at) {
  Tag t;
  t.code = get<short>(at);
  t.kind = static_cast<TagKind>(get<std::uint8_t>(at));
  switch (t.kind) {
    case TagKind::None:
      break;
    case TagKind::String:
    case TagKind::Binary:
      t.text = getBytes(at);
      break;
    case TagKind::Real:
      t.x = get<double>(at);
      break;
    case TagKind::Int16:
      t.n = get<std::int16_t>(at);
      break;
    case TagKind::Int32:
      t.n = get<std::int32_t>(at);
      break;
    case TagKind::Int64:
    case TagKind::Handle:
      t.n = get<std::int64_t>(at);
      break;
    case TagKind::Point3d:
      t.x = get<double>(at), t.y = get<double>(at), t.z = get<double>(at);
      break;
    case TagKind::Point2d:
      t.x = get<double>(at), t.y = get<double>(at);
      break;
    case TagKind::Ref:
      t.id = AcDbObjectId(get<ObjectStub*>(at));
      break;
  }
  return t;
}

}  // namespace

XDataStore::XDataStore(const std::vector<XDataApp>& apps) {
  std::vector<XDataItems> items;
  items.reserve(apps.size());
  for (const XDataApp& a : apps) items.push_back(XDataItems{a.app, a.items.data(), a.items.size()});
  *this = XDataStore(items);
}

XDataStore::XDataStore(const std::vector<XDataItems>& apps) {
  if (apps.empty()) return;
  std::size_t total = sizeof(std::uint32_t);
  for (const XDataItems& a : apps) {
    total += sizeof(std::uint16_t) + a.app.size() + 2 * sizeof(std::uint32_t);
    for (std::size_t i = 0; i < a.count; ++i) total += itemBytes(a.items[i]);
  }
  bytes_ = std::make_unique_for_overwrite<std::uint8_t[]>(total);
  std::uint8_t* at = bytes_.get();
  put(at, static_cast<std::uint32_t>(total));
  for (const XDataItems& a : apps) {
    put(at, static_cast<std::uint16_t>(a.app.size()));
    if (!a.app.empty()) std::memcpy(at, a.app.data(), a.app.size());
    at += a.app.size();
    put(at, static_cast<std::uint32_t>(a.count));
    std::uint8_t* sizeAt = at;
    put(at, std::uint32_t{0});
    for (std::size_t i = 0; i < a.count; ++i) putItem(at, a.items[i]);
    const auto itemBytes = static_cast<std::uint32_t>(at - sizeAt - sizeof(std::uint32_t));
    std::memcpy(sizeAt, &itemBytes, sizeof itemBytes);
  }
}

XDataStore::XDataStore(const XDataStore& other) { *this = other; }

XDataStore& XDataStore::operator=(const XDataStore& other) {
  if (this == &other) return *this;
  if (!other.bytes_) {
    bytes_.reset();
    return *this;
  }
  bytes_ = std::make_unique_for_overwrite<std::uint8_t[]>(other.size());
  std::memcpy(bytes_.get(), other.bytes_.get(), other.size());
  return *this;
}

std::uint32_t XDataStore::size() const {
  if (!bytes_) return 0;
  std::uint32_t total;
  std::memcpy(&total, bytes_.get(), sizeof total);
  return total;
}

bool XDataStore::operator==(const XDataStore& other) const {
  return size() == other.size() && (!bytes_ || std::memcmp(bytes_.get(), other.bytes_.get(), size()) == 0);
}

std::vector<XDataApp> XDataStore::apps() const {
  std::vector<XDataApp> out;
  Reader r(*this);
  while (r.nextApp()) {
    XDataApp& a = out.emplace_back();
    a.app = r.app();
    a.items.reserve(r.itemCount());
    r.appendItems(a.items);
  }
  return out;
}

std::vector<std::string_view> XDataStore::appNames() const {
  std::vector<std::string_view> out;
  Reader r(*this);
  while (r.nextApp()) {
    out.push_back(r.app());
    r.skipItems();
  }
  return out;
}

std::size_t XDataStore::tagCount() const {
  std::size_t count = 0;
  Reader r(*this);
  while (r.nextApp()) {
    count += 1 + r.itemCount();
    r.skipItems();
  }
  return count;
}

XDataStore::Reader::Reader(const XDataStore& store) {
  if (!store.bytes_) return;
  at_ = store.bytes_.get() + sizeof(std::uint32_t);
  end_ = store.bytes_.get() + store.size();
}

bool XDataStore::Reader::nextApp() {
  if (at_ >= end_) return false;
  const auto length = get<std::uint16_t>(at_);
  app_ = std::string_view(reinterpret_cast<const char*>(at_), length);
  at_ += length;
  items_ = get<std::uint32_t>(at_);
  itemBytes_ = get<std::uint32_t>(at_);
  return true;
}

void XDataStore::Reader::appendItems(TagList& out) {
  for (std::uint32_t i = 0; i < items_; ++i) out.push_back(getItem(at_));
}

void XDataStore::Reader::skipItems() { at_ += itemBytes_; }

}  // namespace ov::db
