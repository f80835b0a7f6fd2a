// Reading dialog definition files: the text of a file becomes a list of
// named tile definitions, each a prototype name, attributes and nested
// tiles, as written. Nothing is resolved here; DclTile.h turns a definition
// into the tile tree a dialog shows.
//
// The notation:
//   name : prototype { attribute = value; : prototype { ... } reference; }
// at the top level only named definitions; inside a body attributes,
// anonymous tiles ": prototype { ... }" and references "name;" to a tile
// defined elsewhere. Values are quoted strings (escapes \" \\ \n \t),
// integers, reals, true/false and bare names. Comments are "//" to the end
// of the line and "/* ... */".
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ov::dcl {

struct AttributeValue {
  enum class Kind { String, Integer, Real, Bool, Name };
  Kind kind = Kind::String;
  std::string text;  // String: without quotes, escapes resolved; Bool: "true"/"false"
};

struct Attribute {
  std::string name;
  AttributeValue value;
};

struct TileDef {
  std::string name;                   // a top-level definition's name, or the name a reference refers to
  std::string prototype;              // what the tile derives from; empty for a reference
  bool reference = false;             // "name;" inside a body
  std::vector<Attribute> attributes;  // in file order; a later one of the same name wins
  std::vector<TileDef> children;
  int line = 0;
};

struct DclFile {
  std::vector<TileDef> definitions;  // top level, in file order
  // The definition of that name (the last one when the file repeats it).
  const TileDef* find(std::string_view name) const;
};

// Deeper nesting than this is refused: no dialog needs it, and a damaged
// file must not exhaust the stack.
inline constexpr int kMaxNesting = 100;

// Parses the text (UTF-8). False with "line N: what is wrong" in error.
bool parseDcl(std::string_view text, DclFile& out, std::string& error);

}  // namespace ov::dcl
