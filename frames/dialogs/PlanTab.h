// The plan-frame tab of the main frame dialog: a property grid that edits
// the drawing's current plan template (every edit goes straight into it)
// and the list of named templates.
#pragma once

#include <string>
#include <vector>

#include "frames/core/VeroduduvuData.h"
#include "frames/dialogs/TemplateCombo.h"
#include "platform/uikits/PropertyGrid.h"
#include "platform/uikits/ResizeDialog.h"

class COVFrameTabOwner;
class COVAcadItemBool;
class COVAcadItemColor;
class COVPropGridItemLayer;
class COVAcadPropGridItemLayout;
class COVAcadScaleItem;
class COVAcadVPortItem;
class COVPropGridCheckExpandItem;
class COVPropGrItemBlockAngle;
class COVPropGrItemCheckOffset;
class COVPropItemFaltMarken;
class COVPropGridItemOffsetInnen;
class COVPropertyGridPaperSize;
class cFrameDocCntx;

class CTabPageGestaltung : public CXTResizeDialog {
 public:
  enum { IDD = 109, kTitle = 206, kNameLabel = 236, kGridFrame = 204, kTemplates = 227, kGrid = 101 };

  CTabPageGestaltung(COVFrameTabOwner& owner, cFrameDocCntx& context);
  BOOL OnInitDialog() override;
  // Return never closes the tab.
  void OnOK() override {}
  void OnCancel() override {}
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // Return on the selected row's "..." button presses it.
  BOOL PreTranslateMessage(MSG* msg) override;

  // The rows, bound to the current template.
  void BuildGrid();
  // The current template's values into every row again.
  void RefreshGrid();
  // Stores which rows are open into the context's flags.
  void StoreExpandStates();

  // ---- the template list and its file ----------------------------------------
  // The unit row changed: settings, lists and file of the other unit.
  void OnUnitChanged();
  void OnSelEndOkTemplate();
  // 1 when the current template differs from its stored version.
  int IsTemplateChanged();
  // Asks to store a changed current template (Yes: OnNewTemplate).
  void CheckTemplateChanged();
  void OnNewTemplate();
  void OnDeleteTemplate();
  void OnOpenPlanTemplates();
  void OnSavePlanTemplatesAs();
  bool CheckPlanTemplateFile(const std::string& path);
  void ReadPlanTemplateFile(const std::string& path);
  void WritePlanTemplateFile(const std::string& path);
  bool IsFileChanged() const { return fileChanged_; }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  CXTPPropertyGrid& Grid() { return grid_; }

 private:
  LRESULT OnGridNotify(int code, CXTPPropertyGridItem* item);
  void SetListFiles();
  // A linked layer and colour row below parent for an object of the plan
  // frame, bound to the layer key and colour.
  void addLayerRows(CXTPPropertyGridItem* parent, const char* object, const char* layerDescription,
                    const char* colorDescription, std::string& layerKey, CColorData& color,
                    COVPropGridItemLayer*& layerRow, COVAcadItemColor*& colorRow);
  void refreshLayerRows(COVPropGridItemLayer* layerRow, COVAcadItemColor* colorRow,
                        const std::string& layerKey, const CColorData& color);
  void expandBy(CXTPPropertyGridItem* item, int flag);
  // The viewport row needs a sheet layout.
  void updateViewportRow();
  // The template of a row number (0: the working copy).
  CVeroduduvuData* templateOf(int number);

  COVFrameTabOwner& owner_;
  cFrameDocCntx& context_;
  CXTPPropertyGrid grid_;
  CTemplateCombo templates_;
  CXTPPropertyGridItem* units_ = nullptr;
  CXTPPropertyGridItem* general_ = nullptr;
  CXTPPropertyGridItem* design_ = nullptr;
  CXTPPropertyGridItem* modelUnit_ = nullptr;
  CXTPPropertyGridItem* layoutUnit_ = nullptr;
  COVAcadScaleItem* scale_ = nullptr;
  COVPropertyGridPaperSize* paperSize_ = nullptr;
  COVPropGridItemLayer* paperLayer_ = nullptr;
  COVAcadItemColor* paperColor_ = nullptr;
  COVAcadItemBool* innerBorder_ = nullptr;
  COVPropGridItemLayer* innerLayer_ = nullptr;
  COVAcadItemColor* innerColor_ = nullptr;
  COVPropGridItemOffsetInnen* offsets_ = nullptr;
  COVAcadPropGridItemLayout* layout_ = nullptr;
  COVAcadVPortItem* viewport_ = nullptr;
  COVPropItemFaltMarken* foldMarks_ = nullptr;
  COVPropGrItemCheckOffset* titleBlock_ = nullptr;
  COVPropGrItemCheckOffset* northArrow_ = nullptr;
  COVPropGrItemBlockAngle* northAngle_ = nullptr;
  std::vector<CVeroduduvuData> templateList_;
  CVeroduduvuData workingCopy_;
  bool fileChanged_ = false;
};
