// The MAIN_POINT_DATA page of the palette: every spot-height point of the
// drawing in an editable table (name, position, Z and XY status). The user
// marks rows in the table or by picking point blocks, shows the marked
// points in the drawing, erases them with what hangs on them, changes the
// marked rows by an operator and finally writes the table to the drawing.
// The table is a working copy: only erasing acts on the drawing at once.
#pragma once

#include <string>
#include <vector>

#include "platform/cad/db/ObjectId.h"
#include "platform/mfc/PropertySheet.h"
#include "spotheights/dialogs/GridEditNum.h"
#include "spotheights/dialogs/GridListCtrl.h"

class CSlopePoint;
class CSlopeModel;

class CPageMainPointData : public CPropertyPage {
  DECLARE_DYNAMIC(CPageMainPointData)

 public:
  static constexpr UINT kTemplateId = 3043;
  enum : int {
    kSelectionGroup = 3326,
    kSelectFromDrawing = 3311,
    kShowSelection = 3318,
    kPointDataGroup = 3327,
    kTable = 3319,
    kEraseAll = 3320,
    kOnSelectionGroup = 3328,
    kSelectedLabel = 3329,
    kZValue = 1007,
    kZStatus = 3323,
    kXYStatus = 3322,
    kOperatorLabel = 3330,
    kOperator = 3324,
    kValueLabel = 3331,
    kValue = 1017,
    kExecuteInTable = 3325,
    kExecuteInDrawing = 3321,
  };

  CPageMainPointData();
  ~CPageMainPointData() override;

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL PreTranslateMessage(MSG* msg) override;

  // Empties the table and fills it from the current drawing's model, in the
  // model's order, no row marked (what the palette does when the tab is
  // brought to the front).
  void refillTable();
  void fillTable();

  void onSelectFromDrawing();
  void onShowSelection();
  void onEraseSelected();
  void onExecuteInTable();
  void onExecuteInDrawing();

  // Erases a point's block reference or a connection's curve with what
  // hangs on it; false when the entity or its record cannot be found.
  bool eraseFromDrawing(AcDbObjectId id);
  bool eraseConnection(AcDbObjectId curveId, AcDbObjectId pointBlockId);

  CGridListCtrl& table() { return table_; }
  // The point of row i.
  const std::vector<CSlopePoint*>& rowPoints() const { return points_; }

 private:
  void setTexts();
  void configureTable();
  std::vector<int> markedRows() const;
  void unmarkAll();
  // The Z value field for the marked rows: the common height or the Varies text.
  void showMarkedHeight();
  void onZStatusDropDown();
  void onZStatusCloseUp();
  void onCellCommitted(int row, int column, const std::string& text);
  void onSetControlText(int id, const std::string& text);
  void eraseSelectedRows();
  std::string controlText(int id) const;
  // A point erased while its connections are taken down is released last.
  std::vector<CSlopePoint*> released_;

  CGridListCtrl table_;
  CGridEditNum zValue_;
  CGridEditNum value_;
  std::vector<CSlopePoint*> points_;
  std::string fixedText_, variableText_, variesText_;
};

// Shows the entities in the current viewport: their common extents,
// widened by 1 %, fit to the screen's proportions.
void zoomToEntities(const std::vector<AcDbObjectId>& ids);
