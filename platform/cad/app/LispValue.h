// Values of the host's LISP as the script reader and the function calls see
// them: nil, T, integers, reals, strings, symbols, lists (also dotted
// pairs), entity names and selection sets. A point is a list of two or
// three reals, as in LISP.
//
// Between LISP and C++ functions values travel as result-buffer chains:
// a list becomes RTLB ... RTLE (a dotted pair RTLB a RTDOTE b RTLE), a list
// of two or three reals RTPOINT or RT3DPOINT, an integer RTSHORT (RTLONG
// when it does not fit 16 bits). Buffers with drawing group codes (an
// entity list handed back by a function) read as (code . value) pairs.
#pragma once

#include <cassert>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "platform/cad/ads/ResBuf.h"

namespace ov::lisp {

struct Value {
  enum class Kind : std::uint8_t { Nil, T, Int, Real, String, Symbol, List, Ename, Picks, Void };
  // Set directly only between kinds of the same storage (String and Symbol
  // share their text; Nil, T, Void, Int, Real, Ename and Picks hold none
  // that needs freeing); the factories make the others.
  Kind kind = Kind::Nil;
  bool dotted = false;  // List: the last item is the cdr
  // Only the field of the value's kind is alive: a script's long quoted
  // list is millions of values, each as small as its fields allow. Text and
  // items are reached through text() and items().
  union {
    long integer = 0;           // Int
    double real;                // Real
    std::int64_t name[2];       // Ename, Picks
    std::string text_;          // String, Symbol (upper case)
    std::vector<Value> items_;  // List
  };

  Value() {}
  Value(const Value& other);
  Value(Value&& other) noexcept { construct(std::move(other)); }
  Value& operator=(const Value& other);
  // Through a temporary: other may be part of this value (an item of its
  // list). Inline: a script's long list is moved a value at a time.
  Value& operator=(Value&& other) noexcept {
    if (this != &other) {
      Value taken(std::move(other));
      destroy();
      construct(std::move(taken));
    }
    return *this;
  }
  ~Value() { destroy(); }

  static Value nil() { return {}; }
  static Value t();
  static Value voidValue();
  static Value integerValue(long v);
  static Value realValue(double v);
  static Value string(std::string s);
  static Value symbol(std::string upperName);
  static Value list(std::vector<Value> items, bool dotted = false);
  static Value point(const double p[3], bool threeD = true);

  bool hasText() const { return kind == Kind::String || kind == Kind::Symbol; }
  // A string's or symbol's text; empty for other kinds.
  const std::string& text() const { return hasText() ? text_ : emptyText(); }
  // A list's items; none for other kinds.
  const std::vector<Value>& items() const { return kind == Kind::List ? items_ : noItems(); }
  // The same to change in place: the value must be of that kind.
  std::string& mutableText() {
    assert(hasText());
    return text_;
  }
  std::vector<Value>& mutableItems() {
    assert(kind == Kind::List);
    return items_;
  }

  bool isNil() const { return kind == Kind::Nil || (kind == Kind::List && items_.empty()); }
  bool isNumber() const { return kind == Kind::Int || kind == Kind::Real; }
  double number() const { return kind == Kind::Int ? static_cast<double>(integer) : real; }
  // A list of two or three reals (integers make no point, as in the host).
  bool isPoint() const;

 private:
  static const std::string& emptyText();
  static const std::vector<Value>& noItems();
  // Ends the life of the kind's field (the value is left without one).
  void destroy() noexcept {
    if (hasText())
      text_.~basic_string();
    else if (kind == Kind::List)
      items_.~vector();
  }
  // Starts the field of other's kind from it (this has none alive).
  void construct(const Value& other);
  void construct(Value&& other) noexcept {
    kind = other.kind;
    dotted = other.dotted;
    if (other.hasText())
      new (&text_) std::string(std::move(other.text_));
    else if (other.kind == Kind::List)
      new (&items_) std::vector<Value>(std::move(other.items_));
    else
      std::memcpy(name, other.name, sizeof name);
  }
};

// Appends the buffers of one value to a chain.
void appendToChain(const Value& v, ResBufPtr& head, resbuf*& tail);
// One value as a chain (nil as RTNIL, void as RTVOID).
ResBufPtr toResBuf(const Value& v);
// An argument list: each value after the other (nullptr when empty).
ResBufPtr argumentsToResBuf(const std::vector<Value>& args);
// The same for values the caller gives up (args is left empty): each is
// freed as soon as its buffers are made, so that a long list is never held
// whole twice, as values and as buffers.
ResBufPtr argumentsToResBuf(std::vector<Value>&& args);
// The value a result buffer starts (reads a bracketed list to its RTLE);
// `next` gets the first buffer after it.
Value fromResBuf(const resbuf* rb, const resbuf** next = nullptr);
// A whole chain as one list value (what acedRetList hands back).
Value listFromResBuf(const resbuf* rb);

// The printed form, as the host echoes a value: strings quoted with their
// escapes, reals with up to six significant digits and a decimal point.
std::string print(const Value& v);

}  // namespace ov::lisp
