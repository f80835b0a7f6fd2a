#include "platform/cad/db/XDataStore.h"

#include <cstring>

namespace ov::db {

namespace {

template <class T>
void put(std::vector<std::uint8_t>& out, T value) {
  const std::size_t at = out.size();
  out.resize(at + sizeof(T));
  std::memcpy(out.data() + at, &value, sizeof(T));
}

void putBytes(std::vector<std::uint8_t>& out, std::string_view text) {
  put(out, static_cast<std::uint32_t>(text.size()));
  out.insert(out.end(), text.begin(), text.end());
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

void putItem(std::vector<std::uint8_t>& out, const Tag& t) {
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
  if (apps.empty()) return;
  std::vector<std::uint8_t> out;
  put(out, std::uint32_t{0});
  for (const XDataApp& a : apps) {
    put(out, static_cast<std::uint16_t>(a.app.size()));
    out.insert(out.end(), a.app.begin(), a.app.end());
    put(out, static_cast<std::uint32_t>(a.items.size()));
    const std::size_t sizeAt = out.size();
    put(out, std::uint32_t{0});
    for (const Tag& t : a.items) putItem(out, t);
    const auto itemBytes = static_cast<std::uint32_t>(out.size() - sizeAt - sizeof(std::uint32_t));
    std::memcpy(out.data() + sizeAt, &itemBytes, sizeof itemBytes);
  }
  const auto total = static_cast<std::uint32_t>(out.size());
  std::memcpy(out.data(), &total, sizeof total);
  bytes_ = std::make_unique_for_overwrite<std::uint8_t[]>(out.size());
  std::memcpy(bytes_.get(), out.data(), out.size());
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
