// The extended data of one object, packed into one block of bytes. Objects
// by the hundred thousand carry a few items each (a survey point's id,
// number and code); held as a list of tags per application, each item took
// a tag of 80 bytes and each object two more blocks, more than the object
// itself. Packed, a point's data takes about forty bytes in one block.
//
// The block: per application its name and its items; per item the group
// code, the kind and the value at its own size (texts with their length,
// references as the id itself). Reading gives tags again, equal to those
// stored.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cad/db/GroupSink.h"
#include "platform/cad/db/Tag.h"

struct resbuf;

namespace ov::db {

// The extended data of one registered application.
struct XDataApp {
  std::string app;  // the name as the writer spelled it
  TagList items;    // the items after (1001 . app)
};

// The items of one application as they stand in a list (not copied), or,
// when packed is set, as they stand packed in a block: count items in
// packedBytes bytes, copied as they are.
struct XDataItems {
  std::string_view app;
  const Tag* items = nullptr;
  std::size_t count = 0;
  const std::uint8_t* packed = nullptr;
  std::size_t packedBytes = 0;
};

class XDataStore {
 public:
  XDataStore() = default;
  explicit XDataStore(const std::vector<XDataApp>& apps);
  // Packs the items where they stand, in one block of the exact size.
  explicit XDataStore(const std::vector<XDataItems>& apps);
  // One application's items (not packed) as the list constructor packs
  // them, in two passes over the items instead of one per question asked:
  // a drawing's read gives each new object one application's data. limit
  // is set to the application's limitSize.
  static XDataStore packOne(const XDataItems& app, std::size_t& limit);
  // The same for items given as views (their texts where they stand).
  static XDataStore packOne(std::string_view app, std::span<const TagView> items, std::size_t& limit);
  XDataStore(const XDataStore& other);
  XDataStore& operator=(const XDataStore& other);
  XDataStore(XDataStore&&) noexcept = default;
  XDataStore& operator=(XDataStore&&) noexcept = default;

  bool empty() const { return !bytes_; }
  // The applications in order, each with its items.
  std::vector<XDataApp> apps() const;
  // The names of the applications in order.
  std::vector<std::string_view> appNames() const;
  // The number of items of all applications and of applications.
  std::size_t tagCount() const;
  // Appends every application with its items as they stand packed (valid
  // while this block is): a change of some applications takes the others
  // over without unpacking them.
  void appendPacked(std::vector<XDataItems>& out) const;
  // The one application the block holds with its items as they stand
  // packed; false when it holds none or several. A walk over a surface's
  // entities, each with a few numbers of one application, reads them
  // straight from there.
  bool soleApp(XDataItems& out) const;
  // The bytes the host counts against its limit of extended data per
  // object for one application: its name and its items.
  static std::size_t limitSize(const XDataItems& app);
  // Appends (1001 . app) and the items of every application that wanted
  // accepts, in order.
  template <class Wanted>
  void appendTags(TagList& out, Wanted&& wanted) const {
    Reader r(*this);
    while (r.nextApp()) {
      if (!wanted(r.app())) {
        r.skipItems();
        continue;
      }
      out.push_back(Tag::string(1001, std::string(r.app())));
      r.appendItems(out);
    }
  }
  // The same groups handed to a sink straight from the packed bytes, without
  // making their tags (a drawing's save).
  template <class Wanted>
  void writeTo(GroupSink& out, Wanted&& wanted) const {
    Reader r(*this);
    while (r.nextApp()) {
      if (!wanted(r.app())) {
        r.skipItems();
        continue;
      }
      out.string(1001, r.app());
      r.writeItems(out);
    }
  }
  // The extended data of every application that wanted accepts as one
  // chain of result buffers, (1001 . app) and its items, made straight from
  // the packed bytes: what an object's xData answers, the same buffers the
  // tags would give, without a tag per item. Null when none is wanted.
  template <class Wanted>
  resbuf* toResbuf(Wanted&& wanted) const {
    Reader r(*this);
    ResbufChain chain;
    while (r.nextApp()) {
      if (!wanted(r.app())) {
        r.skipItems();
        continue;
      }
      r.appendResbufs(chain);
    }
    return chain.head;
  }
  void clear() { bytes_.reset(); }
  // The same applications with the same items (bytes compared).
  bool operator==(const XDataStore& other) const;

 private:
  struct ResbufChain {
    resbuf* head = nullptr;
    resbuf* tail = nullptr;
  };

  class Reader {
   public:
    explicit Reader(const XDataStore& store);
    bool nextApp();
    std::string_view app() const { return app_; }
    std::size_t itemCount() const { return items_; }
    // The current application's items as packed, before they are read.
    const std::uint8_t* packedItems() const { return at_; }
    std::size_t packedBytes() const { return itemBytes_; }
    void appendItems(TagList& out);
    void writeItems(GroupSink& out);
    // Appends (1001 . app) and the application's items.
    void appendResbufs(ResbufChain& chain);
    void skipItems();

   private:
    const std::uint8_t* at_ = nullptr;
    const std::uint8_t* end_ = nullptr;
    std::string_view app_;
    std::uint32_t items_ = 0;
    std::uint32_t itemBytes_ = 0;
  };

  std::uint32_t size() const;

  // What packOne makes, for items of either form.
  template <class Item>
  static XDataStore packItems(std::string_view app, const Item* items, std::size_t count, std::size_t& limit);

  // Gives a block back to the small-block regions (its size is its first bytes).
  struct Release {
    void operator()(std::uint8_t* bytes) const noexcept;
  };
  // A block of `total` bytes from the small-block regions.
  static std::unique_ptr<std::uint8_t[], Release> makeBlock(std::size_t total);

  std::unique_ptr<std::uint8_t[], Release> bytes_;  // null when there is no data; else its size first
};

}  // namespace ov::db
