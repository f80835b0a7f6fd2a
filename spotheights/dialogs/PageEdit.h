// The EDIT page of the spot-height main dialog (template 130): edits points
// that exist in the drawing. Edit values picks one to three points (or the
// previous pick) and opens the value dialog for them; Insert multiple height
// gives every selected point one height; Edit points in between finds the
// chain of connections between two picked points, opens the two-point value
// dialog over the chain's length and puts the inner points on a straight
// grade between the ends; the last group turns and scales the name and
// height texts of the selected points.
#pragma once

#include <vector>

#include "platform/cad/db/ObjectId.h"
#include "platform/cad/ge/Point3d.h"
#include "platform/mfc/PropertySheet.h"
#include "spotheights/dialogs/CtlBitmapButton.h"
#include "spotheights/dialogs/NumEdit.h"

class CSlopePoint;
class CSlopeModel;

// Where one point block's texts stand after rotateAndScaleAnnotations.
struct AnnotationPlacement {
  AcGePoint3d heightPosition;
  AcGePoint3d namePosition;
  double heightRotation = 0.0;
  double nameRotation = 0.0;
  double textHeight = 0.0;                  // of the last attribute visited
  double heightSize = 0.0, nameSize = 0.0;  // each text's own height
};

class CPageEdit : public CPropertyPage {
  DECLARE_DYNAMIC(CPageEdit)
 public:
  static constexpr UINT kTemplateId = 130;
  enum : int {
    kEditValuesGroup = 3226,
    kPickToEdit = 3221,
    kPointsSelected = 3222,
    kEditPrevious = 3231,
    kMultipleHeightGroup = 3227,
    kPickToInsertHeight = 3223,
    kNewHeightLabel = 3224,
    kNewHeight = 3225,
    kBetweenGroup = 3228,
    kPickBetween = 3229,
    kRotateScaleGroup = 3232,
    kAngleCheck = 1003,
    kAngle = 1008,
    kPickAngle = 3311,
    kPlusFrame = 3340,
    kPlusCheck = 1004,
    kPlus90 = 3341,
    kPlus180 = 3342,
    kPlus270 = 3343,
    kScaleCheck = 1002,
    kScale = 1007,
    kPickAnnotations = 3233,
  };
  // Templates of the value dialog by the number of points.
  enum : UINT { kOnePointTemplate = 3015, kTwoPointTemplate = 3200, kThreePointTemplate = 3003 };

  CPageEdit();
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void DoDataExchange(CDataExchange* dx) override;

  void showPointsSelected(int count);
  // The edits of picked points (PageEditPoints.cpp, with editPickedPoints,
  // pickPointsToEdit and runValueDialog).
  void OnEditValues();
  void OnEditPreviousSelection();
  void OnInsertMultipleHeight();
  void OnEditPointsBetween();
  // The turning and scaling of the point texts (PageEdit.cpp).
  void OnPlusCheck();
  void OnScaleCheck();
  void OnAngleCheck();
  void OnPickAngle();
  void OnPickPointAnnotations();

  void editPickedPoints();
  // The pick loop of Edit values; true when points were picked.
  bool pickPointsToEdit(std::vector<CSlopePoint*>& picked);
  // Scales (by factor) and, with rotate, turns to the absolute angle about
  // the insertion point every attribute of one point block; false when
  // the block reference does not open.
  static bool rotateAndScaleAnnotations(AcDbObjectId blockId, double factor, double angle, bool rotate,
                                        AnnotationPlacement& placement);

  const std::vector<CSlopePoint*>& pickedPoints() const { return m_picked; }

 private:
  void enableAngleControls(bool on);
  void initAnnotationGroup();

  std::vector<CSlopePoint*> m_picked;
  CNumEdit m_newHeight;
  CCtlBitmapButton m_pickAngle;
  CNumEdit m_angle;
  CNumEdit m_scale;
  CButton m_angleCheck;
  CButton m_scaleCheck;
  CButton m_plusCheck;
};

// The module's memory of the last Edit-values pick, kept as block reference
// ids so that deleted points and a model rebuilt after an undo leave
// nothing dangling: the points are looked up in the model when used, and
// those no longer there are left out.
class EditSelectionMemory {
 public:
  void remember(const std::vector<CSlopePoint*>& points);
  // The remembered points the model still has, in pick order.
  std::vector<CSlopePoint*> resolve(const CSlopeModel* model) const;
  // A point's block was inserted anew (its id changed).
  void replaceId(AcDbObjectId before, AcDbObjectId after);
  bool empty() const { return m_ids.empty(); }
  void clear() { m_ids.clear(); }

 private:
  std::vector<AcDbObjectId> m_ids;
};

// The one memory of the module; it outlives the main dialog.
EditSelectionMemory& previousEditSelection();

// Opens the value dialog for the points (one, two or three), in the
// in-between mode with the chain length when between is set; answers the
// dialog's result (IDOK or IDCANCEL).
int runValueDialog(const std::vector<CSlopePoint*>& points, bool between, double betweenLength);
