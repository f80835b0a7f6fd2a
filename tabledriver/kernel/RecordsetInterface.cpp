/*
 * Puts argument checks and result codes in front of the recordset operations, keeping no state of
 * its own between calls. The checks run in a fixed order and the first that fails decides the
 * code, so reordering them changes what callers see. Most functions do their work in a lambda
 * under Guarded, whose second argument is the answer after a caught fault; those that take a
 * VARIANT by value run outside it and release the value through a destructor. Outputs are mostly
 * reset before the first check, so an early return leaves no result of an earlier call. The
 * record-key functions at the end also need a link definition with a key column.
 */
#include "tabledriver/kernel/RecordsetInterface.h"

#include "tabledriver/store/EntityLinks.h"
#include "tabledriver/values/Guard.h"
#include "tabledriver/values/RecordsetOperations.h"
#include "tabledriver/values/TextHelpers.h"

namespace {

// The meaning of a code depends on the function: 31 is an empty text in KBX$RS_SetRowText but a
// missing or empty handle list in KBX$DBL_FindEntityForRecord.
constexpr int kFailed = 1;
constexpr int kFault = KBX_FAULT;  // a caught fault where 0 is success
constexpr int kNoRecordset = KBX_ERR_RECORDSET;
constexpr int kNoColumns = KBX_ERR_COLUMN_LIST;
constexpr int kNoColumn = KBX_ERR_COLUMN;
constexpr int kNoKeyColumnToLink = KBX_ERR_KEY_COLUMN;
constexpr int kNotLinked = KBX_ERR_NOT_LINKED;
constexpr int kNoKeyColumn = KBX_ERR_KEY_NOT_IN_RECORDSET;
constexpr int kNoValue = KBX_ERR_NO_LINK_VALUE;
constexpr int kEmptyText = 31;
constexpr int kNoRow = 32;
constexpr int kNotFound = 33;
constexpr int kRowNotFound = 34;
constexpr int kNoColumnGiven = 36;
constexpr int kValueUntouched = 37;
constexpr int kNoLinkDef = 38;

// A position that names a row: a line, a cell or a row index of 0 or more.
bool namesRow(const KbxCursor& p) { return p.line || p.cell || p.rowIndex >= 0; }

// Only a variant without a value counts as empty. A number 0 or an empty string is a value, so a
// record whose key is 0 is still searched for.
bool isEmptyVariant(const VARIANT& v) { return v.vt == VT_EMPTY || v.vt == VT_NULL; }

// A variant passed by value belongs to the callee, which clears it on every path.
struct ClearOnReturn {
  // A reference, so the destructor clears the parameter itself and not a copy of it.
  VARIANT& value;
  ~ClearOnReturn() { VariantClear(&value); }
};

}  // namespace

int KBX$RS_SetRowText(KbxRecordLine* first, KbxCursor p, const char* text) {
  return Guarded("KBX$RS_SetRowText", kFailed, [&] {
    if (IsEmptyText(text)) return kEmptyText;
    if (!first) return kNoRecordset;
    // A null line and cell with row index -1 answer 32; row index 0 is a valid row and passes.
    if (!namesRow(p)) return kNoRow;
    return SetRowTextAtCursor(first, p.line, p.cell, p.rowIndex, p.columnIndex, text) ? 0 : kFailed;
  });
}

int KBX$RS_SetLineName(KbxRecordLine* line, const char* text) {
  return Guarded("KBX$RS_SetLineName", kFailed, [&] {
    if (IsEmptyText(text)) return kEmptyText;
    if (!line) return kNoRecordset;
    return SetLineName(line, text) ? 0 : kFailed;
  });
}

int KBX$RS_GetFieldType(int* type, KbxRecordLine* first, KbxCursor p, const char* column) {
  return Guarded("KBX$RS_GetFieldType", kFault, [&] {
    int found = 0;
    if (type) *type = 0;
    if (!first) return kNoRecordset;
    // One of the three is enough: a name, a cell, or a column index of 0 or more.
    if (IsEmptyText(column) && !p.cell && p.columnIndex < 0) return kNoColumnGiven;
    int ok = GetColumnFieldType(&found, first, p.cell, p.columnIndex, column);
    if (type) *type = found;
    return ok ? 0 : kNoColumn;
  });
}

// There is no result to translate: 0 only says that a recordset was given.
int KBX$RS_MarkModified(KbxRecordLine* first, int all) {
  if (!first) return kNoRecordset;
  MarkModified(first, all);
  return 0;
}

int KBX$RS_GetRowTexts(CStringList* texts, KbxRecordLine* first, KbxCursor p) {
  return Guarded("KBX$RS_GetRowTexts", kFault, [&] {
    if (texts) texts->RemoveAll();
    if (!first) return kNoRecordset;
    // Stricter than namesRow: only the line and the row index are passed on, so a cell alone does
    // not name the row.
    if (!p.line && p.rowIndex < 0) return kNoRow;
    return GetRowTexts(texts, first, p.line, p.rowIndex) ? 0 : kRowNotFound;
  });
}

int KBX$RS_GetColumnTexts(CStringList* texts, KbxRecordLine* first, KbxCursor p, const char* column) {
  return Guarded("KBX$RS_GetColumnTexts", kFault, [&] {
    if (texts) texts->RemoveAll();
    if (!first) return kNoRecordset;
    if (IsEmptyText(column) && !p.line && p.columnIndex < 0) return kNoColumnGiven;
    return GetColumnTexts(texts, first, p.line, p.columnIndex, column) ? 0 : kValueUntouched;
  });
}

int KBX$RS_GetColumnMaximum(double* maximum, KbxRecordLine* first, const char* column) {
  return Guarded("KBX$RS_GetColumnMaximum", kFault, [&] {
    if (!first) return kNoRecordset;
    // Asked first because ColumnMaximum returns a plain number, which could not tell a missing
    // column from a real maximum. The output stays untouched when the column is missing.
    if (!HasColumn(first, column)) return kNoColumn;
    if (maximum) *maximum = ColumnMaximum(first, column);
    return 0;
  });
}

int KBX$RS_AddRow(KbxRecordLine** first, int* rowCount, const DsmColumnDef* columns) {
  return Guarded("KBX$RS_AddRow", kFault, [&] {
    // Column definitions may be null only when the list already has a line; an empty list cannot
    // get its first row without them.
    if (!first || (!*first && !columns)) return kNoColumns;
    AddRecord(first, nullptr, rowCount, -1, columns);
    return 0;
  });
}

int KBX$RS_InsertRow(KbxRecordLine** first, KbxRecordLine** newLine, int* rowCount, int rowNumber,
                     const DsmColumnDef* columns) {
  return Guarded("KBX$RS_InsertRow", kFault, [&] {
    if (newLine) *newLine = nullptr;
    if (!first || (!*first && !columns)) return kNoColumns;
    // Same operation as in KBX$RS_AddRow, which passes -1 for the row number and asks for no new
    // line back. The result is not read, so 0 means the arguments were accepted.
    AddRecord(first, newLine, rowCount, rowNumber, columns);
    return 0;
  });
}

int KBX$RS_AddColumn(KbxRecordLine** first, int* columnCount, const DsmColumnDef* column) {
  return Guarded("KBX$RS_AddColumn", kFault, [&] {
    if (!column || !first) return kNoColumns;
    AddColumn(first, nullptr, columnCount, column);
    return 0;
  });
}

int KBX$RS_DeleteAtPosition(KbxRecordLine** first, int* rowCount, KbxCursor p) {
  return Guarded("KBX$RS_DeleteAtPosition", kFailed, [&] {
    if (!first || !*first) return kNoRecordset;
    // The cursor is matched to the list before the deletion uses it. It is this function's copy:
    // the caller's cursor is not updated and should be found again afterwards.
    SyncCursor(&p, *first);
    return DeleteRecordAtCursor(first, rowCount, &p) ? 0 : kFailed;
  });
}

int KBX$RS_Probe(KbxRecordLine** first, int, int) {
  return Guarded("KBX$RS_Probe", kFailed, [&] {
    if (!first) return kNoRecordset;
    return ProbeRecordset(*first) ? 0 : kFailed;
  });
}

int KBX$RS_Count(int* rows, int* columns, KbxRecordLine* first) {
  // The one function here that returns the operation's answer untranslated; a null recordset is
  // passed on as well.
  return Guarded("KBX$RS_Count", kFault, [&] { return RenumberRecordset(rows, columns, first); });
}

int KBX$RS_SortByColumn(KbxRecordLine** first, const char* column, int flags) {
  return Guarded("KBX$RS_SortByColumn", kFailed, [&] {
    // A null address answers 1, the same as a sort that failed, not the recordset code.
    if (!first) return kFailed;
    return SortByColumn(first, column, flags) ? 0 : kFailed;
  });
}

int KBX$RS_FindRowText(KbxCursor* p, KbxRecordLine* first, const char* text) {
  return Guarded("KBX$RS_FindRowText", kFault, [&] {
    if (p) *p = KbxCursor{};
    if (!first) return kNoRecordset;
    if (IsEmptyText(text)) return kEmptyText;
    return FindRecordByRowText(p, first, text) ? 0 : kNotFound;
  });
}

int KBX$RS_FindRow(KbxCursor* p, KbxRecordLine* first, int rowNumber) {
  return Guarded("KBX$RS_FindRow", kFault, [&] {
    // Emptied before the checks, so a failed search cannot leave the position of an earlier one.
    if (p) *p = KbxCursor{};
    if (!first) return kNoRecordset;
    if (rowNumber < 0) return kNoRow;
    return FindRecordByNumber(p, first, rowNumber) ? 0 : kRowNotFound;
  });
}

int KBX$RS_FindCell(KbxCursor* p, KbxRecordLine* first, int rowNumber, int columnIndex) {
  return Guarded("KBX$RS_FindCell", kFault, [&] {
    if (p) *p = KbxCursor{};
    if (!first) return kNoRecordset;
    if (rowNumber < 0) return kNoRow;
    if (columnIndex < 0) return kNoColumnGiven;
    return FindCellByIndex(p, first, rowNumber, columnIndex) ? 0 : kNotFound;
  });
}

int KBX$RS_FindCellByName(KbxCursor* p, KbxRecordLine* first, int rowNumber, const char* column) {
  return Guarded("KBX$RS_FindCellByName", kFault, [&] {
    if (p) *p = KbxCursor{};
    if (!first) return kNoRecordset;
    if (rowNumber < 0) return kNoRow;
    if (IsEmptyText(column)) return kNoColumnGiven;
    return FindCellByName(p, first, rowNumber, column) ? 0 : kNotFound;
  });
}

int KBX$RS_MoveRow(KbxCursor* p, KbxRecordLine* first, int offset) {
  return Guarded("KBX$RS_MoveRow", kFault, [&] {
    if (!first) return kNoRecordset;
    // The cursor is both the starting point and the result, so unlike in the find functions it is
    // not emptied first.
    return MoveRecord(p, first, offset) ? 0 : kRowNotFound;
  });
}

int KBX$RS_MoveColumn(KbxCursor* p, KbxRecordLine* first, int offset) {
  return Guarded("KBX$RS_MoveColumn", kFault, [&] {
    if (!first) return kNoRecordset;
    return MoveColumn(p, first, offset) ? 0 : kNotFound;
  });
}

int KBX$RS_GetValue(VARIANT* value, KbxRecordLine* first, KbxRecordLine* line, KbxRecordCell* cell,
                    int rowIndex, int columnIndex, const char* column, int asText) {
  return Guarded("KBX$RS_GetValue", kFault, [&] {
    // VariantClear reads the old type, so the caller must pass an initialised variant.
    if (value) VariantClear(value);
    if (!first) return kNoRecordset;
    if (IsEmptyText(column) && !cell && rowIndex < 0 && columnIndex < 0) return kNoColumnGiven;
    COleVariant read;
    if (!GetCellValue(read, first, line, cell, rowIndex, columnIndex, column, asText)) return kValueUntouched;
    // The caller gets its own copy, strings included, and must clear it; the local variant frees
    // itself on every return.
    if (value) VariantCopy(value, &read);
    return 0;
  });
}

int KBX$RS_SetValue(KbxRecordLine* first, KbxRecordLine* line, KbxRecordCell* cell, int rowIndex,
                    int columnIndex, const char* column, VARIANT value) {
  // Declared before the checks so that early returns release the value too. A caller hands the
  // variant over, for example with Detach, and must not clear it again.
  ClearOnReturn owner{value};
  if (!first) return kNoRecordset;
  if (IsEmptyText(column) && !cell && rowIndex < 0 && columnIndex < 0) return kNoColumnGiven;
  return SetCellValue(first, line, cell, rowIndex, columnIndex, column, value) ? 0 : kValueUntouched;
}

int KBX$RS_FindValue(KbxCursor* p, KbxRecordLine* first, const char* column, VARIANT value) {
  ClearOnReturn owner{value};
  if (!first) return kNoRecordset;
  if (IsEmptyText(column)) return kNoColumn;
  // A missing search value shares its code with missing column definitions.
  if (isEmptyVariant(value)) return kNoColumns;
  return FindRecordByValue(p, first, column, value) ? 0 : kNotFound;
}

int KBX$DBL_GetRecordKey(VARIANT* value, const DsmLinkDef* link, KbxRecordLine* first, KbxCursor p) {
  return Guarded("KBX$DBL_GetRecordKey", kFault, [&] {
    if (value) VariantClear(value);
    if (!first) return kNoRecordset;
    if (!link) return kNoLinkDef;
    if (!p.line && p.rowIndex < 0) return kNoRow;
    if (link->keyColumn.IsEmpty()) return kNoKeyColumn;
    COleVariant key;
    // A key that cannot be read and a key cell without a value give the same answer.
    if (!GetLinkKeyValue(key, first, p.line, p.cell, p.rowIndex, p.columnIndex, link, 0) ||
        isEmptyVariant(key))
      return kNoValue;
    if (value) VariantCopy(value, &key);
    return 0;
  });
}

int KBX$DBL_SetRecordKey(VARIANT value, const DsmLinkDef* link, KbxRecordLine* first, KbxCursor p) {
  ClearOnReturn owner{value};
  if (!first) return kNoRecordset;
  if (!link) return kNoLinkDef;
  if (!p.line && p.rowIndex < 0) return kNoRow;
  if (link->keyColumn.IsEmpty()) return kNoKeyColumn;
  // The key cell of the row, not a cell the position may hold in another column.
  return SetLinkKeyValue(first, p.line, nullptr, p.rowIndex, p.columnIndex, link, value) ? 0 : kNoValue;
}

int KBX$DBL_FindEntityForRecord(CString* handle, const DsmLinkDef* link, KbxRecordLine* first, KbxCursor p,
                                const CStringList* handles) {
  if (handle) handle->Empty();
  if (!first) return kNoRecordset;
  if (!link) return kNoLinkDef;
  // A link without a key column has its own code here, different from the one the other key
  // functions give.
  if (link->keyColumn.IsEmpty()) return kNoKeyColumnToLink;
  if (!handles || handles->IsEmpty()) return kEmptyText;
  if (!namesRow(p)) return kNoRow;
  COleVariant key;
  if (!GetLinkKeyValue(key, first, p.line, nullptr, p.rowIndex, p.columnIndex, link, 0) ||
      isEmptyVariant(key))
    return kNoValue;
  CStringList matches;  // the first listed match ends up last
  // The link name selects which link data on the entities is compared; only the listed handles are
  // searched.
  FindEntitiesByLinkValue(matches, LinkApplicationPattern(link->linkName).c_str(), key, *handles);
  // Must come before GetTail, which needs a non-empty list.
  if (matches.IsEmpty()) return kNotLinked;
  // If H1 and H2 are listed in that order and both match, matches holds H2, H1 and the tail gives
  // H1.
  if (handle) *handle = matches.GetTail();
  return 0;
}

int KBX$DBL_FindRecordByKey(KbxCursor* p, KbxRecordLine* first, const DsmLinkDef* link, VARIANT value) {
  ClearOnReturn owner{value};
  if (!first) return kNoRecordset;
  if (!link) return kNoLinkDef;
  if (link->keyColumn.IsEmpty()) return kNoKeyColumn;
  // The position is passed as a copy, so the caller's cursor never changes and only the code tells
  // whether the record exists. KBX$DBL_PositionOnKey is the one that hands back where it is.
  return FindRecordByLinkKey(p ? *p : KbxCursor{}, link, first, value) ? 0 : kRowNotFound;
}

int KBX$DBL_PositionOnKey(KbxCursor* p, const DsmLinkDef* link, KbxRecordLine* first, VARIANT value) {
  ClearOnReturn owner{value};
  if (p) *p = KbxCursor{};
  if (!first) return kNoRecordset;
  if (!link) return kNoLinkDef;
  if (link->keyColumn.IsEmpty()) return kNoKeyColumn;
  if (isEmptyVariant(value)) return kNoValue;
  // Searching into a local lets the caller pass a null cursor.
  KbxCursor found;
  int ok = FindRecordByLinkValue(&found, link, first, value);
  // Copied before the result is looked at, so after a 33 the cursor holds whatever the search left
  // in found.
  if (p) *p = found;
  return ok ? 0 : kNotFound;
}
