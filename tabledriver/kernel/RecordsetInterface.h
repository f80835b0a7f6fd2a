// The kernel's recordset and record-link interface: each function checks
// its arguments, runs one recordset operation and turns its truth value into
// a code. No storage module is involved. A recordset is passed as its first
// line (or the address of the first-line pointer where the list may change);
// a position passed by value is a KbxCursor, one passed as output is emptied
// first. After a caught fault a function whose success is 0 answers 3.
#pragma once

#include "platform/kernel/KbxInterface.h"

int KBX$RS_SetRowText(KbxRecordLine* first, KbxCursor position, const char* text);
int KBX$RS_SetLineName(KbxRecordLine* line, const char* text);
int KBX$RS_GetFieldType(int* type, KbxRecordLine* first, KbxCursor position, const char* column);
int KBX$RS_MarkModified(KbxRecordLine* first, int all);
int KBX$RS_GetRowTexts(CStringList* texts, KbxRecordLine* first, KbxCursor position);
int KBX$RS_GetColumnTexts(CStringList* texts, KbxRecordLine* first, KbxCursor position, const char* column);
int KBX$RS_GetColumnMaximum(double* maximum, KbxRecordLine* first, const char* column);
int KBX$RS_AddRow(KbxRecordLine** first, int* rowCount, const DsmColumnDef* columns);
int KBX$RS_InsertRow(KbxRecordLine** first, KbxRecordLine** newLine, int* rowCount, int rowNumber,
                     const DsmColumnDef* columns);
int KBX$RS_AddColumn(KbxRecordLine** first, int* columnCount, const DsmColumnDef* column);
int KBX$RS_DeleteAtPosition(KbxRecordLine** first, int* rowCount, KbxCursor position);
// Always 1: the probe never answers a failure the caller could tell apart.
int KBX$RS_Probe(KbxRecordLine** first, int word1, int word2);
int KBX$RS_Count(int* rows, int* columns, KbxRecordLine* first);
int KBX$RS_SortByColumn(KbxRecordLine** first, const char* column, int flags);
int KBX$RS_FindRowText(KbxCursor* position, KbxRecordLine* first, const char* text);
int KBX$RS_FindRow(KbxCursor* position, KbxRecordLine* first, int rowNumber);
int KBX$RS_FindCell(KbxCursor* position, KbxRecordLine* first, int rowNumber, int columnIndex);
int KBX$RS_FindCellByName(KbxCursor* position, KbxRecordLine* first, int rowNumber, const char* column);
int KBX$RS_MoveRow(KbxCursor* position, KbxRecordLine* first, int offset);
int KBX$RS_MoveColumn(KbxCursor* position, KbxRecordLine* first, int offset);
int KBX$RS_GetValue(VARIANT* value, KbxRecordLine* first, KbxRecordLine* line, KbxRecordCell* cell,
                    int rowIndex, int columnIndex, const char* column, int asText);
int KBX$RS_SetValue(KbxRecordLine* first, KbxRecordLine* line, KbxRecordCell* cell, int rowIndex,
                    int columnIndex, const char* column, VARIANT value);
int KBX$RS_FindValue(KbxCursor* position, KbxRecordLine* first, const char* column, VARIANT value);

// Records and their key values through a link definition's key column.
int KBX$DBL_GetRecordKey(VARIANT* value, const DsmLinkDef* link, KbxRecordLine* first, KbxCursor position);
int KBX$DBL_SetRecordKey(VARIANT value, const DsmLinkDef* link, KbxRecordLine* first, KbxCursor position);
// The first listed entity whose link data holds the record's key value.
int KBX$DBL_FindEntityForRecord(CString* handle, const DsmLinkDef* link, KbxRecordLine* first,
                                KbxCursor position, const CStringList* handles);
int KBX$DBL_FindRecordByKey(KbxCursor* position, KbxRecordLine* first, const DsmLinkDef* link, VARIANT value);
int KBX$DBL_PositionOnKey(KbxCursor* position, const DsmLinkDef* link, KbxRecordLine* first, VARIANT value);
