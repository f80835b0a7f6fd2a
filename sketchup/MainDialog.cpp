/*
 * Collects what an exchange needs, hands it to SketchUp and takes the returned drawing back into
 * the open database. OnInitDialog fills session_ from the stored settings and the current
 * selection; after that, handlers change session_ or a radio button and call
 * updateExchangeControls, which derives what is enabled. The exchange runs in two halves:
 * onExchangeOk writes the drawing, drives SketchUp and returns with waiting_ set, and WindowProc
 * later passes the done message to onSketchUpDone, which imports and places the result. While
 * enabled_ is false the inputs are locked, and each path that gives up has to set it again and
 * refresh the controls.
 */
#include "sketchup/MainDialog.h"

#include <filesystem>

#include "framework/HelpFile.h"
#include "framework/KeptPosition.h"
#include "framework/ModuleRes.h"
#include "framework/MsgBox.h"
#include "framework/PathHelpers.h"
#include "framework/TextFormat.h"
#include "platform/cad/ads/EntityList.h"
#include "platform/cad/ads/ResBuf.h"
#include "platform/cad/ads/SelectionSet.h"
#include "platform/cad/db/BlockReference.h"
#include "platform/cad/db/BlockTableRecord.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/Transaction.h"
#include "platform/cad/ed/Output.h"
#include "platform/cad/ed/Selection.h"
#include "platform/mfc/Button.h"
#include "platform/mfc/ComboBox.h"
#include "platform/mfc/FileDialog.h"
#include "platform/mfc/Static.h"
#include "platform/win/CodePage.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Path.h"
#include "platform/win/Registry.h"
#include "sketchup/BlockTools.h"
#include "sketchup/DialogButtons.h"
#include "sketchup/ExchangeExport.h"
#include "sketchup/ReturnImport.h"
#include "sketchup/ShortcutDialog.h"
#include "sketchup/SketchLinkSettings.h"
#include "sketchup/SketchLinkShell.h"
#include "sketchup/SketchLinkTexts.h"
#include "sketchup/SketchUpDriver.h"

namespace skl {

namespace {

// The radio buttons of one group need consecutive numbers, because CheckRadioButton clears the
// whole range between the first and last id it is given: 12081 to 12083 for the source, 12096 to
// 12097 for the destination.
enum : int {
  kSourceGroup = 12080,
  kSrcBlock = 12081,
  kSrcDrawing = 12082,
  kSrcObjects = 12083,
  kBlockList = 12087,
  kSelectObjects = 12084,
  kSelectLabel = 12085,
  kNothingIcon = 12088,
  kCountText = 12089,
  kSketchUpGroup = 12091,
  kPathLabel = 12099,
  kPath = 12092,
  kBrowse = 12093,
  kPathIcon = 12090,
  kShortcutLabel = 12101,
  kShortcut = 12100,
  kEditShortcut = 12095,
  kShortcutIcon = 12102,
  kDestGroup = 12098,
  kReplaceReferences = 12096,
  kReplaceBlocks = 12097,
};

// Goes from the reference to its block record and reads the name there. An id that cannot be
// opened as a block reference gives an empty name, which preselectBlockSource takes as "not a
// block".
std::string blockNameOf(AcDbObjectId referenceId) {
  AcDbBlockReference* reference = nullptr;
  if (acdbOpenObject(reference, referenceId, AcDb::kForRead) != Acad::eOk) return {};
  const AcDbObjectId blockId = reference->blockTableRecord();
  // The id was copied out first, so the reference need not stay open while its block is read.
  reference->close();
  AcDbBlockTableRecord* block = nullptr;
  if (acdbOpenObject(block, blockId, AcDb::kForRead) != Acad::eOk) return {};
  std::string name;
  block->getName(name);
  block->close();
  return name;
}

// Turns a selection set into object ids that stay usable after the caller frees the set. Entries
// that yield no id are skipped, so the result can be shorter than the set; if the length cannot be
// read, count stays 0 and the result is empty.
std::vector<AcDbObjectId> idsOf(const ads_name ss) {
  std::vector<AcDbObjectId> ids;
  std::int32_t count = 0;
  acedSSLength(ss, &count);
  for (std::int32_t i = 0; i < count; ++i) {
    ads_name entity;
    AcDbObjectId id;
    if (acedSSName(ss, i, entity) == RTNORM && acdbGetObjectId(id, entity) == Acad::eOk) ids.push_back(id);
  }
  return ids;
}

}  // namespace

// Builds the dialog template in memory, in dialog units. The order of the AddControl calls is also
// the tab order. The English captions are placeholders that OnInitDialog overwrites from the texts
// loaded here, so the loading has to come before the dialog is shown.
CMainDialog::CMainDialog(SketchLinkContext& context, AcDbDatabase& db)
    : CDialog(IDD), context_(context), db_(db) {
  loadMessageTexts(moduleFolder() + moduleTitle() + ".msg");
  SetTemplate("Exchange with SketchUp", 250, 204, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME);
  const DWORD shown = WS_VISIBLE;
  const DWORD tab = WS_VISIBLE | WS_TABSTOP;
  AddControl(kSourceGroup, "Button", "Source", shown | BS_GROUPBOX, 6, 6, 238, 71);
  // WS_GROUP opens a radio group that runs up to the next control with that style, here the block
  // list. Giving it to one of the other two source buttons would split the group and allow two
  // sources to be checked at once.
  AddControl(kSrcBlock, "Button", "Block:", tab | WS_GROUP | BS_AUTORADIOBUTTON, 12, 17, 79, 10);
  AddControl(kSrcDrawing, "Button", "Entire drawing", shown | BS_AUTORADIOBUTTON, 12, 31, 80, 10);
  AddControl(kSrcObjects, "Button", "Objects", shown | BS_AUTORADIOBUTTON, 12, 45, 82, 10);
  // CBS_SORT orders the entries itself, so an index in this list says nothing about the order in
  // which the names were added.
  AddControl(kBlockList, "ComboBox", "", tab | WS_GROUP | CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL, 95, 16,
             114, 57);
  AddControl(kSelectObjects, "Button", "", tab | BS_PUSHBUTTON | BS_BITMAP, 95, 43, 19, 16);
  AddControl(kSelectLabel, "Static", "Select objects", shown, 118, 48, 101, 8);
  AddControl(kNothingIcon, "Static", "", shown | SS_ICON, 99, 62, 20, 20);
  AddControl(kCountText, "Static", "", shown, 117, 64, 115, 8);
  AddControl(kSketchUpGroup, "Button", "SketchUp", shown | BS_GROUPBOX, 6, 81, 238, 71);
  AddControl(kPathLabel, "Static", "Path to SketchUp:", shown, 26, 92, 210, 8);
  AddControl(kPath, "Edit", "", tab | ES_AUTOHSCROLL | ES_READONLY | WS_BORDER, 26, 104, 191, 14);
  AddControl(kBrowse, "Button", "...", tab | BS_PUSHBUTTON, 219, 104, 17, 14);
  AddControl(kPathIcon, "Static", "", shown | SS_ICON, 12, 106, 20, 20);
  AddControl(kShortcutLabel, "Static", "Shortcut to import DWG file:", shown, 26, 122, 210, 8);
  AddControl(kShortcut, "Edit", "", tab | ES_AUTOHSCROLL | ES_READONLY | WS_BORDER, 26, 133, 191, 14);
  AddControl(kEditShortcut, "Button", "...", tab | BS_PUSHBUTTON, 219, 133, 17, 14);
  AddControl(kShortcutIcon, "Static", "", shown | SS_ICON, 12, 135, 20, 20);
  AddControl(kDestGroup, "Button", "Destination", shown | BS_GROUPBOX, 6, 156, 238, 26);
  // Second radio group; the WS_GROUP on the OK button ends it.
  AddControl(kReplaceReferences, "Button", "Replace objects", tab | WS_GROUP | BS_AUTORADIOBUTTON, 12, 168,
             104, 10);
  AddControl(kReplaceBlocks, "Button", "Replace blocks", shown | BS_AUTORADIOBUTTON, 128, 168, 108, 10);
  AddControl(kOk, "Button", "OK", tab | WS_GROUP | BS_DEFPUSHBUTTON, 12, 186, 50, 14);
  AddControl(kClose, "Button", "Close", tab | BS_PUSHBUTTON, 99, 186, 50, 14);
  AddControl(kHelp, "Button", "Help", tab | BS_PUSHBUTTON, 186, 186, 50, 14);
}

CMainDialog::~CMainDialog() {
  // The tooltip window is created in OnInitDialog, so a dialog that was constructed but not shown
  // has no handle to destroy.
  if (tips_.GetSafeHwnd()) tips_.DestroyWindow();
  deleteHandOffKey();
}

// The order matters here: the session and the block list are filled first, then the source is
// chosen from them, and updateExchangeControls comes last because it reads all of it.
BOOL CMainDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  session_.window = GetSafeHwnd();
  session_.skpPath = context_.pathToSkp;
  replaceInDrawing_ = context_.replaceBlocksInDrawing;
  replaceInObjects_ = context_.replaceBlocksInObjects;
  // A stored path wins, and the search runs only when none is stored. The version is then detected
  // from whichever path resulted.
  if (session_.skpPath.empty()) session_.skpPath = findSketchUpExe();
  session_.version = detectSketchUpVersion(session_.skpPath);
  std::string shortcut = context_.skpImportShortcut;
  // A default is made up only when no shortcut is stored and the program file exists. It depends
  // on the language file found and on the version: with SketchUpDeu.dll present and version 0 the
  // text becomes "444 49 33", without the file and with another version it is "446 49".
  if (shortcut.empty() && fileExists(session_.skpPath)) {
    const bool german = fileExists(driveDir(session_.skpPath) + "SketchUpDeu.dll");
    shortcut = german ? "444 49" : "446 49";
    if (session_.version == 0) shortcut += " 33";
  }
  session_.shortcut = parseShortcut(shortcut);
  SetDlgItemText(kShortcut, shortcutDisplayText(session_.shortcut).c_str());

  if (HICON icon = moduleResources().LoadIcon(12017))
    SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
  SetWindowText(tx("RsMdTitle").c_str());
  SetDlgItemText(kHelp, tx("RsBtnHelp").c_str());
  if (selectObjects_.AutoLoad(kSelectObjects, this)) selectObjects_.LoadBitmaps("SELECT_OBJECTS");

  tips_.Create(this, TTS_ALWAYSTIP);
  const std::pair<int, const char*> tips[] = {{kSelectObjects, "TtSelectObjects"},
                                              {kBrowse, "TtFindSkp"},
                                              {kClose, "TtClose"},
                                              {kHelp, "TtHelp"},
                                              {kEditShortcut, "TtChangeShortcuts"},
                                              {kReplaceReferences, "TtReplaceReferences"},
                                              {kReplaceBlocks, "TtReplaceBlocks"}};
  for (const auto& [id, key] : tips) tips_.AddTool(GetDlgItem(id), tx(key).c_str());
  tips_.Activate(TRUE);
  const std::pair<int, UINT> icons[] = {{kNothingIcon, 12011}, {kPathIcon, 12021}, {kShortcutIcon, 12025}};
  for (const auto& [id, icon] : icons)
    if (HICON handle = moduleResources().LoadIcon(icon))
      static_cast<CStatic*>(GetDlgItem(id))->SetIcon(handle);

  // The list has to be complete before preselectBlockSource searches it for the name of the
  // selected block.
  auto* blocks = static_cast<CComboBox*>(GetDlgItem(kBlockList));
  for (const std::string& name : listNamedBlocks(db_)) blocks->AddString(name.c_str());

  // Objects is the starting choice; preselectBlockSource may move it to Block once the selection
  // is known.
  CheckRadioButton(kSrcBlock, kSrcObjects, kSrcObjects);
  takePickfirstSelection();
  preselectBlockSource();

  const std::pair<int, const char*> texts[] = {{kSourceGroup, "RsSource"},
                                               {kSrcBlock, "RsSrcBlock"},
                                               {kSrcDrawing, "RsSrcDrawing"},
                                               {kSrcObjects, "RsSrcObjects"},
                                               {kSelectLabel, "RsSrcSelectObjects"},
                                               {kSketchUpGroup, "RsSketchUp"},
                                               {kPathLabel, "RsSkpPath"},
                                               {kShortcutLabel, "RsSkpShortcut"},
                                               {kDestGroup, "RsDestination"},
                                               {kReplaceReferences, "RsDestReplaceReferences"},
                                               {kReplaceBlocks, "RsDestReplaceBlocks"},
                                               {kOk, "RsBtnOk"},
                                               {kClose, "RsBtnClose"},
                                               {kHelp, "RsBtnHelp"}};
  for (const auto& [id, key] : texts) SetDlgItemText(id, tx(key).c_str());
  SetDlgItemText(kPath, session_.skpPath.c_str());
  updateExchangeControls();

  // A position is restored only if both coordinates are at least 1 and the point lies on the
  // desktop. A stored 0, or a place on a monitor that is gone, leaves the window where the system
  // put it.
  const int x = context_.xPos, y = context_.yPos;
  if (x >= 1 && y >= 1 && ov::fw::isOnDesktop(x, y))
    SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  return TRUE;
}

// The tooltip control sees the mouse only through relayed messages, so each message is passed on
// before the dialog handles it.
BOOL CMainDialog::PreTranslateMessage(MSG* msg) {
  if (tips_.GetSafeHwnd()) tips_.RelayEvent(msg);
  return CDialog::PreTranslateMessage(msg);
}

// Entire drawing is the remainder: it is returned whenever neither of the other two buttons is
// checked.
CMainDialog::Source CMainDialog::checkedSource() const {
  if (IsDlgButtonChecked(kSrcBlock)) return Source::Block;
  if (IsDlgButtonChecked(kSrcObjects)) return Source::Objects;
  return Source::Drawing;
}

// Hands out the member itself, so callers can assign through it. Block would fall to
// replaceInObjects_ here, which is why both callers rule out Block before they use it.
bool& CMainDialog::replaceFlagOfSource() {
  return checkedSource() == Source::Drawing ? replaceInDrawing_ : replaceInObjects_;
}

// Takes over what was selected before the command started ("_I" asks for the implied selection).
// With no such selection session_.objects stays as it was.
void CMainDialog::takePickfirstSelection() {
  ads_name ss;
  if (acedSSGet("_I", nullptr, nullptr, nullptr, ss) == RTNORM) {
    session_.objects = idsOf(ss);
    // The ids are already copied, and AutoCAD limits how many selection sets may be open, so the
    // set is released at once.
    acedSSFree(ss);
  }
  // Clears the implied selection so that it does not stay active in the editor behind the dialog.
  acedSSSetFirst(nullptr, nullptr);
}

// Switches the source to Block if exactly one object was selected and it is a reference to a
// listed block. In other cases Objects stays checked. session_.objects is kept either way, so the
// user can go back to Objects without selecting again.
void CMainDialog::preselectBlockSource() {
  if (session_.objects.size() != 1) return;
  const std::string name = blockNameOf(session_.objects[0]);
  if (name.empty()) return;
  auto* blocks = static_cast<CComboBox*>(GetDlgItem(kBlockList));
  const int at = blocks->FindString(0, name.c_str());
  if (at < 0) return;
  CheckRadioButton(kSrcBlock, kSrcObjects, kSrcBlock);
  blocks->SetCurSel(at);
}

// Derives the state of the controls from the checked source, the session and enabled_, and keeps
// no state of its own. It has to run after each change to one of these, or the OK button and the
// greyed controls no longer match.
void CMainDialog::updateExchangeControls() {
  const Source source = checkedSource();
  const bool block = source == Source::Block, objects = source == Source::Objects;
  const std::size_t count = session_.objects.size();
  if (count == 0)
    SetDlgItemText(kCountText, tx("RsSrcNoObjectSelected").c_str());
  else if (count == 1)
    SetDlgItemText(kCountText, tx("RsSrc1ObjectSelected").c_str());
  else
    SetDlgItemText(
        kCountText,
        ov::fw::formatText("%d %s", static_cast<int>(count), tx("RsSrcXObjectsSelected").c_str()).c_str());
  // A source's own controls are usable only while that source is checked: the list for Block, the
  // select button and count for Objects.
  GetDlgItem(kBlockList)->EnableWindow(block && enabled_);
  for (int id : {kSelectObjects, kSelectLabel, kCountText}) GetDlgItem(id)->EnableWindow(objects && enabled_);
  GetDlgItem(kNothingIcon)->ShowWindow(objects && count == 0 && enabled_ ? SW_SHOW : SW_HIDE);
  for (int id : {kSrcBlock, kSrcDrawing, kSrcObjects, kPathLabel, kBrowse, kShortcutLabel, kEditShortcut,
                 kPath, kShortcut})
    GetDlgItem(id)->EnableWindow(enabled_);
  // A block source has just one possible result, so the choice is forced and locked. The two
  // remembered flags are not touched, and going back to another source shows the user's earlier
  // choice again.
  if (block) {
    CheckRadioButton(kReplaceReferences, kReplaceBlocks, kReplaceBlocks);
    GetDlgItem(kReplaceReferences)->EnableWindow(FALSE);
    GetDlgItem(kReplaceBlocks)->EnableWindow(FALSE);
  } else {
    CheckRadioButton(kReplaceReferences, kReplaceBlocks,
                     replaceFlagOfSource() ? kReplaceBlocks : kReplaceReferences);
    GetDlgItem(kReplaceReferences)->EnableWindow(enabled_);
    GetDlgItem(kReplaceBlocks)->EnableWindow(enabled_);
  }
  // OK needs a shortcut and something to send: a chosen list entry, at least one object, or a
  // model space that is not empty. With Objects checked and 3 objects selected, OK is available;
  // with 0 it is grey and the icon appears.
  bool ready = false;
  if (block) ready = static_cast<CComboBox*>(GetDlgItem(kBlockList))->GetCurSel() >= 0;
  if (objects) ready = count > 0;
  if (source == Source::Drawing) modelSpaceHasEntities(db_, ready);
  GetDlgItem(kOk)->EnableWindow(enabled_ && !session_.shortcut.empty() && ready);
}

// Lets the user select in the drawing while this modal dialog is open. The main window is disabled
// for the dialog's lifetime, so it is enabled and activated first, the dialog is hidden, and all
// of this is reversed afterwards.
void CMainDialog::pickExchangeObjects() {
  ::EnableWindow(GetMainWindow(), TRUE);
  ::SetActiveWindow(GetMainWindow());
  ShowWindow(SW_HIDE);
  // If the selection is cancelled or empty, the earlier objects stay in the session.
  ads_name ss;
  if (acedSSGet(nullptr, nullptr, nullptr, nullptr, ss) == RTNORM) {
    session_.objects = idsOf(ss);
    acedSSFree(ss);
  }
  ::EnableWindow(GetMainWindow(), FALSE);
  // The dialog has to be usable and visible again before it is activated.
  EnableWindow(TRUE);
  ShowWindow(SW_SHOW);
  ::SetActiveWindow(GetSafeHwnd());
  updateExchangeControls();
}

// The path field is read-only, so a path changes only through here. A rejected or cancelled choice
// leaves the session untouched.
void CMainDialog::browseSketchUpExe() {
  const std::string initial = session_.skpPath.empty() ? "SketchUp.exe" : session_.skpPath;
  CFileDialog dialog(TRUE, nullptr, initial.c_str(), OFN_FILEMUSTEXIST | OFN_HIDEREADONLY,
                     "SketchUp Application|SketchUp.exe||", this);
  if (dialog.DoModal() != IDOK) return;
  const std::string chosen = dialog.GetPathName().GetString();
  // The filter does not stop a user from typing another existing file, so the name is compared
  // again without regard to case: "SKETCHUP.EXE" passes, "viewer.exe" is refused.
  if (!ov::utf8EqualNoCase(std::filesystem::path(ov::nativePath(chosen)).filename().string(),
                           "sketchup.exe")) {
    msgBoxWarning(tx("EtWrongSkpExe"));
    return;
  }
  session_.skpPath = chosen;
  // Path and version have to change together, because onExchangeOk derives the registry location
  // from the version.
  session_.version = detectSketchUpVersion(chosen);
  SetDlgItemText(kPath, chosen.c_str());
}

// The editor receives the words and hands them back only on OK, so cancelling keeps the old
// shortcut. The controls are refreshed because an empty shortcut disables the OK button.
void CMainDialog::editImportShortcut() {
  CSEDialog editor;
  editor.setWords(session_.shortcut);
  if (editor.DoModal() != IDOK) return;
  editor.getWords(session_.shortcut);
  SetDlgItemText(kShortcut, shortcutDisplayText(session_.shortcut).c_str());
  updateExchangeControls();
}

// Copies the choices and the window position into the context and writes them. It runs when an
// exchange starts and again after a successful import, so a dialog moved in between is remembered
// at its new place; leaving through Close saves nothing.
void CMainDialog::storeSettings() {
  context_.pathToSkp = session_.skpPath;
  context_.replaceBlocksInDrawing = replaceInDrawing_;
  context_.replaceBlocksInObjects = replaceInObjects_;
  context_.skpImportShortcut = formatShortcut(session_.shortcut);
  CRect window;
  GetWindowRect(&window);
  context_.xPos = window.left;
  context_.yPos = window.top;
  context_.writeSketchLinkSettings();
}

// Translates the result codes of driveSketchUpImport into messages. Codes without a case of their
// own get the general text.
void CMainDialog::showDriveError(int code) {
  std::string text;
  // Used where a Windows call failed: code 11, for example, gives the "function failed" text with
  // SendInput filled in, followed on a new line by the text for session_.lastError.
  const auto failed = [&](const char* function) {
    return replacePlaceholder(tx("EtFunctionFailed"), function) + "\n" + vuridaZrrorText(session_.lastError);
  };
  switch (code) {
    case 2:
      text = tx("EtWriteDataFailed");
      break;
    case 3:
      text = tx("EtInvalidShortcut");
      break;
    case 4:
      text = tx("EtInvalidExportFileName");
      break;
    case 5:
      text = tx("EtInvalidSkpPath");
      break;
    case 6:
      text = tx("EtSkpRunFailed");
      break;
    case 7:
      text = tx("EtSkpWaitTimeout");
      break;
    case 8:
      text = failed("WaitForInputIdle");
      break;
    case 9:
      text = failed("GetGUIThreadInfo");
      break;
    case 10:
      text = tx("EtSkpWindowNotFound");
      break;
    case 11:
      text = failed("SendInput");
      break;
    case 12:
      text = tx("EtSkpImportDialogNotFound");
      break;
    default:
      text = tx("EtSketchLinkError");
      break;
  }
  msgBoxError(text);
}

// First half of the exchange: makes sure the provider is there, saves the settings, writes the
// drawing and drives SketchUp's import. On success it returns with the dialog still locked, and
// onSketchUpDone does the rest.
void CMainDialog::onExchangeOk() {
  // Result 1 asks the user and installs, 3 and 4 end with a warning, and 0 switches the provider
  // on in the registry. Nothing has been locked or saved yet, so these early returns need no
  // cleanup.
  const int r = checkSketchUpProvider(session_.skpPath, moduleFolder());
  if (r == 1) {
    const std::string question = tx("TxSOPNotInstalled") + "\n\n" + tx("TxSOPAskInstall");
    if (msgBoxQuestion(question, MB_YESNO) != IDYES) return;
    const int installed = installSketchUpProvider(session_.skpPath, moduleFolder());
    // Result 4 gets this extra explanation first and then the general warning below, since it is
    // also non-zero.
    if (installed == 4) msgBoxInfo(tx("EtNoSOPInstallFiles"));
    if (installed != 0) {
      msgBoxWarning(tx("EtUnableInstallSOP"));
      return;
    }
    // The installer has turned the provider on in SketchUp's extension settings.
    msgBoxInfo(tx("TxSOPInstalled"));
  } else if (r == 3) {
    msgBoxWarning(replacePlaceholder(tx("EtSkpNotInstalled"), session_.skpPath));
    return;
  } else if (r == 4) {
    msgBoxWarning(tx("TxSOPNotInstalled") + "\n\n" + tx("EtNoSOPInstallFiles"));
    return;
  } else if (r == 0) {
    // This step is optional: if the version has no registry root or the key cannot be opened, the
    // exchange goes on without it.
    const std::string root = sketchUpRegistryRoot(session_.version);
    HKEY key = nullptr;
    if (!root.empty() &&
        RegCreateKeyEx(HKEY_CURRENT_USER, ("Software\\" + root + "\\Extensions").c_str(), 0, nullptr,
                       REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &key, nullptr) == ERROR_SUCCESS) {
      const DWORD on = 1;
      RegSetValueEx(key, "OVHV Tools", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&on), sizeof on);
      RegCloseKey(key);
    }
  }
  // Saved before the exchange starts, so the choices survive one that fails.
  storeSettings();
  // Locks the inputs, so the session cannot be changed from the dialog while SketchUp works on it.
  // The failure paths below undo this.
  enabled_ = false;
  updateExchangeControls();

  const Source source = checkedSource();
  session_.checkedSource = source == Source::Block     ? ExchangeSource::Block
                           : source == Source::Drawing ? ExchangeSource::Drawing
                                                       : ExchangeSource::Objects;
  auto* blocks = static_cast<CComboBox*>(GetDlgItem(kBlockList));
  // Cleared first so that a name from an earlier attempt does not remain when no entry is selected
  // now.
  session_.chosenBlock.clear();
  if (blocks->GetCurSel() >= 0) {
    CString name;
    blocks->GetLBText(blocks->GetCurSel(), name);
    session_.chosenBlock = name.GetString();
  }
  session_.replaceBlocksChecked = IsDlgButtonChecked(kReplaceBlocks) != 0;
  if (writeExchangeDrawing(session_, db_) != 0) {
    msgBoxError(tx("EtWriteBlockFailed"));
    enabled_ = true;
    updateExchangeControls();
    return;
  }
  const int code = driveSketchUpImport(session_);
  if (code == 0) {
    // Until this is set, onSketchUpDone drops each message it gets. The hand-off key stays in
    // place, because the return is checked against it.
    waiting_ = true;
    return;
  }
  // No return is expected after a failed start, so the key is removed before the user is told and
  // may try again.
  deleteHandOffKey();
  showDriveError(code);
  enabled_ = true;
  updateExchangeControls();
}

// Second half of the exchange: checks that the return belongs to this session, reads its units,
// then imports and places it in one transaction. A message that is not ours changes nothing, and
// the dialog goes on waiting.
void CMainDialog::onSketchUpDone() {
  if (!waiting_) return;
  // Any window may post this number: only our own exchange's return counts.
  if (!handOffIsOurs(session_)) {
    acutPrintf("\nSketchLink: a message without a returned drawing was ignored.");
    return;
  }
  // The units are stored in the hand-off key, so they have to be read before deleteHandOffKey
  // below.
  if (!readUnitsFormat(session_)) {
    msgBoxWarning(tx("EtReadDataFailed"));
    enabled_ = true;
    updateExchangeControls();
    return;
  }
  deleteHandOffKey();
  // Records of an earlier, aborted import name objects that no longer exist.
  session_.renames.clear();
  // One transaction spans import and placement: if placing fails, the abort also takes back the
  // inserted blocks and any objects already erased.
  AcDbTransactionManager* transactions = db_.transactionManager();
  transactions->startTransaction();
  const int imported = importFromSketchUp(session_, db_);
  if (imported != 0) {
    transactions->abortTransaction();
    enabled_ = true;
    updateExchangeControls();
    // A result of 1 means importFromSketchUp has already shown its own message; other codes get
    // the general one here.
    if (imported != 1) msgBoxWarning(tx("EtImportError"));
    return;
  }
  if (placeImportedBlock(session_, db_) != 0) {
    transactions->abortTransaction();
    enabled_ = true;
    updateExchangeControls();
    msgBoxWarning(tx("EtImportError"));
    return;
  }
  transactions->endTransaction();
  msgBoxInfo(tx("TxObjectsWereImported"));
  // Saves again, because the dialog may have been moved while it waited.
  storeSettings();
  EndDialog(IDOK);
}

LRESULT CMainDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kSketchUpDoneMessage) {
    onSketchUpDone();
    return 0;
  }
  return CDialog::WindowProc(message, wParam, lParam);
}

// The control's id is in the low word and its notification in the high word. The list's selection
// change is tested first, since the check for BN_CLICKED would pass it to the base class.
BOOL CMainDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  if (id == kBlockList && code == CBN_SELCHANGE) {
    updateExchangeControls();
    return TRUE;
  }
  if (code != BN_CLICKED) return CDialog::OnCommand(wParam, lParam);
  switch (id) {
    case kSrcBlock:
    case kSrcDrawing:
    case kSrcObjects:
      updateExchangeControls();
      return TRUE;
    case kSelectObjects:
      pickExchangeObjects();
      return TRUE;
    case kBrowse:
      browseSketchUpExe();
      return TRUE;
    case kEditShortcut:
      editImportShortcut();
      return TRUE;
    case kReplaceReferences:
    case kReplaceBlocks:
      // The choice is remembered per source: clicking "Replace blocks" with the entire drawing
      // checked sets replaceInDrawing_ and leaves replaceInObjects_ alone. For Block the choice is
      // forced, so nothing is stored.
      if (checkedSource() != Source::Block) replaceFlagOfSource() = id == kReplaceBlocks;
      return TRUE;
    case kOk:
      // Keeps a second exchange from starting while one is under way.
      if (enabled_) onExchangeOk();
      return TRUE;
    case kClose:
    case IDCANCEL:
      // Close stays available while the dialog waits. The destructor then removes the hand-off
      // key.
      EndDialog(IDCANCEL);
      return TRUE;
    case kHelp:
      cHelpFile::ShowTopic(moduleTitle(), "SketchLink", "SketchLink");
      return TRUE;
    default:
      return CDialog::OnCommand(wParam, lParam);
  }
}

}  // namespace skl
