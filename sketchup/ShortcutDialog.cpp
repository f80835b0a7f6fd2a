/*
 * Lets the user build an ordered sequence of hotkey words in a modal dialog. While the window is
 * open the list box is the working copy: its rows show a display name and carry the word as item
 * data, and the edits touch only the list. collectWords copies the rows back into words_, on OK or
 * when getWords is called on the open dialog. After an edit updateShortcutControls works out again
 * which buttons make sense.
 */
#include "sketchup/ShortcutDialog.h"

#include "framework/HelpFile.h"
#include "framework/ModuleRes.h"
#include "platform/mfc/HotKeyCtrl.h"
#include "platform/mfc/ListBox.h"
#include "sketchup/DialogButtons.h"
#include "sketchup/SketchLinkShell.h"
#include "sketchup/SketchLinkTexts.h"

namespace skl {

namespace {

enum : int {
  kHotKeyLabel = 12104,
  kHotKey = 12103,
  kAdd = 12070,
  kSequenceLabel = 12105,
  kList = 12102,
  kRemove = 12073,
  kReplace = 12106,
  kUp = 12074,
  kDown = 12075,
  kIcon = 12025,
};

}  // namespace

// Builds the template in code, in dialog units. The English captions are placeholders that
// OnInitDialog overwrites with the texts from tx.
CSEDialog::CSEDialog() : CDialog(IDD) {
  SetTemplate("Edit shortcut", 203, 149, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME);
  const DWORD tab = WS_VISIBLE | WS_TABSTOP;
  AddControl(kHotKeyLabel, "Static", "Shortcut:", WS_VISIBLE, 7, 7, 189, 8);
  AddControl(kHotKey, HOTKEY_CLASS, "", tab | WS_BORDER, 7, 18, 129, 14);
  AddControl(kAdd, "Button", "Add", tab | BS_PUSHBUTTON, 146, 17, 50, 14);
  AddControl(kSequenceLabel, "Static", "Sequence of shortcuts:", WS_VISIBLE, 7, 36, 189, 8);
  // LBS_NOTIFY makes the list send LBN_SELCHANGE, which OnCommand needs to refresh the buttons.
  // LBS_SORT must stay out: AddString would then sort the rows and lose the order of the sequence.
  AddControl(kList, "ListBox", "", tab | LBS_NOTIFY | WS_VSCROLL | WS_BORDER, 7, 47, 129, 69);
  AddControl(kRemove, "Button", "Remove", tab | BS_PUSHBUTTON, 146, 47, 50, 14);
  AddControl(kReplace, "Button", "Replace", tab | BS_PUSHBUTTON, 146, 65, 50, 14);
  AddControl(kUp, "Button", "Up", tab | BS_PUSHBUTTON, 146, 83, 50, 14);
  AddControl(kDown, "Button", "Down", tab | BS_PUSHBUTTON, 146, 101, 50, 14);
  AddControl(kOk, "Button", "OK", tab | BS_DEFPUSHBUTTON, 7, 128, 50, 14);
  AddControl(kClose, "Button", "Close", tab | BS_PUSHBUTTON, 76, 128, 50, 14);
  AddControl(kHelp, "Button", "Help", tab | BS_PUSHBUTTON, 146, 128, 50, 14);
}

void CSEDialog::setWords(const HotkeyWords& words) {
  words_ = words;
  if (GetSafeHwnd()) fillShortcutList();
}

void CSEDialog::getWords(HotkeyWords& words) {
  // With the window open, words_ may lag behind the list, so it is collected first; without a
  // window words_ is already the result.
  if (GetSafeHwnd()) collectWords();
  words = words_;
}

BOOL CSEDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  if (HICON icon = moduleResources().LoadIcon(kIcon))
    SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
  SetWindowText(tx("RsSedTitle").c_str());
  const std::pair<int, const char*> texts[] = {{kHotKeyLabel, "RsSedShortcut"},
                                               {kAdd, "RsSedBtnAdd"},
                                               {kSequenceLabel, "RsSedSequence"},
                                               {kRemove, "RsSedBtnRemove"},
                                               {kReplace, "RsSedBtnReplace"},
                                               {kUp, "RsSedBtnUp"},
                                               {kDown, "RsSedBtnDown"},
                                               {kOk, "RsBtnOk"},
                                               {kClose, "RsBtnClose"},
                                               {kHelp, "RsBtnHelp"}};
  for (const auto& [id, key] : texts) SetDlgItemText(id, tx(key).c_str());
  tips_.Create(this, TTS_ALWAYSTIP);
  const std::pair<int, const char*> tips[] = {
      {kHotKey, "TtSedShortcut"}, {kAdd, "TtSedAdd"},     {kRemove, "TtSedRemove"},
      {kReplace, "TtSedReplace"}, {kUp, "TtSedUp"},       {kDown, "TtSedDown"},
      {kOk, "TtSedOk"},           {kClose, "TtSedClose"}, {kHelp, "TtHelp"}};
  for (const auto& [id, key] : tips) tips_.AddTool(GetDlgItem(id), tx(key).c_str());
  tips_.Activate(TRUE);
  // The list is filled before the buttons are set, because their state depends on the row count.
  fillShortcutList();
  updateShortcutControls();
  return TRUE;
}

// The tooltip control sees mouse messages only if they are relayed to it. Messages can arrive
// before OnInitDialog has created it, hence the handle check.
BOOL CSEDialog::PreTranslateMessage(MSG* msg) {
  if (tips_.GetSafeHwnd()) tips_.RelayEvent(msg);
  return CDialog::PreTranslateMessage(msg);
}

void CSEDialog::fillShortcutList() {
  auto* list = static_cast<CListBox*>(GetDlgItem(kList));
  list->ResetContent();
  for (std::uint16_t word : words_) {
    const int at = list->AddString(hotkeyDisplayName(word).c_str());
    // The word travels with its row, so that it never has to be parsed back from the translated
    // display name.
    list->SetItemData(at, word);
  }
}

std::uint16_t CSEDialog::enteredWord() const {
  WORD key = 0, modifiers = 0;
  static_cast<CHotKeyCtrl*>(GetDlgItem(kHotKey))->GetHotKey(key, modifiers);
  // Modifiers without a key count as nothing entered, so 0 can serve as the empty value.
  if (key == 0) return 0;
  // The control's modifier bits move into the high byte: K (0x4B) with Ctrl (2) gives 0x24B.
  return static_cast<std::uint16_t>((key & 0xFF) | (modifiers & 0x0F) << 8);
}

void CSEDialog::clearEntered() { static_cast<CHotKeyCtrl*>(GetDlgItem(kHotKey))->SetHotKey(0, 0); }

// Derives the button states from the selection s (-1 for none), the row count n and whether a key
// is entered. With n = 3 and s = 2, Up is enabled and Down is not, as s < n - 1 fails.
void CSEDialog::updateShortcutControls() {
  auto* list = static_cast<CListBox*>(GetDlgItem(kList));
  const int s = list->GetCurSel();
  const int n = list->GetCount();
  const bool t = enteredWord() != 0;
  GetDlgItem(kAdd)->EnableWindow(t);
  GetDlgItem(kRemove)->EnableWindow(s >= 0);
  GetDlgItem(kReplace)->EnableWindow(s >= 0 && t);
  GetDlgItem(kUp)->EnableWindow(s >= 1);
  GetDlgItem(kDown)->EnableWindow(s >= 0 && s < n - 1);
  GetDlgItem(kOk)->EnableWindow(n > 0);
}

// Appends the entered word at the end of the list; a word that is already there is accepted again,
// since a sequence may repeat a key.
void CSEDialog::add() {
  if (const std::uint16_t word = enteredWord()) {
    auto* list = static_cast<CListBox*>(GetDlgItem(kList));
    const int at = list->AddString(hotkeyDisplayName(word).c_str());
    list->SetItemData(at, word);
    clearEntered();
  }
  // Focus leaves the button before the update disables it; a disabled button holding the focus
  // would leave the keyboard without a target.
  GetDlgItem(kHotKey)->SetFocus();
  updateShortcutControls();
}

void CSEDialog::replace() {
  auto* list = static_cast<CListBox*>(GetDlgItem(kList));
  const int s = list->GetCurSel();
  if (const std::uint16_t word = enteredWord(); word && s >= 0) {
    // A list box cannot change a row's text in place, so the row is deleted and inserted again at
    // the same index. That drops its item data and the selection, and both are set anew.
    list->DeleteString(static_cast<UINT>(s));
    list->InsertString(s, hotkeyDisplayName(word).c_str());
    list->SetItemData(s, word);
    list->SetCurSel(s);
    clearEntered();
  }
  GetDlgItem(kHotKey)->SetFocus();
  updateShortcutControls();
}

void CSEDialog::remove() {
  auto* list = static_cast<CListBox*>(GetDlgItem(kList));
  const int s = list->GetCurSel();
  if (s >= 0) {
    list->DeleteString(static_cast<UINT>(s));
    const int n = list->GetCount();
    // The selection stays at the same index, or moves to the new last row: removing row 2 of 3
    // selects row 1, removing row 0 selects the row that followed it.
    list->SetCurSel(n == 0 ? -1 : std::min(s, n - 1));
  }
  updateShortcutControls();
}

void CSEDialog::move(int by) {
  auto* list = static_cast<CListBox*>(GetDlgItem(kList));
  const int s = list->GetCurSel();
  const int to = s + by;
  // The test for s < 0 is needed on its own: with no selection, moving down gives to = 0, which
  // would pass the range check.
  if (s < 0 || to < 0 || to >= list->GetCount()) return;
  CString text;
  list->GetText(s, text);
  // Text and word are read before the deletion, which discards them. The target index counts in
  // the shortened list: moving A down in A, B, C leaves B, C, and inserting at 1 gives B, A, C.
  const DWORD_PTR word = list->GetItemData(s);
  list->DeleteString(static_cast<UINT>(s));
  list->InsertString(to, text);
  list->SetItemData(to, word);
  list->SetCurSel(to);
  // At either end the update below disables the button just pressed, so the list takes the focus
  // first.
  if (to == 0 || to == list->GetCount() - 1) list->SetFocus();
  updateShortcutControls();
}

void CSEDialog::collectWords() {
  auto* list = static_cast<CListBox*>(GetDlgItem(kList));
  words_.clear();
  for (int i = 0; i < list->GetCount(); ++i)
    words_.push_back(static_cast<std::uint16_t>(list->GetItemData(i)));
}

BOOL CSEDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  // These notifications are not clicks and must be handled before the filter below passes them to
  // the base class.
  if ((id == kList && code == LBN_SELCHANGE) || (id == kHotKey && code == EN_CHANGE)) {
    updateShortcutControls();
    return TRUE;
  }
  if (code != BN_CLICKED) return CDialog::OnCommand(wParam, lParam);
  switch (id) {
    case kAdd:
      add();
      return TRUE;
    case kReplace:
      replace();
      return TRUE;
    case kRemove:
      remove();
      return TRUE;
    case kUp:
      move(-1);
      return TRUE;
    case kDown:
      move(1);
      return TRUE;
    case kOk:
      // The rows must be collected while the list still exists; once the window is gone, getWords
      // returns words_ as it stands.
      collectWords();
      EndDialog(IDOK);
      return TRUE;
    case kClose:
    // Esc and the caption's close box arrive as IDCANCEL and end the dialog like Close, without
    // collecting the list.
    case IDCANCEL:
      EndDialog(IDCANCEL);
      return TRUE;
    case kHelp:
      cHelpFile::ShowTopic(moduleTitle(), "SketchLink", "ShortcutEdit");
      return TRUE;
    default:
      return CDialog::OnCommand(wParam, lParam);
  }
}

}  // namespace skl
