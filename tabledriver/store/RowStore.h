// The rows of a table in the drawing: one dictionary per table under the
// named-object dictionary ("<APPIDNAME>$<alias>$<table>"), one Xrecord per
// row under its decimal row number holding (301 . row text), then
// (302 . column) and the column's value item in first-written order. The
// writers put a recordset back into those rows, the loaders read them into
// recordset lines. A stored row keeps its handle when written (its data is
// set in place, and it moves between keys), so every recordset read from it
// finds it again; a failed write leaves the row as it was.
#pragma once

#include <string>

#include "platform/cad/ads/ResBuf.h"
#include "platform/kernel/KbxInterface.h"

// "<APPIDNAME>$<alias>$<table>"
std::string RowDictionaryName(const char* alias, const char* table);
// Opens the table's row dictionary (made when missing with create); 1 and its name.
int OpenRowDictionary(ads_name out, const char* alias, const char* table, int create);
// The number of rows stored (0 without a row dictionary).
int CountTableRows(const char* alias, const char* table);
// Gives the rows of a table to another alias (a stale dictionary of the new
// name is replaced); 1, or 0 when there is nothing to move or it failed.
int MoveRowDictionary(const char* oldAlias, const char* newAlias, const char* table);
// Removes a table's rows; 1 when there were any.
int RemoveRowDictionary(const char* alias, const char* table);

// The row under the key as its data items from the 301 item on (caller
// owns), or null when there is no such row.
resbuf* ReadRowItems(const ads_name dict, const char* key);
// Makes a row of the items and puts it under the key, replacing a stored
// one; RTNORM, or RTERROR with the stored row unchanged.
int StoreRowItems(const ads_name dict, const char* key, const resbuf* items);
// Adds an empty-text row under the key; the entry's list (caller owns), or
// null when the row could not be made.
resbuf* CreateRowXrecord(const ads_name dict, const char* key, const char* rowText);
// Sets the value item after the chain's (302 . column) pair (case ignored),
// or appends the pair; the chain takes the item. 1, or 0 without chain or item.
int SetColumnValue(resbuf** chain, const char* column, resbuf* item);

// Writes the recordset's rows: data form (keys kept 0..n-1 by position) or
// record form (rows keep their numbers, gaps filled). 1 written; 0 when the
// alias or table is missing, the dictionary cannot be opened or a row could
// not be stored (the rows stored before stay).
int WriteRowsData(KbxRecordLine* first, const DsmAlias* alias, const char* table);
int WriteRowsRecords(KbxRecordLine* first, const DsmAlias* alias, const char* table);

// Reads the rows 0, 1, 2... up to the first missing key, the selected
// columns (names or host wildcards, case ignored) in definition order, as
// row-form lines appended after last, or as column-form lines. 1, or 0 on
// failure. The drawing's modification flag stays as it was.
int LoadRowsData(KbxRecordLine** first, KbxRecordLine** last, int* rowCount, const char* dsm,
                 const char* alias, const char* table, const CStringList& selection);
int LoadColumnsData(KbxRecordLine** first, int* rowCount, const char* dsm, const char* alias,
                    const char* table, const CStringList& selection);
// Appends the rows whose value in the filter column passes the filter
// (CompareValues) to the lines; 1, 0 when the dictionary cannot be opened,
// -1 for a missing argument or alias.
int LoadRowsRecords(KbxRecordLine** first, KbxRecordLine** last, int* count, const char* dsm,
                    const char* alias, const char* table, const char* filterColumn, const char* filterText,
                    int flags);
