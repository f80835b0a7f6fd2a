// The rows of a table in the drawing, the rules every reader and writer of
// them follows: one dictionary per table under the named-object dictionary
// ("<APPIDNAME>$<alias>$<table>"), one Xrecord per row under its decimal row
// number holding (301 . row text), then (302 . column) and the column's value
// item in first-written order. A stored row keeps its handle when written
// (its data is set in place, and it moves between keys), so every recordset
// read from it finds it again (RowIdentity.h); the writers (RowWriters.h) and
// loaders (RowLoaders.h) go through these rules.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/cad/ads/ResBuf.h"
#include "platform/cad/db/ObjectId.h"
#include "platform/kernel/KbxInterface.h"

constexpr int kRowTextCode = 301;
constexpr int kRowColumnCode = 302;

// The key of a row number: its decimal digits.
std::string RowKey(int row);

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

// A row's data items inside its entry's or object's list: from the 301 item
// on, or null for a row without one.
const resbuf* RowItemsIn(const resbuf* entry);
// The data items of a stored row (the caller owns them); a row without data
// (or an object of another kind under a row key) reads as an empty row.
resbuf* ReadStoredRowItems(AcDbObjectId id);
// Sets a stored row's data to the items in place: the row keeps its handle.
// RTNORM, or RTERROR with the row unchanged.
int RewriteStoredRow(AcDbObjectId id, const resbuf* items);
// Makes an unowned row Xrecord of the items (they begin with the row text);
// RTNORM and its name, or RTERROR.
int MakeRowXrecord(const resbuf* items, ads_name out);
// Takes the column's (302 . column) pair and its value out of the items.
void RemoveColumnValue(resbuf* items, const char* column);

// The value items of a row by column name: the item after the first
// (302 . name) pair of a name (letter case ignored).
class RowValues {
 public:
  explicit RowValues(const resbuf* items);
  // The column's item, or null when the row holds no pair for it.
  const resbuf* find(const char* column) const;

 private:
  std::vector<std::pair<const char*, const resbuf*>> pairs_;
};
