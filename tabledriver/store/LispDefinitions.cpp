/*
 * Turns LISP lists in result-buffer form into linked table and column definitions, and a string
 * list into such a chain. Reading has two stages: readElement builds a tree of Element from the
 * flat chain, checking only the brackets, and readTable and readColumn then check the meaning of
 * each element and fill the definitions. The tree points into the chain, which must stay alive
 * until the reading is over. The first fault ends the work: its message goes into error, the
 * definitions built so far are freed and the caller's output pointer is left alone.
 */
#include "tabledriver/store/LispDefinitions.h"

#include <climits>
#include <memory>
#include <vector>

#include "tabledriver/values/FieldValues.h"

namespace {

// One element of a LISP list: an item, or a list of elements.
struct Element {
  const resbuf* item = nullptr;  // null for a list
  bool dotted = false;           // a dotted pair rather than a list
  std::vector<Element> items;

  bool isList() const { return !item; }
  // An empty list and a nil item count as the same; an empty dotted pair does not, and is refused
  // later where a list is expected.
  bool isNil() const { return (item && item->restype == RTNIL) || (isList() && !dotted && items.empty()); }
};

// Deeper lists than a table list holds are refused before they can exhaust the stack.
constexpr int kMaxDepth = 8;

// Reads the element at rb and moves rb past it.
bool readElement(const resbuf*& rb, int depth, Element& out, std::string& error) {
  // On success rb stands behind the element, for a list behind its closing item. A plain item is
  // taken as it is, nil included.
  if (!rb) {
    error = "The list ends before its closing bracket.";
    return false;
  }
  if (rb->restype == RTLE || rb->restype == RTDOTE) {
    error = "A closing bracket has no opening one.";
    return false;
  }
  if (rb->restype != RTLB) {
    out.item = rb;
    rb = rb->rbnext;
    return true;
  }
  // The outermost list has depth 0, so eight lists may lie within each other and the ninth is
  // refused. Table definitions need three: the list of tables, a table and a column.
  if (depth >= kMaxDepth) {
    error = "The list is nested too deeply.";
    return false;
  }
  rb = rb->rbnext;
  while (true) {
    if (!rb) {
      error = "The list ends before its closing bracket.";
      return false;
    }
    if (rb->restype == RTLE || rb->restype == RTDOTE) {
      // The kind of the closing item alone decides whether the list was a dotted pair, so this is
      // known only at its end.
      out.dotted = rb->restype == RTDOTE;
      rb = rb->rbnext;
      return true;
    }
    // The new element is filled in place. The reference to it stays valid during the recursion,
    // which only lets the child's own items grow.
    out.items.emplace_back();
    if (!readElement(rb, depth + 1, out.items.back(), error)) return false;
  }
}

// Reads the whole list at the start of the chain; nothing at all is nil.
bool readList(const resbuf* list, Element& out, std::string& error, const resbuf** rest, const char* what) {
  const resbuf* rb = list;
  if (rb && !readElement(rb, 0, out, error)) return false;
  // Set before the kind of the element is checked, so rest has already moved on when the element
  // proves not to be a list. After a bracket fault it is not touched.
  if (rest) *rest = rb;
  if (!list || out.isNil()) {
    // A nil item is replaced by an empty list, so callers can loop over items without a special
    // case; nil thus yields no definitions and still counts as success.
    out = Element{};
    return true;
  }
  if (!out.isList() || out.dotted) {
    error = std::string("The ") + what + " is not a list.";
    return false;
  }
  return true;
}

bool isText(const Element& e) { return e.item && e.item->restype == RTSTR; }
std::string textOf(const Element& e) {
  return isText(e) && e.item->resval.rstring ? e.item->resval.rstring : "";
}
// Reals are refused, even one without a fraction such as 3.0.
bool isWholeNumber(const Element& e) {
  return e.item && (e.item->restype == RTSHORT || e.item->restype == RTLONG);
}
// Call only after isWholeNumber has agreed: the item is used without a check, and anything but
// RTSHORT is read as a long.
long wholeNumberOf(const Element& e) {
  return e.item->restype == RTSHORT ? e.item->resval.rint : static_cast<long>(e.item->resval.rlong);
}

// Where a fault lies, for the message.
std::string quotedName(const std::string& name) { return "\"" + name + "\""; }

// A text field: missing and nil keep the default, anything else must be a text.
bool readText(const Element* e, CString& out, const std::string& where, const char* field,
              std::string& error) {
  if (!e || e->isNil()) return true;
  if (!isText(*e)) {
    error = where + ": the " + field + " is not a text.";
    return false;
  }
  out = textOf(*e).c_str();
  return true;
}

// A whole-number field within [low, high]: missing and nil give false in given.
bool readNumber(const Element* e, long low, long high, long& out, bool& given, const std::string& where,
                const char* field, std::string& error) {
  given = false;
  if (!e || e->isNil()) return true;
  if (!isWholeNumber(*e)) {
    error = where + ": the " + field + " is not a whole number.";
    return false;
  }
  // out is overwritten before the range is checked and keeps its former content when the field is
  // missing, so callers may use it only when given is true.
  out = wholeNumberOf(*e);
  if (out < low || out > high) {
    error = where + ": the " + field + " " + std::to_string(out) + " lies outside " + std::to_string(low) +
            " to " + std::to_string(high) + ".";
    return false;
  }
  given = true;
  return true;
}

// The name that begins an entry: a text that is not empty.
bool readName(const Element& entry, const std::string& where, std::string& name, std::string& error) {
  // A nil item fails here as not being a list, an empty list below as having no name.
  if (!entry.isList() || entry.dotted) {
    error = where + " is not a list.";
    return false;
  }
  if (entry.items.empty() || !isText(entry.items[0]) || textOf(entry.items[0]).empty()) {
    error = where + " has no name.";
    return false;
  }
  name = textOf(entry.items[0]);
  return true;
}

// The name and the nine fields after it; a longer entry is refused rather than cut.
constexpr std::size_t kColumnFields = 10;

// prefix begins the place of a column in a message: "Column " or "Table "T", column ".
DsmColumnDef* readColumn(const Element& entry, const std::string& prefix, std::size_t number,
                         std::string& error) {
  std::string name;
  if (!readName(entry, prefix + std::to_string(number), name, error)) return nullptr;
  // Messages name the place by its number until the name is known, as in "Column 3 has no name.",
  // and by the quoted name from here on.
  std::string where = prefix + quotedName(name);
  if (entry.items.size() > kColumnFields) {
    error = where + " has more than " + std::to_string(kColumnFields) + " fields.";
    return nullptr;
  }
  // A field beyond the end of the entry gives null, which readText and readNumber treat like nil;
  // short entries therefore need no check of their own.
  auto field = [&](std::size_t i) { return i < entry.items.size() ? &entry.items[i] : nullptr; };
  auto column = std::make_unique<DsmColumnDef>();
  column->columnName = name.c_str();
  // Shared by all number fields. If the width is missing, value still holds the field type read
  // before it, so each use has to look at given.
  long value = 0;
  bool given = false;
  if (!readText(field(1), column->columnText, where, "text", error)) return nullptr;
  if (!readNumber(field(2), KBX_FIELDTYPE_INT_1, KBX_FIELDTYPE_MEMO, value, given, where, "field type",
                  error))
    return nullptr;
  column->fieldType = given ? static_cast<int>(value) : KBX_FIELDTYPE_TEXT;
  if (!readNumber(field(3), 0, SHRT_MAX, value, given, where, "width", error)) return nullptr;
  // The default width is that of TEXT whatever field type was read above.
  column->width = static_cast<short>(given ? value : FieldTypeDefaultWidth(KBX_FIELDTYPE_TEXT));
  if (!readNumber(field(4), 0, UCHAR_MAX, value, given, where, "number of decimals", error)) return nullptr;
  if (given) column->decimals = static_cast<unsigned char>(value);
  if (!readNumber(field(5), INT_MIN, INT_MAX, value, given, where, "flags value", error)) return nullptr;
  if (given) column->flags = static_cast<int>(value);
  if (!readText(field(6), column->text1, where, "first text", error) ||
      !readText(field(7), column->text2, where, "second text", error) ||
      !readText(field(8), column->text3, where, "third text", error) ||
      !readText(field(9), column->defaultValue, where, "default value", error))
    return nullptr;
  // Ownership passes to the caller only here; on every earlier return the unique_ptr deletes the
  // unfinished column.
  return column.release();
}

// Reads the columns among the elements from the first on, keeping their
// order; columns are numbered from 1 in messages.
bool readColumns(const std::vector<Element>& elements, std::size_t first, const std::string& prefix,
                 DsmColumnDef** out, std::string& error) {
  DsmColumnDef* head = nullptr;
  // tail points to the link where the next column belongs, first head itself and later the next
  // member of the last column, which keeps the order of the list.
  DsmColumnDef** tail = &head;
  for (std::size_t i = first; i < elements.size(); ++i) {
    // A skipped nil still counts in the numbering: in a list of A, nil and B, a fault in B's name
    // is reported for column 3.
    if (elements[i].isNil()) continue;
    DsmColumnDef* column = readColumn(elements[i], prefix, i - first + 1, error);
    bool twice = false;
    // Names are compared without letter case, so "Name" and "NAME" clash. The test on column skips
    // the loop when readColumn has failed and error already holds its message.
    for (const DsmColumnDef* c = head; column && c; c = c->next)
      twice = twice || c->columnName.CompareNoCase(column->columnName) == 0;
    if (twice) {
      error = prefix + quotedName(column->columnName.GetString()) + " appears twice.";
      // Passed by address because the check below relies on column being null afterwards to take
      // the failure path.
      FreeColumnDefs(&column);
    }
    if (!column) {
      FreeColumnDefs(&head);
      return false;
    }
    *tail = column;
    tail = &column->next;
  }
  *out = head;
  return true;
}

DsmTableDef* readTable(const Element& entry, std::size_t number, std::string& error) {
  std::string name;
  if (!readName(entry, "Table " + std::to_string(number), name, error)) return nullptr;
  std::string where = "Table " + quotedName(name);
  auto table = std::make_unique<DsmTableDef>();
  table->tableName = name.c_str();
  auto field = [&](std::size_t i) { return i < entry.items.size() ? &entry.items[i] : nullptr; };
  long value = 0;
  bool given = false;
  if (!readText(field(1), table->description, where, "description", error)) return nullptr;
  if (!readNumber(field(2), INT_MIN, INT_MAX, value, given, where, "number", error)) return nullptr;
  if (given) table->tableFlag = static_cast<int>(value);
  // Every element from the fourth on is a column, so a table entry has no upper limit of fields.
  // The columns come last, so no failure can follow once the table holds them.
  if (!readColumns(entry.items, 3, where + ", column ", &table->columns, error)) return nullptr;
  return table.release();
}

}  // namespace

resbuf* StringListToLisp(const CStringList& list) {
  // An empty list becomes nil itself and not a pair of brackets with nothing between them.
  if (list.IsEmpty()) return acutNewRb(RTNIL);
  resbuf* head = acutNewRb(RTLB);
  resbuf* tail = head;
  for (POSITION p = list.GetHeadPosition(); p;) {
    // Each string becomes an item of its own, linked behind the last; the 0 ends the argument list
    // of acutBuildList. The entries "a" and "b" give the chain RTLB, "a", "b", RTLE.
    tail->rbnext = acutBuildList(RTSTR, list.GetNext(p).GetString(), 0);
    tail = tail->rbnext;
  }
  tail->rbnext = acutNewRb(RTLE);
  return head;
}

int LispToTableDefs(const resbuf* list, DsmTableDef** out, std::string& error, const resbuf** rest) {
  Element tables;
  // Without out nothing is read, and error and rest stay as they were.
  if (!out || !readList(list, tables, error, rest, "list of tables")) return 0;
  DsmTableDef* head = nullptr;
  DsmTableDef** tail = &head;
  std::size_t number = 0;
  for (const Element& entry : tables.items) {
    // Unlike a nil among columns, a nil in a table's place is not skipped: readTable refuses it
    // and the whole call fails.
    DsmTableDef* table = readTable(entry, ++number, error);
    // The test on table ends the loop once a duplicate has been freed, which relies on
    // FreeTableDefs setting the pointer to null.
    for (const DsmTableDef* t = head; table && t; t = t->next) {
      if (t->tableName.CompareNoCase(table->tableName) == 0) {
        error = "Table " + quotedName(table->tableName.GetString()) + " appears twice.";
        FreeTableDefs(&table);
      }
    }
    if (!table) {
      FreeTableDefs(&head);
      return 0;
    }
    *tail = table;
    tail = &table->next;
  }
  *out = head;
  return 1;
}

int LispToColumnDefs(const resbuf* list, DsmColumnDef** out, std::string& error, const resbuf** rest) {
  Element columns;
  if (!out || !readList(list, columns, error, rest, "list of columns")) return 0;
  DsmColumnDef* head = nullptr;
  // readColumns frees its own partial list on failure, so nothing is left to release here.
  if (!readColumns(columns.items, 0, "Column ", &head, error)) return 0;
  *out = head;
  return 1;
}
