/*
 * Compiles a selection filter list into a tree of nodes and evaluates that tree against entity
 * lists. compile copies the list, parseFilter builds the tree from the copy with a stack of open
 * groups, and the root, the copy and the sorted test codes are then stored together. Test nodes
 * keep pointers into the copy, so tree and copy must be replaced as a pair. Matching descends from
 * the root: group nodes combine their children, tests walk the entity list. mayMatchType and
 * topLevelTestsPass run just the root's direct tests, to rule an entity out from part of its list.
 */
#include "platform/cad/ads/SelectionFilter.h"

#include "platform/cad/ads/ResBufSearch.h"
#include "platform/cad/ads/WildcardMatch.h"
#include "platform/win/CodePage.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>
#include <vector>

namespace ov {

enum class SelectionFilter::Op { Eq, Ne, Lt, Le, Gt, Ge, Exists, BitAny, BitAll };

namespace {

using Op = SelectionFilter::Op;

// Group 0 may come as RTDXF0, the form lists built by acutBuildList use for it
// because 0 ends the argument list there.
int groupOf(const resbuf* rb) { return rb->restype == RTDXF0 ? 0 : rb->restype; }
RbValue kindOfValue(const resbuf* rb) { return rbValueKind(groupOf(rb)); }

// A deep copy in which group 0 always has code 0.
ResBufPtr copyFilter(const resbuf* filter) {
  resbuf* head = nullptr;
  // tail is the link to fill next, first head itself and then the new item's rbnext, so order is
  // kept and an empty filter gives a null list.
  resbuf** tail = &head;
  for (const resbuf* rb = filter; rb; rb = rb->rbnext) {
    if (rb->restype == RTDXF0) {
      *tail = acutNewRb(0);
      (*tail)->resval.rstring = acutNewString(rb->resval.rstring);
    } else {
      // Cut loose from its successors, so that one item is duplicated and this loop alone builds
      // the chain.
      resbuf one = *rb;
      one.rbnext = nullptr;
      *tail = rbDuplicate(&one);
    }
    tail = &(*tail)->rbnext;
  }
  return ResBufPtr(head);
}

bool isBitwise(Op op) { return op == Op::BitAny || op == Op::BitAll; }
bool isOrdering(Op op) { return op == Op::Lt || op == Op::Le || op == Op::Gt || op == Op::Ge; }

// Spaces around the operator are dropped, the rest must equal a table entry whole: " >= " gives
// Ge, while "> =" or an empty text gives false and leaves op untouched.
bool parseOp(std::string_view text, Op& op) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  struct Entry {
    const char* text;
    Op op;
  };
  static constexpr Entry kOps[] = {{"=", Op::Eq},     {"!=", Op::Ne},    {"/=", Op::Ne},    {"<>", Op::Ne},
                                   {"<", Op::Lt},     {"<=", Op::Le},    {">", Op::Gt},     {">=", Op::Ge},
                                   {"*", Op::Exists}, {"&", Op::BitAny}, {"&=", Op::BitAll}};
  for (const auto& e : kOps)
    if (text == e.text) {
      op = e.op;
      return true;
    }
  return false;
}

// Bitwise operators have no meaning here and give false; compareBits handles them for integers,
// and setRelation refuses them for reals and points.
template <typename T>
bool compare(Op op, T a, T b) {
  switch (op) {
    case Op::Eq:
      return a == b;
    case Op::Ne:
      return a != b;
    case Op::Lt:
      return a < b;
    case Op::Le:
      return a <= b;
    case Op::Gt:
      return a > b;
    case Op::Ge:
      return a >= b;
    case Op::Exists:
      return true;
    case Op::BitAny:
    case Op::BitAll:
      break;
  }
  return false;
}

// With value 5 and mask 6, value & mask is 4: BitAny passes, BitAll fails. A zero mask fails
// BitAny and passes BitAll.
bool compareBits(Op op, std::int64_t value, std::int64_t mask) {
  if (op == Op::BitAny) return (value & mask) != 0;
  if (op == Op::BitAll) return (value & mask) == mask;
  return compare(op, value, mask);
}

// Widens to 64 bits with the sign kept, so the three integer kinds share one comparison and -1
// stays -1.
std::int64_t integerOf(const resbuf* rb) {
  switch (kindOfValue(rb)) {
    case RbValue::Short:
      return rb->resval.rint;
    case RbValue::Long:
      return rb->resval.rlong;
    default:
      return rb->resval.mnLong;
  }
}

const char* textOf(const resbuf* rb) { return rb->resval.rstring ? rb->resval.rstring : ""; }

// One item of a list as text for messages: (8 . "WEG").
std::string describe(const resbuf* rb) {
  // Printed as a list of one item; the substr then strips the list's own outer parentheses.
  resbuf one = *rb;
  one.rbnext = nullptr;
  const std::string all = rbToString(&one);
  return all.substr(1, all.size() - 2);
}

// Defaults of the common properties an entity list leaves out.
const resbuf* missingGroupDefault(int code) {
  // Built on first use and shared by all filters, so the result must be neither changed nor freed.
  // The last 0 ends the argument list, so a missing entity type has no default.
  static const ResBufPtr defaults = [] {
    const double extrusion[3] = {0, 0, 1};
    return ResBufPtr(
        acutBuildList(6, "BYLAYER", 62, 256, 39, 0.0, 48, 1.0, 60, 0, 67, 0, 370, -1, 210, extrusion, 0));
  }();
  return rbFind(defaults.get(), code);
}

}  // namespace

// One node of the compiled tree; kind decides which other fields count. Children are owned, value
// is borrowed from the filter copy.
struct SelectionFilter::Node {
  enum Kind { And, Or, Xor, Not, Test, XData };
  explicit Node(Kind k) : kind(k) {}

  Kind kind;
  std::vector<std::unique_ptr<Node>> children;  // And, Or, Xor, Not
  const resbuf* value = nullptr;                // Test: the filter item
  std::unique_ptr<WildcardPattern> pattern;     // Test of a text: value's pattern, parsed once
  // Eq is the relation of a test with no operator before it. A single operator fills all three
  // slots, and ops[0] then speaks for the test.
  std::array<Op, 3> ops{Op::Eq, Op::Eq, Op::Eq};
  bool perCoordinate = false;         // Test of a point: ops[i] per axis
  std::vector<WildcardPattern> apps;  // XData: application patterns

  bool matches(const resbuf* list) const;
  bool testValue(const resbuf* item) const;
};

// item must have the same group code as value, because value's kind alone picks the union member
// read from both.
bool SelectionFilter::Node::testValue(const resbuf* item) const {
  const Op op = ops[0];
  // With one operator per axis, ops[0] concerns x alone: "*,<,>" must still check y and z.
  if (op == Op::Exists && !perCoordinate) return true;
  const auto& a = item->resval;
  const auto& b = value->resval;
  switch (kindOfValue(value)) {
    case RbValue::String:
    case RbValue::Handle: {
      const bool hit = pattern->matches(textOf(item), true);
      return op == Op::Ne ? !hit : hit;
    }
    case RbValue::Short:
    case RbValue::Long:
    case RbValue::Int64:
      return compareBits(op, integerOf(item), integerOf(value));
    case RbValue::Real:
      return compare(op, a.rreal, b.rreal);
    case RbValue::Point: {
      if (perCoordinate) {
        for (int i = 0; i < 3; ++i)
          if (!compare(ops[i], a.rpoint[i], b.rpoint[i])) return false;
        return true;
      }
      const bool equal =
          a.rpoint[0] == b.rpoint[0] && a.rpoint[1] == b.rpoint[1] && a.rpoint[2] == b.rpoint[2];
      if (op == Op::Eq) return equal;
      if (op == Op::Ne) return !equal;
      // An ordering must hold on all three axes: (1,5,0) is not < (2,3,1), since 5 < 3 fails, and
      // not >= either, since 1 >= 2 fails.
      for (int i = 0; i < 3; ++i)
        if (!compare(op, a.rpoint[i], b.rpoint[i])) return false;
      return true;
    }
    case RbValue::Name: {
      const bool equal = a.rlname[0] == b.rlname[0] && a.rlname[1] == b.rlname[1];
      return op == Op::Ne ? !equal : equal;
    }
    // Lengths are compared first, so memcmp runs only on chunks of equal, positive length.
    case RbValue::Binary: {
      const bool equal =
          a.rbinary.clen == b.rbinary.clen &&
          (a.rbinary.clen <= 0 || std::memcmp(a.rbinary.buf, b.rbinary.buf, a.rbinary.clen) == 0);
      return op == Op::Ne ? !equal : equal;
    }
    case RbValue::None:
      break;
  }
  return false;
}

bool SelectionFilter::Node::matches(const resbuf* list) const {
  switch (kind) {
    // An And without children passes, which is how the empty filter lets everything through.
    case And:
      for (const auto& c : children)
        if (!c->matches(list)) return false;
      return true;
    case Or:
      for (const auto& c : children)
        if (c->matches(list)) return true;
      return false;
    case Xor:
      // Indexing is sound because closeGroup has enforced two operands here and one for Not.
      return children[0]->matches(list) != children[1]->matches(list);
    case Not:
      return !children[0]->matches(list);
    case Test: {
      // Extended data, after the (-3) marker, is no group of the entity.
      bool present = false;
      for (const resbuf* rb = list; rb && rb->restype != -3; rb = rb->rbnext) {
        if (groupOf(rb) != value->restype) continue;
        // One passing occurrence is enough, for != too: vertices (0,0,0) and (1,0,0) pass !=
        // (0,0,0) through the second.
        if (testValue(rb)) return true;
        present = true;
      }
      // A default must not replace a value that is there: (62 . 1) fails a test for 256, while a
      // list without group 62 passes it by default.
      if (present) return false;
      const resbuf* fallback = missingGroupDefault(value->restype);
      return fallback && testValue(fallback);
    }
    case XData: {
      const resbuf* xdata = list;
      while (xdata && xdata->restype != -3) xdata = xdata->rbnext;
      for (const auto& pattern : apps) {
        bool found = false;
        // Each pattern needs a hit, but one application may serve several: "APP" satisfies both
        // "A*" and "*P". Without a (-3) marker xdata is null and the first pattern fails.
        for (const resbuf* rb = xdata; rb && !found; rb = rb->rbnext)
          found = rb->restype == 1001 && pattern.matches(textOf(rb), true);
        if (!found) return false;
      }
      return true;
    }
  }
  return false;
}

namespace {

using Node = SelectionFilter::Node;

struct Grouping {
  const char* open;
  const char* close;
  Node::Kind kind;
};
constexpr Grouping kGroupings[] = {{"<AND", "AND>", Node::And},
                                   {"<OR", "OR>", Node::Or},
                                   {"<XOR", "XOR>", Node::Xor},
                                   {"<NOT", "NOT>", Node::Not}};

// Letter case is ignored, so "<and" opens a group too. The result points into the static table,
// which lets parseFilter pair opener and closer by address.
const Grouping* findGrouping(std::string_view text, bool opening) {
  for (const auto& g : kGroupings)
    if (utf8EqualNoCase(text, opening ? g.open : g.close)) return &g;
  return nullptr;
}

// Sets the node's relation from a (-4 . "op") text for the group it tests.
bool setRelation(Node& test, const resbuf* opItem, std::string& error) {
  const std::string_view text = textOf(opItem);
  const RbValue kind = kindOfValue(test.value);
  const std::string where = describe(opItem) + " before " + describe(test.value);
  if (kind == RbValue::Point && text.find(',') != std::string_view::npos) {
    test.perCoordinate = true;
    // Axes not mentioned stay at Exists and so pass: ">,<" leaves z free.
    test.ops = {Op::Exists, Op::Exists, Op::Exists};
    std::size_t start = 0;
    for (int i = 0;; ++i) {
      const std::size_t comma = text.find(',', start);
      const std::string_view part =
          text.substr(start, comma == std::string_view::npos ? text.npos : comma - start);
      // The check for a fourth part comes first, as ops has three slots. An empty part, as in
      // ">,,<", fails in parseOp.
      if (i == 3 || !parseOp(part, test.ops[i])) {
        error = "bad point relation " + where;
        return false;
      }
      if (isBitwise(test.ops[i])) {
        error = "bitwise relation on a point " + where;
        return false;
      }
      if (comma == std::string_view::npos) break;
      start = comma + 1;
    }
    return true;
  }
  Op op;
  if (!parseOp(text, op)) {
    error = "unknown operator " + where;
    return false;
  }
  test.ops = {op, op, op};
  bool fits = true;
  switch (kind) {
    case RbValue::Short:
    case RbValue::Long:
    case RbValue::Int64:
      break;
    case RbValue::Real:
    case RbValue::Point:
      fits = !isBitwise(op);
      break;
    // Texts, handles, names and binary chunks have equality and existence but no order or bits.
    default:
      fits = !isBitwise(op) && !isOrdering(op);
      break;
  }
  if (!fits) {
    error = "operator does not apply to this group: " + where;
    return false;
  }
  return true;
}

// A group still being read. For the implicit top level, grouping and opener are null.
struct OpenGroup {
  std::unique_ptr<Node> node;
  const Grouping* grouping;
  const resbuf* opener;
};

// Checks the operand count when the closing marker arrives. The top level never comes through
// here, so it may stay empty.
bool closeGroup(OpenGroup& group, std::string& error) {
  const std::size_t n = group.node->children.size();
  const Node::Kind kind = group.node->kind;
  const bool ok = (kind == Node::Xor) ? n == 2 : (kind == Node::Not) ? n == 1 : n >= 1;
  if (ok) return true;
  error = describe(group.opener) + " holds " + std::to_string(n) + " operand(s); " +
          (kind == Node::Xor   ? "it takes exactly two"
           : kind == Node::Not ? "it takes exactly one"
                               : "it needs one or more");
  return false;
}

// Reads the list once: an opening marker pushes a node, its closer moves it into the node below,
// and tests join the innermost open node. Returns null with error set at the first mistake. filter
// must come from copyFilter, since tests keep pointers to its items and expect group 0 as code 0.
std::unique_ptr<Node> parseFilter(const resbuf* filter, std::string& error) {
  std::vector<OpenGroup> stack;
  stack.push_back({std::make_unique<Node>(Node::And), nullptr, nullptr});
  // The operator waiting for its test. While it is set, nothing but a testable group may follow.
  const resbuf* relation = nullptr;
  for (const resbuf* rb = filter; rb; rb = rb->rbnext) {
    Node& parent = *stack.back().node;
    const int code = rb->restype;
    if (code == -4) {
      const std::string_view text = textOf(rb);
      if (const Grouping* g = findGrouping(text, true)) {
        if (relation) {
          error = describe(relation) + " must be followed by a group to test, not " + describe(rb);
          return nullptr;
        }
        stack.push_back({std::make_unique<Node>(g->kind), g, rb});
        continue;
      }
      if (const Grouping* g = findGrouping(text, false)) {
        if (relation) {
          error = describe(relation) + " must be followed by a group to test, not " + describe(rb);
          return nullptr;
        }
        // Must precede the comparison below, whose message describes an opener the top level
        // doesn't have.
        if (stack.size() == 1) {
          error = describe(rb) + " closes a group that was never opened";
          return nullptr;
        }
        if (stack.back().grouping != g) {
          error = describe(rb) + " does not close " + describe(stack.back().opener);
          return nullptr;
        }
        if (!closeGroup(stack.back(), error)) return nullptr;
        // The node is taken out before pop_back destroys its entry; back() is then the enclosing
        // group.
        std::unique_ptr<Node> done = std::move(stack.back().node);
        stack.pop_back();
        stack.back().node->children.push_back(std::move(done));
        continue;
      }
      if (relation) {
        error = describe(relation) + " is followed by another operator " + describe(rb);
        return nullptr;
      }
      Op op;
      // Just the first part is checked here, as the group that decides whether commas are allowed
      // comes next. setRelation checks the rest.
      const std::string_view first = text.substr(0, text.find(','));
      if (!parseOp(first, op)) {
        error = "unknown operator " + describe(rb);
        return nullptr;
      }
      relation = rb;
      continue;
    }
    if (code == -3) {
      if (relation) {
        error = describe(relation) + " cannot apply to extended data";
        return nullptr;
      }
      auto node = std::make_unique<Node>(Node::XData);
      // Moves rb itself on to the last extended-data item, so the outer loop resumes after it.
      while (rb->rbnext && rb->rbnext->restype >= 1000 && rb->rbnext->restype < 1072) {
        rb = rb->rbnext;
        if (rb->restype == 1001) node->apps.emplace_back(textOf(rb));
      }
      if (node->apps.empty()) {
        error = "(-3) names no application (1001 . \"name\")";
        return nullptr;
      }
      parent.children.push_back(std::move(node));
      continue;
    }
    if (code >= 1000 && code < 1072) {
      error = "extended-data item " + describe(rb) + " stands outside a (-3) group";
      return nullptr;
    }
    // Codes from 5000 up are ADS result types, not groups. RTDXF0 is one of them, but copyFilter
    // has already turned it into 0.
    if (code >= 5000 || rbValueKind(code) == RbValue::None) {
      error = "item " + describe(rb) + " cannot be tested";
      return nullptr;
    }
    auto test = std::make_unique<Node>(Node::Test);
    test->value = rb;
    if (kindOfValue(rb) == RbValue::String || kindOfValue(rb) == RbValue::Handle)
      test->pattern = std::make_unique<WildcardPattern>(textOf(rb));
    if (relation && !setRelation(*test, relation, error)) return nullptr;
    relation = nullptr;
    parent.children.push_back(std::move(test));
  }
  if (relation) {
    error = describe(relation) + " ends the filter; a group to test must follow it";
    return nullptr;
  }
  if (stack.size() > 1) {
    error = describe(stack.back().opener) + " is never closed";
    return nullptr;
  }
  return std::move(stack.back().node);
}

// Collects the group codes the tests under node look at, and whether it
// tests extended data.
void collectTested(const Node& node, std::vector<int>& codes, bool& xdata) {
  if (node.kind == Node::Test) codes.push_back(node.value->restype);
  if (node.kind == Node::XData) xdata = true;
  for (const auto& c : node.children) collectTested(*c, codes, xdata);
}

}  // namespace

SelectionFilter::SelectionFilter() : root_(std::make_unique<Node>(Node::And)) {}
// These are defaulted here because destroying or moving root_ needs the complete Node, which the
// header only declares. A moved-from filter has no root and must be assigned or compiled again
// before matching.
SelectionFilter::~SelectionFilter() = default;
SelectionFilter::SelectionFilter(SelectionFilter&&) noexcept = default;
SelectionFilter& SelectionFilter::operator=(SelectionFilter&&) noexcept = default;

// Works on locals until the parse has succeeded, so a malformed list leaves the previous filter in
// force.
bool SelectionFilter::compile(const resbuf* filter, std::string& error) {
  error.clear();
  ResBufPtr copy = copyFilter(filter);
  std::unique_ptr<Node> root = parseFilter(copy.get(), error);
  if (!root) return false;
  std::vector<int> tested;
  bool xdata = false;
  collectTested(*root, tested, xdata);
  // testsGroup searches by bisection and needs this order.
  std::sort(tested.begin(), tested.end());
  tested.erase(std::unique(tested.begin(), tested.end()), tested.end());
  root_ = std::move(root);
  values_ = std::move(copy);
  tested_ = std::move(tested);
  testsXData_ = xdata;
  topLevel_.clear();
  if (root_->kind == Node::And) {
    for (const auto& child : root_->children) {
      // 0 stands for "skip": nodes that are no tests, and tests of the type, which mayMatchType
      // answers.
      const int code = child->kind == Node::Test ? groupOf(child->value) : 0;
      if (code != 0 && std::find(topLevel_.begin(), topLevel_.end(), code) == topLevel_.end())
        topLevel_.push_back(code);
    }
  }
  return true;
}

bool SelectionFilter::matches(const resbuf* entityList) const { return root_->matches(entityList); }

// With a top-level (0 . "LINE"), "CIRCLE" gives false. Type tests inside nested groups are
// ignored, so true means no more than "not ruled out".
bool SelectionFilter::mayMatchType(const std::string& dxfType) const {
  if (root_->kind != Node::And) return true;
  // A one-item list standing for the entity. It borrows dxfType's characters for this call, and
  // matching just reads them.
  resbuf type{nullptr, 0, {}};
  type.resval.rstring = const_cast<char*>(dxfType.c_str());
  for (const auto& child : root_->children) {
    if (child->kind == Node::Test && groupOf(child->value) == 0 && !child->matches(&type)) return false;
  }
  return true;
}

// groupItems must hold every item of the group, or a passing occurrence could be missed. With an
// empty list the group's default is tested, as in matches.
bool SelectionFilter::topLevelTestsPass(int code, const resbuf* groupItems) const {
  if (root_->kind != Node::And) return true;
  for (const auto& child : root_->children) {
    if (child->kind == Node::Test && groupOf(child->value) == code && !child->matches(groupItems))
      return false;
  }
  return true;
}

bool SelectionFilter::testsGroup(int code) const {
  return std::binary_search(tested_.begin(), tested_.end(), code);
}

// Compiles on each call; for many entities, compile one SelectionFilter and reuse it.
bool matchesFilter(const resbuf* entityList, const resbuf* filter) {
  SelectionFilter compiled;
  std::string error;
  return compiled.compile(filter, error) && compiled.matches(entityList);
}

std::string validateFilter(const resbuf* filter) {
  SelectionFilter compiled;
  std::string error;
  // The result can be ignored: compile clears error first, and each failing path of the parser
  // fills it.
  compiled.compile(filter, error);
  return error;
}

}  // namespace ov
