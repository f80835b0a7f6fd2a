// How the kernel stand-in hands LISP values to a driver's DSM$ exports and
// their results back: texts, integers, string lists as lists of strings,
// variants (string, integer, real, T, nil), table and column definitions
// in their list form ((name text n (column text type width decimals flags
// t1 t2 t3 default)...)...), and recordsets and line lists in numbered
// slots (1, 2, ... in creation order).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/cad/app/LispValue.h"
#include "platform/kernel/KbxInterface.h"

namespace kbxkernel {

using ov::lisp::Value;

// A slot holds a recordset or a bare line list the kernel owns.
struct Slot {
  KbxRecordset* recordset = nullptr;
  KbxRecordLine* lines = nullptr;
  KbxRecordLine* firstLine() const { return recordset ? recordset->firstLine : lines; }
};

class Slots {
 public:
  ~Slots();
  // The slot of a number (1, 2, ...), or null.
  Slot* at(int number);
  // A new slot; its number.
  int add(Slot slot);

 private:
  std::vector<Slot> slots_;
};

// The answer of one export call: its code and what it handed out.
struct CallAnswer {
  bool known = false;  // the driver offers the export and the arguments fit
  int code = 0;
  std::vector<Value> outputs;
};

// Calls DSM$<name> of the driver with the LISP arguments; records nothing.
CallAnswer CallExport(const KbxDsmModule& module, const std::string& name, const std::vector<Value>& args,
                      Slots& slots);
// The position of the module-name argument of an export (-1: none, -2: the
// module of the recordset in the first argument's slot), and whether the
// export exists.
bool ExportModuleArgument(const std::string& name, int& position);

// A row-form recordset of the table with the rows ((column . text)...):
// cells typed, flagged and sized from the definition, all modified. The
// rows are freed together once every line is made: freed one at a time,
// their blocks took the next cells in scattered order, and every later walk
// of the lines (freeing them too) missed the cache at each cell.
KbxRecordset* MakeRecordset(const char* dsm, const char* alias, const char* db, const char* table,
                            const DsmTableDef* definition, std::vector<Value>&& rows);
// The lines as ((index "name" (label . "value text")...)...): the label is
// the column name in row form and the row number in column form.
Value LinesValue(const KbxRecordLine* first);
// Sets the value text of the cell (row position, column name) and marks it; false when missing.
bool SetCellText(KbxRecordLine* first, int row, const char* column, const char* text);
// Reorders the rows by the value texts of a column (numbers where both read
// as numbers, else texts; equal values keep their order), as the kernel's
// browser does when the user sorts a view. The indexes stay. False for an
// unknown column.
bool SortRows(Slot& slot, const char* column, bool descending);
// Removes the row at the position and renumbers every line and cell, as the
// kernel does when the user deletes a row of a view; false when missing.
bool DeleteRow(Slot& slot, int row);

}  // namespace kbxkernel
