// The host's page-setup dialog for a layout, answered by the script:
//   @set device NAME        the plotter configuration ("None" for none)
//   @set media NAME         the paper (its canonical name)
//   @set area Window|Extents|Limits|Display|View|Layout
//   @set window X1,Y1,X2,Y2 the plot window's corners
//   @set rotation 0|90|180|270
//   @click OK | Cancel
// OK changes the layout's plot settings through the plot-settings
// validator; Cancel leaves them.
#pragma once

#include <string>

#include "platform/base/InteractionDriver.h"
#include "platform/cad/db/Dictionary.h"

namespace ov {

class PageSetupDialog : public ScriptableDialog {
 public:
  PageSetupDialog(AcDbObjectId layoutId, std::string layoutName);
  // Shows the dialog; true when it ended with OK and the settings changed.
  bool run();

  std::string dialogName() const override;
  bool matchesName(const std::string& name) const override;
  bool applyAction(const DialogAction& action, std::string& error) override;
  bool isEnded() const override { return ended_; }

 private:
  bool apply(std::string& error);
  AcDbObjectId layoutId_;
  std::string layoutName_;
  std::string device_, media_;
  AcDbLayout::PlotType area_ = AcDbLayout::kLayout;
  double window_[4] = {0, 0, 0, 0};
  AcDbLayout::PlotRotation rotation_ = AcDbLayout::k0degrees;
  bool ended_ = false;
  bool accepted_ = false;
};

}  // namespace ov
