// One group of a DXF file: a group code and its typed value. The value kind
// follows from the code's range (the host's table in rbValueKind) with the
// file's own twists: handles and object references are hex text, and a
// point's coordinates come as separate x, y, z groups which the reader joins
// into one tag.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace ov {

enum class DxfKind : unsigned char {
  String,  // UTF-8 text (also unknown codes, kept as text)
  Real,
  Point,  // x at the code, y at code+10, z at code+20 (2 or 3 coordinates)
  Int16,
  Int32,
  Int64,
  Handle,  // hex handle text: own handle (5, 105) and references (320-369, 390-399, 480, 481, 1005)
  Binary,  // hex text chunks (310-319, 1004)
};

// The kind of value a group code carries in a file. Codes of y and z
// coordinates (20-37, 120-139, 220-239, 1020-1039) are reals when they stand
// alone.
DxfKind dxfKindOf(int code);
// The kinds of the codes a file may carry (see isDxfGroupCode), the kind of
// code c at [c + 5]: for readers that ask for every group.
const DxfKind* dxfKindsOfGroupCodes();
// True for the codes that begin a point (10-18, 110-112, 210, 1010-1013).
bool isDxfPointCode(int code);
// The codes a file may carry.
inline bool isDxfGroupCode(int code) { return code >= -5 && code <= 1071; }

struct DxfTag {
  int code = 0;
  DxfKind kind = DxfKind::String;
  int line = 0;  // line of the group-code line in the file it came from (0: built in code)
  int dims = 0;  // 2 or 3 for points
  std::array<double, 3> v{0, 0, 0};  // real in v[0]; point coordinates
  std::int64_t integer = 0;          // integers; the value of a handle
  std::string text;                  // strings (UTF-8); hex text of binary chunks

  double real() const { return v[0]; }
  std::uint64_t handle() const { return static_cast<std::uint64_t>(integer); }

  static DxfTag makeString(int code, std::string text);
  static DxfTag makeReal(int code, double value);
  static DxfTag makePoint(int code, double x, double y, double z, int dims = 3);
  static DxfTag makeInt(int code, std::int64_t value);
  static DxfTag makeHandle(int code, std::uint64_t handle);
  static DxfTag makeBinary(int code, std::string hex);

  // Same code, kind and value (line numbers aside; reals compared exactly).
  bool sameValue(const DxfTag& other) const;
  // "(code value)" for messages and test failures.
  std::string toString() const;
};

// Shortest text that reads back as exactly the same double, locale
// independent, with ".0" on integral values as files show reals. Values
// that are not finite are written as 0.0.
std::string dxfFormatReal(double value);
// Upper-case hex without leading zeros ("0" for the null handle).
std::string dxfFormatHandle(std::uint64_t handle);
// The same texts written at out, which has room for kDxfRealChars or
// kDxfHandleChars bytes; each returns the end of its text. Bytes of the room
// past that end may be overwritten (a real's digits are moved in pieces of
// a fixed size). For writers that format millions of values.
inline constexpr std::size_t kDxfRealChars = 48;
inline constexpr std::size_t kDxfHandleChars = 16;
char* dxfFormatRealTo(char* out, double value);
char* dxfFormatHandleTo(char* out, std::uint64_t handle);
// Parses hex handle text (blanks around it allowed, at most 16 digits).
bool dxfParseHandle(std::string_view text, std::uint64_t& handle);

}  // namespace ov
