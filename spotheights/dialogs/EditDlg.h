// The point value dialog (CEditDlg): one, two or three existing points with
// their coordinates, names, and the slopes and height differences between
// neighbours, on template 3015, 3200 or 3003. The dialog holds the controls
// and the texts; a value controller made by template takes every decision.
#pragma once

#include <array>
#include <map>

#include "platform/mfc/Dialog.h"
#include "spotheights/dialogs/CtlBitmapButton.h"
#include "spotheights/dialogs/NumEdit.h"
#include "spotheights/dialogs/Preview.h"
#include "spotheights/dialogs/TxtEdit.h"

class CSlopePoint;
class CValueController;

class CEditDlg : public CDialog {
  DECLARE_DYNAMIC(CEditDlg)
 public:
  // templateId: 3015 (one point), 3200 (two) or 3003 (three).
  explicit CEditDlg(UINT templateId, CWnd* parent = nullptr);
  ~CEditDlg() override;

  // 1, 2 or 3 by template.
  int pointCount() const;
  CNumEdit* numEdit(int id);
  CTxtEdit* nameEdit(int id);
  CCtlBitmapButton* button(int id);

  BOOL DestroyWindow() override;
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  UINT m_idTemplate;
  // Points in pick order; only as many as the template shows; not owned.
  std::array<CSlopePoint*, 3> m_points{};
  // In-between mode: the two points end a chain of this length.
  bool m_between = false;
  double m_betweenLength = 0.0;
  // True from the initialisation until the window first shows.
  bool m_firstShowPending = false;
  CPreview m_preview;

 private:
  void addTemplateControls();
  // Deletes the controller this dialog made; no current controller after.
  void releaseController();
  void setTexts(int points);
  LRESULT onValueCommitted(int id);

  CValueController* m_controller = nullptr;
  std::map<int, CNumEdit> m_numEdits;
  std::map<int, CCtlBitmapButton> m_buttons;
  std::map<int, CTxtEdit> m_names;
};
