// The drawing header: a typed store of named variables ("$LUPREC" ...)
// that the drawing file's HEADER section holds and the host's system
// variables of drawing scope read and write. Each variable is one tag
// (its DXF group code and value); variables that name a table record
// ($CLAYER, $CELTYPE, $TEXTSTYLE, $DIMSTYLE) keep the record's id and
// are written by name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/cad/db/Tag.h"

class AcDbDatabase;

namespace ov::db {

struct HeaderVariable {
  std::string name;  // with '$', upper case
  Tag value;         // code = the variable's group code
};

class HeaderVariables {
 public:
  // The variable (name with or without '$', any letter case), or null.
  const Tag* find(std::string_view name) const;
  // Creates or replaces a variable; the tag's code is its group code.
  void set(std::string_view name, Tag value);
  bool remove(std::string_view name);
  const std::vector<HeaderVariable>& all() const { return vars_; }
  // A number no other header has had: a set or a removal gives the header a
  // new one, so values read from it stay good while its version is the same.
  std::uint64_t version() const { return version_; }

  double real(std::string_view name, double fallback = 0.0) const;
  int integer(std::string_view name, int fallback = 0) const;
  std::string text(std::string_view name) const;
  AcGePoint3d point(std::string_view name) const;
  AcDbObjectId id(std::string_view name) const;

  // Canonical form of a name: upper case with a leading '$'.
  static std::string canonical(std::string_view name);

 private:
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>()(name); }
  };
  // The position of a variable by its canonical name: entities ask for
  // several variables each as they are made.
  std::size_t* position(std::string_view name);
  const std::size_t* position(std::string_view name) const;

  static std::uint64_t nextVersion();

  std::vector<HeaderVariable> vars_;
  std::uint64_t version_ = nextVersion();
  std::unordered_map<std::string, std::size_t, NameHash, std::equal_to<>> positions_;
};

// The header in file form: record references as names (8 layer, 6
// linetype, 7 text style, 2 dimension style), the handle seed as handle.
std::vector<HeaderVariable> headerForFile(const AcDbDatabase& db);
// Sets one variable read from a file; names of records resolve in the
// database (an unknown name leaves the variable as it was and answers false).
bool setHeaderFromFile(AcDbDatabase& db, std::string_view name, const TagList& values);

}  // namespace ov::db
