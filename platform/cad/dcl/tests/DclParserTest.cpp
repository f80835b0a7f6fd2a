// Dialog files read into definitions and resolved into tiles: the notation,
// the errors a damaged file gives (with their line), and prototypes that
// are missing or built on themselves.
#include "platform/cad/dcl/DclParser.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/cad/dcl/DclTile.h"

namespace ov::dcl {
namespace {

constexpr const char* kSample = R"(// a comment line
liste : dialog {
  label = "Liste \"eins\"\tzwei\\";   /* a comment
     over two lines */
  : text { key = "ver"; value = "    "; }
  : list_box { key = "lb"; tabs = "20"; width = 57; height = -17; aspect = .5; is_tab_stop = true; alignment = centered; }
  knopfzeile;
}
knopfzeile : row {
  : retirement_button { key = "accept"; label = "Starten"; is_default = true; }
  : button { key = "help"; label = "Hilfe"; }
}
)";

// Looks at the parser's result alone: prototypes are still plain names here, and the reference has
// not been followed.
TEST(DclParser, ReadsDefinitionsAttributesNestedTilesAndReferences) {
  DclFile file;
  std::string error;
  ASSERT_TRUE(parseDcl(kSample, file, error)) << error;
  ASSERT_EQ(file.definitions.size(), 2u);
  const TileDef& dlg = file.definitions[0];
  EXPECT_EQ(dlg.name, "liste");
  EXPECT_EQ(dlg.prototype, "dialog");
  EXPECT_EQ(dlg.line, 2);
  ASSERT_EQ(dlg.attributes.size(), 1u);
  // The stored text has no outer quotes, and its escapes have become a quote, a tab and a single
  // backslash.
  EXPECT_EQ(dlg.attributes[0].value.text, "Liste \"eins\"\tzwei\\");
  ASSERT_EQ(dlg.children.size(), 3u);
  EXPECT_EQ(dlg.children[1].line, 6);
  // A reference is kept as a child with only its name, even though the definition it refers to
  // comes later in the file.
  EXPECT_TRUE(dlg.children[2].reference);
  EXPECT_EQ(dlg.children[2].name, "knopfzeile");

  using K = AttributeValue::Kind;
  // The notation decides the kind: "20" in quotes stays a String while a bare 57 is an Integer.
  // Numbers keep their spelling, so .5 is not turned into 0.5.
  const std::vector<std::pair<K, std::string>> expected = {
      {K::String, "lb"}, {K::String, "20"}, {K::Integer, "57"},   {K::Integer, "-17"},
      {K::Real, ".5"},   {K::Bool, "true"}, {K::Name, "centered"}};
  const auto& attrs = dlg.children[1].attributes;
  // Must stop the test on a mismatch, because the loop indexes both lists with the same i.
  ASSERT_EQ(attrs.size(), expected.size());
  for (std::size_t i = 0; i < attrs.size(); ++i) {
    EXPECT_EQ(attrs[i].value.kind, expected[i].first) << attrs[i].name;
    EXPECT_EQ(attrs[i].value.text, expected[i].second) << attrs[i].name;
  }
  // Compares addresses: find answers a pointer into definitions, not a copy, so it is valid only
  // while that vector is left unchanged.
  EXPECT_EQ(file.find("knopfzeile"), &file.definitions[1]);
  EXPECT_EQ(file.find("nichts"), nullptr);
}

// A file and why it is refused.
struct Refusal {
  const char* text;
  const char* error;
};

// Compares the whole message, so a change to the wording or to the line counting in the parser
// shows up here.
TEST(DclParser, ADamagedFileIsRefusedWithTheLineAndTheReason) {
  const Refusal cases[] = {
      {"a : dialog { label = \"offen; }\n", "line 1: string not closed on its line"},
      {"a : dialog {\n label = \"x\\q\"; }", "line 2: unknown escape \\q in a string"},
      {"a : dialog { }\n/* offen", "line 2: comment not closed"},
      {"a : dialog {\n : row { }\n", "line 3: '}' missing at the end of the file"},
      {"a : dialog { width = 5 }", "line 1: expected ';' after the value of width, found '}'"},
      {"a : dialog { width = ; }", "line 1: expected a value, found ';'"},
      {"a : dialog { width 5; }", "line 1: expected '=' or ';' after width, found '5'"},
      {"a dialog { }", "line 1: expected ':' after the name a, found 'dialog'"},
      {"\"a\" : dialog { }", "line 1: a definition must start with its name"},
      {"a : { }", "line 1: the prototype of a is missing"},
      {"a : dialog { : { } }", "line 1: expected a prototype name after ':', found '{'"},
      {"a : dialog { width = 5x; }", "line 1: malformed number"},
      {"a : dialog {\n\n # }", "line 3: unexpected character '#'"},
      {"a : dialog { \xC3 }", "line 1: unexpected character '\\xC3'"},
  };
  for (const Refusal& c : cases) {
    DclFile file;
    std::string error;
    EXPECT_FALSE(parseDcl(c.text, file, error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

// All 100000 rows stand on one line and none is closed. The expected message shows that the parser
// stops at the limit of 100 instead of reading to the end, where it would miss a '}' instead.
TEST(DclParser, NestingDeeperThanTheLimitIsRefusedNotRecursedInto) {
  std::string deep = "a : dialog {";
  for (int i = 0; i < 100000; ++i) deep += ": row {";
  DclFile file;
  std::string error;
  EXPECT_FALSE(parseDcl(deep, file, error));
  EXPECT_EQ(error, "line 1: tiles nested too deeply");
}

// ---- resolution ----------------------------------------------------------------

std::unique_ptr<Tile> resolve(const std::string& text, const std::string& name, std::string& error) {
  // The static object outlives the call, so it is emptied before each parse to keep definitions of
  // an earlier text from being found.
  static DclFile file;
  file = DclFile{};
  if (!parseDcl(text, file, error)) return nullptr;
  const TileDef* def = file.find(name);
  // A name the file does not define gives nullptr and leaves error as it was; the message is
  // filled only by a failed parse or resolution.
  return def ? resolveTile(file, *def, error) : nullptr;
}

TEST(DclTile, PrototypesGiveTypeAttributesAndChildrenThatTheUseOverrides) {
  std::string error;
  auto root = resolve(kSample, "liste", error);
  ASSERT_NE(root, nullptr) << error;
  EXPECT_EQ(root->type, TileType::Dialog);
  ASSERT_EQ(root->children.size(), 3u);
  EXPECT_EQ(root->children[0]->value, "    ");  // the value attribute is the first value
  Tile& row = *root->children[2];
  EXPECT_EQ(row.type, TileType::Row);
  ASSERT_EQ(row.children.size(), 2u);
  // The predefined retirement button is a button with attributes of its own.
  Tile* accept = findTile(*root, "accept");
  // The same object, not an equal one: the search went through the row that the reference
  // knopfzeile brought in.
  ASSERT_EQ(accept, row.children[0].get());
  EXPECT_EQ(accept->type, TileType::Button);
  EXPECT_TRUE(accept->flag("is_default"));
  // The sample does not set fixed_width; it comes from the predefined definition, while is_default
  // comes from the use.
  EXPECT_TRUE(accept->flag("fixed_width"));
  EXPECT_EQ(accept->text("label"), "Starten");
  // The dialog has no key of its own, so without the early return for an empty key this search
  // would answer the root.
  EXPECT_EQ(findTile(*root, ""), nullptr);

  // A prototype of the file: its attributes, overridden by the use, and its
  // children followed by the use's own.
  root = resolve(
      "knopf : button { label = \"A\"; width = 8; }\n"
      "zeile : row { : knopf { key = \"k1\"; } }\n"
      "d : dialog { : zeile { : knopf { key = \"k2\"; label = \"B\"; } } }",
      "d", error);
  ASSERT_NE(root, nullptr) << error;
  Tile* k1 = findTile(*root, "k1");
  Tile* k2 = findTile(*root, "k2");
  ASSERT_TRUE(k1 && k2);
  // k1 takes its label from knopf unchanged; k2 replaces the label but still inherits the width of
  // 8.
  EXPECT_EQ(k1->text("label"), "A");
  EXPECT_EQ(k2->text("label"), "B");
  EXPECT_EQ(k2->text("width"), "8");
  // One child comes from the definition of zeile and the other from the body that uses it.
  EXPECT_EQ(root->children[0]->children.size(), 2u);
}

TEST(DclTile, ANameDefinedNowhereOrBuiltOnItselfFailsTheResolution) {
  const Refusal cases[] = {
      {"d : dialog {\n : lst_box { } }", "line 2: tile \"lst_box\" is not defined"},
      {"d : dialog {\n\n fehlt; }", "line 3: tile \"fehlt\" is not defined"},
      {"d : dialog { a; }\na : row { b; }\nb : row { a; }",
       "line 3: tile \"a\" is defined in terms of itself"},
      {"d : d { }", "line 1: tile \"d\" is defined in terms of itself"},
  };
  for (const Refusal& c : cases) {
    std::string error;
    EXPECT_EQ(resolve(c.text, "d", error), nullptr) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

// This is no cycle, since each name is closed again before its sibling opens it. Nor is it too
// deep: a level adds two to the depth, so t40 is reached at 82, well below 200. Only the tile
// count can stop it.
TEST(DclTile, DefinitionsThatMultiplyBeyondTheTileLimitAreRefused) {
  // Each level holds the next twice: 2^40 tiles if nothing stopped it.
  std::string text = "d : dialog { t0; t0; }\n";
  for (int i = 0; i < 40; ++i)
    text += "t" + std::to_string(i) + " : row { t" + std::to_string(i + 1) + "; t" + std::to_string(i + 1) +
            "; }\n";
  // Ends the chain in a primitive, so that no name is undefined and the count is the sole reason
  // to fail.
  text += "t40 : text { }\n";
  std::string error;
  EXPECT_EQ(resolve(text, "d", error), nullptr);
  // Looks for the reason only and leaves open on which line the count runs out.
  EXPECT_NE(error.find("more than 10000 tiles"), std::string::npos) << error;
}

}  // namespace
}  // namespace ov::dcl
