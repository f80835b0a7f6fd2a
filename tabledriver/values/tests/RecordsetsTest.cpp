/*
 * Checks the text helpers of the driver, the building, copying and merging of recordsets and
 * column definitions, and the making of GUID texts. The helpers are tested with tables of
 * borderline texts, because lookups and parsers depend on their exact treatment of case, quotes
 * and white space. The recordset tests start from a small row-form set and follow its marks, flags
 * and error codes through copying and merging. The GUID test replaces the process-wide source and
 * must put it back.
 */
#include "tabledriver/values/Recordsets.h"

#include <gtest/gtest.h>

#include "platform/base/Services.h"
#include "tabledriver/values/FieldValues.h"
#include "tabledriver/values/TextHelpers.h"

namespace {

// A null list is read as no items, so a table row could not tell it from an empty list; the null
// results are checked separately.
std::vector<std::string> items(const CStringList* list) {
  std::vector<std::string> out;
  if (!list) return out;
  for (POSITION p = list->GetHeadPosition(); p;) out.emplace_back(list->GetNext(p).GetString());
  return out;
}

TEST(SplitQuotedTest, SplitsOutsideQuotesAndStripsThem) {
  using Items = std::vector<std::string>;
  // Quotes protect the separator, so "b,c" stays one item, and they are dropped from the result.
  // An unclosed quote runs to the end of the text. Adjacent commas give an empty item between
  // them.
  struct Case {
    const char* text;
    char separator;
    Items expected;
  } cases[] = {
      {"a \"b c\" d", ' ', {"a", "b c", "d"}},
      {"x \"b c\"", ' ', {"x", "b c"}},
      {"  \"nur eins\"  ", ',', {"nur eins"}},
      {"a,,b", ',', {"a", "", "b"}},
      {"a, \"b,c\" ,d", ',', {"a", "b,c", "d"}},
      {"a \"offen b", ' ', {"a", "offen b"}},
      {"\"\"x\"\"", ' ', {"x"}},
      {"\fa \"b c\"\v", ' ', {"a", "b c"}},  // form feed and vertical tab are white space too
  };
  for (const Case& c : cases) EXPECT_EQ(items(SplitQuoted(c.text, c.separator).get()), c.expected) << c.text;
  // A text of nothing but white space yields no list at all, so callers must test for null before
  // walking the result.
  EXPECT_EQ(SplitQuoted("   ", ' '), nullptr);
  EXPECT_EQ(SplitQuoted("", ' '), nullptr);
}

// Every lookup of the driver compares names this way: an alias, table,
// column or link lookup with an empty name finds nothing, even an entry
// whose stored name is empty.
TEST(TextHelpersTest, NamesCompareWithoutCaseAndAnEmptyNameMatchesNothing) {
  // Folding works character by character, so "ß" does not equal "SS". The pair "a[" and "A{"
  // guards a shortcut: the brackets differ by the same bit, 0x20, as an upper and a lower case
  // letter, yet they are not the same character.
  struct Case {
    const char* stored;
    const char* wanted;
    bool same;
  } cases[] = {
      {"DICT", "dict", true},
      {"Bäume", "BÄUME", true},
      {"Bäume", "Baume", false},
      {"Tab", "Tab1", false},
      {"", "", false},
      {"", nullptr, false},
      {"Tab", nullptr, false},
      {nullptr, "Tab", false},
      {nullptr, nullptr, false},
      // ASCII and longer characters mixed, and names that are prefixes of each other.
      {"kÄse", "KäSE", true},
      {"Straße", "STRASSE", false},
      {"Tab", "TA", false},
      {"TA", "tab", false},
      {"c1", "C1", true},
      {"aÄb", "AäB", true},
      {"Bäume1", "BÄUME2", false},
      {"ab", "a", false},
      {"a", "ab", false},
      {"a[", "A{", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SameName(c.stored, c.wanted), c.same)
        << (c.stored ? c.stored : "null") << " / " << (c.wanted ? c.wanted : "null");
}

TEST(TextHelpersTest, CopiesAreCutOnCharactersAndPipesBecomeLineBreaks) {
  // Without a limit of its own the copy is cut to 511 bytes.
  EXPECT_EQ(CopyFieldText(std::string(600, 'a')).size(), 511u);
  // In UTF-8 "ä" takes two bytes, so a limit of 2 would split it after "a"; the whole character is
  // dropped instead.
  EXPECT_EQ(CopyFieldText("aä", 2), "a");  // never half a character
  EXPECT_EQ(PipeToLineBreaks("a|b||c"), "a\r\nb\r\n\r\nc");
  // Only the pair of carriage return and line feed becomes a pipe; a line feed alone stays as it
  // is.
  EXPECT_EQ(LineBreaksToPipes("a\r\nb\nc"), "a|b\nc");
  // The replaced text is not searched again: the first "aa" becomes "a", the last "a" is left
  // over, and the result "aa" stands although it matches once more.
  EXPECT_EQ(ReplaceSubstring("aaa", "aa", "a"), "aa");
}

TEST(TextHelpersTest, PathPartsByEitherSeparator) {
  // For "plan.v2.dwg" the extension starts after the last dot, but the stem ends before the first
  // one, so stem and extension do not add up to the name. Dots in a folder such as "sub.d" do not
  // count. A path ending in a separator has an empty name.
  struct Case {
    const char* path;
    const char* name;
    const char* folder;
    const char* extension;
    const char* stem;
  } cases[] = {
      {"C:\\data\\plan.v2.dwg", "plan.v2.dwg", "C:\\data", "dwg", "C:\\data\\plan"},
      {"/data/sub.d/plan", "plan", "/data/sub.d", "", "/data/sub.d/plan"},
      {"plan.dwg", "plan.dwg", "", "dwg", "plan"},
      {"C:\\data\\", "", "C:\\data", "", "C:\\data\\"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FileNamePart(c.path), c.name) << c.path;
    EXPECT_EQ(FolderPart(c.path), c.folder) << c.path;
    EXPECT_EQ(FileExtension(c.path), c.extension) << c.path;
    EXPECT_EQ(PathWithoutExtension(c.path), c.stem) << c.path;
  }
}

TEST(TextHelpersTest, NumberTextsListsAndCharacters) {
  // White space around a number is allowed, but the rest must be a number to its end. Every
  // integer here also passes as a real. The real check is stricter than strtod, which would accept
  // "-1.5E-2".
  struct Case {
    const char* text;
    bool integer;
    bool real;
    double value;
  } cases[] = {
      {" 42 ", true, true, 42},      {"-7", true, true, -7},       {"+-1", false, false, 0},
      {"", false, false, 0},         {"1.5e3", false, true, 1500}, {"1.2.3", false, false, 0},
      {"e", false, false, 0},        {"12abc", false, false, 0},   {"-1.5E-2", false, false, 0},
      {"2.5e+3", false, true, 2500}, {"\v42\f", true, true, 42},
  };
  for (const Case& c : cases) {
    long long i = 0;
    double r = 0;
    EXPECT_EQ(IsValidInteger(c.text, i), c.integer) << c.text;
    EXPECT_EQ(IsValidReal(c.text, r), c.real) << c.text;
    // The output is compared only where the text was accepted; for refused texts nothing is
    // assumed about it.
    if (c.integer) {
      EXPECT_EQ(static_cast<double>(i), c.value) << c.text;
    }
    if (c.real) {
      EXPECT_DOUBLE_EQ(r, c.value) << c.text;
    }
  }
  // Positions count from 1, which leaves 0 free for "not found".
  EXPECT_EQ(CharPosition("abc", 'c'), 3);
  EXPECT_EQ(CharPosition("abc", 'x'), 0);
  std::string text = "a-b-c";
  ReplaceChar(text, '-', '+');
  EXPECT_EQ(text, "a+b+c");
  CStringList source, target;
  source.AddTail("x");
  source.AddTail("y");
  target.AddTail("old");
  // The old content of the target is replaced, not extended: two items remain, not three.
  CopyStringList(target, source);
  EXPECT_EQ(target.GetCount(), 2);
  EXPECT_EQ(StringAt(target, 1), "y");
  // An index outside the list, on either side, gives an empty text.
  EXPECT_EQ(StringAt(target, 2), "");
  EXPECT_EQ(StringAt(target, -1), "");
  EXPECT_EQ(FindInStringList(target, "y"), target.FindIndex(1));
  // Unlike the name lookups, this search respects case.
  EXPECT_EQ(FindInStringList(target, "Y"), nullptr);
}

// A row-form recordset of rows with the columns A (INT_4) and B (TEXT).
KbxRecordset* rowForm(int rows) {
  KbxRecordset* set = nullptr;
  CreateRecordset(&set, "DICT", "Kataster", "k.mdb", "Tab", nullptr);
  for (int r = 0; r < rows; ++r) {
    KbxRecordLine* line = nullptr;
    NewRecordLine(&line, r, KBX_ROW_FORM, nullptr);
    COleVariant a, b;
    ParseValue(a, std::to_string(r).c_str(), KBX_FIELDTYPE_INT_4);
    ParseValue(b, "x", KBX_FIELDTYPE_TEXT);
    KbxRecordCell* cell = nullptr;
    // Column A carries a flag so that the merge test can see flags travel from cells to
    // definitions.
    NewRecordCell(&cell, "", "A", a, 0, 4, 0, KBX_COLUMN_AUTONUMBER);
    AppendRecordCell(line, cell);
    NewRecordCell(&cell, "", "B", b, 1, 250, 0, 0);
    AppendRecordCell(line, cell);
    AppendRecordLine(set, line);
  }
  set->rowCount = rows;
  return set;
}

TEST(RecordsetsTest, CopiesAreModifiedAndNullSourcesAnswerTheirCodes) {
  KbxRecordset* set = rowForm(3);
  EXPECT_EQ(set->lastLine->index, 2);
  EXPECT_EQ(set->firstLine->cellCount, 2);
  EXPECT_EQ(set->firstLine->firstCell->valueText, "0");
  // The marks are cleared on the source so that the 1 found on the copy can only come from the
  // copying.
  set->firstLine->modified = 0;
  set->firstLine->firstCell->modified = 0;
  KbxRecordLine* copy = nullptr;
  ASSERT_EQ(CopyRecordLine(&copy, set->firstLine), 0);
  EXPECT_EQ(copy->modified, 1);
  EXPECT_EQ(copy->firstCell->modified, 1);
  EXPECT_EQ(copy->cellCount, 2);
  EXPECT_EQ(copy->lastCell->columnName, "B");
  // The copy has cells of its own and is not linked to the source's next line, so either can be
  // freed without the other.
  EXPECT_NE(copy->firstCell, set->firstLine->firstCell);
  EXPECT_EQ(copy->next, nullptr);
  KbxRecordCell* cell = nullptr;
  // A null source is an error with a code of its own, 36 for a cell and 32 for a line.
  EXPECT_EQ(CopyRecordCell(&cell, nullptr), 36);
  EXPECT_EQ(CopyRecordLine(&copy, nullptr), 32);
  FreeRecordLines(&copy);
  EXPECT_EQ(copy, nullptr);
  FreeRecordset(&set);
  EXPECT_EQ(set, nullptr);
  // Freeing sets the caller's pointer to null, and freeing a null recordset is allowed and answers
  // 0.
  EXPECT_EQ(FreeRecordset(&set), 0);
}

TEST(RecordsetsTest, MergesAddMissingColumnsAndOrFlags) {
  KbxRecordset* set = rowForm(2);
  DsmColumnDef* columns = nullptr;
  // With no definitions to begin with, the list is made from the cells of the line: name, flags
  // and a field type taken from each value.
  EXPECT_EQ(MergeRecordsetColumns(&columns, set->firstLine), 1);
  ASSERT_TRUE(columns && columns->next);
  EXPECT_EQ(columns->columnName, "A");
  EXPECT_EQ(columns->fieldType, KBX_FIELDTYPE_INT_4);
  EXPECT_EQ(columns->flags, KBX_COLUMN_AUTONUMBER);
  EXPECT_EQ(columns->next->columnName, "B");
  EXPECT_EQ(MergeRecordsetColumns(&columns, nullptr), 0);

  // The second list knows "a" with another flag and a column C, but no B. After the merge each
  // list has gained what it lacked, and the two flags of A are joined by OR instead of one
  // replacing the other.
  DsmColumnDef* second = nullptr;
  NewColumnDef(&second, "a", "", KBX_FIELDTYPE_INT_4, 4, 0, KBX_COLUMN_GUID, "");
  NewColumnDef(&second->next, "C", "", KBX_FIELDTYPE_TEXT, 250, 0, 0, "");
  EXPECT_EQ(MergeColumnDefs(&second, &columns, set->firstLine, 1), 1);
  DsmColumnDef* a = FindColumnDef(columns, "A");
  EXPECT_EQ(a->flags, KBX_COLUMN_AUTONUMBER | KBX_COLUMN_GUID);
  EXPECT_TRUE(FindColumnDef(columns, "c"));
  EXPECT_TRUE(FindColumnDef(second, "B"));
  // The last line is checked because only the first was passed in: the joined flags must reach
  // every line of the chain.
  EXPECT_EQ(set->lastLine->firstCell->flags, KBX_COLUMN_AUTONUMBER | KBX_COLUMN_GUID);  // written back
  FreeColumnDefs(&columns);
  FreeColumnDefs(&second);
  FreeRecordset(&set);
}

TEST(RecordsetsTest, GuidTextsComeFromTheServicesSource) {
  ov::Guid fixed{};
  // The bytes run from 1 to 16. The first three groups of a GUID text are little-endian numbers,
  // so 01 02 03 04 prints as 04030201, while the last eight bytes print in order.
  for (int i = 0; i < 16; ++i) fixed[i] = static_cast<std::uint8_t>(i + 1);
  ov::services().setGuidSource([fixed] { return fixed; });
  EXPECT_EQ(NewGuidText(), "{04030201-0605-0807-090A-0B0C0D0E0F10}");
  // The services are shared by the whole process, so a fixed source left in place would give later
  // tests the same GUID each time.
  ov::services().reset();
}

}  // namespace
