#include "platform/cad/db/XDataStore.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "platform/cad/ads/ResBuf.h"
#include "platform/cad/db/ObjectMemory.h"
#include "platform/cad/db/XDataRefill.h"

namespace ov::db {

namespace {

// The block, byte by byte: its size; per application the name's length,
// the name, the number of items and their bytes; per item its code and
// kind and the value. Sizes, lengths, counts and integers are written in
// seven-bit groups, low first, the high bit set on every group but the
// last (integers zigzagged, so small negative values stay short); the
// codes of extended data (1000 to 1071) take one byte with the kind in a
// second, other codes a marker byte and two. A survey point's or a
// triangle's data, a few small integers, so takes a byte or three per
// value and the block fits the allocator's smaller sizes: there are
// millions of them.
constexpr std::uint8_t kOtherCode = 0xFF;
constexpr int kFirstXDataCode = 1000;
constexpr int kLastXDataCode = 1071;

template <class T>
void put(std::uint8_t*& at, T value) {
  std::memcpy(at, &value, sizeof(T));
  at += sizeof(T);
}

template <class T>
T get(const std::uint8_t*& at) {
  T value;
  std::memcpy(&value, at, sizeof(T));
  at += sizeof(T);
  return value;
}

std::size_t varintBytes(std::uint64_t value) {
  std::size_t n = 1;
  for (; value >= 0x80; value >>= 7) ++n;
  return n;
}

void putVarint(std::uint8_t*& at, std::uint64_t value) {
  for (; value >= 0x80; value >>= 7) *at++ = static_cast<std::uint8_t>(value | 0x80);
  *at++ = static_cast<std::uint8_t>(value);
}

std::uint64_t getVarint(const std::uint8_t*& at) {
  // Ids and counts of a stored surface take one to three bytes: those are
  // read without the loop.
  const std::uint64_t b0 = at[0];
  if (!(b0 & 0x80)) {
    at += 1;
    return b0;
  }
  const std::uint64_t b1 = at[1];
  std::uint64_t value = (b0 & 0x7F) | (b1 & 0x7F) << 7;
  if (!(b1 & 0x80)) {
    at += 2;
    return value;
  }
  const std::uint64_t b2 = at[2];
  value |= (b2 & 0x7F) << 14;
  at += 3;
  if (!(b2 & 0x80)) return value;
  for (int shift = 21;; shift += 7) {
    const std::uint8_t b = *at++;
    value |= static_cast<std::uint64_t>(b & 0x7F) << shift;
    if (!(b & 0x80)) return value;
  }
}

std::uint64_t zigzag(std::int64_t v) {
  return (static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63);
}

std::int64_t unzigzag(std::uint64_t v) {
  return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1);
}

bool isXDataCode(int code) { return code >= kFirstXDataCode && code <= kLastXDataCode; }

// The bytes putItem writes for a tag (a Tag or a TagView).
template <class Item>
std::size_t itemBytes(const Item& t) {
  const std::size_t head = isXDataCode(t.code) ? 2 : 2 + sizeof t.code;
  switch (t.kind) {
    case TagKind::None:
      return head;
    case TagKind::String:
    case TagKind::Binary:
      return head + varintBytes(t.text.size()) + t.text.size();
    case TagKind::Real:
      return head + sizeof(double);
    case TagKind::Int16:
    case TagKind::Int32:
    case TagKind::Int64:
    case TagKind::Handle:
      return head + varintBytes(zigzag(t.n));
    case TagKind::Point3d:
      return head + 3 * sizeof(double);
    case TagKind::Point2d:
      return head + 2 * sizeof(double);
    case TagKind::Ref:
      return head + sizeof(ObjectStub*);
  }
  return head;
}

// The bytes the host counts for an item: a code of two bytes and the value
// at the size the host's binary form gives it.
std::size_t limitItemSize(TagKind kind, std::size_t textSize) {
  switch (kind) {
    case TagKind::String:
    case TagKind::Binary:
      return 3 + textSize;
    case TagKind::Real:
      return 9;
    case TagKind::Point3d:
    case TagKind::Point2d:
      return 25;
    case TagKind::Int16:
      return 3;
    case TagKind::Int32:
      return 5;
    default:
      return 9;
  }
}

template <class Item>
void putItem(std::uint8_t*& out, const Item& t) {
  if (isXDataCode(t.code)) {
    *out++ = static_cast<std::uint8_t>(t.code - kFirstXDataCode);
  } else {
    *out++ = kOtherCode;
    put(out, t.code);
  }
  *out++ = static_cast<std::uint8_t>(t.kind);
  switch (t.kind) {
    case TagKind::None:
      break;
    case TagKind::String:
    case TagKind::Binary:
      putVarint(out, t.text.size());
      if (!t.text.empty()) std::memcpy(out, t.text.data(), t.text.size());
      out += t.text.size();
      break;
    case TagKind::Real:
      put(out, t.x);
      break;
    case TagKind::Int16:
      putVarint(out, zigzag(static_cast<std::int16_t>(t.n)));
      break;
    case TagKind::Int32:
      putVarint(out, zigzag(static_cast<std::int32_t>(t.n)));
      break;
    case TagKind::Int64:
    case TagKind::Handle:
      putVarint(out, zigzag(t.n));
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

// The item at `at` where it stands (its text not copied).
TagView viewItem(const std::uint8_t*& at) {
  TagView t;
  const std::uint8_t code = *at++;
  t.code = code == kOtherCode ? get<short>(at) : static_cast<short>(kFirstXDataCode + code);
  t.kind = static_cast<TagKind>(*at++);
  switch (t.kind) {
    case TagKind::None:
      break;
    case TagKind::String:
    case TagKind::Binary: {
      const auto size = static_cast<std::size_t>(getVarint(at));
      t.text = std::string_view(reinterpret_cast<const char*>(at), size);
      at += size;
      break;
    }
    case TagKind::Real:
      t.x = get<double>(at);
      break;
    case TagKind::Int16:
    case TagKind::Int32:
    case TagKind::Int64:
    case TagKind::Handle:
      t.n = unzigzag(getVarint(at));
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

Tag getItem(const std::uint8_t*& at) {
  Tag t;
  tagFromView(viewItem(at), t);
  return t;
}

// The item at `at` handed to a sink, as the tag getItem makes of it.
void writeItem(const std::uint8_t*& at, GroupSink& out) {
  const std::uint8_t byte = *at++;
  const int code = byte == kOtherCode ? get<short>(at) : kFirstXDataCode + byte;
  const auto kind = static_cast<TagKind>(*at++);
  switch (kind) {
    case TagKind::None:
      out.marker(code);
      return;
    case TagKind::String:
    case TagKind::Binary: {
      const auto size = static_cast<std::size_t>(getVarint(at));
      const std::string_view bytes(reinterpret_cast<const char*>(at), size);
      at += size;
      if (kind == TagKind::String)
        out.string(code, bytes);
      else
        out.binary(code, bytes);
      return;
    }
    case TagKind::Real:
      out.real(code, get<double>(at));
      return;
    case TagKind::Int16:
    case TagKind::Int32:
    case TagKind::Int64:
      out.integer(code, kind, unzigzag(getVarint(at)));
      return;
    case TagKind::Handle:
      out.handle(code, static_cast<std::uint64_t>(unzigzag(getVarint(at))));
      return;
    case TagKind::Point3d: {
      const double x = get<double>(at), y = get<double>(at), z = get<double>(at);
      out.point(code, kind, x, y, z);
      return;
    }
    case TagKind::Point2d: {
      const double x = get<double>(at), y = get<double>(at);
      out.point(code, kind, x, y, 0.0);
      return;
    }
    case TagKind::Ref:
      out.ref(code, AcDbObjectId(get<ObjectStub*>(at)));
      return;
  }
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
  const auto itemsSize = [](const XDataItems& app) {
    if (app.packed) return app.packedBytes;
    std::size_t size = 0;
    for (std::size_t i = 0; i < app.count; ++i) size += itemBytes(app.items[i]);
    return size;
  };
  // The items' bytes of the first applications (an object mostly has one),
  // so they are summed once.
  std::array<std::size_t, 4> firstSizes{};
  std::size_t content = 0;
  for (std::size_t a = 0; a < apps.size(); ++a) {
    const XDataItems& app = apps[a];
    const std::size_t items = itemsSize(app);
    if (a < firstSizes.size()) firstSizes[a] = items;
    content +=
        varintBytes(app.app.size()) + app.app.size() + varintBytes(app.count) + varintBytes(items) + items;
  }
  // The size counts its own bytes.
  std::size_t total = content + 1;
  while (content + varintBytes(total) != total) total = content + varintBytes(total);
  bytes_ = makeBlock(total);
  std::uint8_t* at = bytes_.get();
  putVarint(at, total);
  for (std::size_t a = 0; a < apps.size(); ++a) {
    const XDataItems& app = apps[a];
    putVarint(at, app.app.size());
    if (!app.app.empty()) std::memcpy(at, app.app.data(), app.app.size());
    at += app.app.size();
    putVarint(at, app.count);
    putVarint(at, a < firstSizes.size() ? firstSizes[a] : itemsSize(app));
    if (app.packed) {
      if (app.packedBytes) std::memcpy(at, app.packed, app.packedBytes);
      at += app.packedBytes;
      continue;
    }
    for (std::size_t i = 0; i < app.count; ++i) putItem(at, app.items[i]);
  }
}

template <class Item>
XDataStore XDataStore::packItems(std::string_view app, const Item* items, std::size_t count,
                                 std::size_t& limit) {
  // The items are written once, into bytes the thread keeps, and copied
  // behind the head once their size is known: sizing them first took as
  // long as writing them.
  thread_local std::vector<std::uint8_t> written(256);
  // Room for any item beside its text: a code of another range, its kind
  // and the widest value, a point.
  constexpr std::size_t kItemRoom = 48;
  limit = 3 + app.size();
  std::size_t itemsSize = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const Item& t = items[i];
    const std::size_t room = itemsSize + t.text.size() + kItemRoom;
    if (written.size() < room) written.resize(std::max(room, 2 * written.size()));
    std::uint8_t* at = written.data() + itemsSize;
    putItem(at, t);
    itemsSize = static_cast<std::size_t>(at - written.data());
    limit += limitItemSize(t.kind, t.text.size());
  }
  XDataStore store;
  const std::size_t content =
      varintBytes(app.size()) + app.size() + varintBytes(count) + varintBytes(itemsSize) + itemsSize;
  std::size_t total = content + 1;
  while (content + varintBytes(total) != total) total = content + varintBytes(total);
  store.bytes_ = makeBlock(total);
  std::uint8_t* at = store.bytes_.get();
  putVarint(at, total);
  putVarint(at, app.size());
  if (!app.empty()) std::memcpy(at, app.data(), app.size());
  at += app.size();
  putVarint(at, count);
  putVarint(at, itemsSize);
  if (itemsSize) std::memcpy(at, written.data(), itemsSize);
  return store;
}

XDataStore XDataStore::packOne(const XDataItems& app, std::size_t& limit) {
  return packItems(app.app, app.items, app.count, limit);
}

XDataStore XDataStore::packOne(std::string_view app, std::span<const TagView> items, std::size_t& limit) {
  return packItems(app, items.data(), items.size(), limit);
}

void XDataStore::Release::operator()(std::uint8_t* bytes) const noexcept {
  const std::uint8_t* at = bytes;
  releaseSmall(bytes, static_cast<std::size_t>(getVarint(at)));
}

std::unique_ptr<std::uint8_t[], XDataStore::Release> XDataStore::makeBlock(std::size_t total) {
  return std::unique_ptr<std::uint8_t[], Release>(static_cast<std::uint8_t*>(allocateSmall(total)));
}

XDataStore::XDataStore(const XDataStore& other) { *this = other; }

XDataStore& XDataStore::operator=(const XDataStore& other) {
  if (this == &other) return *this;
  if (!other.bytes_) {
    bytes_.reset();
    return *this;
  }
  bytes_ = makeBlock(other.size());
  std::memcpy(bytes_.get(), other.bytes_.get(), other.size());
  return *this;
}

std::uint32_t XDataStore::size() const {
  if (!bytes_) return 0;
  const std::uint8_t* at = bytes_.get();
  return static_cast<std::uint32_t>(getVarint(at));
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

void XDataStore::appendPacked(std::vector<XDataItems>& out) const {
  Reader r(*this);
  while (r.nextApp()) {
    out.push_back(XDataItems{r.app(), nullptr, r.itemCount(), r.packedItems(), r.packedBytes()});
    r.skipItems();
  }
}

bool XDataStore::soleApp(XDataItems& out) const {
  // Read as Reader reads the first application, without its state: a
  // walk asks this of every entity.
  if (!bytes_) return false;
  const std::uint8_t* at = bytes_.get();
  const std::uint8_t* const end = at + getVarint(at);
  if (at >= end) return false;
  const auto length = static_cast<std::size_t>(getVarint(at));
  out.app = std::string_view(reinterpret_cast<const char*>(at), length);
  at += length;
  out.items = nullptr;
  out.count = static_cast<std::size_t>(getVarint(at));
  out.packedBytes = static_cast<std::size_t>(getVarint(at));
  out.packed = at;
  return at + out.packedBytes == end;
}

std::size_t XDataStore::limitSize(const XDataItems& app) {
  std::size_t size = 3 + app.app.size();
  if (!app.packed) {
    for (std::size_t i = 0; i < app.count; ++i)
      size += limitItemSize(app.items[i].kind, app.items[i].text.size());
    return size;
  }
  // The packed items walked as getItem reads them, their values skipped.
  const std::uint8_t* at = app.packed;
  for (std::size_t i = 0; i < app.count; ++i) {
    if (*at++ == kOtherCode) at += sizeof(short);
    const auto kind = static_cast<TagKind>(*at++);
    std::size_t text = 0;
    switch (kind) {
      case TagKind::None:
        break;
      case TagKind::String:
      case TagKind::Binary:
        text = static_cast<std::size_t>(getVarint(at));
        at += text;
        break;
      case TagKind::Real:
        at += sizeof(double);
        break;
      case TagKind::Int16:
      case TagKind::Int32:
      case TagKind::Int64:
      case TagKind::Handle:
        getVarint(at);
        break;
      case TagKind::Point3d:
        at += 3 * sizeof(double);
        break;
      case TagKind::Point2d:
        at += 2 * sizeof(double);
        break;
      case TagKind::Ref:
        at += sizeof(ObjectStub*);
        break;
    }
    size += limitItemSize(kind, text);
  }
  return size;
}

XDataStore::Reader::Reader(const XDataStore& store) {
  if (!store.bytes_) return;
  at_ = store.bytes_.get();
  const auto total = static_cast<std::size_t>(getVarint(at_));
  end_ = store.bytes_.get() + total;
}

bool XDataStore::Reader::nextApp() {
  if (at_ >= end_) return false;
  const auto length = static_cast<std::size_t>(getVarint(at_));
  app_ = std::string_view(reinterpret_cast<const char*>(at_), length);
  at_ += length;
  items_ = static_cast<std::uint32_t>(getVarint(at_));
  itemBytes_ = static_cast<std::uint32_t>(getVarint(at_));
  return true;
}

void XDataStore::Reader::appendItems(TagList& out) {
  for (std::uint32_t i = 0; i < items_; ++i) out.push_back(getItem(at_));
}

void XDataStore::Reader::writeItems(GroupSink& out) {
  for (std::uint32_t i = 0; i < items_; ++i) writeItem(at_, out);
}

void XDataStore::Reader::skipItems() { at_ += itemBytes_; }

namespace {

// Reads an item of extended data whose value is a whole number kept as the
// code's own width (1070 as a short, 1071 as a long) or a real kept as a
// real straight from its packed bytes, and moves `at` past it; false, with
// `at` unmoved, for every other item. A stored surface's faces carry
// nothing else, and a reader asks for millions of them: this spares the
// general path's view of the item and its choice of value by code.
bool readPlain(const std::uint8_t*& at, PlainXDataItem& item) {
  // The code less 1000 (kOtherCode lies above every range below) and the
  // host's value kinds of these codes: 1040-1059 reals, 1060-1070 shorts,
  // 1071 a long.
  const std::uint8_t byte = at[0];
  const std::uint8_t* p = at + 2;
  switch (static_cast<TagKind>(at[1])) {
    case TagKind::Int32:
      if (byte != kLastXDataCode - kFirstXDataCode) return false;
      item.whole = static_cast<std::int32_t>(unzigzag(getVarint(p)));
      break;
    case TagKind::Int16:
      if (byte < 60 || byte > 70) return false;
      item.whole = static_cast<short>(unzigzag(getVarint(p)));
      break;
    case TagKind::Real:
      if (byte < 40 || byte > 59) return false;
      item.real = get<double>(p);
      break;
    default:
      return false;
  }
  item.code = static_cast<short>(kFirstXDataCode + byte);
  at = p;
  return true;
}

// The same item written into a result buffer, its value at the code's width.
bool fillPlain(resbuf* rb, const std::uint8_t*& at) {
  PlainXDataItem item;
  if (!readPlain(at, item)) return false;
  rb->restype = item.code;
  if (item.code == kLastXDataCode)
    rb->resval.rlong = item.whole;
  else if (item.code >= 1060)
    rb->resval.rint = static_cast<short>(item.whole);
  else
    rb->resval.rreal = item.real;
  return true;
}

// True for a buffer whose value fillPlain may overwrite: a whole number or
// real of an extended-data code, which owns nothing.
bool holdsPlain(const resbuf* rb) { return rb->restype >= 1040 && rb->restype <= kLastXDataCode; }

// Moves the type and value of a buffer made apart into the chain's own
// buffer and releases the one made apart without its value.
void moveInto(resbuf* rb, resbuf* made) {
  if (!made) {
    rb->restype = static_cast<short>(RTNONE);
    return;
  }
  rb->restype = made->restype;
  rb->resval = made->resval;
  made->restype = static_cast<short>(RTNONE);
  acutRelRb(made);
}

}  // namespace

void XDataStore::Reader::appendResbufs(ResbufChain& chain) {
  // The application's buffers are taken in one go: (1001 . app), then one
  // per item.
  resbuf* const first = ov::rbNewChain(std::size_t{items_} + 1);
  if (!first) {
    skipItems();
    return;
  }
  resbuf* rb = first;
  rb->restype = 1001;
  rb->resval.rstring = ov::rbNewText(app_.data(), std::min(app_.size(), app_.find('\0')));
  const std::uint8_t* at = at_;
  for (std::uint32_t i = 0; i < items_; ++i) {
    rb = rb->rbnext;
    if (!fillPlain(rb, at)) moveInto(rb, tagToResbuf(viewItem(at)));
  }
  at_ = at;
  if (chain.tail)
    chain.tail->rbnext = first;
  else
    chain.head = first;
  chain.tail = rb;
}

std::size_t plainItems(const XDataItems& items, std::span<PlainXDataItem> out) {
  if (items.count == 0 || items.count > out.size()) return 0;
  const std::uint8_t* at = items.packed;
  constexpr std::uint16_t kLongHead =
      (kLastXDataCode - kFirstXDataCode) | static_cast<std::uint16_t>(TagKind::Int32) << 8;
  for (std::size_t i = 0; i < items.count; ++i) {
    PlainXDataItem& item = out[i];
    // A long of 1071, most of a stored surface's items, told by its code
    // and kind at once.
    if ((at[0] | at[1] << 8) == kLongHead) {
      const std::uint8_t* p = at + 2;
      item.code = kLastXDataCode;
      item.whole = static_cast<std::int32_t>(unzigzag(getVarint(p)));
      at = p;
      continue;
    }
    if (!readPlain(at, item)) return 0;
  }
  return items.count;
}

WholeItems::WholeItems(std::span<const short> codes) {
  valid_ = codes.size() <= heads_.size();
  if (!valid_) return;
  count_ = codes.size();
  for (std::size_t i = 0; i < count_; ++i) {
    const int code = codes[i];
    valid_ = valid_ && code >= 1060 && code <= kLastXDataCode;
    const bool isLong = code == kLastXDataCode;
    const auto kind = static_cast<std::uint16_t>(isLong ? TagKind::Int32 : TagKind::Int16);
    // Code and kind as putItem writes them, told at once when read.
    heads_[i] = static_cast<std::uint16_t>((code - kFirstXDataCode) | kind << 8);
    if (!isLong) shorts_ |= 1u << i;
  }
}

bool WholeItems::read(const XDataItems& items, std::int32_t* out) const {
  if (!valid_ || items.count != count_ || !items.packed) return false;
  const std::uint8_t* at = items.packed;
  for (std::size_t i = 0; i < count_; ++i) {
    if ((at[0] | at[1] << 8) != heads_[i]) return false;
    at += 2;
    const auto value = static_cast<std::int32_t>(unzigzag(getVarint(at)));
    out[i] = (shorts_ >> i & 1) ? static_cast<short>(value) : value;
  }
  return at == items.packed + items.packedBytes;
}

bool refillItems(const XDataItems& items, resbuf*& rb) {
  const std::uint8_t* at = items.packed;
  for (std::size_t i = 0; i < items.count; ++i) {
    resbuf* next = rb->rbnext;
    if (!next || !holdsPlain(next) || !fillPlain(next, at)) return false;
    rb = next;
  }
  return true;
}

}  // namespace ov::db
