// The texts of the frame dialog's command bars and the rules that enable,
// check and colour their commands by tab and by what is not stored yet.

#include "frames/dialogs/MainFrameDialog.h"

#include <algorithm>

#include "frames/core/FrameDocContext.h"
#include "frames/core/FrameTexts.h"
#include "frames/dialogs/MapTab.h"
#include "frames/dialogs/PlanTab.h"
#include "platform/mfc/CmdUI.h"

namespace {

// Ties a command to the key under which frameText finds its tool tip.
struct CommandTip {
  UINT id;
  const char* key;
};
// Commands without an entry, such as kCmdMapAreaRotate or kCmdPlanTemplatesSaveAs, keep the tool
// tip they have.
constexpr CommandTip kCommandTips[] = {{kCmdPlanTemplatesOpen, "TtPlanBorderTemplOpen"},
                                       {kCmdPlanTemplatesSave, "TtPlanBorderTemplSave"},
                                       {kCmdEnd, "TtVeroduduvuEnd"},
                                       {kCmdPlanInsert, "TtPlanBorderInsert"},
                                       {kCmdPlanDelete, "TtPlanBorderDel"},
                                       {kCmdPlanTemplateNew, "TtPlanBorderTemplSaveNeu"},
                                       {kCmdPlanTemplateDelete, "TtPlanBorderTemplDel"},
                                       {kCmdMapInsert, "TtMapInsert"},
                                       {kCmdMapDelete, "TtMapDelete"},
                                       {kCmdMapDeleteAll, "TtMapAllDelete"},
                                       {kCmdMapAreaPick, "TtMapAreaPick"},
                                       {kCmdMapAreaSelect, "TtMapAreaSelect"},
                                       {kCmdMapAreaAppend, "TtMapAreaAppend"},
                                       {kCmdMapAreaPosition, "TtMapAreaPosition"},
                                       {kCmdMapAreaCopy, "TtMapAreaCopy"},
                                       {kCmdMapTemplateSave, "TtMapTmplSave"},
                                       {kCmdMapTemplateDelete, "TtMapTmplDelete"},
                                       {kCmdMapTemplateDeleteAll, "TtMapTmplDeleteAll"},
                                       {kCmdScaleBar, "TtModulSkalenBandStart"},
                                       {kCmdZoom, "TtZoomDwg"},
                                       {kCmdHelp, "TtHelp"}};

}  // namespace

void COKHVDerIruduviduv::SetCommandTexts() {
  CXTPCommandBars* bars = GetCommandBars();
  // Each bar is searched in full, so a command that stands on several bars gets its text on each
  // of them.
  for (int b = 0; b < bars->GetCount(); ++b) {
    CXTPControls* controls = bars->GetAt(b)->GetControls();
    for (int i = 0; i < controls->GetCount(); ++i)
      for (const CommandTip& tip : kCommandTips)
        if (controls->GetAt(i)->GetID() == static_cast<int>(tip.id))
          controls->GetAt(i)->SetTooltip(frameText(tip.key).c_str());
  }
  if (CXTPMenuBar* menu = bars->GetMenuBar()) setFrameMenuTexts(*menu->GetControls(), context_.toolBar != 0);
}

void COKHVDerIruduviduv::UpdateCommandStates() {
  // MFC sends this message from a frame window's idle processing, not for a dialog, so it has to
  // be sent by hand after a change. The bars then ask for each command's state, which arrives in
  // OnCmdMsg. FALSE keeps commands that nobody answers from being disabled, and the last TRUE
  // reaches nested windows too.
  SendMessageToDescendants(WM_IDLEUPDATECMDUI, FALSE, 0, TRUE);
}

UINT COKHVDerIruduviduv::planIconSet() const {
  // Before the plan tab has a window there is nothing to compare, so the plain icons apply.
  if (!planTab_ || !planTab_->m_hWnd) return kToolBarMain;
  const bool templ = planTab_->IsTemplateChanged() != 0, file = planTab_->IsFileChanged();
  // A changed template in an unchanged file gives kIconsTemplateChanged; when both are changed,
  // the first test catches it before the single cases.
  return templ && file ? kIconsBothChanged
         : templ       ? kIconsTemplateChanged
         : file        ? kIconsFileChanged
                       : kToolBarMain;
}

void COKHVDerIruduviduv::showIconSet(UINT icons) {
  // The command list is that of the main tool bar for every icon set. Images are matched to
  // commands by position, so each set must keep the order of that bar.
  const std::vector<UINT>& commands = frameToolBar(kToolBarMain);
  if (CXTPCommandBars* bars = GetCommandBars())
    bars->GetImageManager()->SetIcons(icons, commands.data(), static_cast<int>(commands.size()),
                                      CSize(16, 15));
}

// Answers one command's state request; TRUE means the state has been decided here. The two lists
// cover commands that belong to a single tab, the switch the ones with rules of their own.
BOOL COKHVDerIruduviduv::OnUpdateCommand(UINT id, CCmdUI& ui) {
  static constexpr UINT kPlanTabCommands[] = {
      kCmdPlanTemplatesOpen, kCmdPlanTemplatesSave, kCmdPlanTemplatesSaveAs, kCmdPlanInsert,
      kCmdPlanDelete,        kCmdPlanTemplateNew,   kCmdPlanTemplateDelete};
  static constexpr UINT kMapTabCommands[] = {
      kCmdMapInsert,     kCmdMapDelete,       kCmdMapDeleteAll, kCmdMapAreaPick,   kCmdMapAreaSelect,
      kCmdMapAreaAppend, kCmdMapAreaPosition, kCmdMapAreaCopy,  kCmdMapAreaRotate, kCmdMapTemplateSave};
  const auto among = [id](const auto& commands) {
    return std::find(std::begin(commands), std::end(commands), id) != std::end(commands);
  };
  const bool map = onMapTab();
  if (among(kPlanTabCommands)) {
    // The commands of the hidden tab are disabled, not removed, so the bars keep their layout when
    // the tab changes.
    ui.Enable(!map);
    // Red images for what is not stored yet: the template or the file.
    if (!map && (id == kCmdPlanTemplatesSave || id == kCmdPlanTemplateNew)) showIconSet(planIconSet());
    // The insert button serves both tabs, so its tip follows the current one. Tying this to a
    // single command does it once per round and not for each plan command; the window test covers
    // requests that come before the tips exist.
    if (id == kCmdPlanTemplatesSave && tips_.m_hWnd)
      tips_.UpdateTipText(frameText(map ? "TtMapInsert" : "TtPlanBorderInsert").c_str(),
                          GetDlgItem(kInsertButton));
    return TRUE;
  }
  if (among(kMapTabCommands)) {
    // A map command needs only the map tab in front; whether an area or template is there is not
    // tested here.
    ui.Enable(map);
    // The map template not stored yet; the plan rules choose the set on the plan tab.
    if (map && id == kCmdMapTemplateSave)
      showIconSet(mapTab_ && mapTab_->m_hWnd && mapTab_->IsTemplateChanged() ? kIconsMapChanged
                                                                             : kToolBarMain);
    return TRUE;
  }
  // The two delete commands share one path: with the map tab in front, or for deleting all on
  // either tab, the map tab decides, provided its window exists. Without that window both are
  // disabled.
  switch (id) {
    case kCmdMapTemplateDelete:
    case kCmdMapTemplateDeleteAll:
      // Deleting the chosen template is for the map tab; deleting all for both.
      if ((id == kCmdMapTemplateDelete && !map) || !mapTab_ || !mapTab_->m_hWnd)
        ui.Enable(FALSE);
      else
        mapTab_->OnUpdateStoredTemplateCmd(&ui);
      return TRUE;
    case kCmdButtonRow:
      // The menu's check mark follows the same flag that SetCommandTexts passes on, so both agree.
      ui.SetCheck(context_.toolBar ? 1 : 0);
      return TRUE;
    default:
      // FALSE leaves the command's state alone, as UpdateCommandStates asks for with its first
      // FALSE.
      return FALSE;
  }
}

BOOL COKHVDerIruduviduv::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) {
  // State requests end here: the result goes straight back and the base class is not asked, even
  // when it is FALSE. A command that needs a state rule therefore has to be added to
  // OnUpdateCommand. Other codes, such as the command itself, take the usual way through the base
  // class.
  if (code == CN_UPDATE_COMMAND_UI && extra) return OnUpdateCommand(id, *static_cast<CCmdUI*>(extra));
  return COVDlgBasis::OnCmdMsg(id, code, extra, handlerInfo);
}
