// The point table of the main-point-data page: a report list with one row
// per point whose name, height and two status cells are edited in place.
// It keeps the row records, opens the shared cell editors over a clicked
// cell, writes a committed text back into the cell and its record, and
// keeps the page's "Selected" fields in step with the marked rows.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/mfc/ListCtrl.h"
#include "spotheights/dialogs/GridMessages.h"

// A coordinate or height as the table shows it: "%f", six decimals.
std::string formatCellNumber(double v);

class CGridListCtrl : public CListCtrl {
 public:
  CGridListCtrl();
  // Deletes the module's shared cell editors.
  ~CGridListCtrl() override;

  // Reads the three status words of the page's texts; a fill reads them
  // once, then inserts its rows.
  void readStatusTexts();
  // Inserts the row marked and focused at index; the table owns the record.
  void insertRow(int index, std::unique_ptr<PointRow> row);
  // Deletes the row and its record.
  void deleteRow(int index);
  // Deletes every row and record.
  void deleteAllRows();
  PointRow* row(int index) const;
  int rowCount() const { return static_cast<int>(m_rows.size()); }

  void setListColumn(int column, bool on);
  void setReadOnlyColumn(int column, bool on);
  void setGridLines(bool on);
  void setListScrollBar(bool on);

  // The cell under a client point; false when there is none.
  bool HitTestEx(POINT point, int& row, int& column) const;
  // The cell's rectangle, scrolling the list sideways to show it.
  CRect GetCellRect(int column, int row);

  // Whether the window with the focus lies in the table (the table or an
  // editor it opened): its top-left corner inside the table's rectangle.
  // The page offers the status choices only then.
  bool focusInside() const;

  // The Selected line for several marked rows (the common height and Z
  // status, else the Varies text); for one row that row's values; nothing
  // for none.
  void summarizeSelection();

  const std::string& fixedText() const { return m_fixedText; }
  const std::string& variableText() const { return m_variableText; }
  const std::string& variesText() const { return m_variesText; }

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  std::string statusText(bool variable) const { return variable ? m_variableText : m_fixedText; }
  void onLeftButtonDown(WPARAM flags, LPARAM at);
  void onKeyDown(WPARAM key, LPARAM data);
  void onChar(WPARAM ch, LPARAM data);
  // The three WM_GRID_SHOWVALUE of one row: height, XY status, Z status.
  void showRowValues(int row);
  // The height and Z status of the first marked row in the page's fields.
  void showFirstSelected();
  void showInPlaceCombo(int row, int column, const std::vector<std::string>& choices,
                        const std::string& cellText, int selection);
  void showInPlaceEdit(int row, int column, const std::string& cellText);
  LRESULT commitCell(const LVITEM& item);
  void setPageField(int id, const std::string& text);
  void selectPageEntry(int id, const std::string& text);

  std::string m_fixedText;
  std::string m_variableText;
  std::string m_variesText;
  std::vector<std::unique_ptr<PointRow>> m_rows;
  std::vector<int> m_comboColumns;
  std::vector<int> m_readOnlyColumns;
  DWORD m_editStyle;
  DWORD m_comboStyle;
};
