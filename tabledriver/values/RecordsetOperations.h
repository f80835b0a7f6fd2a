// Operations on a recordset: counting, cursors, reading and writing
// values, adding, deleting, sorting and filtering rows. Each takes the
// first line (or the address of the first-line pointer when the list may
// change) and decides by the first line's orientation whether lines are
// rows (row form) or columns (column form). Names compare without case;
// the first match in list order wins; a given node wins over a name or index.
#pragma once

#include "platform/kernel/KbxInterface.h"

int CountRows(const KbxRecordLine* first);
int CountColumns(const KbxRecordLine* first);
// The node count of a chain and its last node.
int LastRecordCell(KbxRecordCell** last, KbxRecordCell* first);
int LastRecordLine(KbxRecordLine** last, KbxRecordLine* first);
int PlaceCursor(KbxCursor* cursor, KbxRecordLine* line, KbxRecordCell* cell, int rowIndex, int columnIndex);
int HasColumn(const KbxRecordLine* first, const char* column);
// The greatest real value among the column's value texts, at least 0.
double ColumnMaximum(const KbxRecordLine* first, const char* column);

KbxRecordLine* FindLineByName(KbxRecordLine* first, const char* name);
// Cursor on the first row whose value in the column equals the value
// (converted to the column's type); 1, or 0 with an empty cursor.
int FindRecordByValue(KbxCursor* cursor, KbxRecordLine* first, const char* column, const VARIANT& value);
int FindRecordByNumber(KbxCursor* cursor, KbxRecordLine* first, int rowNumber);
int FindCellByIndex(KbxCursor* cursor, KbxRecordLine* first, int rowNumber, int columnIndex);
int FindCellByName(KbxCursor* cursor, KbxRecordLine* first, int rowNumber, const char* column);
int SetRowTextAtCursor(KbxRecordLine* first, KbxRecordLine* line, KbxRecordCell* cell, int rowIndex,
                       int columnIndex, const char* text);
int SetCellValue(KbxRecordLine* first, KbxRecordLine* line, KbxRecordCell* cell, int rowIndex,
                 int columnIndex, const char* column, const VARIANT& value);
int GetCellValue(COleVariant& out, KbxRecordLine* first, KbxRecordLine* line, KbxRecordCell* cell,
                 int rowIndex, int columnIndex, const char* column, int asText);
void MarkCellModified(KbxRecordLine* first, KbxRecordCell* cell);
void MarkModified(KbxRecordLine* first, int all);
// Every line and cell index set to its position; rows and columns out.
int RenumberRecordset(int* rows, int* columns, KbxRecordLine* first);
// Adds one row from the column definitions (defaults, GUIDs, empty numbers).
int AddRecord(KbxRecordLine** first, KbxRecordLine** newLine, int* rowCount, int rowNumber,
              const DsmColumnDef* columns);
int DeleteRecordAtCursor(KbxRecordLine** first, int* rowCount, KbxCursor* cursor);
// Sort flags.
constexpr int KBX_SORT_DESCENDING = 0x01;
constexpr int KBX_SORT_ASCENDING = 0x02;
constexpr int KBX_SORT_NUMERIC = 0x08;
constexpr int KBX_SORT_BY_TYPE = 0x10;
// Reorders the rows by one column; 1, or 0 for an unknown column.
int SortByColumn(KbxRecordLine** first, const char* column, int flags);
// Copies of the rows whose cell in the column passes CompareValues; the
// number of copies, or -1.
int FilterRecords(KbxRecordLine** result, KbxRecordLine** first, const char* column, const char* valueText,
                  int flags);

// Cursor on the row whose row text equals the text (row form), or the
// column position of the first line's cell with that row text (column form).
int FindRecordByRowText(KbxCursor* cursor, KbxRecordLine* first, const char* text);
// Move the cursor by rows or columns (never before the first); 1 when the
// target exists. A positive offset counts on from the cursor's node.
int MoveRecord(KbxCursor* cursor, KbxRecordLine* first, int offset);
int MoveColumn(KbxCursor* cursor, KbxRecordLine* first, int offset);
// Takes the indexes from the cursor's nodes, then the nodes of those indexes.
int SyncCursor(KbxCursor* cursor, KbxRecordLine* first);
// The field type of the cell, else the named column, else the column of that index.
int GetColumnFieldType(int* type, KbxRecordLine* first, KbxRecordCell* cell, int columnIndex,
                       const char* column);
// Append the value texts of one row or column (an empty text for a missing cell).
int GetRowTexts(CStringList* texts, KbxRecordLine* first, KbxRecordLine* line, int rowIndex);
int GetColumnTexts(CStringList* texts, KbxRecordLine* first, KbxRecordLine* line, int columnIndex,
                   const char* column);
// Row form only: the line's name and its cells' row texts.
int SetLineName(KbxRecordLine* line, const char* text);
// Adds one column from its definition (defaults, GUIDs, numbers 1, 2, ... down the rows).
int AddColumn(KbxRecordLine** first, KbxRecordLine** newLine, int* columnCount, const DsmColumnDef* def);
// FilterRecords from the source's lines onto the end of the target's lines;
// the target's row count grows by the number appended (its last line kept).
// The number, or -1 without source lines or target.
int AppendFilteredRecords(KbxRecordset** target, KbxRecordset** source, const char* column,
                          const char* valueText, int flags);
// Appends a column-definition chain (taken over) to a table definition: 15
// without table definition, 17 without chain, else 0.
int AppendColumnDefs(DsmTableDef* table, DsmColumnDef* columns);
// Unlinks and frees the table definition's first column of that name: 15
// without table definition, 17 without columns, 21 for an empty or unknown
// name, else 0.
int RemoveColumnDef(DsmTableDef* table, const char* column);
// Appends a cell chain (taken over) to a line, numbering the cells after the
// highest index present: 27 without line, 17 without chain, else 0.
int AppendCellsToLine(KbxRecordLine** line, KbxRecordCell* cells);
// The same for any chain of lines or cells: 27 without a chain to append, else 0.
int AppendNodes(KbxRecordLine** chain, KbxRecordLine* append);
int AppendNodes(KbxRecordCell** chain, KbxRecordCell* append);
// Frees the result list, then builds the lines of the other orientation
// with copies of every cell: each column of a row-form recordset becomes a
// line named after the column, each row of a column-form recordset a row
// named with its row text. The number of lines made.
int TransposeRecordset(KbxRecordLine** result, const KbxRecordLine* first);
// Always 0 (a caller's check that a recordset can be read).
int ProbeRecordset(const KbxRecordLine* first);
// FindRecordByValue on the link definition's key column; the key form works
// on a copy of the cursor (only whether such a record exists).
int FindRecordByLinkValue(KbxCursor* cursor, const DsmLinkDef* link, KbxRecordLine* first,
                          const VARIANT& value);
int FindRecordByLinkKey(KbxCursor cursor, const DsmLinkDef* link, KbxRecordLine* first, const VARIANT& value);
// GetCellValue / SetCellValue on the link definition's key column.
int GetLinkKeyValue(COleVariant& out, KbxRecordLine* first, KbxRecordLine* line, KbxRecordCell* cell,
                    int rowIndex, int columnIndex, const DsmLinkDef* link, int asText);
int SetLinkKeyValue(KbxRecordLine* first, KbxRecordLine* line, KbxRecordCell* cell, int rowIndex,
                    int columnIndex, const DsmLinkDef* link, const VARIANT& value);
