// Extended data read again into a chain of result buffers made before. A
// reader that walks a million entities of one kind, each with a few numbers
// of one application, would otherwise make and release a chain per entity:
// it keeps the chain of the entity before and has it refilled in place
// while the data has the same shape.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

struct resbuf;
class AcDbObject;

namespace ov::db {

struct XDataItems;

// An item of extended data whose value is a whole number or a real, with
// the value a result buffer of its code holds: 1071 a long, 1060 to 1070 a
// short (held here widened), 1040 to 1059 a real.
struct PlainXDataItem {
  short code = 0;
  union {
    std::int32_t whole = 0;
    double real;
  };
};

// Fills `chain`, which an earlier xData(app) answered, in place with the
// object's extended data of `app` (null, empty or "*": every application's):
// afterwards it holds what xData(app) would answer now. That works when the
// data has the chain's shape: the same applications spelled as the chain's
// (1001) groups spell them, each with as many items, every item a whole
// number or a real of an extended-data code (no texts, points or handles).
// False when the shapes differ: the chain is then left with values of no
// meaning (still a chain the caller releases) and xData makes the answer.
bool refillXData(const AcDbObject& object, const char* app, resbuf* chain);

// The packed items of one application written into the buffers behind
// `rb`, one each, rb left on the last; false at the first item or buffer
// that is not a whole number or real of an extended-data code.
bool refillItems(const XDataItems& items, resbuf*& rb);

// The packed items of the object's extended data, when it holds one
// application alone, spelled `app` byte for byte: true, `out` naming them
// in the object's store (valid while the object and its data are). False
// otherwise, and xData answers. A survey point's or a stored triangle's
// data has that shape; a walk over a million of them reads each so.
bool soleXData(const AcDbObject& object, std::string_view app, XDataItems& out);

// The packed items of one application, each plain (see PlainXDataItem),
// read into `out`: their number, or 0 at the first item that is not plain
// or when there are none or more than out.size().
std::size_t plainItems(const XDataItems& items, std::span<PlainXDataItem> out);

// A layout of whole-number items, the codes in order, as a writer always
// stores them (a stored triangle's ids and edge codes): told once, matched
// against the packed items of many objects without telling each item's
// kind. read answers true, the numbers in `out` (a short of 1060 to 1070
// widened as plainItems widens it), when the items are exactly as many,
// each of its code and of the kind a result buffer of that code holds;
// anything else answers false, and the reader takes plainItems or the
// chain as for data of any other shape.
class WholeItems {
 public:
  explicit WholeItems(std::span<const short> codes);
  std::size_t size() const { return count_; }
  bool read(const XDataItems& items, std::int32_t* out) const;

 private:
  std::array<std::uint16_t, 16> heads_{};  // code less 1000 and kind, per item
  std::uint32_t shorts_ = 0;               // bit i: item i is a short
  std::size_t count_ = 0;
  bool valid_ = false;
};

}  // namespace ov::db
