/*
 * Builds, copies and merges the linked structures of a recordset: a head, its chain of lines, the
 * chain of cells under each line, and the table and column definitions. The constructors return a
 * code and hand the new node out through a pointer, unlinked, so the caller puts it into a chain.
 * The merges see a recordset as a list of columns through forEachColumn, whichever way its lines
 * run, and match columns to definitions by name through FindColumnDef. Flags are only ever ORed
 * in, so a merge never clears one.
 */
#include "tabledriver/values/Recordsets.h"

#include "platform/win/Guid.h"
#include "tabledriver/values/FieldValues.h"
#include "tabledriver/values/Guard.h"
#include "tabledriver/values/KernelLookups.h"
#include "tabledriver/values/TextHelpers.h"

namespace {

// The recordset's columns: the first line's cells in row form, the first
// cell of every line in column form (a line without cells stands for a
// text column).
struct RecordsetColumn {
  // Borrowed from the cell or line being visited, so it must not be kept after the visit.
  const char* name;
  int fieldType;
  short width;
  unsigned char decimals;
  KbxRecordCell* cell;  // null for an empty column-form line
};

// In row form only the first line is read, so a recordset of three rows with two cells each gives
// two visits, and cells found only in later rows are not seen. In column form three lines give
// three visits, each typed by the line's first cell.
template <typename Visit>
void forEachColumn(KbxRecordLine* firstLine, Visit visit) {
  if (!firstLine) return;
  if (firstLine->orientation == KBX_ROW_FORM) {
    for (KbxRecordCell* cell = firstLine->firstCell; cell; cell = cell->next)
      visit(RecordsetColumn{cell->columnName, VarTypeToFieldType(cell->value.vt), cell->width, cell->decimals,
                            cell});
    return;
  }
  for (KbxRecordLine* line = firstLine; line; line = line->next) {
    KbxRecordCell* cell = line->firstCell;
    if (cell)
      visit(
          RecordsetColumn{line->name, VarTypeToFieldType(cell->value.vt), cell->width, cell->decimals, cell});
    else
      visit(RecordsetColumn{line->name, KBX_FIELDTYPE_TEXT, 250, 3, nullptr});
  }
}

// The description and default value stay empty because cells carry neither.
DsmColumnDef* definitionFromColumn(const RecordsetColumn& column) {
  DsmColumnDef* def = nullptr;
  NewColumnDef(&def, column.name, "", column.fieldType, column.width, column.decimals,
               column.cell ? column.cell->flags : 0, "");
  return def;
}

// Walking the address of each next pointer lets an empty list take the same path as a filled one:
// the first node is then written into the list head itself.
void appendDefinition(DsmColumnDef** list, DsmColumnDef* def) {
  DsmColumnDef** tail = list;
  while (*tail) tail = &(*tail)->next;
  *tail = def;
}

}  // namespace

DsmColumnDef* FindColumnDef(DsmColumnDef* first, const char* name) {
  return Guarded("FindColumnDef", nullptr, [&]() -> DsmColumnDef* {
    for (DsmColumnDef* def = first; def; def = def->next)
      if (SameName(def->columnName, name)) return def;
    return nullptr;
  });
}

int CreateRecordset(KbxRecordset** out, const char* moduleName, const char* alias, const char* database,
                    const char* table, DsmTableDef* tableDefs) {
  auto* head = new KbxRecordset;
  head->moduleName = moduleName;
  head->alias = alias;
  head->database = database;
  head->table = table;
  head->tableDefs = tableDefs;
  // Without definitions the storage module is asked for the table's.
  const KernelLookups& kernel = InstalledKernelLookups();
  // Definitions passed in are used as they are, without a lookup. A failed lookup still gives a
  // usable head and the result 0, so callers have to test tableDefs themselves.
  if (!tableDefs && kernel.getTableDefinition) {
    int rows = 0;
    if (kernel.getTableDefinition(&head->tableDefs, &rows, moduleName, alias, table) != KBX_OK)
      FreeTableDefs(&head->tableDefs);
  }
  *out = head;
  return 0;
}

int NewRecordLine(KbxRecordLine** out, int index, int orientation, const char* name) {
  auto* line = new KbxRecordLine;
  line->index = index;
  line->orientation = orientation;
  line->name = name ? name : "";
  *out = line;
  return 0;
}

int NewRecordCell(KbxRecordCell** out, const char* rowText, const char* columnName, const VARIANT& value,
                  int index, short width, unsigned char decimals, int flags) {
  auto* cell = new KbxRecordCell;
  cell->rowText = rowText;
  cell->columnName = columnName;
  cell->value = value;
  cell->index = index;
  cell->width = width;
  cell->decimals = decimals;
  cell->flags = flags;
  // Formatted from the stored copy of the value, so value and text agree at the start; code that
  // later changes the value or the decimals has to renew the text too.
  cell->valueText = FormatValueText(cell->value, decimals);
  *out = cell;
  return 0;
}

int CopyRecordCell(KbxRecordCell** out, const KbxRecordCell* source) {
  if (!source) return KBX_ERR_NO_CELL;
  auto* cell = new KbxRecordCell(*source);
  // The copy constructor also took over the source's next pointer. Left in place, it would tie the
  // copy to the source's chain.
  cell->next = nullptr;
  cell->modified = 1;
  *out = cell;
  return 0;
}

// A deep copy: each cell is duplicated and appended in order, and so comes out marked modified.
// The line's own next pointer is not taken over, and for a null source the out pointer is left
// untouched.
int CopyRecordLine(KbxRecordLine** out, const KbxRecordLine* source) {
  if (!source) return KBX_ERR_NO_LINE;
  KbxRecordLine* line = nullptr;
  NewRecordLine(&line, source->index, source->orientation, source->name);
  line->rowHandle = source->rowHandle;
  for (const KbxRecordCell* cell = source->firstCell; cell; cell = cell->next) {
    KbxRecordCell* copy = nullptr;
    CopyRecordCell(&copy, cell);
    AppendRecordCell(line, copy);
  }
  // Set after the appends, so the count that stays is the source's.
  line->cellCount = source->cellCount;
  *out = line;
  return 0;
}

int NewTableDef(DsmTableDef** out, const char* name, const char* description) {
  auto* def = new DsmTableDef;
  def->tableName = name;
  def->description = description;
  def->tableFlag = 1;
  *out = def;
  return 0;
}

int NewColumnDef(DsmColumnDef** out, const char* name, const char* text, int fieldType, short width,
                 unsigned char decimals, int flags, const char* defaultValue) {
  auto* def = new DsmColumnDef;
  def->columnName = name;
  def->columnText = text;
  def->fieldType = fieldType;
  def->width = width;
  def->decimals = decimals;
  def->flags = flags;
  def->defaultValue = defaultValue ? defaultValue : "";
  *out = def;
  return 0;
}

DsmColumnDef* CopyColumnDef(const DsmColumnDef& source) {
  auto* copy = new DsmColumnDef(source);
  copy->next = nullptr;
  return copy;
}

DsmColumnDef* CopyColumnDefs(const DsmColumnDef* list) {
  DsmColumnDef* head = nullptr;
  // The tail points at the next pointer to fill, which keeps the order of the source and gives
  // null for an empty list.
  DsmColumnDef** tail = &head;
  for (const DsmColumnDef* def = list; def; def = def->next) {
    *tail = CopyColumnDef(*def);
    tail = &(*tail)->next;
  }
  return head;
}

int MergeRecordsetColumns(DsmColumnDef** columns, const KbxRecordLine* firstLine) {
  if (!firstLine || (firstLine->orientation == KBX_ROW_FORM && !firstLine->firstCell)) return 0;
  if (firstLine->orientation != KBX_ROW_FORM && !firstLine->firstCell) return 0;
  // The cast only serves the visitor's signature; the lambda changes definitions and leaves lines
  // and cells alone.
  forEachColumn(const_cast<KbxRecordLine*>(firstLine), [&](const RecordsetColumn& column) {
    DsmColumnDef* def = FindColumnDef(*columns, column.name);
    if (!def) {
      appendDefinition(columns, definitionFromColumn(column));
      return;
    }
    // An existing definition keeps its type, width and decimals; only flags are added.
    if (column.cell) def->flags |= column.cell->flags;
  });
  return 1;
}

// Works in steps: compare the two lists, exchange what each lacks, add the recordset's columns to
// both, then write flags back. The recordset comes after the exchange, so its columns are checked
// against lists that already agree.
int MergeColumnDefs(DsmColumnDef** second, DsmColumnDef** definitions, KbxRecordLine* firstLine,
                    int writeBack) {
  bool changed = false;
  // Each list takes the definitions only the other has, in front; shared
  // ones get the OR of both flag words.
  DsmColumnDef* missingInDefinitions = nullptr;
  for (DsmColumnDef* def = *second; def; def = def->next) {
    DsmColumnDef* other = FindColumnDef(*definitions, def->columnName);
    if (!other) {
      DsmColumnDef* copy = CopyColumnDef(*def);
      copy->next = missingInDefinitions;
      // Collected in reverse here and put in front one by one below, which restores the order: A
      // and B missing from the definitions are held as B, A and end up as A, B ahead of the old
      // entries.
      missingInDefinitions = copy;
      continue;
    }
    if (def->flags != other->flags) changed = true;
    // Both sides get the same word: flags 1 and 4 become 5 in each list.
    def->flags = other->flags = def->flags | other->flags;
  }
  for (DsmColumnDef* def = *definitions; def; def = def->next) {
    if (FindColumnDef(*second, def->columnName)) continue;
    DsmColumnDef* copy = CopyColumnDef(*def);
    // Put in front directly, so several additions come out reversed: C then D gives D, C and then
    // the old entries.
    copy->next = *second;
    *second = copy;
    changed = true;
  }
  while (missingInDefinitions) {
    DsmColumnDef* next = missingInDefinitions->next;
    missingInDefinitions->next = *definitions;
    *definitions = missingInDefinitions;
    missingInDefinitions = next;
    changed = true;
  }
  forEachColumn(firstLine, [&](const RecordsetColumn& column) {
    int flags = column.cell ? column.cell->flags : 0;
    for (DsmColumnDef** list : {second, definitions}) {
      DsmColumnDef* def = FindColumnDef(*list, column.name);
      if (!def) {
        def = definitionFromColumn(column);
        def->next = *list;
        *list = def;
        changed = true;
      } else if ((def->flags | flags) != def->flags) {
        def->flags |= flags;
        changed = true;
      }
    }
  });
  if (changed && writeBack) {
    // Covers the cells of every line, though in row form only the first line's flags went into the
    // merge. Later rows thus receive the column's combined flags as well.
    for (KbxRecordLine* line = firstLine; line; line = line->next) {
      for (KbxRecordCell* cell = line->firstCell; cell; cell = cell->next) {
        const char* column =
            line->orientation == KBX_ROW_FORM ? cell->columnName.GetString() : line->name.GetString();
        if (DsmColumnDef* def = FindColumnDef(*definitions, column)) cell->flags |= def->flags;
      }
    }
  }
  return changed ? 1 : 0;
}

CString NewGuidText() {
  GUID guid;
  if (FAILED(CoCreateGuid(&guid))) return CString();
  // The braced text has 38 characters and a closing zero, which fit into the 40 bytes.
  char text[40];
  if (StringFromGUID2(guid, text, sizeof text) == 0) return CString();
  return CString(text);
}
