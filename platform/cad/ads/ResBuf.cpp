#include "platform/cad/ads/ResBuf.h"

#include <sys/mman.h>

#include <atomic>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#include <sanitizer/lsan_interface.h>
#define OV_ASAN_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define OV_ASAN_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#define OV_LSAN_ROOT(p, n) __lsan_register_root_region(p, n)
#else
#define OV_ASAN_POISON(p, n) ((void)(p), (void)(n))
#define OV_ASAN_UNPOISON(p, n) ((void)(p), (void)(n))
#define OV_LSAN_ROOT(p, n) ((void)(p), (void)(n))
#endif

// ---- the cells of buffers and their short texts --------------------------------
//
// A chain is built and released by the million (the extended data of every
// face of a stored surface, entity lists): a block from the C library per
// buffer and per text cost more than the work done with them. Buffers and
// texts shorter than kShortText bytes take cells of one address range
// reserved once; each thread keeps the cells released on it in a list and
// takes from there first. A text is released by where it lies, not by who
// made it: a buffer may hold a text from the C library (acutNewString,
// malloc), and one of the range goes back to the range whichever buffer
// holds it, so values may move between buffers.

namespace {

// The two kinds of cell, each with its list of released cells.
enum Cell : std::size_t { kNodeCell = 0, kTextCell = 1 };
// Texts shorter than this (with their zero) take a text cell.
constexpr std::size_t kShortText = 32;
constexpr std::size_t kCellSize[2] = {sizeof(resbuf), kShortText};
static_assert(sizeof(resbuf) % alignof(resbuf) == 0 && kShortText % alignof(resbuf) == 0,
              "cells of both kinds come from one piece and keep the buffers' alignment");

// Address space only: pages are made usable in steps as cells are handed
// out, so a run that never builds a chain costs nothing.
constexpr std::size_t kReserved = std::size_t{16} << 30;
constexpr std::size_t kCommitStep = std::size_t{2} << 20;
constexpr std::size_t kPiece = std::size_t{64} << 10;  // what a thread takes at a time

struct ReservedRange {
  char* base = nullptr;
  std::atomic<std::size_t> handedOut{0};
  std::size_t committed = 0;  // under mutex
  std::mutex mutex;
  bool failed = false;
};

ReservedRange& reservedRange() {
  static ReservedRange* r = [] {
    auto* made = new ReservedRange;
    void* p = mmap(nullptr, kReserved, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p == MAP_FAILED)
      made->failed = true;
    else
      made->base = static_cast<char*>(p);
    return made;
  }();
  return *r;
}

// The range's start, read without the function-static guard on every release.
std::atomic<char*> g_base{nullptr};

bool inPool(const void* p) {
  const char* base = g_base.load(std::memory_order_relaxed);
  return base && static_cast<const char*>(p) >= base && static_cast<const char*>(p) < base + kReserved;
}

// A piece of kPiece bytes of the range, usable; null when the range is used
// up or could not be reserved.
char* takePiece() {
  ReservedRange& r = reservedRange();
  if (r.failed) return nullptr;
  const std::size_t at = r.handedOut.fetch_add(kPiece, std::memory_order_relaxed);
  if (at + kPiece > kReserved) return nullptr;
  {
    std::lock_guard<std::mutex> lock(r.mutex);
    while (r.committed < at + kPiece) {
      if (mprotect(r.base + r.committed, kCommitStep, PROT_READ | PROT_WRITE) != 0) return nullptr;
      // Cells are poisoned until handed out; with the leak checker the
      // range is searched for the blocks its buffers hold.
      OV_ASAN_POISON(r.base + r.committed, kCommitStep);
      OV_LSAN_ROOT(r.base + r.committed, kCommitStep);
      r.committed += kCommitStep;
    }
  }
  g_base.store(r.base, std::memory_order_relaxed);
  return r.base + at;
}

struct FreeCell {
  FreeCell* next;
};

// Plain values only, so reading them costs no guard and works in any
// thread's last destructors.
struct ThreadCells {
  FreeCell* released[2];
  char* piece;
  char* pieceEnd;
};
thread_local ThreadCells t_cells{};

// A cell of the kind; a block of the C library when the range is used up
// (null for a text: its caller takes one of its own size).
void* takeCell(Cell cell) {
  ThreadCells& t = t_cells;
  const std::size_t size = kCellSize[cell];
  if (FreeCell* c = t.released[cell]) {
    OV_ASAN_UNPOISON(c, size);
    t.released[cell] = c->next;
    return c;
  }
  if (t.pieceEnd - t.piece < static_cast<std::ptrdiff_t>(size)) {
    char* piece = takePiece();
    if (!piece) return cell == kNodeCell ? std::malloc(size) : nullptr;
    t.piece = piece;
    t.pieceEnd = piece + kPiece;
  }
  void* c = t.piece;
  t.piece += size;
  OV_ASAN_UNPOISON(c, size);
  return c;
}

// Takes back a cell of the kind, or frees a block that is not one.
void giveCell(Cell cell, void* p) {
  if (!p) return;
  if (!inPool(p)) {
    std::free(p);
    return;
  }
  auto* c = static_cast<FreeCell*>(p);
  ThreadCells& t = t_cells;
  c->next = t.released[cell];
  t.released[cell] = c;
  OV_ASAN_POISON(c, kCellSize[cell]);
}

// The kind of a code by the host's ranges.
constexpr RbValue classifyCode(int t) {
  if (t >= 1000 && t <= 1071) {
    if (t <= 1003 || (t >= 1006 && t <= 1009)) return RbValue::String;
    if (t == 1004) return RbValue::Binary;
    if (t == 1005) return RbValue::Handle;
    if (t <= 1039) return RbValue::Point;
    if (t <= 1059) return RbValue::Real;
    if (t <= 1070) return RbValue::Short;
    return RbValue::Long;
  }
  switch (t) {
    case RTREAL:
    case RTANG:
      return RbValue::Real;
    case RTPOINT:
    case RT3DPOINT:
      return RbValue::Point;
    case RTSHORT:
      return RbValue::Short;
    case RTLONG:
      return RbValue::Long;
    case RTSTR:
    case RTDXF0:
      return RbValue::String;  // group 0 in built lists (0 ends them)
    case RTENAME:
    case RTPICKS:
      return RbValue::Name;
    case RTORINT:
      return RbValue::Point;
    case RTNONE:
    case RTVOID:
    case RTLB:
    case RTLE:
    case RTDOTE:
    case RTNIL:
    case RTT:
      return RbValue::None;
    default:
      break;
  }
  if (t >= 5000) return RbValue::None;
  // Drawing group codes (negative ones: -1, -2 names; -4 operator; -3 marker).
  if (t == -1 || t == -2) return RbValue::Name;
  if (t == -3) return RbValue::None;
  if (t == -4 || t == -5) return RbValue::String;
  if (t < 0) return RbValue::None;
  if (t <= 9) return RbValue::String;
  if (t <= 37) return RbValue::Point;  // 10-18 points; 20-37 only their y and z in files
  if (t <= 59) return RbValue::Real;   // 38 elevation, 39 thickness, 40-59 reals
  if (t <= 79) return RbValue::Short;
  if (t <= 89) return RbValue::None;
  if (t <= 99) return RbValue::Long;
  if (t == 100 || t == 101 || t == 102) return RbValue::String;
  if (t == 105) return RbValue::Handle;
  if (t >= 110 && t <= 119) return RbValue::Point;
  if (t >= 120 && t <= 149) return (t <= 139) ? RbValue::Point : RbValue::Real;
  if (t >= 160 && t <= 169) return RbValue::Int64;
  if (t >= 170 && t <= 179) return RbValue::Short;
  if (t >= 210 && t <= 239) return (t <= 219) ? RbValue::Point : RbValue::Real;
  if (t >= 270 && t <= 299) return RbValue::Short;
  if (t >= 300 && t <= 309) return RbValue::String;
  if (t >= 310 && t <= 319) return RbValue::Binary;
  if (t >= 320 && t <= 329) return RbValue::Handle;
  if (t >= 330 && t <= 369) return RbValue::Name;
  if (t >= 370 && t <= 389) return RbValue::Short;
  if (t >= 390 && t <= 399) return RbValue::Name;
  if (t >= 400 && t <= 409) return RbValue::Short;
  if (t >= 410 && t <= 419) return RbValue::String;
  if (t >= 420 && t <= 429) return RbValue::Long;
  if (t >= 430 && t <= 439) return RbValue::String;
  if (t >= 440 && t <= 449) return RbValue::Long;
  if (t >= 450 && t <= 459) return RbValue::Long;
  if (t >= 460 && t <= 469) return RbValue::Real;
  if (t >= 470 && t <= 479) return RbValue::String;
  if (t >= 480 && t <= 481) return RbValue::Handle;
  if (t == 999) return RbValue::String;
  return RbValue::None;
}

// Codes from -5 to extended data's last by table: every buffer made, copied
// or freed asks, and the ranges above take dozens of tests for a code in
// the 300s.
constexpr int kTableFirst = -5;
constexpr int kTableLast = 1071;

constexpr bool holdsBlock(RbValue kind) {
  return kind == RbValue::String || kind == RbValue::Handle || kind == RbValue::Binary;
}

struct CodeKinds {
  RbValue kinds[kTableLast - kTableFirst + 1] = {};
  // Whether a buffer of the code holds a block of its own (a text or a
  // binary chunk): a release asks this of every buffer.
  bool blocks[kTableLast - kTableFirst + 1] = {};
  constexpr CodeKinds() {
    for (int t = kTableFirst; t <= kTableLast; ++t) {
      kinds[t - kTableFirst] = classifyCode(t);
      blocks[t - kTableFirst] = holdsBlock(kinds[t - kTableFirst]);
    }
  }
};

constexpr CodeKinds kCodeKinds;

// Inlined where chains are released: every buffer of a chain asks.
inline RbValue kindOfRestype(int t) {
  if (t >= kTableFirst && t <= kTableLast) return kCodeKinds.kinds[t - kTableFirst];
  return classifyCode(t);
}

}  // namespace

RbValue rbValueKind(int t) { return kindOfRestype(t); }

resbuf* acutNewRb(int type) {
  auto* rb = static_cast<resbuf*>(takeCell(kNodeCell));
  if (!rb) return nullptr;
  std::memset(rb, 0, sizeof(resbuf));
  rb->restype = static_cast<short>(type);
  return rb;
}

static void freeValue(resbuf* rb) {
  switch (kindOfRestype(rb->restype)) {
    case RbValue::String:
    case RbValue::Handle:
      ov::rbFreeText(rb->resval.rstring);
      rb->resval.rstring = nullptr;
      break;
    case RbValue::Binary:
      std::free(rb->resval.rbinary.buf);
      rb->resval.rbinary.buf = nullptr;
      break;
    default:
      break;
  }
}

int acutRelRb(resbuf* rb) {
  // Chains of extended data are released by the million: the thread's list
  // of released cells is read once and written once per chain, not per
  // buffer (freeValue touches only the list of text cells).
  ThreadCells& t = t_cells;
  FreeCell* released = t.released[kNodeCell];
  const char* base = g_base.load(std::memory_order_relaxed);
  const std::uintptr_t first = reinterpret_cast<std::uintptr_t>(base);
  const std::uintptr_t span = base ? kReserved : 0;
  while (rb) {
    resbuf* next = rb->rbnext;
    const int type = rb->restype;
    if (type < kTableFirst || type > kTableLast || kCodeKinds.blocks[type - kTableFirst]) freeValue(rb);
    if (reinterpret_cast<std::uintptr_t>(rb) - first < span) {
      auto* c = reinterpret_cast<FreeCell*>(rb);
      c->next = released;
      released = c;
      OV_ASAN_POISON(c, sizeof(resbuf));
    } else {
      std::free(rb);
    }
    rb = next;
  }
  t.released[kNodeCell] = released;
  return RTNORM;
}

char* acutNewString(const char* text) {
  if (!text) text = "";
  const std::size_t n = std::strlen(text);
  auto* s = static_cast<char*>(std::malloc(n + 1));
  if (s) std::memcpy(s, text, n + 1);
  return s;
}

resbuf* acutBuildList(int type, ...) {
  va_list args;
  va_start(args, type);
  resbuf* head = nullptr;
  resbuf* tail = nullptr;
  for (int t = type; t != 0; t = va_arg(args, int)) {
    resbuf* rb = acutNewRb(t);
    const RbValue kind = rbValueKind(t);
    switch (kind) {
      case RbValue::Real:
        rb->resval.rreal = va_arg(args, double);
        break;
      case RbValue::Point: {
        const double* p = va_arg(args, const double*);
        rb->resval.rpoint[0] = p ? p[0] : 0;
        rb->resval.rpoint[1] = p ? p[1] : 0;
        rb->resval.rpoint[2] = (p && t != RTPOINT) ? p[2] : 0;
        break;
      }
      case RbValue::Short:
        rb->resval.rint = static_cast<short>(va_arg(args, int));
        break;
      case RbValue::Long:
        rb->resval.rlong = va_arg(args, int);
        break;
      case RbValue::Int64:
        rb->resval.mnLong = va_arg(args, std::int64_t);
        break;
      case RbValue::String:
      case RbValue::Handle:
        rb->resval.rstring = ov::rbNewText(va_arg(args, const char*));
        break;
      case RbValue::Name: {
        const std::int64_t* n = va_arg(args, const std::int64_t*);
        rb->resval.rlname[0] = n ? n[0] : 0;
        rb->resval.rlname[1] = n ? n[1] : 0;
        break;
      }
      case RbValue::Binary: {
        const int len = va_arg(args, int);
        const char* bytes = va_arg(args, const char*);
        rb->resval.rbinary.clen = static_cast<short>(len);
        rb->resval.rbinary.buf = static_cast<char*>(std::malloc(len > 0 ? len : 1));
        if (len > 0 && bytes) std::memcpy(rb->resval.rbinary.buf, bytes, len);
        break;
      }
      case RbValue::None:
        if (t >= 5000 && t != RTNONE && t != RTVOID && t != RTLB && t != RTLE && t != RTDOTE && t != RTNIL &&
            t != RTT) {
          giveCell(kNodeCell, rb);
          acutRelRb(head);
          va_end(args);
          return nullptr;
        }
        break;
    }
    if (tail)
      tail->rbnext = rb;
    else
      head = rb;
    tail = rb;
  }
  va_end(args);
  return head;
}

namespace ov {

resbuf* rbNewChain(std::size_t count) {
  resbuf* head = nullptr;
  resbuf** link = &head;
  // The thread's released cells first, its list read and written once.
  ThreadCells& t = t_cells;
  FreeCell* released = t.released[kNodeCell];
  for (; count > 0 && released; --count) {
    OV_ASAN_UNPOISON(released, sizeof(resbuf));
    auto* rb = reinterpret_cast<resbuf*>(released);
    released = released->next;
    std::memset(rb, 0, sizeof(resbuf));
    *link = rb;
    link = &rb->rbnext;
  }
  t.released[kNodeCell] = released;
  for (; count > 0; --count) {
    auto* rb = static_cast<resbuf*>(takeCell(kNodeCell));
    if (!rb) {
      acutRelRb(head);
      return nullptr;
    }
    std::memset(rb, 0, sizeof(resbuf));
    *link = rb;
    link = &rb->rbnext;
  }
  return head;
}

static resbuf* copyOne(const resbuf* src) {
  resbuf* rb = acutNewRb(src->restype);
  rb->resval = src->resval;
  switch (rbValueKind(src->restype)) {
    case RbValue::String:
    case RbValue::Handle:
      rb->resval.rstring = src->resval.rstring ? rbNewText(src->resval.rstring) : nullptr;
      break;
    case RbValue::Binary: {
      const int len = src->resval.rbinary.clen;
      rb->resval.rbinary.buf = static_cast<char*>(std::malloc(len > 0 ? len : 1));
      if (len > 0 && src->resval.rbinary.buf)
        std::memcpy(rb->resval.rbinary.buf, src->resval.rbinary.buf, len);
      break;
    }
    default:
      break;
  }
  return rb;
}

resbuf* rbDuplicate(const resbuf* rb) {
  resbuf* head = nullptr;
  resbuf* tail = nullptr;
  for (; rb; rb = rb->rbnext) {
    resbuf* c = copyOne(rb);
    if (tail)
      tail->rbnext = c;
    else
      head = c;
    tail = c;
  }
  return head;
}

int rbLength(const resbuf* rb) {
  int n = 0;
  for (; rb; rb = rb->rbnext) ++n;
  return n;
}

resbuf* rbLast(resbuf* rb) {
  while (rb && rb->rbnext) rb = rb->rbnext;
  return rb;
}

void rbSetString(resbuf* rb, const std::string& text) {
  rbFreeText(rb->resval.rstring);
  rb->resval.rstring = rbNewText(text.data(), text.size());
}

char* rbNewText(const char* bytes, std::size_t size) {
  if (size < kShortText) {
    if (auto* text = static_cast<char*>(takeCell(kTextCell))) {
      if (size > 0) std::memcpy(text, bytes, size);
      text[size] = '\0';
      return text;
    }
  }
  auto* text = static_cast<char*>(std::malloc(size + 1));
  if (!text) return nullptr;
  if (size > 0) std::memcpy(text, bytes, size);
  text[size] = '\0';
  return text;
}

char* rbNewText(const char* text) {
  if (!text) text = "";
  return rbNewText(text, std::strlen(text));
}

void rbFreeText(char* text) {
  if (!text) return;
  if (inPool(text)) {
    giveCell(kTextCell, text);
    return;
  }
  std::free(text);
}

static bool sameValue(const resbuf* a, const resbuf* b) {
  if (a->restype != b->restype) return false;
  const auto& x = a->resval;
  const auto& y = b->resval;
  switch (rbValueKind(a->restype)) {
    case RbValue::None:
      return true;
    case RbValue::Real:
      return x.rreal == y.rreal;
    case RbValue::Point:
      return x.rpoint[0] == y.rpoint[0] && x.rpoint[1] == y.rpoint[1] && x.rpoint[2] == y.rpoint[2];
    case RbValue::Short:
      return x.rint == y.rint;
    case RbValue::Long:
      return x.rlong == y.rlong;
    case RbValue::Int64:
      return x.mnLong == y.mnLong;
    case RbValue::String:
    case RbValue::Handle:
      return std::strcmp(x.rstring ? x.rstring : "", y.rstring ? y.rstring : "") == 0;
    case RbValue::Name:
      return x.rlname[0] == y.rlname[0] && x.rlname[1] == y.rlname[1];
    case RbValue::Binary:
      return x.rbinary.clen == y.rbinary.clen &&
             (x.rbinary.clen <= 0 || std::memcmp(x.rbinary.buf, y.rbinary.buf, x.rbinary.clen) == 0);
  }
  return false;
}

bool rbEqual(const resbuf* a, const resbuf* b) {
  for (; a && b; a = a->rbnext, b = b->rbnext)
    if (!sameValue(a, b)) return false;
  return !a && !b;
}

std::string rbToString(const resbuf* rb) {
  std::string out = "(";
  char buf[128];
  for (; rb; rb = rb->rbnext) {
    if (out.size() > 1) out += ' ';
    const auto& v = rb->resval;
    std::snprintf(buf, sizeof buf, "(%d", rb->restype);
    out += buf;
    switch (rbValueKind(rb->restype)) {
      case RbValue::None:
        break;
      case RbValue::Real:
        std::snprintf(buf, sizeof buf, " . %.17g", v.rreal);
        out += buf;
        break;
      case RbValue::Point:
        std::snprintf(buf, sizeof buf, " %.17g %.17g %.17g", v.rpoint[0], v.rpoint[1], v.rpoint[2]);
        out += buf;
        break;
      case RbValue::Short:
        std::snprintf(buf, sizeof buf, " . %d", v.rint);
        out += buf;
        break;
      case RbValue::Long:
        std::snprintf(buf, sizeof buf, " . %d", static_cast<int>(v.rlong));
        out += buf;
        break;
      case RbValue::Int64:
        std::snprintf(buf, sizeof buf, " . %lld", static_cast<long long>(v.mnLong));
        out += buf;
        break;
      case RbValue::String:
      case RbValue::Handle:
        out += " . \"";
        out += v.rstring ? v.rstring : "";
        out += '"';
        break;
      case RbValue::Name:
        std::snprintf(buf, sizeof buf, " . <name %llx>", static_cast<unsigned long long>(v.rlname[0]));
        out += buf;
        break;
      case RbValue::Binary:
        std::snprintf(buf, sizeof buf, " . <%d bytes>", v.rbinary.clen);
        out += buf;
        break;
    }
    out += ')';
  }
  out += ')';
  return out;
}

}  // namespace ov
