/*
 * Reads table and column definitions out of Lisp lists and checks them field by field. One test
 * writes definitions with the driver's own list writer and reads them back; others build lists by
 * hand with fields left out or wrong. A reader answers 1 and hands over new definitions, which the
 * caller must free, or answers 0 with a message and leaves the result pointer as it was. It can
 * also hand back the node behind the list, where the next argument starts. String lists are
 * checked in both directions at the end.
 */
#include "tabledriver/store/LispDefinitions.h"

#include <gtest/gtest.h>

#include "tabledriver/store/DrawingStore.h"
#include "tabledriver/store/RecordHelpers.h"
#include "tabledriver/values/FieldValues.h"

namespace {

using ov::ResBufPtr;

// Builds one column on the heap with all ten fields a list can carry. Quotes, an umlaut, an empty
// text2 between two filled texts and a decimal comma make a field that is lost, shifted or changed
// show up in the comparison. The caller links it through next and frees it with its table.
DsmColumnDef* column(const char* name, int fieldType, short width, unsigned char decimals, int flags) {
  auto* c = new DsmColumnDef;
  c->columnName = name;
  c->columnText = "Ümlaut \"quoted\"";
  c->fieldType = fieldType;
  c->width = width;
  c->decimals = decimals;
  c->flags = flags;
  c->text1 = "one";
  c->text2 = "";
  c->text3 = "three";
  c->defaultValue = "0,5";
  return c;
}

std::vector<std::string> texts(const CStringList& list) {
  std::vector<std::string> out;
  for (POSITION p = list.GetHeadPosition(); p;) out.emplace_back(list.GetNext(p).GetString());
  return out;
}

// Walks both lists in step and stops at the end of the shorter one. The two null checks behind the
// loop then catch a list with extra columns, so 2 columns against 3 fail there even when the first
// 2 agree.
void expectSameColumns(const DsmColumnDef* a, const DsmColumnDef* b) {
  for (; a && b; a = a->next, b = b->next) {
    SCOPED_TRACE(a->columnName.GetString());
    EXPECT_STREQ(a->columnName, b->columnName);
    EXPECT_STREQ(a->columnText, b->columnText);
    EXPECT_EQ(a->fieldType, b->fieldType);
    EXPECT_EQ(a->width, b->width);
    EXPECT_EQ(a->decimals, b->decimals);
    EXPECT_EQ(a->flags, b->flags);
    EXPECT_STREQ(a->text1, b->text1);
    EXPECT_STREQ(a->text2, b->text2);
    EXPECT_STREQ(a->text3, b->text3);
    EXPECT_STREQ(a->defaultValue, b->defaultValue);
  }
  EXPECT_EQ(a, nullptr);
  EXPECT_EQ(b, nullptr);
}

TEST(LispDefinitionsTest, TablesComeBackFromTheListTheDriverWrites) {
  auto* first = new DsmTableDef;
  first->tableName = "Bäume";
  first->description = "Bestand";
  first->tableFlag = 3;
  first->columns = column("ART", KBX_FIELDTYPE_TEXT, 40, 0, 0);
  first->columns->next = column("HOEHE", KBX_FIELDTYPE_REAL_8, 12, 2, 0x400);
  auto* second = new DsmTableDef;
  // The second table has no columns, no description and a negative flag, which must all survive
  // the way out and back.
  second->tableName = "Leer";
  second->tableFlag = -7;
  first->next = second;

  ResBufPtr list(TableDefinitionsToList(first));
  resbuf* after = acutBuildList(RTSTR, "next argument", 0);
  // Linked behind the closing bracket, the extra node belongs to the chain that list owns, so it
  // is not released on its own. The reader must stop in front of it.
  ov::rbLast(list.get())->rbnext = after;

  DsmTableDef* read = nullptr;
  std::string error;
  const resbuf* rest = nullptr;
  ASSERT_EQ(LispToTableDefs(list.get(), &read, error, &rest), 1) << error;
  EXPECT_EQ(rest, after);
  const DsmTableDef* a = first;
  const DsmTableDef* b = read;
  for (; a && b; a = a->next, b = b->next) {
    EXPECT_STREQ(a->tableName, b->tableName);
    EXPECT_STREQ(a->description, b->description);
    EXPECT_EQ(a->tableFlag, b->tableFlag);
    expectSameColumns(a->columns, b->columns);
  }
  EXPECT_EQ(a, nullptr);
  EXPECT_EQ(b, nullptr);
  FreeTableDefs(&read);
  FreeTableDefs(&first);
}

TEST(LispDefinitionsTest, MissingAndNilFieldsTakeTheirDefaults) {
  // The fields go by position: name, text, field type, width, decimals. In C2 the two nils hold
  // the places of type and width, so the 3 is read as decimals. The nil standing in place of a
  // column is passed over, so table B has 3 columns and not 4.
  ResBufPtr list(acutBuildList(RTLB,                                                           //
                               RTLB, RTSTR, "A", RTLE,                                         // name only
                               RTLB, RTSTR, "B", RTNIL, RTNIL,                                 //
                               RTLB, RTSTR, "C1", RTLE,                                        //
                               RTNIL,                                                          // no column
                               RTLB, RTSTR, "C2", RTSTR, "t", RTNIL, RTNIL, RTSHORT, 3, RTLE,  //
                               RTLB, RTSTR, "C3", RTNIL, RTSHORT, KBX_FIELDTYPE_INT_4, RTLE,   //
                               RTLE,                                                           //
                               RTLE, 0));
  DsmTableDef* read = nullptr;
  std::string error;
  ASSERT_EQ(LispToTableDefs(list.get(), &read, error), 1) << error;
  ASSERT_TRUE(read && read->next && !read->next->next);
  EXPECT_STREQ(read->tableName, "A");
  EXPECT_STREQ(read->description, "");
  EXPECT_EQ(read->tableFlag, 1);
  EXPECT_EQ(read->columns, nullptr);

  const DsmTableDef* b = read->next;
  EXPECT_EQ(b->tableFlag, 1);
  // C3 names an integer type but no width, and still gets the default width of a text column: the
  // default does not follow the field type.
  const short textWidth = static_cast<short>(FieldTypeDefaultWidth(KBX_FIELDTYPE_TEXT));
  ASSERT_GT(textWidth, 0);
  struct Expected {
    const char* name;
    const char* text;
    int fieldType;
    short width;
    int decimals;
  } expected[] = {{"C1", "", KBX_FIELDTYPE_TEXT, textWidth, 0},
                  {"C2", "t", KBX_FIELDTYPE_TEXT, textWidth, 3},
                  {"C3", "", KBX_FIELDTYPE_INT_4, textWidth, 0}};
  const DsmColumnDef* c = b->columns;
  for (const Expected& e : expected) {
    ASSERT_NE(c, nullptr) << e.name;
    EXPECT_STREQ(c->columnName, e.name);
    EXPECT_STREQ(c->columnText, e.text);
    EXPECT_EQ(c->fieldType, e.fieldType) << e.name;
    EXPECT_EQ(c->width, e.width) << e.name;
    EXPECT_EQ(c->decimals, e.decimals) << e.name;
    EXPECT_EQ(c->flags, 0);
    EXPECT_STREQ(c->defaultValue, "");
    c = c->next;
  }
  EXPECT_EQ(c, nullptr);
  FreeTableDefs(&read);

  // Nil, an empty pair of brackets and a null chain all count as no tables: the answer is 1 and
  // the result stays null. The cast gives the braced list a single element type, without which the
  // loop would not compile.
  for (resbuf* empty : {acutNewRb(RTNIL), acutBuildList(RTLB, RTLE, 0), static_cast<resbuf*>(nullptr)}) {
    ResBufPtr owned(empty);
    DsmTableDef* none = nullptr;
    EXPECT_EQ(LispToTableDefs(empty, &none, error), 1) << error;
    EXPECT_EQ(none, nullptr);
  }
}

// The cases cover shape, names, types, ranges, duplicates and depth. Ranges follow the fields'
// storage: a width is a short, so 40000 is refused, and decimals fit one unsigned byte, so 256 is.
// Names are compared without case, and the message quotes the second spelling, "höhe" after
// "Höhe". The case of eleven fields has a name and ten nils: a nil counts as a field too.
TEST(LispDefinitionsTest, MalformedListsAreRefusedWithTheirPlaceAndLeaveTheResultAlone) {
  // Each case is the table list's content after its opening bracket.
  struct Case {
    const char* label;
    // Built with the array and owned by nothing until the loop wraps it. The loop must therefore
    // reach each case, which it does by using EXPECT and never leaving early.
    resbuf* list;
    // Places count from 1, and a name replaces the number once it is known: a second entry that is
    // no list is Table 2, while a fault further inside a named table says Table "A".
    const char* message;
  } cases[] = {
      {"not a list", acutBuildList(RTSTR, "A", 0), "The list of tables is not a list."},
      {"unclosed", acutBuildList(RTLB, RTLB, RTSTR, "A", RTLE, 0),
       "The list ends before its closing bracket."},
      {"closing first", acutBuildList(RTLE, 0), "A closing bracket has no opening one."},
      {"dotted pair", acutBuildList(RTLB, RTSTR, "A", RTSTR, "B", RTDOTE, 0),
       "The list of tables is not a list."},
      {"table not a list", acutBuildList(RTLB, RTLB, RTSTR, "A", RTLE, RTSTR, "B", RTLE, 0),
       "Table 2 is not a list."},
      {"table without name", acutBuildList(RTLB, RTLB, RTSHORT, 1, RTLE, RTLE, 0), "Table 1 has no name."},
      {"empty name", acutBuildList(RTLB, RTLB, RTSTR, "", RTLE, RTLE, 0), "Table 1 has no name."},
      {"description", acutBuildList(RTLB, RTLB, RTSTR, "A", RTSHORT, 4, RTLE, RTLE, 0),
       "Table \"A\": the description is not a text."},
      {"real number", acutBuildList(RTLB, RTLB, RTSTR, "A", RTSTR, "", RTREAL, 1.5, RTLE, RTLE, 0),
       "Table \"A\": the number is not a whole number."},
      {"column not a list", acutBuildList(RTLB, RTLB, RTSTR, "A", RTNIL, RTNIL, RTSTR, "C", RTLE, RTLE, 0),
       "Table \"A\", column 1 is not a list."},
      {"column dotted",
       acutBuildList(RTLB, RTLB, RTSTR, "A", RTNIL, RTNIL, RTLB, RTSTR, "C", RTSTR, "x", RTDOTE, RTLE, RTLE,
                     0),
       "Table \"A\", column 1 is not a list."},
      {"column without name",
       acutBuildList(RTLB, RTLB, RTSTR, "A", RTNIL, RTNIL, RTLB, RTSTR, "C", RTLE, RTLB, RTLONG, 5, RTLE,
                     RTLE, RTLE, 0),
       "Table \"A\", column 2 has no name."},
      {"field type 0",
       acutBuildList(RTLB, RTLB, RTSTR, "A", RTNIL, RTNIL, RTLB, RTSTR, "C", RTNIL, RTSHORT, 0, RTLE, RTLE,
                     RTLE, 0),
       "Table \"A\", column \"C\": the field type 0 lies outside 1 to 18."},
      {"field type 19",
       acutBuildList(RTLB, RTLB, RTSTR, "A", RTNIL, RTNIL, RTLB, RTSTR, "C", RTNIL, RTLONG, 19, RTLE, RTLE,
                     RTLE, 0),
       "Table \"A\", column \"C\": the field type 19 lies outside 1 to 18."},
      {"field type text",
       acutBuildList(RTLB, RTLB, RTSTR, "A", RTNIL, RTNIL, RTLB, RTSTR, "C", RTNIL, RTSTR, "7", RTLE, RTLE,
                     RTLE, 0),
       "Table \"A\", column \"C\": the field type is not a whole number."},
      {"negative width",
       acutBuildList(RTLB, RTLB, RTSTR, "A", RTNIL, RTNIL, RTLB, RTSTR, "C", RTNIL, RTNIL, RTSHORT, -1, RTLE,
                     RTLE, RTLE, 0),
       "Table \"A\", column \"C\": the width -1 lies outside 0 to 32767."},
      {"wide",
       acutBuildList(RTLB, RTLB, RTSTR, "A", RTNIL, RTNIL, RTLB, RTSTR, "C", RTNIL, RTNIL, RTLONG, 40000,
                     RTLE, RTLE, RTLE, 0),
       "Table \"A\", column \"C\": the width 40000 lies outside 0 to 32767."},
      {"decimals",
       acutBuildList(RTLB, RTLB, RTSTR, "A", RTNIL, RTNIL, RTLB, RTSTR, "C", RTNIL, RTNIL, RTNIL, RTLONG, 256,
                     RTLE, RTLE, RTLE, 0),
       "Table \"A\", column \"C\": the number of decimals 256 lies outside 0 to 255."},
      {"default value",
       acutBuildList(RTLB, RTLB, RTSTR, "A", RTNIL, RTNIL, RTLB, RTSTR, "C", RTNIL, RTNIL, RTNIL, RTNIL,
                     RTNIL, RTNIL, RTNIL, RTNIL, RTREAL, 0.5, RTLE, RTLE, RTLE, 0),
       "Table \"A\", column \"C\": the default value is not a text."},
      {"eleven fields",
       acutBuildList(RTLB, RTLB, RTSTR, "A", RTNIL, RTNIL, RTLB, RTSTR, "C", RTNIL, RTNIL, RTNIL, RTNIL,
                     RTNIL, RTNIL, RTNIL, RTNIL, RTNIL, RTNIL, RTLE, RTLE, RTLE, 0),
       "Table \"A\", column \"C\" has more than 10 fields."},
      {"column twice",
       acutBuildList(RTLB, RTLB, RTSTR, "A", RTNIL, RTNIL, RTLB, RTSTR, "Höhe", RTLE, RTLB, RTSTR, "höhe",
                     RTLE, RTLE, RTLE, 0),
       "Table \"A\", column \"höhe\" appears twice."},
      {"table twice", acutBuildList(RTLB, RTLB, RTSTR, "A", RTLE, RTLB, RTSTR, "a", RTLE, RTLE, 0),
       "Table \"a\" appears twice."},
      {"nested",
       acutBuildList(RTLB, RTLB, RTLB, RTLB, RTLB, RTLB, RTLB, RTLB, RTLB, RTLB, RTLE, RTLE, RTLE, RTLE, RTLE,
                     RTLE, RTLE, RTLE, RTLE, RTLE, 0),
       "The list is nested too deeply."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ResBufPtr owned(c.list);
    ResBufPtr before(ov::rbDuplicate(c.list));
    // An address that is only compared, never followed or freed. The reader must not write to out
    // on failure, not even null.
    auto* untouched = reinterpret_cast<DsmTableDef*>(0x1);
    DsmTableDef* out = untouched;
    std::string error;
    EXPECT_EQ(LispToTableDefs(c.list, &out, error), 0);
    EXPECT_EQ(out, untouched);
    EXPECT_EQ(error, c.message);
    EXPECT_TRUE(ov::rbEqual(c.list, before.get()));
  }
}

TEST(LispDefinitionsTest, ColumnListsAreReadOnTheirOwn) {
  // The nil between the two columns is dropped, so 2 columns come back, and rest must point at the
  // string behind the closing bracket.
  ResBufPtr list(acutBuildList(RTLB, RTLB, RTSTR, "ID", RTSTR, "Nummer", RTSHORT, KBX_FIELDTYPE_INT_4,
                               RTSHORT, 10, RTSHORT, 0, RTLONG, 0x20, RTLE, RTNIL, RTLB, RTSTR, "NAME", RTLE,
                               RTLE, RTSTR, "after", 0));
  DsmColumnDef* read = nullptr;
  std::string error;
  const resbuf* rest = nullptr;
  ASSERT_EQ(LispToColumnDefs(list.get(), &read, error, &rest), 1) << error;
  ASSERT_TRUE(rest && rest->restype == RTSTR);
  EXPECT_STREQ(rest->resval.rstring, "after");
  ASSERT_TRUE(read && read->next && !read->next->next);
  EXPECT_STREQ(read->columnText, "Nummer");
  EXPECT_EQ(read->fieldType, KBX_FIELDTYPE_INT_4);
  EXPECT_EQ(read->width, 10);
  EXPECT_EQ(read->flags, 0x20);
  EXPECT_STREQ(read->next->columnName, "NAME");
  FreeColumnDefs(&read);

  // ID is good and X fails on its third field, where a text stands in place of the field type. The
  // column already read must not reach the caller.
  ResBufPtr bad(acutBuildList(RTLB, RTLB, RTSTR, "ID", RTLE, RTLB, RTSTR, "X", RTSTR, "x", RTSTR, "wide",
                              RTLE, RTLE, 0));
  DsmColumnDef* kept = new DsmColumnDef;
  DsmColumnDef* out = kept;
  EXPECT_EQ(LispToColumnDefs(bad.get(), &out, error), 0);
  EXPECT_EQ(out, kept);
  FreeColumnDefs(&kept);
  EXPECT_EQ(error, "Column \"X\": the field type is not a whole number.");
}

TEST(LispDefinitionsTest, StringListsBecomeListsOfStringsAndBack) {
  CStringList list;
  for (const char* s : {"Bäume", "", "a \"b\""}) list.AddTail(s);
  ResBufPtr lisp(StringListToLisp(list));
  ResBufPtr expected(acutBuildList(RTLB, RTSTR, "Bäume", RTSTR, "", RTSTR, "a \"b\"", RTLE, 0));
  EXPECT_TRUE(ov::rbEqual(lisp.get(), expected.get())) << ov::rbToString(lisp.get());
  CStringList back;
  // The brackets are passed over and the three strings kept, the empty one included.
  StringsFromResultList(back, lisp.get());
  EXPECT_EQ(texts(back), texts(list));

  // An empty list becomes a single nil, not an opening and a closing bracket.
  ResBufPtr empty(StringListToLisp(CStringList()));
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->restype, RTNIL);
  EXPECT_EQ(empty->rbnext, nullptr);
}

}  // namespace
