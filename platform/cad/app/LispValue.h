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

#include <cstdint>
#include <string>
#include <vector>

#include "platform/cad/ads/ResBuf.h"

namespace ov::lisp {

struct Value {
  enum class Kind : std::uint8_t { Nil, T, Int, Real, String, Symbol, List, Ename, Picks, Void };
  Kind kind = Kind::Nil;
  bool dotted = false;  // List: the last item is the cdr
  // Only the field of the value's kind holds a value: a script's long
  // quoted list is millions of values, each as small as its fields allow.
  union {
    long integer = 0;      // Int
    double real;           // Real
    std::int64_t name[2];  // Ename, Picks
  };
  std::string text;          // String, Symbol (upper case)
  std::vector<Value> items;  // List

  static Value nil() { return {}; }
  static Value t();
  static Value voidValue();
  static Value integerValue(long v);
  static Value realValue(double v);
  static Value string(std::string s);
  static Value symbol(std::string upperName);
  static Value list(std::vector<Value> items, bool dotted = false);
  static Value point(const double p[3], bool threeD = true);

  bool isNil() const { return kind == Kind::Nil || (kind == Kind::List && items.empty()); }
  bool isNumber() const { return kind == Kind::Int || kind == Kind::Real; }
  double number() const { return kind == Kind::Int ? static_cast<double>(integer) : real; }
  // A list of two or three reals (integers make no point, as in the host).
  bool isPoint() const;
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
