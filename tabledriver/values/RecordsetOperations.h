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
