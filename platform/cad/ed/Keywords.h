// Keyword lists as acedInitGet takes them, and the host's matching rules.
//
// A list is "Local1 Local2 _ Global1 Global2": the part before the first '_'
// holds the local keywords, the part after it the global ones, matched by
// position (without a '_' the globals are the locals). A keyword's capitals
// are its abbreviation: "LType" accepts LT, LTY ... LTYPE; "eXit" accepts X,
// or EX, EXI, EXIT (a prefix that takes in every capital). "LTYPE,LT" names
// the abbreviation explicitly. A keyword without
// capitals has to be typed whole. Typed input is compared without regard to
// case; "_Word" is matched against the global keywords only. A match always
// answers the global keyword.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace ov {

struct Keyword {
  std::string local;  // as written, without an explicit ",ABBR" part
  std::string global;
  std::string localAbbrev;  // upper-case abbreviation of the local form
  std::string globalAbbrev;
};

class KeywordList {
 public:
  KeywordList() = default;
  explicit KeywordList(const std::string& spec);

  bool empty() const { return keywords_.empty(); }
  const std::vector<Keyword>& keywords() const { return keywords_; }
  // The global keyword that the typed text selects, if any.
  std::optional<std::string> match(const std::string& typed) const;
  // Its position in the list (0-based), if any.
  std::optional<std::size_t> matchIndex(const std::string& typed) const;

 private:
  std::vector<Keyword> keywords_;
};

}  // namespace ov
