// The common base of the frame module's two resizable dialogs (the main
// frame dialog and the viewport dialog): stepping aside for picks in the
// drawing, the distance prompt, and the module's message boxes with the
// texts and captions of the module's message table.
#pragma once

#include <string>

#include "frames/core/FrameDialogHost.h"
#include "frames/core/FrameGeometry.h"
#include "platform/uikits/DialogCommandBars.h"
#include "platform/uikits/RegistryManager.h"
#include "platform/uikits/ResizeDialog.h"

class cFrameDocCntx;

class COVDlgBasis : public CXTPDialogBase<CXTResizeDialog>, public IFrameDialogHost {
 public:
  COVDlgBasis(UINT templateId, CWnd* hostWindow);

  // Enables the host window, hides this dialog and hands the drawing the
  // focus; ShowAfterPicking undoes it and calls OnAfterPicking.
  void HideForPicking() override;
  void ShowAfterPicking() override;
  int AskYesNo(const std::string& prompt) override;

  // Interactive placement for a grid row (0: cancelled); the base does nothing.
  virtual int PickPosition(CPoint2D& point);
  virtual void OnAfterPicking() {}
  virtual double ConvertDistance(double value) { return value; }
  // Refreshes what depends on the plan-frame settings.
  virtual void UpdateMapPage() {}

  // "\n" + pick label + TxShowOrEsc at the command line; the distance into
  // result (converted) when apply is set and the answer is RTNORM. The
  // status of the prompt (RTCAN for Escape).
  int GetAcadDist(double& result, bool apply);
  // The short system variable, or the host's status when it cannot be read.
  int GetSysVarShort(const char* name);

  // Yes/No box with the question caption; true for Yes.
  bool AskQuestion(const std::string& text);
  void ShowError(const std::string& text);
  void ShowInfo(const std::string& text);
  // An empty caption: the warning caption with the drawing's file name.
  void ShowWarning(const std::string& caption, const std::string& text);
  void ShowFileNotFound(const std::string& fileName);
  // The template file's unit differs from the drawing's.
  void ShowUnitMismatch(bool fileIsInch, const std::string& fileName);

  // Every registry manager uses the INI file; the placement stored in the
  // section is applied now and the window's placement saved there when it
  // is destroyed.
  void SetPlacementSection(const std::string& iniFile, const std::string& section);
  // "WindowPlacement" of the section, applied only when it has 44 bytes.
  void LoadPlacement(const std::string& section);
  void SavePlacement(const std::string& section);
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  void SetPickLabel(const std::string& label) { pickLabel_ = label; }
  CWnd* HostWindow() const { return host_; }

 protected:
  int messageBox(const std::string& text, const std::string& caption, UINT icon);

 private:
  CWnd* host_ = nullptr;
  std::string placementSection_;
  CXTRegistryManager registry_;
  int placementActive_ = 0;
  std::string pickLabel_;
};

// The current drawing's frame context, or nullptr.
cFrameDocCntx* currentFrameContext();
