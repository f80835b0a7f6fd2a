// Result buffers: the host's linked lists of typed values, the currency of
// LISP arguments and answers, entity lists, extended data and Xrecords; and
// the host's result codes. A buffer's type is either one of the RT* codes or
// a drawing group code, whose value kind follows from the code's range.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

using ads_real = double;
using ads_point = ads_real[3];
using ads_name = std::int64_t[2];
using ads_matrix = ads_real[4][4];

enum { X = 0, Y = 1, Z = 2 };

struct ads_binary {
  short clen;
  char* buf;  // malloc'ed, clen bytes
};

union ads_u_val {
  ads_real rreal;
  ads_real rpoint[3];
  short rint;
  char* rstring;  // UTF-8, NUL-terminated; from acutNewString (malloc) or the chain functions
  std::int64_t rlname[2];
  std::int32_t rlong;
  std::int64_t mnLong;
  ads_binary rbinary;
  unsigned char ihandle[8];
};

struct resbuf {
  resbuf* rbnext;
  short restype;
  ads_u_val resval;
};

// ---- value types (RT codes) ---------------------------------------------------
constexpr int RTNONE = 5000;
constexpr int RTREAL = 5001;
constexpr int RTPOINT = 5002;  // 2D point
constexpr int RTSHORT = 5003;
constexpr int RTANG = 5004;
constexpr int RTSTR = 5005;
constexpr int RTENAME = 5006;
constexpr int RTPICKS = 5007;
constexpr int RTORINT = 5008;
constexpr int RT3DPOINT = 5009;
constexpr int RTLONG = 5010;
constexpr int RTVOID = 5014;
constexpr int RTLB = 5016;
constexpr int RTLE = 5017;
constexpr int RTDOTE = 5018;
constexpr int RTNIL = 5019;
constexpr int RTDXF0 = 5020;  // stands for group 0 (a text) where 0 would end a list
constexpr int RTT = 5021;
constexpr int RTRESBUF = 5023;
constexpr int RTMODELESS = 5027;

// ---- result codes ------------------------------------------------------------
constexpr int RTNORM = 5100;
constexpr int RTERROR = -5001;
constexpr int RTCAN = -5002;
constexpr int RTREJ = -5003;
constexpr int RTFAIL = -5004;
constexpr int RTKWORD = -5005;
constexpr int RTINPUTTRUNCATED = -5008;

// The kind of value a buffer of a given type carries.
enum class RbValue {
  None,  // RTNONE, RTVOID, RTLB, RTLE, RTDOTE, RTNIL, RTT, -3, ...
  Real,
  Point,  // three reals (a 2D point carries z = 0)
  Short,
  Long,  // 32-bit
  Int64,
  String,
  Name,  // entity name (ads_name)
  Binary,
  Handle,  // a handle as hex text in rstring
};

// The value kind of an RT code or a drawing group code.
RbValue rbValueKind(int restype);

// A zeroed buffer of the type, released with acutRelRb (never free()).
resbuf* acutNewRb(int type);
// Releases a whole chain with every string and binary chunk it owns. A
// string put into a buffer by its user (acutNewString, malloc) is freed
// with it like the chain functions' own.
int acutRelRb(resbuf* rb);
// Builds a chain from (type, value) pairs ended by 0. Values by type:
// reals and angles double; points const double*; shorts and longs int;
// 64-bit values std::int64_t; strings const char*; names const std::int64_t*;
// binary chunks (int length, const char* bytes); RTLB/RTLE/RTDOTE/RTNIL/RTT
// and -3 take no value. Returns nullptr on an unknown type.
resbuf* acutBuildList(int type, ...);
// A malloc'ed copy of text, as string buffers own them.
char* acutNewString(const char* text);

namespace ov {

// Deep copy of a chain (nullptr stays nullptr).
resbuf* rbDuplicate(const resbuf* rb);
// A chain of `count` zeroed buffers of type 0, linked in order, for a
// caller that knows the length before it fills in the types and values:
// the cells are taken in one go instead of a call per buffer. Each is a
// buffer of its own, released with acutRelRb alone or in any part of any
// chain. Null for none (or when memory runs out).
resbuf* rbNewChain(std::size_t count);
// Number of buffers in a chain.
int rbLength(const resbuf* rb);
// The last buffer of a chain (nullptr for an empty one).
resbuf* rbLast(resbuf* rb);
// Sets the string value of a string or handle buffer (releasing the old one).
void rbSetString(resbuf* rb, const std::string& text);
// A string for a buffer as the chain functions make them: short ones do not
// come from the C library, so they are released with their chain or by
// rbFreeText, never by free(). rbFreeText takes the C library's strings too.
char* rbNewText(const char* bytes, std::size_t size);
char* rbNewText(const char* text);
void rbFreeText(char* text);
// Deep equality of two chains, reals compared exactly.
bool rbEqual(const resbuf* a, const resbuf* b);
// Readable form of a chain, one "(type . value)" per buffer, for messages
// and tests: ((0 . "LINE") (10 1.0 2.0 0.0) ...).
std::string rbToString(const resbuf* rb);

struct RbDeleter {
  void operator()(resbuf* rb) const { acutRelRb(rb); }
};
// Owns a chain and frees it with acutRelRb.
using ResBufPtr = std::unique_ptr<resbuf, RbDeleter>;

}  // namespace ov
