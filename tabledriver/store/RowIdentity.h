// Which stored row a line of a recordset stands for. A loaded or written
// row carries a mark: the handle of its stored row, its position when the
// recordset last read or wrote the table (a recordset whose rows no longer
// stand in that order was sorted) and the rows the recordset knows of, as
// ranges of handles. Handles only grow: every row stored when the recordset
// was read has a handle below the drawing's handle seed then, and the rows
// a write makes lie between the seeds before and after it. So a stored row
// the recordset knows of but no longer holds is one it deleted, and a row
// it does not know of is one that another recordset added. The kernel
// keeps the mark with the row when it sorts, renumbers or deletes rows; a
// copied line carries the mark of its source.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/cad/ads/ResBuf.h"
#include "platform/cad/db/ObjectId.h"

using HandleRange = std::pair<std::uint64_t, std::uint64_t>;  // from first up to before second

struct RowMark {
  std::string handle;  // empty: a row the kernel made
  int position = -1;   // the row's position when it was last read or written
  std::vector<HandleRange> known;
  bool knows(std::uint64_t handle) const;
};

// The mark of a text ("handle/position/from-to,from-to..."); an empty text
// gives an empty mark. The known rows are read only when asked for (every
// row of a recordset carries the same).
RowMark ParseRowMark(const char* text, bool withKnown = true);
std::string RowMarkText(AcDbObjectId row, int position, const std::vector<HandleRange>& known);
// The working drawing's handle seed now: no row stored yet has a handle this large.
std::uint64_t CurrentHandleSeed();
std::string HandleText(AcDbObjectId id);

// The rows stored in a table's row dictionary, by handle and by key, read
// when first asked for and again after forget(). Only decimal keys of at
// most nine digits are row keys (as the dictionaries count them): a longer
// one from a foreign drawing is no row.
class StoredRowIndex {
 public:
  struct Row {
    int key;
    AcDbObjectId id;
  };
  explicit StoredRowIndex(const ads_name dict);
  // The stored row of a handle, or null.
  const Row* byHandle(const std::string& handle);
  // The stored rows in ascending key order.
  const std::vector<Row>& inKeyOrder();
  // The row under the key now, or null.
  AcDbObjectId at(int key) const;
  void forget();

 private:
  void read();
  ads_name dict_;
  std::optional<std::vector<Row>> rows_;
  std::vector<std::pair<std::string, std::size_t>> handles_;  // sorted, into rows_
};
