/*
 * Runs a modal dialog that edits two paths, the variable list and the editor, on working copies
 * and hands them to the drawing's settings on OK. The controls are created from code, then
 * labelled, measured and placed in pixels once the window exists. Text reaches the working copies
 * when an edit field loses focus, on Return or from the file picker, so the OK handler reads the
 * copies and not the controls. OK and Cancel both save the window rectangle before the dialog
 * ends.
 */
#include "sysvars/ConfigDialog.h"

#include <sys/stat.h>

#include <algorithm>

#include "framework/TextFormat.h"
#include "platform/mfc/DeviceContext.h"
#include "platform/mfc/FileDialog.h"
#include "platform/win/Keyboard.h"
#include "platform/win/Window.h"
#include "sysvars/EnvReportContext.h"
#include "sysvars/EnvReportShell.h"
#include "sysvars/EnvReportTexts.h"
#include "sysvars/WindowHelpers.h"

namespace {

// OK and Cancel carry ids of their own instead of IDOK and IDCANCEL, so OnCommand has to route
// their clicks itself.
constexpr int kListLabel = 1008, kListEdit = 1010, kListBrowse = 1000, kEditorLabel = 1009,
              kEditorEdit = 1011, kEditorBrowse = 1001, kOk = 1014, kCancel = 1013;

// An existing file or folder (links followed).
bool pathExists(const std::string& path) {
  struct stat info;
  return !path.empty() && ::stat(path.c_str(), &info) == 0;
}

}  // namespace

cDlgConfig::cDlgConfig(cEnvDocCntx& context, CWnd* parent)
    : CDialog(IDD, parent),
      context_(context),
      listPath_(context.Settings.AutoCADVarList),
      editorPath_(context.Settings.Editor) {
  // Sizes here are dialog units and serve as a start; OnInitDialog and layoutControls later move
  // the controls in pixels, keeping the button sizes that result from this template.
  SetTemplate("Dialog", 198, 62, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME);
  const DWORD shown = WS_CHILD | WS_VISIBLE;
  AddControl(kListLabel, "Static", "AutoCAD Variablenliste", shown, 7, 7, 60, 8);
  AddControl(kListEdit, "Edit", "", shown | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 70, 7, 100, 12);
  AddControl(kListBrowse, "Button", "...", shown | WS_TABSTOP, 175, 7, 16, 12);
  AddControl(kEditorLabel, "Static", "Editor", shown, 7, 23, 60, 8);
  AddControl(kEditorEdit, "Edit", "", shown | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 70, 23, 100, 12);
  AddControl(kEditorBrowse, "Button", "...", shown | WS_TABSTOP, 175, 23, 16, 12);
  AddControl(kOk, "Button", "OK", shown | WS_TABSTOP | BS_DEFPUSHBUTTON, 7, 42, 50, 14);
  AddControl(kCancel, "Button", "Abbrechen", shown | WS_TABSTOP, 62, 42, 50, 14);
  AddControl(kHelpButton, "Button", "Help", shown | WS_TABSTOP, 141, 42, 50, 14);
  SetDefID(kOk);
}

BOOL cDlgConfig::OnInitDialog() {
  CDialog::OnInitDialog();
  // Subclassing needs the controls to exist, so it follows the base call. The key notifications
  // handled in OnNotify carry the ids of these two fields.
  listEdit_.SubclassDlgItem(kListEdit, this);
  editorEdit_.SubclassDlgItem(kEditorEdit, this);
  EnvReportSettings& s = context_.Settings;
  fitWindowToScreen(s.ConfigPosX, s.ConfigPosY, s.ConfigSizeX, s.ConfigSizeY, this);
  setDialogIcon(this);
  SetWindowText(etx("TiConfig").c_str());
  SetDlgItemText(kOk, etx("RsBtnOk").c_str());
  SetDlgItemText(kCancel, etx("RsBtnCancel").c_str());
  SetDlgItemText(kHelpButton, etx("RsBtnHelp").c_str());
  SetDlgItemText(kListEdit, listPath_.c_str());
  SetDlgItemText(kEditorEdit, editorPath_.c_str());
  // The height of 13 is just a start value; the first label's real height replaces it and then
  // serves both rows.
  int widths[2] = {0, 0}, height = 13;
  const std::pair<int, const char*> labels[] = {{kListLabel, "RsStcAVL"}, {kEditorLabel, "RsStcEditor"}};
  for (int i = 0; i < 2; ++i) {
    CWnd* label = GetDlgItem(labels[i].first);
    label->SetWindowText(etx(labels[i].second).c_str());
    if (CDC* dc = label->GetDC()) {
      widths[i] = dc->GetTextExtent(CString(etx(labels[i].second).c_str())).cx;
      label->ReleaseDC(dc);
    }
    CRect r;
    label->GetWindowRect(&r);
    if (i == 0) height = r.Height();
  }
  // The wider text decides for both rows: widths of 120 and 40 give 120. With a height of 13 the
  // labels then start at y 10 and y 33, which leaves 10 pixels between them.
  labelWidth_ = std::max(widths[0], widths[1]);
  GetDlgItem(kListLabel)->MoveWindow(10, 10, labelWidth_, height, TRUE);
  GetDlgItem(kEditorLabel)->MoveWindow(10, 20 + height, labelWidth_, height, TRUE);
  // A WM_SIZE that came before this point was laid out with a label width of 0, so the layout is
  // repeated with the measured one.
  layoutControls();
  return TRUE;
}

void cDlgConfig::layoutControls() {
  CWnd* ok = GetDlgItem(kOk);
  // WM_SIZE can arrive before the controls are created; there is nothing to place then.
  if (!ok) return;
  CRect client, okRect, browse, listLabel, editorLabel;
  GetClientRect(&client);
  ok->GetWindowRect(&okRect);
  GetDlgItem(kListBrowse)->GetWindowRect(&browse);
  // GetWindowRect yields screen coordinates while MoveWindow on a child expects client ones, hence
  // the conversion. The labels are the vertical anchors of their rows, so their rectangles must be
  // right before the rest is placed.
  auto labelRect = [this](int id, CRect& r) {
    GetDlgItem(id)->GetWindowRect(&r);
    ScreenToClient(&r);
  };
  labelRect(kListLabel, listLabel);
  labelRect(kEditorLabel, editorLabel);
  const int W = client.Width(), bw = okRect.Width(), bh = okRect.Height(), btw = browse.Width();
  const int y = editorLabel.bottom + 10;
  ok->MoveWindow(10, y, bw, bh, TRUE);
  GetDlgItem(kCancel)->MoveWindow(bw + 20, y, bw, bh, TRUE);
  // Help sticks to the right border while there is room, else it follows Cancel. With buttons 75
  // wide the limit is 265: a client width of 300 puts Help at 215, one of 250 puts it at 180, 10
  // pixels after Cancel.
  const int helpLeft = W > 3 * bw + 40 ? W - 10 - bw : 2 * bw + 30;
  GetDlgItem(kHelpButton)->MoveWindow(helpLeft, y, bw, bh, TRUE);
  const int right = helpLeft + bw;
  GetDlgItem(kListBrowse)->MoveWindow(right - btw, listLabel.top, btw, listLabel.Height(), TRUE);
  GetDlgItem(kEditorBrowse)->MoveWindow(right - btw, editorLabel.top, btw, editorLabel.Height(), TRUE);
  // The edit fields take what the label column, the browse button and a gap of 10 leave over.
  // Clamping at 0 keeps a narrow window from producing a negative width.
  const int editWidth = std::max(0, right - btw - 10 - labelWidth_);
  GetDlgItem(kListEdit)->MoveWindow(labelWidth_, listLabel.top, editWidth, listLabel.Height(), TRUE);
  GetDlgItem(kEditorEdit)->MoveWindow(labelWidth_, editorLabel.top, editWidth, editorLabel.Height(), TRUE);
}

// Paths that pass the check are stored at once, whatever the answer to the question is. Answering
// No keeps the old setting for a missing path only, and the dialog still closes with IDOK. An
// empty list path counts as missing, an empty editor path does not.
void cDlgConfig::onOkClicked() {
  EnvReportSettings& s = context_.Settings;
  const bool listMissing = !pathExists(listPath_);
  // No editor is the platform's viewer, nothing that could be missing.
  const bool editorMissing = !editorPath_.empty() && !pathExists(editorPath_);
  if (!listMissing) s.AutoCADVarList = listPath_;
  if (!editorMissing) s.Editor = editorPath_;
  std::string question;
  if (listMissing && editorMissing)
    question = ov::fw::formatText("%s %s %s %s %s", listPath_.c_str(), etx("Tx_and").c_str(),
                                  editorPath_.c_str(), etx("TxDoNotExist").c_str(), etx("TxAssume").c_str());
  else if (listMissing || editorMissing)
    question = ov::fw::formatText("%s %s %s", (listMissing ? listPath_ : editorPath_).c_str(),
                                  etx("TxDoesNotExist").c_str(), etx("TxAssume").c_str());
  // An empty question means both paths passed, so no box appears. Yes stores both, which for a
  // path already stored changes nothing.
  if (!question.empty() && MessageBox(question.c_str(), etx("TiMsgBoxQuestion").c_str(), MB_YESNO) == IDYES) {
    s.AutoCADVarList = listPath_;
    s.Editor = editorPath_;
  }
  storeRectangle();
  EndDialog(IDOK);
}

void cDlgConfig::browse(bool variableList) {
  std::string first, second;
  makeFileFilter(first, etx(variableList ? "FiAcadVarList" : "FiExecutables"), variableList ? "avl" : "exe",
                 false);
  makeFileFilter(second, etx("FiAll"), "*", true);
  const std::string filter = first + second;
  // The reference picks the working copy that supplies the initial file name and receives the
  // choice. Cancelling the picker leaves copy and field as they were.
  std::string& path = variableList ? listPath_ : editorPath_;
  CFileDialog dialog(TRUE, variableList ? "avl" : "exe", path.c_str(), OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST,
                     filter.c_str(), this);
  if (dialog.DoModal() != IDOK) return;
  path = dialog.GetPathName().GetString();
  SetDlgItemText(variableList ? kListEdit : kEditorEdit, path.c_str());
}

BOOL cDlgConfig::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  if ((id == kListEdit || id == kEditorEdit) && code == EN_SETFOCUS) {
    // Posted rather than sent, so the selection is made after the focus change has been dealt with
    // and is not undone by it.
    GetDlgItem(id)->PostMessage(EM_SETSEL, 0, -1);
    return TRUE;
  }
  // Clicking a button first takes the focus from the field, so the typed text is in the working
  // copy before the button's own command runs.
  if ((id == kListEdit || id == kEditorEdit) && code == EN_KILLFOCUS) {
    CString text;
    GetDlgItemText(id, text);
    (id == kListEdit ? listPath_ : editorPath_) = text.GetString();
    return TRUE;
  }
  if (code == BN_CLICKED) switch (id) {
      case kOk:
        onOkClicked();
        return TRUE;
      case kCancel:
        OnCancel();
        return TRUE;
      case kListBrowse:
        browse(true);
        return TRUE;
      case kEditorBrowse:
        browse(false);
        return TRUE;
      case kHelpButton:
        showEnvReportHelp("ConfigDialog");
        return TRUE;
      default:
        break;
    }
  return CDialog::OnCommand(wParam, lParam);
}

BOOL cDlgConfig::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  // Other notifications come through here as well; beyond the common header nothing is read until
  // the code has identified the structure.
  const auto* key = reinterpret_cast<const EditKeyNotify*>(lParam);
  const int id = key ? static_cast<int>(key->header.idFrom) : 0;
  if (key && key->header.code == kEditKeyNotification && (id == kListEdit || id == kEditorEdit)) {
    std::string& path = id == kListEdit ? listPath_ : editorPath_;
    // Return accepts the text and moves the focus to OK without pressing it, so the dialog stays
    // open.
    if (key->virtualKey == VK_RETURN) {
      CString text;
      GetDlgItemText(id, text);
      path = text.GetString();
      GetDlgItem(kOk)->SetFocus();
    } else if (key->virtualKey == VK_ESCAPE) {
      // The old text must be back before the focus moves, because losing the focus copies the
      // field's text into the path. In the other order the discarded input would be kept.
      SetDlgItemText(id, path.c_str());
      GetDlgItem(kCancel)->SetFocus();
    }
    *result = 0;
    return TRUE;
  }
  return CDialog::OnNotify(wParam, lParam, result);
}

LRESULT cDlgConfig::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SIZE) {
    // The base class handles the new size first, then the controls are fitted to it.
    const LRESULT handled = CDialog::WindowProc(message, wParam, lParam);
    layoutControls();
    return handled;
  }
  return CDialog::WindowProc(message, wParam, lParam);
}

// Enter presses OK through the default button.
void cDlgConfig::OnOK() { onOkClicked(); }

// The working copies are dropped with the dialog, but position and size are kept even on Cancel.
void cDlgConfig::OnCancel() {
  storeRectangle();
  EndDialog(IDCANCEL);
}

// Saves the rectangle as position and size, the form in which OnInitDialog passes it to
// fitWindowToScreen: left 20 and right 320 become 20 and 300. It measures the live window, so it
// is called ahead of EndDialog.
void cDlgConfig::storeRectangle() {
  EnvReportSettings& s = context_.Settings;
  CRect r;
  GetWindowRect(&r);
  s.ConfigPosX = r.left;
  s.ConfigPosY = r.top;
  s.ConfigSizeX = r.Width();
  s.ConfigSizeY = r.Height();
}
