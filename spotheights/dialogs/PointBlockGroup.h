// The group box of the annotation dialog that names a point block (the
// variable or the fixed one): it shows where the block comes from and its
// slide, takes another block from the product's libraries through the
// block chooser when the slide is clicked, and goes back to the module's
// standard block on request. A choice inserts the block into the drawing and
// takes its attribute offsets at once; the name and path reach the settings
// only through the dialog's OK.
#pragma once

#include <string>

#include "platform/cad/ui/Slide.h"
#include "platform/mfc/Static.h"

// The module's own point block.
inline constexpr const char* kStandardPointBlock = "OVAX_SLO_POINT";

class CPointBlockGroup : public CStatic {
 public:
  static constexpr UINT kSlideId = 3307;
  // The check boxes that say which block a group serves.
  static constexpr int kVariableStandardCheck = 1002;
  static constexpr int kFixedStandardCheck = 1004;

  ~CPointBlockGroup() override = default;

  // Once, after the group box is bound: the slide, the dialog's path edit and
  // the standard check box.
  void init(const std::string& path, const std::string& name, int pathEditId, int standardCheckId);
  // Asks the block chooser and takes its block; a cancelled or failed choice
  // changes nothing.
  void chooseBlock();
  // The dialog's "Use standard block" box of this group was clicked.
  void onStandardSwitch();

  BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override;

  CSlide slide;
  int pathEditId = 0;
  int standardCheckId = 0;
  std::string blockName;
  std::string blockPath;  // the block's drawing without extension; empty for the standard block
  std::string chooserName;

 private:
  void showSlide(const std::string& file);
  CWnd* dialog() const { return GetParent(); }
};
