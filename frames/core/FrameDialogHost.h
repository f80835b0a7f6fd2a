// What the drawing side of the frame module needs of the frame dialog: hide
// and show it around picks in the drawing, and its yes/no question on the
// command line. The frame dialog implements it; tests and the test module
// give a plain one.
#pragma once

#include <string>

class IFrameDialogHost {
 public:
  virtual ~IFrameDialogHost() = default;
  virtual void HideForPicking() = 0;
  virtual void ShowAfterPicking() = 0;
  // 1 only for the exact Yes text (see CVeroduduvuData::AskYesNo).
  virtual int AskYesNo(const std::string& prompt);
};

// Hides and shows nothing: for callers without a dialog.
class CNoFrameDialog : public IFrameDialogHost {
 public:
  void HideForPicking() override {}
  void ShowAfterPicking() override {}
};
