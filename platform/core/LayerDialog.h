// The product core's layer dialog, run through the interaction driver. It
// lists the catalogue's layers; the user picks one, or types the name of a
// plain drawing layer, or ticks "current layer", and ends it with OK or
// Cancel. Controls (for scripts):
//   1000  list of layer keys        @select 1000 KEY  (or @set 1000 KEY)
//   1001  plain drawing layer name  @set 1001 NAME
//   1002  use the current layer     @set 1002 on|off
//   OK / Cancel                     @click OK
#pragma once

#include <string>
#include <vector>

#include "platform/base/InteractionDriver.h"

namespace ov::core {

class LayerDialog : public ScriptableDialog {
 public:
  // title: "Layer" (objects) or "Layereinstellungen" (settings); keys: the
  // catalogue; selected: the key chosen when the dialog opens.
  LayerDialog(std::string title, std::vector<std::string> keys, std::string selected);

  // Runs the dialog through the driver; true when it ended with OK.
  bool run();

  const std::string& selectedKey() const { return key_; }
  const std::string& plainLayer() const { return plainLayer_; }
  bool currentLayer() const { return current_; }

  std::string dialogName() const override;
  bool matchesName(const std::string& name) const override;
  bool applyAction(const DialogAction& action, std::string& error) override;
  bool isEnded() const override { return ended_; }

 private:
  std::string title_;
  std::vector<std::string> keys_;
  std::string key_;
  std::string plainLayer_;
  bool current_ = false;
  bool ended_ = false;
  bool ok_ = false;
};

}  // namespace ov::core
