// The rows of a variable list as plain data: the four arrangements with
// their heading rows (alphabetical, by topic, by scope and letter, by scope
// and topic), and the colours and image indent of a drawn row. The main
// dialog and the selection dialog fill their lists from these.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/win/WinTypes.h"

class CDC;
class CImageList;
class SysVarList;
struct SysVarRecord;

struct VariableRow {
  std::string text;  // indentation and heading or name
  int image = 0;
  SysVarRecord* record = nullptr;  // nullptr for a heading row
};

// The icons of the row images, by image index.
inline constexpr UINT kVariableRowIcons[6] = {1074, 1102, 1110, 1111, 1072, 1073};

// The rows of the arrangement (0 to 3; another value gives none) over the
// records that pass the filter; a heading only before its first variable.
std::vector<VariableRow> arrangeVariableRows(const SysVarList& model, int arrangement,
                                             const std::function<bool(const SysVarRecord&)>& filter);

struct RowColours {
  COLORREF background[3];
  COLORREF text[3];
};
// Window colours; a read-only variable's cells grey, a global variable's
// name blue; a selected row in the highlight colours.
RowColours variableRowColours(const SysVarRecord* record, bool selected, int columns);
// Where the image of a row stands right of the cell's text start.
int rowImageIndent(int arrangement, bool variableRow, int image);

// Draws one owner-drawn row: each cell filled from the row's left edge on
// (column widths as given), the row's image in the first cell, each text
// from 6 pixels into its cell, clipped to it, textDrop pixels below the top.
void drawVariableRowCells(CDC& dc, CImageList& images, const RECT& row, const int* widths, int columns,
                          const std::string* texts, const RowColours& colours, int image, int indent,
                          int textDrop);
