// DSETTINGS, the drafting-settings dialog, as far as programs use it: the
// "+" form's tab index, then the object-snap modes (OSMODE) that the user
// sets in the dialog. Answered by the script:
//   @set osmode N   the object-snap bits
//   @click OK | Cancel
// OK sets OSMODE; Cancel cancels the command and changes nothing.
#include <cstdlib>

#include "platform/base/Transcript.h"
#include "platform/cad/ed/HostCommands.h"
#include "platform/cad/ed/HostVars.h"
#include "platform/cad/ed/commands/CommandHelpers.h"
#include "platform/win/CodePage.h"

namespace ov::cmd {

namespace {

class DraftingSettingsDialog : public ScriptableDialog {
 public:
  DraftingSettingsDialog(long tab, int osmode) : tab_(tab), osmode_(osmode) {}

  std::string dialogName() const override { return "Drafting Settings"; }
  bool matchesName(const std::string& name) const override { return utf8EqualNoCase(name, dialogName()); }
  bool isEnded() const override { return ended_; }

  bool applyAction(const DialogAction& action, std::string& error) override {
    if (action.kind == DialogAction::Kind::Click) {
      if (utf8EqualNoCase(action.control, "OK") || utf8EqualNoCase(action.control, "Cancel")) {
        accepted_ = utf8EqualNoCase(action.control, "OK");
        ended_ = true;
        return true;
      }
      error = "the drafting settings have the buttons OK and Cancel";
      return false;
    }
    if (action.kind != DialogAction::Kind::Set || !utf8EqualNoCase(action.control, "osmode")) {
      error = "the drafting settings take @set osmode N and @click";
      return false;
    }
    char* end = nullptr;
    const long value = std::strtol(action.value.c_str(), &end, 10);
    if (action.value.empty() || *end != '\0' || value < 0 || value > 32767) {
      error = "OSMODE takes a number from 0 to 32767";
      return false;
    }
    osmode_ = static_cast<int>(value);
    return true;
  }

  // True when the dialog ended with OK.
  bool run() {
    transcript().record(TranscriptKind::Dialog, dialogName() + " opened on tab " + std::to_string(tab_));
    driver().runDialog(*this);
    transcript().record(TranscriptKind::Dialog,
                        dialogName() + (accepted_ ? " closed with OK" : " cancelled"));
    return accepted_;
  }
  int osmode() const { return osmode_; }

 private:
  long tab_;
  int osmode_;
  bool ended_ = false;
  bool accepted_ = false;
};

void draftingSettings(CommandIO& io) {
  const long tab = io.integer("Tab index <0>: ", true).value_or(0);
  DraftingSettingsDialog dialog(tab, hostvars::integer("OSMODE", 0));
  if (!dialog.run()) throw CommandCancelled{};
  hostvars::setInteger("OSMODE", dialog.osmode());
}

}  // namespace

void registerSettingsCommands() { registerHostCommand({"DSETTINGS", {"DS", "SE"}, draftingSettings}); }

}  // namespace ov::cmd
