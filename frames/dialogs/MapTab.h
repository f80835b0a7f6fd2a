// The map tab of the main frame dialog: a property grid that edits the
// drawing's current map template, the list of the templates stored in the
// drawing, and their export to and import from a map template file.
#pragma once

#include <string>

#include "frames/core/KartenRahmenData.h"
#include "frames/dialogs/TemplateCombo.h"
#include "platform/uikits/PropertyGrid.h"
#include "platform/uikits/ResizeDialog.h"

class CCmdUI;
class COVFrameTabOwner;
class COVAcadItemColor;
class COVAcadPropGridItemLayout;
class COVAcadPropGridItemMapBorder;
class COVAcadPropGridItemMapRaster;
class COVAcadScaleItem;
class COVPropGridItemLayer;
class COvAcadPropGridItemMapExternBorder;
class COvAcadPropGridItemMapKoordText;
class cFrameDocCntx;

class CTabPageOptionen : public CXTResizeDialog {
 public:
  enum { IDD = 107, kTitle = 217, kNameLabel = 220, kTemplates = 218, kGridFrame = 221, kGrid = 103 };

  CTabPageOptionen(COVFrameTabOwner& owner, cFrameDocCntx& context);
  BOOL OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override {}
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  void FillMapTemplateList();
  void OnSelEndOkTemplate();
  // The current template differs from its stored version (or, unnamed,
  // from the reference copy).
  bool IsTemplateChanged();
  void AskSaveChangedTemplate();
  void OnSaveMapTemplateToDwg();
  void OnDeleteMapTemplate();
  void OnDeleteAllMapTemplates();
  void OnExportMapTemplates();
  void OnImportMapTemplates();
  bool CheckMapTemplateFile(const std::string& path);
  // A stored template is selected (the delete commands need one).
  bool HasStoredTemplateSelected() const;
  // The update rule of the commands that delete stored templates.
  void OnUpdateStoredTemplateCmd(CCmdUI* cmdUI);
  void RefreshGrid();
  void StoreExpandStates();
  void AcceptCurrentTemplate();
  COVAcadPropGridItemMapBorder* MapArea() const { return mapArea_; }
  CXTPPropertyGrid& Grid() { return grid_; }

 private:
  void BuildGrid();
  LRESULT OnGridNotify(int code, CXTPPropertyGridItem* item);
  void setStoredUnits();

  COVFrameTabOwner& owner_;
  cFrameDocCntx& context_;
  CTemplateCombo templates_;
  CXTPPropertyGrid grid_;
  COVAcadItemColor* color_ = nullptr;
  COVPropGridItemLayer* layer_ = nullptr;
  CXTPPropertyGridItem* general_ = nullptr;
  CXTPPropertyGridItem* design_ = nullptr;
  COVAcadScaleItem* scale_ = nullptr;
  CXTPPropertyGridItem* info_ = nullptr;
  COVAcadPropGridItemLayout* layout_ = nullptr;
  COVAcadPropGridItemMapBorder* mapArea_ = nullptr;
  COVAcadPropGridItemMapRaster* raster_ = nullptr;
  COvAcadPropGridItemMapExternBorder* border_ = nullptr;
  COvAcadPropGridItemMapKoordText* texts_ = nullptr;
  CKartenRahmenData reference_;
};
