// Recordsets of one table loaded, edited and written back in any order,
// against a model of the table: a write applies the changes of its own
// recordset and nothing else.
#include "tabledriver/store/RowWriters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/cad/ads/EntityList.h"
#include "tabledriver/store/Dictionaries.h"
#include "tabledriver/store/DrawingStore.h"
#include "tabledriver/store/RowLoaders.h"
#include "tabledriver/store/RowStore.h"
#include "tabledriver/store/tests/StoreFixture.h"
#include "tabledriver/values/FieldValues.h"
#include "tabledriver/values/RecordsetOperations.h"
#include "tabledriver/values/Recordsets.h"

namespace {

using kbx::test::StoreFixture;
using ov::ResBufPtr;

// A row as the model holds it: Nr names it and is never edited.
struct ModelRow {
  int nr;
  std::string art;
  int hoehe;
  bool operator==(const ModelRow& o) const { return nr == o.nr && art == o.art && hoehe == o.hoehe; }
};

std::string show(const std::vector<ModelRow>& rows) {
  std::ostringstream out;
  for (const ModelRow& r : rows) out << "(" << r.nr << " " << r.art << " " << r.hoehe << ")";
  return out.str();
}

// A recordset: the kernel's lines, and what the model knows of them.
struct Recordset {
  KbxRecordLine* first = nullptr;
  bool columnForm = false;
  std::vector<int> syncOrder;      // the rows in the order of the last load or write
  std::set<int> known;             // the rows of the table the recordset knows of
  std::set<int> added;             // rows added since
  std::map<int, ModelRow> edited;  // the values set since, by row (all values: the model sets whole rows)
  std::map<int, std::set<std::string>> editedColumns;
};

class RowWritersModelTest : public StoreFixture {
 protected:
  void SetUp() override {
    StoreFixture::SetUp();
    alias = new DsmAlias;
    alias->dsmName = "DICT";
    alias->aliasName = "Park";
    alias->databaseName = "park.mdb";
    alias->next = pKbxSystem->pAliases;
    pKbxSystem->pAliases = alias;
    const struct {
      const char* name;
      int type;
    } columns[] = {{"Nr", KBX_FIELDTYPE_INT_4}, {"Art", KBX_FIELDTYPE_TEXT}, {"Hoehe", KBX_FIELDTYPE_INT_4}};
    DsmColumnDef** tail = &definition;
    for (const auto& c : columns) {
      *tail = new DsmColumnDef;
      (*tail)->columnName = c.name;
      (*tail)->fieldType = c.type;
      (*tail)->width = 10;
      tail = &(*tail)->next;
    }
  }
  void TearDown() override {
    FreeColumnDefs(&definition);
    StoreFixture::TearDown();
  }

  // The stored rows in key order, read off the row dictionary; the keys
  // must run 0..n-1.
  std::vector<ModelRow> stored(const std::string& table) {
    std::vector<ModelRow> rows;
    ads_name dict;
    if (!OpenRowDictionary(dict, "Park", table.c_str(), 0)) return rows;
    std::vector<std::string> keys = DictionaryKeys(dict);
    for (int key = 0; key < static_cast<int>(keys.size()); ++key) {
      ResBufPtr items(ReadRowItems(dict, std::to_string(key).c_str()));
      EXPECT_TRUE(items) << "no row under " << key;
      ModelRow row{-1, "-", -1};
      for (const resbuf* rb = items.get(); rb && rb->rbnext; rb = rb->rbnext) {
        if (rb->restype != 302) continue;
        const std::string column = rb->resval.rstring;
        const resbuf* v = rb->rbnext;
        if (column == "Nr") row.nr = v->resval.rlong;
        if (column == "Hoehe") row.hoehe = v->resval.rlong;
        if (column == "Art") row.art = v->resval.rstring;
      }
      rows.push_back(row);
    }
    return rows;
  }

  // The recordset's rows (their Nr) in its order.
  static std::vector<int> heldRows(const Recordset& rs) {
    std::vector<int> nrs;
    if (!rs.columnForm) {
      for (KbxRecordLine* l = rs.first; l; l = l->next)
        for (KbxRecordCell* c = l->firstCell; c; c = c->next)
          if (c->columnName == "Nr") nrs.push_back(ParseInt32(c->valueText));
      return nrs;
    }
    for (KbxRecordLine* l = rs.first; l; l = l->next)
      if (l->name == "Nr")
        for (KbxRecordCell* c = l->firstCell; c; c = c->next) nrs.push_back(ParseInt32(c->valueText));
    return nrs;
  }

  static KbxRecordCell* cellOf(const Recordset& rs, int position, const char* column) {
    int p = 0;
    if (!rs.columnForm) {
      for (KbxRecordLine* l = rs.first; l; l = l->next, ++p)
        if (p == position)
          for (KbxRecordCell* c = l->firstCell; c; c = c->next)
            if (c->columnName == column) return c;
      return nullptr;
    }
    for (KbxRecordLine* l = rs.first; l; l = l->next)
      if (l->name == column)
        for (KbxRecordCell* c = l->firstCell; c; c = c->next, ++p)
          if (p == position) return c;
    return nullptr;
  }

  // Sets a value text as the kernel's editor does: the cell and its line marked.
  static void setText(Recordset& rs, int position, const char* column, const std::string& text) {
    KbxRecordCell* cell = cellOf(rs, position, column);
    ASSERT_TRUE(cell) << "no cell " << position << " " << column << (rs.columnForm ? " in column form" : "");
    cell->valueText = text.c_str();
    ParseValue(cell->value, text.c_str(), VarTypeToFieldType(cell->value.vt));
    MarkCellModified(rs.first, cell);
  }

  void load(Recordset& rs, const std::string& table, bool columnForm, const std::vector<ModelRow>& model) {
    FreeRecordLines(&rs.first);
    rs = Recordset();
    rs.columnForm = columnForm;
    CStringList all;
    all.AddTail("*");
    int count = 0;
    KbxRecordLine* last = nullptr;
    ASSERT_EQ(columnForm ? LoadColumnsData(&rs.first, &count, "DICT", "Park", table.c_str(), all)
                         : LoadRowsData(&rs.first, &last, &count, "DICT", "Park", table.c_str(), all),
              1);
    for (const ModelRow& r : model) {
      rs.syncOrder.push_back(r.nr);
      rs.known.insert(r.nr);
    }
    ASSERT_EQ(heldRows(rs), rs.syncOrder);
  }

  // Applies a write of the recordset to the model: false when the write
  // must be refused (a row it read is gone from the table).
  static bool applyWrite(Recordset& rs, std::vector<ModelRow>& table, bool recordForm) {
    const std::vector<int> held = heldRows(rs);
    std::map<int, ModelRow> byNr;
    for (const ModelRow& r : table) byNr[r.nr] = r;
    for (int nr : held)
      if (!rs.added.count(nr) && !byNr.count(nr)) return false;
    for (const auto& [nr, values] : rs.edited) {
      if (std::find(held.begin(), held.end(), nr) == held.end()) continue;
      ModelRow& row = byNr.count(nr) ? byNr[nr] : (byNr[nr] = ModelRow{nr, "-", -1});
      for (const std::string& column : rs.editedColumns[nr]) {
        if (column == "Art") row.art = values.art;
        if (column == "Hoehe") row.hoehe = values.hoehe;
      }
    }
    std::set<int> heldSet(held.begin(), held.end());
    std::vector<int> strangers;
    for (const ModelRow& r : table)
      if (!heldSet.count(r.nr) && !rs.known.count(r.nr)) strangers.push_back(r.nr);
    std::vector<int> order;
    const bool readRows = std::any_of(held.begin(), held.end(), [&](int nr) { return !rs.added.count(nr); });
    if (!readRows) {
      // Holding no row it read, the recordset is the whole table.
      order = held;
    } else if (recordForm) {
      for (const ModelRow& r : table) order.push_back(r.nr);
      for (int nr : held)
        if (rs.added.count(nr)) order.push_back(nr);
    } else {
      // Sorted: the rows read stand in another order than read, or a row
      // added stands before one of them.
      std::map<int, int> rank;
      for (std::size_t i = 0; i < rs.syncOrder.size(); ++i) rank[rs.syncOrder[i]] = static_cast<int>(i);
      bool sorted = false, addedSeen = false;
      int previous = -1;
      for (int nr : held) {
        if (rs.added.count(nr)) {
          addedSeen = true;
          continue;
        }
        if (addedSeen || rank[nr] < previous) sorted = true;
        previous = rank[nr];
      }
      if (sorted) {
        order = held;
        order.insert(order.end(), strangers.begin(), strangers.end());
      } else {
        for (const ModelRow& r : table)
          if (heldSet.count(r.nr) || !rs.known.count(r.nr)) order.push_back(r.nr);
        for (int nr : held)
          if (rs.added.count(nr)) order.push_back(nr);
      }
    }
    table.clear();
    for (int nr : order) table.push_back(byNr[nr]);
    // What the recordset knows of from now on.
    std::set<int> remaining;
    for (const ModelRow& r : table)
      if (!heldSet.count(r.nr) && !rs.known.count(r.nr)) remaining.insert(r.nr);
    if (remaining.empty()) {
      rs.known.clear();
      for (const ModelRow& r : table) rs.known.insert(r.nr);
    } else {
      rs.known.insert(heldSet.begin(), heldSet.end());
    }
    rs.syncOrder = held;
    rs.added.clear();
    rs.edited.clear();
    rs.editedColumns.clear();
    return true;
  }

  // A table of the rows Nr 1..n (Art "a<Nr>", Hoehe 10 Nr), written by a
  // recordset the kernel made, and recordsets of it.
  void start(const std::string& name, int rows, std::size_t recordsets) {
    table = name;
    alias->tables.AddTail(table.c_str());
    WriteTableDefinition("OVAX$KBX$TABLEDICT", *alias, table.c_str(), "", definition);
    model.clear();
    KbxRecordLine* first = nullptr;
    int count = 0;
    for (int nr = 1; nr <= rows; ++nr) {
      KbxRecordLine* line = nullptr;
      ASSERT_EQ(AddRecord(&first, &line, &count, -1, definition), 1);
      const ModelRow row{nr, "a" + std::to_string(nr), 10 * nr};
      for (KbxRecordCell* c = line->firstCell; c; c = c->next) {
        const std::string text = c->columnName == "Nr"    ? std::to_string(row.nr)
                                 : c->columnName == "Art" ? row.art
                                                          : std::to_string(row.hoehe);
        c->valueText = text.c_str();
        ParseValue(c->value, text.c_str(), VarTypeToFieldType(c->value.vt));
      }
      model.push_back(row);
    }
    nextNr = rows + 1;
    ASSERT_EQ(WriteRowsData(first, alias, table.c_str()), 1);
    FreeRecordLines(&first);
    ASSERT_EQ(stored(table), model);
    for (Recordset& rs : sets) FreeRecordLines(&rs.first);
    sets.assign(recordsets, Recordset());
  }

  // Runs one step on a recordset, as the kernel's user would:
  //   load r|c            read the table in row or column form
  //   set POS Art|Hoehe TEXT
  //   add                 a row (Nr the next number, Art "n<Nr>", Hoehe given by TEXT)
  //   delete POS
  //   sort Art|Hoehe FLAGS
  //   write data|records  and compare the table read back with the model
  // A step the recordset cannot take (no such row) is passed over. False
  // once the table differs from the model.
  bool run(std::size_t which, const std::string& step) {
    Recordset& rs = sets[which];
    std::istringstream in(step);
    std::string verb, a, b, c;
    in >> verb >> a >> b >> c;
    const int rows = static_cast<int>(heldRows(rs).size());
    log << " [" << which << " " << step << "]";
    if (verb == "load") {
      load(rs, table, a == "c", model);
    } else if (verb == "set") {
      const int position = std::stoi(a);
      if (position >= rows) return true;
      const int nr = heldRows(rs)[static_cast<std::size_t>(position)];
      setText(rs, position, b.c_str(), c);
      if (b == "Art") rs.edited[nr].art = c;
      if (b == "Hoehe") rs.edited[nr].hoehe = std::stoi(c);
      rs.editedColumns[nr].insert(b);
    } else if (verb == "add") {
      const int nr = nextNr++;
      KbxRecordLine* line = nullptr;
      int count = rows;
      EXPECT_EQ(AddRecord(&rs.first, &line, &count, -1, definition), 1);
      // A recordset of no rows takes the row in row form.
      rs.columnForm = rs.first->orientation == KBX_COLUMN_FORM;
      const ModelRow row{nr, "n" + std::to_string(nr), a.empty() ? 0 : std::stoi(a)};
      setText(rs, rows, "Nr", std::to_string(nr));
      setText(rs, rows, "Art", row.art);
      setText(rs, rows, "Hoehe", std::to_string(row.hoehe));
      rs.added.insert(nr);
      rs.edited[nr] = row;
      rs.editedColumns[nr] = {"Art", "Hoehe"};
    } else if (verb == "delete") {
      KbxCursor cursor;
      cursor.rowIndex = std::stoi(a);
      // The kernel adds a row to a recordset in column form by copying its
      // last: one without rows keeps no row.
      if (cursor.rowIndex >= rows || (rs.columnForm && rows == 1)) return true;
      int count = rows;
      EXPECT_EQ(DeleteRecordAtCursor(&rs.first, &count, &cursor), 1);
    } else if (verb == "sort") {
      if (rows == 0) return true;
      EXPECT_EQ(SortByColumn(&rs.first, a.c_str(), std::stoi(b)), 1);
    } else if (verb == "write") {
      bool recordForm = a == "records";
      // Record form writes rows by their numbers, of lines only: a
      // recordset holding no row it read would write over the rows under
      // its numbers.
      const std::vector<int> held = heldRows(rs);
      const bool readRows =
          std::any_of(held.begin(), held.end(), [&](int nr) { return !rs.added.count(nr); });
      if (recordForm && (rs.columnForm || !readRows)) return true;
      std::vector<ModelRow> expected = model;
      const bool accepted = applyWrite(rs, expected, recordForm);
      const int answer = recordForm ? WriteRowsRecords(rs.first, alias, table.c_str())
                                    : WriteRowsData(rs.first, alias, table.c_str());
      ++writes;
      if (!accepted) ++refused;
      if (answer != (accepted ? 1 : 0)) {
        ADD_FAILURE() << "answer " << answer << " after" << log.str();
        return false;
      }
      if (accepted) model = expected;
      if (show(stored(table)) != show(model)) {
        ADD_FAILURE() << "stored " << show(stored(table)) << "\nmodel  " << show(model) << "\nafter"
                      << log.str();
        return false;
      }
    }
    return true;
  }

  DsmAlias* alias = nullptr;
  DsmColumnDef* definition = nullptr;
  std::string table;
  std::vector<ModelRow> model;
  std::vector<Recordset> sets;
  int nextNr = 1;
  int writes = 0, refused = 0;
  std::ostringstream log;
};

// Hand-picked sequences, each on a fresh table of five rows (Nr 1..5) and
// two or three recordsets loaded from it in row form.
TEST_F(RowWritersModelTest, ASecondRecordsetWrittenUnchangedUndoesNoOtherWrite) {
  const struct {
    const char* name;
    std::vector<std::pair<std::size_t, std::string>> steps;
  } cases[] = {
      {"one edits row 3, the other is written unchanged",
       {{0, "set 2 Hoehe 99"}, {0, "write data"}, {1, "write data"}, {1, "write records"}}},
      {"the other edits another row",
       {{0, "set 2 Hoehe 99"}, {0, "write data"}, {1, "set 0 Art x"}, {1, "write data"}}},
      {"in record form",
       {{0, "set 2 Art x"}, {0, "write records"}, {1, "set 4 Hoehe 7"}, {1, "write records"}}},
      {"after a sort", {{0, "sort Hoehe 1"}, {0, "set 0 Art x"}, {0, "write data"}, {1, "write data"}}},
      {"the other sorted after a write",
       {{0, "set 2 Hoehe 99"}, {0, "write data"}, {1, "sort Art 1"}, {1, "write data"}}},
      {"in column form",
       {{0, "set 2 Hoehe 99"},
        {0, "write data"},
        {1, "load c"},
        {2, "load c"},
        {1, "set 1 Art y"},
        {2, "write data"},
        {1, "write data"}}},
      {"rows added by both",
       {{0, "add 5"}, {1, "add 6"}, {0, "write data"}, {1, "write data"}, {2, "write records"}}},
      {"a row deleted by one, edited by the other",
       {{0, "delete 1"}, {0, "write data"}, {1, "set 1 Hoehe 5"}, {1, "write data"}, {1, "write records"}}},
      {"a row added, written, deleted and written again while another's row stands",
       {{1, "add 1"},
        {1, "write data"},
        {0, "add 2"},
        {0, "write data"},
        {0, "delete 5"},
        {0, "write data"}}},
      {"rows deleted by both", {{0, "delete 0"}, {1, "delete 4"}, {0, "write data"}, {1, "write data"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    start(std::string("H") + std::to_string(&c - cases), 5, 3);
    log.str("");
    for (std::size_t i = 0; i < sets.size(); ++i) load(sets[i], table, false, model);
    for (const auto& [which, step] : c.steps)
      if (!run(which, step)) break;
  }
  for (Recordset& rs : sets) FreeRecordLines(&rs.first);
}

// Random sequences of two or three recordsets of one table: each loaded
// (in row or column form), edited (a value set, a row added, deleted, the
// rows sorted, or nothing) and written (data or record form) in any order.
// After every write the table read back off the drawing equals the model;
// a write whose recordset holds a row deleted since it was read answers 0
// and changes nothing.
TEST_F(RowWritersModelTest, EachWriteAppliesItsOwnChangesAndNothingElse) {
  std::mt19937 random(20261218);
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  const char* columns[] = {"Art", "Hoehe"};
  for (int sequence = 0; sequence < 400; ++sequence) {
    start("T" + std::to_string(sequence), 2 + pick(4), 2 + static_cast<std::size_t>(pick(2)));
    log.str("");
    log << " sequence " << sequence << ":";
    for (std::size_t i = 0; i < sets.size(); ++i) run(i, pick(3) == 0 ? "load c" : "load r");
    bool same = true;
    for (int step = 0; step < 16 && same; ++step) {
      const std::size_t which = static_cast<std::size_t>(pick(static_cast<int>(sets.size())));
      const int rows = std::max(1, static_cast<int>(heldRows(sets[which]).size()));
      const bool art = pick(2) == 0;
      std::string text;
      switch (pick(8)) {
        case 0:
          text = pick(3) == 0 ? "load c" : "load r";
          break;
        case 1:
        case 2:
          text =
              "set " + std::to_string(pick(rows)) + (art ? " Art e" : " Hoehe ") + std::to_string(pick(1000));
          break;
        case 3:
          text = "add " + std::to_string(pick(100));
          break;
        case 4:
          text = "delete " + std::to_string(pick(rows));
          break;
        case 5:
          text = std::string("sort ") + columns[art ? 0 : 1] + " " +
                 std::to_string((pick(2) ? KBX_SORT_DESCENDING : KBX_SORT_ASCENDING) |
                                (art ? 0 : KBX_SORT_NUMERIC));
          break;
        default:
          text = pick(3) == 0 ? "write records" : "write data";
      }
      same = run(which, text);
    }
    if (!same) break;
  }
  for (Recordset& rs : sets) FreeRecordLines(&rs.first);
  // The sequences reach both answers.
  EXPECT_GT(writes, 1000);
  EXPECT_GT(refused, 20);
}

}  // namespace
