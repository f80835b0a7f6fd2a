/*
 * Checks that aliases, table definitions, link definitions and rows come back from the drawing's
 * dictionaries as they were put in. A typical case builds its objects, saves them, calls reopen()
 * and compares what a load returns. Aliases and link definitions travel through the lists in
 * pKbxSystem, which the load calls fill, while column definitions and recordset lines are passed
 * as chains the test frees itself. storedItems and storedTrees read the dictionaries without the
 * loaders, so a save and a load that err in matching ways are still noticed.
 */
#include "tabledriver/store/DrawingStore.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/cad/ads/EntityList.h"
#include "tabledriver/store/Dictionaries.h"
#include "tabledriver/store/RowStore.h"
#include "tabledriver/store/RowWriters.h"
#include "tabledriver/store/tests/StoreFixture.h"
#include "tabledriver/values/FieldValues.h"
#include "tabledriver/values/RecordsetOperations.h"
#include "tabledriver/values/Recordsets.h"

namespace {

using kbx::test::StoreFixture;
using ov::ResBufPtr;

constexpr const char* kAliasDict = "OVAX$KBX$ALIASDICT";
constexpr const char* kTableDict = "OVAX$KBX$TABLEDICT";

// Puts the alias at the head of the global list, so the alias added last is found first. The fixed
// flags 5 and 1 differ, so that swapped flags would show in the stored items.
DsmAlias* addAlias(const char* name, const char* database, std::initializer_list<const char*> tables) {
  auto* alias = new DsmAlias;
  alias->dsmName = "DICT";
  alias->aliasName = name;
  alias->databaseName = database;
  alias->description = "Bäume";
  alias->aliasFlags = 5;
  alias->aliasFlags2 = 1;
  for (const char* t : tables) alias->tables.AddTail(t);
  alias->next = pKbxSystem->pAliases;
  pKbxSystem->pAliases = alias;
  return alias;
}

std::vector<std::string> tablesOf(const DsmAlias& alias) {
  std::vector<std::string> out;
  for (POSITION p = alias.tables.GetHeadPosition(); p;) out.emplace_back(alias.tables.GetNext(p).GetString());
  return out;
}

// The data items of a stored Xrecord as "(code . value)" texts.
std::string storedItems(const char* dictionary, const char* key, int firstCode = 1) {
  ads_name dict;
  // A missing dictionary or entry gives a marker text instead of an empty one, so a failed
  // comparison tells which of the two was absent.
  if (!OpenNamedDictionary(dict, dictionary, 0)) return "<no dictionary>";
  ResBufPtr entry(acdbDictSearch(dict, key, 0));
  if (!entry) return "<no entry>";
  // The entry begins with groups of the object itself; the copy starts at the first item of the
  // wanted code, 1 for registry records and 301 for rows.
  const resbuf* rb = entry.get();
  while (rb && rb->restype != firstCode) rb = rb->rbnext;
  ResBufPtr copy(ov::rbDuplicate(rb));
  return ov::rbToString(copy.get());
}

TEST_F(StoreFixture, AliasRegistryKeepsItemsAndTableOrderOverSavesAndReloads) {
  addAlias("Kataster", "kataster.mdb", {"A", "B", "C"});
  ASSERT_EQ(SaveAliasRegistry(kAliasDict), 0);
  // The record holds the tables last to first (C, B, A), while the loaded list has to read A, B, C
  // again.
  EXPECT_EQ(storedItems(kAliasDict, "Kataster"),
            "((1 . \"DICT\") (1 . \"Kataster\") (1 . \"kataster.mdb\") (1 . \"Bäume\") (170 . 5) (170 . 1) "
            "(1 . \"C\") (1 . \"B\") (1 . \"A\"))");
  // The second round loads what the first one saved from loaded data, so an order that flips with
  // each save and load cannot pass.
  for (int round = 0; round < 2; ++round) {
    reopen();
    ASSERT_EQ(LoadAliasRegistry(kAliasDict, 0), 1);
    ASSERT_TRUE(pKbxSystem->pAliases);
    EXPECT_EQ(tablesOf(*pKbxSystem->pAliases), (std::vector<std::string>{"A", "B", "C"})) << round;
    ASSERT_EQ(SaveAliasRegistry(kAliasDict), 0);
  }
  // Module, alias and database names are found whatever their letter case; an empty alias name
  // finds nothing.
  const DsmAlias& loaded = *FindAlias("dict", "KATASTER");
  EXPECT_EQ(loaded.databaseName, "kataster.mdb");
  EXPECT_EQ(loaded.aliasFlags, 5);
  EXPECT_EQ(loaded.aliasFlags2, 1);
  EXPECT_EQ(FindAliasByDatabase("DICT", "KATASTER.MDB"), &loaded);
  EXPECT_EQ(FindAlias("DICT", ""), nullptr);
}

TEST_F(StoreFixture, MissingRegistryLoadsEmptyAndEmptyModuleNamesAreSkipped) {
  addAlias("Alt", "alt.mdb", {});
  // Without a registry the load returns 0 and still empties the list: the alias "Alt", which was
  // never saved, does not stay in memory.
  EXPECT_EQ(LoadAliasRegistry(kAliasDict, 0), 0);
  EXPECT_EQ(pKbxSystem->pAliases, nullptr);
  DsmAlias* nameless = addAlias("Ohne", "x", {});
  // The list is now "Mit", then "Ohne" without a module name. After the save and load "Mit" has no
  // successor, so the nameless one was dropped on the way.
  nameless->dsmName = "";
  addAlias("Mit", "y", {"T"});
  ASSERT_EQ(SaveAliasRegistry(kAliasDict), 0);
  ASSERT_EQ(LoadAliasRegistry(kAliasDict, 0), 1);
  ASSERT_TRUE(pKbxSystem->pAliases);
  EXPECT_EQ(pKbxSystem->pAliases->aliasName, "Mit");
  EXPECT_EQ(pKbxSystem->pAliases->next, nullptr);
}

TEST_F(StoreFixture, ColumnLinesKeepQuotesAndQuoteFreeLinesKeepTheirForm) {
  DsmColumnDef* plain = nullptr;
  NewColumnDef(&plain, "Nr", "Nummer", KBX_FIELDTYPE_INT_4, 4, 0, KBX_COLUMN_AUTONUMBER, "");
  // The numbers are field type, width, decimals and flags in that order: 3 for the 32-bit integer,
  // 4, 0, and 64 for the automatic number. Lines without quotes in their texts must keep exactly
  // this form.
  EXPECT_EQ(FormatColumnLine(*plain), "\"Nr\" \"Nummer\" 3 4 0 64 \"\" \"\" \"\" \"\"");
  DsmColumnDef* quoted = nullptr;
  NewColumnDef(&quoted, "Art \"A\"", "Höhe \"in\" m", KBX_FIELDTYPE_TEXT, -1, 255, -2, "\"");
  // Two quotes side by side must come back as two: a reader that folds a pair into one without the
  // writer having doubled them would lose one here.
  quoted->text3 = "a\"\"b";
  std::unique_ptr<DsmColumnDef> back(ParseColumnLine(FormatColumnLine(*quoted)));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->columnName, quoted->columnName);
  EXPECT_EQ(back->columnText, quoted->columnText);
  EXPECT_EQ(back->width, -1);
  EXPECT_EQ(back->decimals, 255);
  EXPECT_EQ(back->flags, -2);
  EXPECT_EQ(back->text3, "a\"\"b");
  EXPECT_EQ(back->defaultValue, "\"");
  // A line that ends after the name reads as a text column of width 250.
  std::unique_ptr<DsmColumnDef> nameOnly(ParseColumnLine("\"Bemerkung\""));
  ASSERT_TRUE(nameOnly);
  EXPECT_EQ(nameOnly->fieldType, KBX_FIELDTYPE_TEXT);
  EXPECT_EQ(nameOnly->width, 250);
  EXPECT_EQ(nameOnly->decimals, 0);
  EXPECT_EQ(nameOnly->flags, 0);
  EXPECT_EQ(ParseColumnLine("\"\" \"x\" 3"), nullptr);
  // Here the type is given but is no number, so it reads as 0 and not as the text type a missing
  // one gets.
  std::unique_ptr<DsmColumnDef> badNumbers(ParseColumnLine("\"N\" \"\" x y"));
  EXPECT_EQ(badNumbers->fieldType, 0);
  delete plain;
  delete quoted;
}

TEST_F(StoreFixture, TableDefinitionsAreWrittenReadAndDeletedByKey) {
  DsmAlias* alias = addAlias("Kataster", "k.mdb", {"Tab", "Table2"});
  DsmColumnDef* columns = nullptr;
  NewColumnDef(&columns, "Nr", "", KBX_FIELDTYPE_INT_4, 4, 0, KBX_COLUMN_AUTONUMBER, "");
  NewColumnDef(&columns->next, "Name \"x\"", "", KBX_FIELDTYPE_TEXT, 250, 0, KBX_COLUMN_DEFAULT, "leer");
  ASSERT_EQ(WriteTableDefinition(kTableDict, *alias, "Tab", "Flurstücke", columns), 1);
  // Table2 gets the tail of the same chain, so its only column is the second one. The chain stays
  // with the test, which frees it at the end.
  ASSERT_EQ(WriteTableDefinition(kTableDict, *alias, "Table2", "", columns->next), 1);
  ASSERT_EQ(WriteTableDefinition(kTableDict, *alias, "Tab", "Flurstücke neu", columns), 1);  // replaces
  // The key joins module, alias and table with "+". The first 60 bytes reach into the description,
  // whose whole text is compared after the reopen.
  EXPECT_EQ(
      storedItems(kTableDict, "DICT+Kataster+Tab").substr(0, 60),
      std::string("((1 . \"DICT\") (1 . \"Kataster\") (1 . \"Tab\") (1 . \"Flurstücke neu\")").substr(0, 60));
  reopen();
  CString description;
  CStringList names;
  DsmColumnDef* read = ReadTableDefinition(&description, &names, kTableDict, *alias, "Tab");
  ASSERT_TRUE(read && read->next);
  EXPECT_EQ(description, "Flurstücke neu");
  EXPECT_EQ(names.GetCount(), 2);
  EXPECT_EQ(read->next->columnName, "Name \"x\"");
  EXPECT_EQ(read->next->defaultValue, "leer");
  FreeColumnDefs(&read);

  CStringList doomed;
  doomed.AddTail("Nr");
  DeleteColumnStorage(kTableDict, *alias, "Tab", doomed);
  read = ReadTableDefinition(&description, &names, kTableDict, *alias, "Tab");
  ASSERT_TRUE(read);
  // With "Nr" gone the former second column heads the chain.
  EXPECT_EQ(read->columnName, "Name \"x\"");
  EXPECT_EQ(read->next, nullptr);
  FreeColumnDefs(&read);

  DeleteTableStorage(kTableDict, *alias, "Tab");
  EXPECT_EQ(ReadTableDefinition(&description, &names, kTableDict, *alias, "Tab"), nullptr);
  read = ReadTableDefinition(&description, &names, kTableDict, *alias, "Table2");
  // "DICT+Kataster+Tab" is also the beginning of Table2's key, so a bare prefix comparison would
  // have removed both.
  EXPECT_NE(read, nullptr);  // Table2 is not Tab's prefix match
  FreeColumnDefs(&read);
  // An empty table name removes the definitions of all the alias's tables.
  DeleteTableStorage(kTableDict, *alias, "");
  EXPECT_EQ(ReadTableDefinition(&description, &names, kTableDict, *alias, "Table2"), nullptr);
  FreeColumnDefs(&columns);
}

// An alias of an older drawing whose name holds the key separator: removing
// the alias "A" leaves the tables of "A+X" alone.
TEST_F(StoreFixture, DeletingAnAliasesTablesComparesWholeNames) {
  DsmAlias* a = addAlias("A", "a.mdb", {"T"});
  DsmAlias* ax = addAlias("A+X", "ax.mdb", {"Y"});
  DsmColumnDef* columns = nullptr;
  NewColumnDef(&columns, "Nr", "", KBX_FIELDTYPE_INT_4, 4, 0, 0, "");
  ASSERT_EQ(WriteTableDefinition(kTableDict, *a, "T", "", columns), 1);
  ASSERT_EQ(WriteTableDefinition(kTableDict, *ax, "Y", "", columns), 1);
  // The key "DICT+A+X+Y" begins with "DICT+A+", so the stored names have to be compared, not the
  // start of the key.
  DeleteTableStorage(kTableDict, *a, "");
  CString description;
  EXPECT_EQ(ReadTableDefinition(&description, nullptr, kTableDict, *a, "T"), nullptr);
  DsmColumnDef* kept = ReadTableDefinition(&description, nullptr, kTableDict, *ax, "Y");
  EXPECT_NE(kept, nullptr);
  FreeColumnDefs(&kept);
  FreeColumnDefs(&columns);
  // "+" separates the parts of a definition key, "$" those of a row dictionary's name.
  for (const char* name : {"A+X", "P$Q", "+", "$"}) EXPECT_TRUE(HoldsKeySeparator(name)) << name;
  for (const char* name : {"A", "Kataster_1", "", "Bäume"}) EXPECT_FALSE(HoldsKeySeparator(name)) << name;
}

TEST(RenumberTest, DecimalKeysTakeTheNumbersFromZeroInTheirOrder) {
  using Renames = std::vector<std::pair<std::string, std::string>>;
  // The renames stand in the order they are carried out. With 0, 2, 3 the step 2 to 1 comes first
  // and frees 2 for the old 3; a key that already fits gets no entry.
  struct Case {
    std::vector<std::string> keys;
    Renames renames;
  } cases[] = {
      {{"0", "2", "3"}, {{"2", "1"}, {"3", "2"}}},
      {{"1", "2"}, {{"1", "0"}, {"2", "1"}}},
      {{"0", "1"}, {}},
      {{"10", "9", "x", "07"}, {{"9", "0"}, {"10", "1"}}},  // "x" and "07" are no row numbers
      {{}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(RenumberPlan(c.keys), c.renames);
}

TEST_F(StoreFixture, RenumberRenamesTheRowsOfADictionary) {
  ads_name dict;
  ASSERT_EQ(OpenNamedDictionary(dict, "OVAX$KBX$DICT$A$T", 1), 1);
  for (const char* key : {"0", "2", "5", "note"}) {
    // Each row's text is its first key, so the row can be recognised after it has moved.
    ResBufPtr items(acutBuildList(301, key, 0));
    ads_name record;
    ASSERT_EQ(MakeXrecord(items.get(), record), RTNORM);
    ASSERT_EQ(acdbDictAdd(dict, key, record), RTNORM);
  }
  EXPECT_EQ(RenumberDictionaryEntries(dict), 1);
  std::vector<std::string> keys = DictionaryKeys(dict);
  std::sort(keys.begin(), keys.end());
  EXPECT_EQ(keys, (std::vector<std::string>{"0", "1", "2", "note"}));
  // The old 2 went to 1, then the old 5 to 2; "note" keeps its key and still counts as an entry.
  EXPECT_EQ(storedItems("OVAX$KBX$DICT$A$T", "2", 301), "((301 . \"5\"))");
  EXPECT_EQ(CountDictionaryEntries(dict), 4);
}

TEST_F(StoreFixture, LinkDefinitionsSaveAndLoad) {
  for (const char* name : {"Baum", "Strauch"}) {
    auto* def = new DsmLinkDef;
    def->linkName = name;
    def->dsmName = "DICT";
    def->aliasName = "Kataster";
    def->tableName = "Tab";
    def->keyColumn = "Nr";
    def->next = pKbxSystem->pLinkDefs;
    pKbxSystem->pLinkDefs = def;
  }
  // A save reports success with 0, a load with 1.
  ASSERT_EQ(SaveLinkDefinitions("OVAX$KBX$LINXDICT"), 0);
  reopen();
  ASSERT_EQ(LoadLinkDefinitions("OVAX$KBX$LINXDICT", 0), 1);
  DsmLinkDef* baum = FindLinkDef(pKbxSystem->pLinkDefs, "BAUM");
  ASSERT_TRUE(baum);
  EXPECT_EQ(baum->keyColumn, "Nr");
  EXPECT_TRUE(FindLinkDef(pKbxSystem->pLinkDefs, "strauch"));
  ResBufPtr list(LinkDefinitionsToList(pKbxSystem->pLinkDefs));
  EXPECT_NE(ov::rbToString(list.get()).find("\"Baum\""), std::string::npos);
}

}  // namespace

namespace {

// A row-form line of one text cell "Art".
KbxRecordLine* treeLine(int index, const char* art) {
  KbxRecordLine* line = nullptr;
  NewRecordLine(&line, index, KBX_ROW_FORM, nullptr);
  COleVariant text;
  // No definition is stored for this table, so the writer takes the column's type from the variant
  // set here.
  ParseValue(text, art, KBX_FIELDTYPE_TEXT);
  KbxRecordCell* cell = nullptr;
  NewRecordCell(&cell, "", "Art", text, 0, 20, 0, 0);
  AppendRecordCell(line, cell);
  return line;
}

// The stored rows as "key: Art" in key order, and how many distinct rows
// (objects) stand under them.
std::pair<std::vector<std::string>, std::size_t> storedTrees() {
  ads_name dict;
  if (!OpenNamedDictionary(dict, "OVAX$KBX$DICT$Park$Baum", 0)) return {};
  std::vector<std::string> rows;
  std::set<std::string> objects;
  for (const std::string& key : DictionaryKeys(dict)) {
    ResBufPtr entry(acdbDictSearch(dict, key.c_str(), 0));
    std::string art = "-";
    for (const resbuf* rb = entry.get(); rb; rb = rb->rbnext) {
      // Group 5 is the object's handle: a record standing under two keys enters the set once, and
      // the count falls below the number of rows.
      if (rb->restype == 5) objects.insert(rb->resval.rstring);
      if (rb->restype == 1) art = rb->resval.rstring;
    }
    rows.push_back(key + ": " + art);
  }
  return {rows, objects.size()};
}

// A line copied by the kernel carries the mark of the row it was copied
// from: the first line keeps that row, the copy becomes a row of its own.
// One row under two keys would be one record edited through both.
TEST_F(StoreFixture, ACopiedLineBecomesARowOfItsOwn) {
  DsmAlias* alias = addAlias("Park", "park.mdb", {"Baum"});
  KbxRecordLine* first = nullptr;
  AppendNodes(&first, treeLine(0, "Linde"));
  AppendNodes(&first, treeLine(1, "Eiche"));
  // Neither line has a mark yet and the table is empty, so both become new rows, and the write
  // leaves in each line the mark of its row.
  ASSERT_EQ(WriteRowsData(first, alias, "Baum"), 1);
  KbxRecordLine* copy = nullptr;
  ASSERT_EQ(CopyRecordLine(&copy, first), 0);
  ASSERT_EQ(copy->rowHandle, first->rowHandle);
  // No modified flag is set for this text. The second line to claim row 0 becomes a new row that
  // starts with Linde's items, and a new row writes all its cells that hold text.
  copy->firstCell->valueText = "Kopie";
  copy->index = 2;
  AppendNodes(&first, copy);
  ASSERT_EQ(WriteRowsData(first, alias, "Baum"), 1);
  auto [rows, objects] = storedTrees();
  EXPECT_EQ(rows, (std::vector<std::string>{"0: Linde", "1: Eiche", "2: Kopie"}));
  EXPECT_EQ(objects, 3u);
  EXPECT_NE(first->rowHandle, copy->rowHandle);
  // Written again, each line finds its own row.
  first->next->firstCell->valueText = "Buche";
  // A cell of a stored row is written only when it and its line are both marked, and the last
  // write cleared both flags.
  first->next->firstCell->modified = 1;
  first->next->modified = 1;
  ASSERT_EQ(WriteRowsData(first, alias, "Baum"), 1);
  reopen();
  EXPECT_EQ(storedTrees().first, (std::vector<std::string>{"0: Linde", "1: Buche", "2: Kopie"}));
  // The copy was appended to this chain and is freed with it.
  FreeRecordLines(&first);
}

}  // namespace
