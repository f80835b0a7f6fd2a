/*
 * Implements the LISP value: its copying and making, its conversion to and from chains of result
 * buffers, and its printed form. The kind tells which of the members sharing a value's storage is
 * live, so code that changes the kind must also build or destroy the matching member. Writing and
 * reading chains are recursive and mirror each other, with brackets around lists and a dot marker
 * before the last item of a dotted one. The way through buffers loses some distinctions: symbols
 * come back as strings and empty lists as nil.
 */
#include "platform/cad/app/LispValue.h"

#include <cassert>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <new>

namespace ov::lisp {

Value::Value(const Value& other) { construct(other); }

// Through a temporary, as the move.
Value& Value::operator=(const Value& other) {
  // The copy is made before the old content is destroyed, because other may be an item of this
  // very list, as in v = v.items()[0], and would go with it. If copying throws, the old value is
  // still whole.
  if (this != &other) {
    Value copy(other);
    destroy();
    construct(std::move(copy));
  }
  return *this;
}

void Value::construct(const Value& other) {
  // Expects storage without a live string or vector: anything still there would be overwritten
  // without being freed.
  kind = other.kind;
  dotted = other.dotted;
  if (other.hasText())
    new (&text_) std::string(other.text_);
  else if (other.kind == Kind::List)
    new (&items_) std::vector<Value>(other.items_);
  else
    std::memcpy(name, other.name, sizeof name);
}

const std::string& Value::emptyText() {
  // Built on first use and shared from then on, so a reference to it doesn't depend on any one
  // value's lifetime.
  static const std::string empty;
  return empty;
}

const std::vector<Value>& Value::noItems() {
  static const std::vector<Value> none;
  return none;
}

Value Value::t() {
  Value v;
  v.kind = Kind::T;
  return v;
}

Value Value::voidValue() {
  Value v;
  v.kind = Kind::Void;
  return v;
}

Value Value::integerValue(long i) {
  Value v;
  v.kind = Kind::Int;
  v.integer = i;
  return v;
}

Value Value::realValue(double r) {
  Value v;
  v.kind = Kind::Real;
  v.real = r;
  return v;
}

Value Value::string(std::string s) {
  Value v;
  new (&v.text_) std::string(std::move(s));
  // Set after the string is built, so the kind never claims a member that doesn't exist yet. The
  // other makers of strings and lists keep the same order.
  v.kind = Kind::String;
  return v;
}

Value Value::symbol(std::string upperName) {
  Value v;
  // Stored as given; the caller must have put the name in upper case.
  new (&v.text_) std::string(std::move(upperName));
  v.kind = Kind::Symbol;
  return v;
}

Value Value::list(std::vector<Value> items, bool dotted) {
  Value v;
  new (&v.items_) std::vector<Value>(std::move(items));
  v.kind = Kind::List;
  // In a dotted list the last item is the part after the dot: (1 . 2) is the items 1 and 2 with
  // dotted set.
  v.dotted = dotted;
  return v;
}

Value Value::point(const double p[3], bool threeD) {
  std::vector<Value> items{realValue(p[0]), realValue(p[1])};
  // p[2] is read only for a 3D point, so two numbers are enough otherwise.
  if (threeD) items.push_back(realValue(p[2]));
  return list(std::move(items));
}

bool Value::isPoint() const {
  // Exactly two or three reals without a dot: (1.0 2.0) is a point, while (1 2) with integers is
  // an ordinary list and keeps its brackets in a chain.
  if (kind != Kind::List || dotted || items_.size() < 2 || items_.size() > 3) return false;
  for (const Value& item : items_)
    if (item.kind != Kind::Real) return false;
  return true;
}

namespace {

void push(ResBufPtr& head, resbuf*& tail, resbuf* rb) {
  // head owns the chain and tail just points at its end; tail is not read while head is empty. rb
  // must be a single buffer, since it becomes the new end.
  if (!head)
    head.reset(rb);
  else
    tail->rbnext = rb;
  tail = rb;
}

Value valueOfGroup(const resbuf* rb) {
  // A group becomes an association list entry with its code in front, dotted for single values:
  // code 8 with text "A" gives (8 . "A").
  const Value code = Value::integerValue(rb->restype);
  switch (rbValueKind(rb->restype)) {
    case RbValue::Real:
      return Value::list({code, Value::realValue(rb->resval.rreal)}, true);
    case RbValue::Point: {
      Value v = Value::point(rb->resval.rpoint);
      // Points are not dotted: the code goes before the coordinates, as in (10 1.0 2.0 3.0).
      v.mutableItems().insert(v.mutableItems().begin(), code);
      return v;
    }
    case RbValue::Short:
      return Value::list({code, Value::integerValue(rb->resval.rint)}, true);
    case RbValue::Long:
      return Value::list({code, Value::integerValue(rb->resval.rlong)}, true);
    case RbValue::Int64:
      return Value::list({code, Value::integerValue(static_cast<long>(rb->resval.mnLong))}, true);
    case RbValue::String:
    case RbValue::Handle:
      return Value::list({code, Value::string(rb->resval.rstring ? rb->resval.rstring : "")}, true);
    case RbValue::Name: {
      Value name;
      name.kind = Value::Kind::Ename;
      name.name[0] = rb->resval.rlname[0];
      name.name[1] = rb->resval.rlname[1];
      return Value::list({code, name}, true);
    }
    case RbValue::Binary:
      // Built with an explicit length, so zero bytes within the data are kept; a null buffer gives
      // an empty string.
      return Value::list(
          {code, Value::string(std::string(rb->resval.rbinary.buf ? rb->resval.rbinary.buf : "",
                                           rb->resval.rbinary.buf ? rb->resval.rbinary.clen : 0))},
          true);
    case RbValue::None:
      break;
  }
  return Value::list({code});
}

std::string printReal(double r) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.6g", r);
  std::string s = buf;
  // Splits off the exponent so that the ".0" marking a real goes before it: 2 prints as 2.0, and
  // 1e+20 as 1.0e+20. Infinity and NaN stay as they are.
  const auto e = s.find('e');
  const std::string mantissa = s.substr(0, e);
  if (mantissa.find('.') == std::string::npos && mantissa.find("inf") == std::string::npos &&
      mantissa.find("nan") == std::string::npos)
    s.insert(mantissa.size(), ".0");
  return s;
}

std::string printString(const std::string& s) {
  std::string out = "\"";
  // Unsigned, so bytes from 128 up, as in UTF-8 text, aren't negative and don't fall under the
  // control character test below.
  for (unsigned char c : s) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\r':
        out += "\\r";
        break;
      case 27:
        out += "\\e";
        break;
      default:
        if (c < 32) {
          char buf[8];
          // Three octal digits in every case, so byte 7 followed by the digit 1 prints as \0071
          // and the two remain distinct.
          std::snprintf(buf, sizeof buf, "\\%03o", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

}  // namespace

void appendToChain(const Value& v, ResBufPtr& head, resbuf*& tail) {
  resbuf* rb = nullptr;
  switch (v.kind) {
    case Value::Kind::Nil:
      rb = acutNewRb(RTNIL);
      break;
    case Value::Kind::T:
      rb = acutNewRb(RTT);
      break;
    case Value::Kind::Void:
      rb = acutNewRb(RTVOID);
      break;
    case Value::Kind::Int:
      if (v.integer >= -32768 && v.integer <= 32767) {
        rb = acutNewRb(RTSHORT);
        rb->resval.rint = static_cast<short>(v.integer);
      } else {
        rb = acutNewRb(RTLONG);
        // Keeps the low 32 bits; a value outside that range changes here, and likeFromBuffers
        // makes the same change for calls without buffers.
        rb->resval.rlong = static_cast<std::int32_t>(v.integer);
      }
      break;
    case Value::Kind::Real:
      rb = acutNewRb(RTREAL);
      rb->resval.rreal = v.real;
      break;
    case Value::Kind::String:
    case Value::Kind::Symbol:
      rb = acutNewRb(RTSTR);
      rb->resval.rstring = acutNewString(v.text().c_str());
      break;
    case Value::Kind::Ename:
    case Value::Kind::Picks:
      rb = acutNewRb(v.kind == Value::Kind::Ename ? RTENAME : RTPICKS);
      rb->resval.rlname[0] = v.name[0];
      rb->resval.rlname[1] = v.name[1];
      break;
    case Value::Kind::List:
      if (v.items().empty()) {
        // An empty list is nil, so it goes out as RTNIL and not as an empty pair of brackets.
        rb = acutNewRb(RTNIL);
        break;
      }
      if (v.isPoint()) {
        rb = acutNewRb(v.items().size() == 2 ? RTPOINT : RT3DPOINT);
        // A 2D point gets 0.0 as its third coordinate, so no part of rpoint is left unset.
        for (std::size_t k = 0; k < 3; ++k)
          rb->resval.rpoint[k] = k < v.items().size() ? v.items()[k].real : 0.0;
        break;
      }
      push(head, tail, acutNewRb(RTLB));
      for (std::size_t i = 0; i < v.items().size(); ++i) {
        // The marker goes right before the last item: (1 . 2) becomes RTLB, 1, RTDOTE, 2, RTLE.
        if (v.dotted && i + 1 == v.items().size()) push(head, tail, acutNewRb(RTDOTE));
        appendToChain(v.items()[i], head, tail);
      }
      rb = acutNewRb(RTLE);
      break;
  }
  push(head, tail, rb);
}

ResBufPtr toResBuf(const Value& v) {
  ResBufPtr head;
  resbuf* tail = nullptr;
  appendToChain(v, head, tail);
  return head;
}

ResBufPtr argumentsToResBuf(const std::vector<Value>& args) {
  ResBufPtr head;
  resbuf* tail = nullptr;
  // The arguments follow one another without outer brackets; with no arguments the chain is null.
  for (const Value& v : args) appendToChain(v, head, tail);
  return head;
}

namespace {

// appendToChain for a value given up: each item of a list is freed as soon
// as its buffers are made, so that the buffers of the next items can take
// the memory it held.
void appendTaken(Value& v, ResBufPtr& head, resbuf*& tail) {
  // Nil, scalars, text and points need one buffer each, so there is nothing to free piece by
  // piece.
  if (v.kind != Value::Kind::List || v.items().empty() || v.isPoint()) {
    appendToChain(v, head, tail);
    v = Value();
    return;
  }
  push(head, tail, acutNewRb(RTLB));
  for (std::size_t i = 0; i < v.items().size(); ++i) {
    if (v.dotted && i + 1 == v.items().size()) push(head, tail, acutNewRb(RTDOTE));
    appendTaken(v.mutableItems()[i], head, tail);
  }
  push(head, tail, acutNewRb(RTLE));
  // The items are empty by now; this frees the vector that held them.
  v = Value();
}

}  // namespace

ResBufPtr argumentsToResBuf(std::vector<Value>&& args) {
  ResBufPtr head;
  resbuf* tail = nullptr;
  for (Value& v : args) appendTaken(v, head, tail);
  args.clear();
  return head;
}

Value fromResBuf(const resbuf* rb, const resbuf** next) {
  // On return, next is where the following value starts, which for a list is after its RTLE.
  // Callers loop until it is null.
  if (next) *next = nullptr;
  if (!rb) return Value::nil();
  // Right for values of one buffer; the list case below replaces it.
  const resbuf* after = rb->rbnext;
  Value v;
  switch (rb->restype) {
    case RTNIL:
    case RTNONE:
      break;
    case RTT:
      v = Value::t();
      break;
    case RTVOID:
      v = Value::voidValue();
      break;
    case RTSHORT:
      v = Value::integerValue(rb->resval.rint);
      break;
    case RTLONG:
      v = Value::integerValue(rb->resval.rlong);
      break;
    case RTREAL:
    case RTANG:
    case RTORINT:
      v = Value::realValue(rb->resval.rreal);
      break;
    case RTSTR:
      v = Value::string(rb->resval.rstring ? rb->resval.rstring : "");
      break;
    case RTPOINT:
      v = Value::point(rb->resval.rpoint, false);
      break;
    case RT3DPOINT:
      v = Value::point(rb->resval.rpoint, true);
      break;
    case RTENAME:
    case RTPICKS:
      v.kind = rb->restype == RTENAME ? Value::Kind::Ename : Value::Kind::Picks;
      v.name[0] = rb->resval.rlname[0];
      v.name[1] = rb->resval.rlname[1];
      break;
    case RTLB: {
      v = Value::list({});
      const resbuf* cur = rb->rbnext;
      // Also stops at the end of the chain, so a list without its RTLE takes everything that is
      // left.
      while (cur && cur->restype != RTLE) {
        if (cur->restype == RTDOTE) {
          v.dotted = true;
          cur = cur->rbnext;
          continue;
        }
        const resbuf* following = nullptr;
        // A nested list is consumed whole by the recursive call, and following then points past
        // its closing bracket.
        v.mutableItems().push_back(fromResBuf(cur, &following));
        cur = following;
      }
      after = cur ? cur->rbnext : nullptr;
      // A dot needs something on both sides; with fewer than two items the mark is dropped and the
      // list is an ordinary one.
      if (v.dotted && v.items().size() < 2) v.dotted = false;
      break;
    }
    // A bracket or dot met outside a list reads as nil and uses up one buffer, so a caller's loop
    // still moves on.
    case RTLE:
    case RTDOTE:
      break;
    case RTDXF0:
      // The buffer's type is RTDXF0 and not 0, so the group code is written out here: the text
      // LINE gives (0 . "LINE").
      v = Value::list({Value::integerValue(0), Value::string(rb->resval.rstring ? rb->resval.rstring : "")},
                      true);
      break;
    default:
      // Types outside the range from RTNONE to RTMODELESS are taken as group codes; those inside
      // it without a case above read as nil.
      if (rb->restype < RTNONE || rb->restype > RTMODELESS) v = valueOfGroup(rb);
      break;
  }
  if (next) *next = after;
  return v;
}

Value listFromResBuf(const resbuf* rb) {
  // Takes the chain as the inside of one list, without outer brackets: 1, RTDOTE, 2 gives (1 . 2).
  // A null chain gives an empty list, not nil.
  Value list = Value::list({});
  while (rb) {
    const resbuf* next = nullptr;
    if (rb->restype == RTDOTE) {
      list.dotted = true;
      rb = rb->rbnext;
      continue;
    }
    list.mutableItems().push_back(fromResBuf(rb, &next));
    rb = next;
  }
  if (list.dotted && list.items().size() < 2) list.dotted = false;
  return list;
}

std::string print(const Value& v) {
  switch (v.kind) {
    case Value::Kind::Nil:
      return "nil";
    case Value::Kind::T:
      return "T";
    case Value::Kind::Void:
      return "";
    case Value::Kind::Int:
      return std::to_string(v.integer);
    case Value::Kind::Real:
      return printReal(v.real);
    case Value::Kind::String:
      // Strings print quoted and escaped while symbols print bare, so "A" and A can be told apart.
      return printString(v.text());
    case Value::Kind::Symbol:
      return v.text();
    case Value::Kind::Ename: {
      char buf[64];
      // In hexadecimal without leading zeros: 255 prints as ff. Selection sets below print in
      // decimal.
      std::snprintf(buf, sizeof buf, "<Entity name: %" PRIx64 ">", static_cast<std::uint64_t>(v.name[0]));
      return buf;
    }
    case Value::Kind::Picks: {
      char buf[64];
      std::snprintf(buf, sizeof buf, "<Selection set: %" PRId64 ">", v.name[0]);
      return buf;
    }
    case Value::Kind::List: {
      if (v.items().empty()) return "nil";
      std::string out = "(";
      for (std::size_t i = 0; i < v.items().size(); ++i) {
        if (i > 0) out += ' ';
        // The space is already there, so (1 . 2) builds up as "(1", then " ", ". " and "2".
        if (v.dotted && i + 1 == v.items().size()) out += ". ";
        out += print(v.items()[i]);
      }
      return out + ")";
    }
  }
  return {};
}

}  // namespace ov::lisp
