// One programmable dialog between acedNewDialog and the end of
// acedStartDialog: its tile tree, the actions bound to it, and what the
// interaction driver does to it as a user would (ProgrammableDialogs.h
// describes the actions and their notation).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/base/InteractionDriver.h"
#include "platform/cad/dcl/DclTile.h"
#include "platform/cad/dcl/ProgrammableDialogs.h"

namespace ov::dcl {

class DclDialog : public ScriptableDialog {
 public:
  DclDialog(int fileId, std::string name, std::unique_ptr<Tile> root, CLIENTFUNC defaultAction);

  ads_hdlg handle() { return static_cast<ads_hdlg>(this); }
  int fileId() const { return fileId_; }
  // The tile with that key, or null.
  Tile* tile(std::string_view key) { return findTile(*root_, key); }
  // True when the tile is one of this dialog's.
  bool owns(const Tile* tile) const;

  bool isStarted() const { return started_; }
  void markStarted() { started_ = true; }
  void end(int status);
  int status() const { return status_; }

  std::string dialogName() const override;
  bool matchesName(const std::string& name) const override;
  bool applyAction(const DialogAction& action, std::string& error) override;
  bool isEnded() const override { return ended_; }

 private:
  // The tile an action names: its key, or "OK"/"Cancel" for the default or
  // the cancel button.
  Tile* target(const std::string& control, std::string& error);
  bool actOnList(Tile& list, const DialogAction& action, std::string& error);
  // Calls the tile's action, else the dialog's default action; a button
  // with neither ends the dialog when it is a retirement button.
  void fire(Tile& tile, int reason);

  int fileId_;
  std::string name_;
  std::unique_ptr<Tile> root_;
  CLIENTFUNC defaultAction_;
  bool started_ = false;
  bool ended_ = false;
  int status_ = DLGCANCEL;
};

}  // namespace ov::dcl
