// The dialog-file fuzz harness run as an ordinary test: good files and a few
// hundred damaged copies of them, made the same way on every run. Damaged
// files are read or refused, never crash; what loads also creates dialogs.
#include "platform/cad/dcl/DclFuzz.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

const char* const kSeeds[] = {
    "liste : dialog { label = \"Gel\xE4ndemodell      \";\n"
    "  : text { key = \"version\"; value = \"    \"; }\n"
    "  : list_box { key = \"ads_app\"; is_tab_stop = true; tabs = \"20\"; width = 57; height = 17; }\n"
    "  : row { // buttons\n"
    "    : retirement_button { label = \"Starten\"; key = \"accept\"; is_default = true; }\n"
    "    : retirement_button { label = \"Abbruch\"; key = \"cancel\"; is_cancel = true; }\n"
    "    : button { label = \"Hilfe\"; key = \"help\"; }\n"
    "  }\n"
    "}\n",
    "/* prototypes */ knopf : button { width = 8.5; label = \"a\\\"b\\\\c\\n\"; }\n"
    "zeile : row { : knopf { key = \"k1\"; } knopf; }\n"
    "d : dialog { zeile; zeile; : text { value = \"-1\"; } }\n",
};

// count damaged copies of good; the same seed gives the same corpus.
std::vector<std::string> damagedCopies(const std::string& good, int count, unsigned seed) {
  std::mt19937 rng(seed);
  auto pick = [&](std::size_t n) { return n == 0 ? std::size_t(0) : static_cast<std::size_t>(rng() % n); };
  static const char* const kInserts[] = {"{",  "}",       ";",  ":",    "=", "\"", "/*",     "//",    "\\",
                                         "d;", ": row {", "\n", "\xFF", "-", ".",  "liste;", "zeile;"};
  std::vector<std::string> out;
  for (int i = 0; i < count; ++i) {
    std::string text = good;
    switch (i % 5) {
      case 0:  // cut anywhere
        text.resize(pick(text.size()));
        break;
      case 1:  // flipped bytes
        for (int k = 0; k < 3; ++k) text[pick(text.size())] ^= static_cast<char>(1 << pick(8));
        break;
      case 2: {  // a lost stretch
        const std::size_t at = pick(text.size());
        text.erase(at, 1 + pick(12));
        break;
      }
      case 3: {  // a repeated stretch
        const std::size_t at = pick(text.size());
        text.insert(at, text.substr(at, 1 + pick(40)));
        break;
      }
      default:  // a stray token
        text.insert(pick(text.size()), kInserts[pick(std::size(kInserts))]);
        break;
    }
    out.push_back(std::move(text));
  }
  return out;
}

std::size_t fuzz(const std::string& bytes) {
  return ov::dcl::dclFuzz(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

TEST(DclFuzz, GoodFilesAndTheirDamagedCopiesNeverCrash) {
  int refused = 0, resolved = 0;
  unsigned seed = 0;
  for (const char* good : kSeeds) {
    EXPECT_GT(fuzz(good), 0u) << good;
    for (const std::string& damaged : damagedCopies(good, 200, ++seed)) {
      if (fuzz(damaged) == 0)
        ++refused;
      else
        ++resolved;
    }
  }
  // Both outcomes occur: the corpus reaches the resolver and the refusals.
  EXPECT_GT(resolved, 50);
  EXPECT_GT(refused, 50);
}

}  // namespace
