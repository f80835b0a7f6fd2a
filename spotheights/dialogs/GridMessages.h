// What the point table of the main-point-data page, its in-place cell
// editors and the page say to each other: the row record behind a table
// row and the three private messages. Their parameters are addresses in
// the sender's memory, valid only during the SendMessage call.
#pragma once

#include <string>

#include "platform/win/Window.h"

// The record behind one row of the point table.
struct PointRow {
  std::string name;  // the point's name annotation: prefix, number, suffix
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
  bool zVariable = false;   // shown as the Variable text, else the Fixed text
  bool xyVariable = false;  // the same for the plan position
};

// wParam a column index, lParam a CStringList* to fill with the choices of
// that column's drop-down editor.
inline constexpr UINT WM_GRID_GETCHOICES = WM_APP + 1020;
// wParam an int* holding a page control id (1007, 3322, 3323), lParam the
// const char* text that control is to show.
inline constexpr UINT WM_GRID_SHOWVALUE = WM_APP + 1022;
// wParam an int[2] {row, column}, lParam the const char* text an editor
// committed for that cell.
inline constexpr UINT WM_GRID_SETVALUE = WM_APP + 1024;

// The page's controls that the table and its editors keep up to date.
inline constexpr int kGridZValueField = 1007;
inline constexpr int kGridXYStatusList = 3322;
inline constexpr int kGridZStatusList = 3323;

// The table's columns.
enum GridColumn { kColName = 0, kColX = 1, kColY = 2, kColZ = 3, kColZStatus = 4, kColXYStatus = 5 };

// Sends WM_GRID_SHOWVALUE for one page control to the window.
LRESULT sendGridShowValue(HWND page, int controlId, const std::string& text);
// Sends WM_GRID_SETVALUE for one cell to the window.
LRESULT sendGridSetValue(HWND page, int row, int column, const std::string& text);
// Sends the end of a cell edit (LVN_ENDLABELEDIT from the table, with the
// editor's control id) to the table's parent, which reflects it to the table.
void sendEndOfCellEdit(HWND table, int editorId, int row, int column, const std::string& text);
