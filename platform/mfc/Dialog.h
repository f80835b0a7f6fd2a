// CDialog: modal and modeless dialogs. There are no resource files: a
// dialog declares its template in code (SetTemplate for caption, size and
// style, AddControl for each control with id, window class, text, style and
// rectangle, all in dialog units as a resource script would give them), in
// its constructor or in an override of CreateControls.
//
// DoModal creates the window and its controls, sends WM_INITDIALOG
// (OnInitDialog; returning TRUE puts the focus on the first tab stop), then
// hands the dialog to the interaction driver, which applies the user's
// actions (applyAction) until one ends the dialog (EndDialog), and returns
// the end code. Messages posted meanwhile are dispatched and pending paints
// done after each action, as the real modal loop would. The dialog is
// recorded in the transcript when it opens and closes.
//
// The modal loop is idle when the user's next action is about to arrive:
// before each action the driver delivers, after the posted messages are
// dispatched and the pending paints done, the dialog is sent WM_KICKIDLE
// (wParam MSGF_DIALOGBOX, lParam 0, 1, ... for as long as it answers
// nonzero, at most 16 times), so that its idle work (command updates, see
// CmdUI.h) is done before the action meets the controls.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/base/InteractionDriver.h"
#include "platform/mfc/Window.h"

// A control of a dialog template. Rectangles are in dialog units.
struct DialogControlTemplate {
  int id = 0;
  std::string className;
  std::string text;
  DWORD style = 0;
  DWORD exStyle = 0;
  RECT rect;
  std::string name;  // a symbolic name scripts may use instead of the id
};

class CDialog : public CWnd, public ov::ScriptableDialog {
  DECLARE_DYNAMIC(CDialog)
 public:
  explicit CDialog(UINT templateId = 0, CWnd* parent = nullptr);

  virtual INT_PTR DoModal();
  // A modeless dialog (or a child dialog, when the template's style has
  // WS_CHILD): created, initialised and left open.
  virtual BOOL Create(UINT templateId, CWnd* parent = nullptr);
  virtual BOOL OnInitDialog();
  // UpdateData(TRUE), then EndDialog(IDOK) when it succeeded.
  virtual void OnOK();
  virtual void OnCancel();
  void EndDialog(int result);

  void GotoDlgCtrl(CWnd* control);
  void NextDlgCtrl() const;
  void PrevDlgCtrl() const;
  void SetDefID(UINT id);
  DWORD GetDefID() const;
  // Dialog units to pixels (the dialog font's base units: 6 by 13 pixels
  // for 4 by 8 units).
  void MapDialogRect(LPRECT rect) const;
  UINT GetTemplateId() const { return templateId_; }
  INT_PTR GetResult() const { return result_; }

  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  DWORD GetTemplateStyle() const { return style_; }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // The dialog keys: Enter presses the focused push button or the default
  // button, Escape sends IDCANCEL, Tab and Shift+Tab move the focus.
  BOOL PreTranslateMessage(MSG* msg) override;

  // ---- the template ------------------------------------------------------------
  void SetTemplate(LPCTSTR caption, int width, int height,
                   DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME);
  void AddControl(int id, LPCTSTR className, LPCTSTR text, DWORD style, int x, int y, int width, int height,
                  LPCTSTR name = nullptr, DWORD exStyle = 0);
  // A symbolic name for a control id (case-insensitive), for scripts.
  void SetControlName(int id, LPCTSTR name);
  const std::vector<DialogControlTemplate>& Controls() const { return controls_; }

  // ---- what the interaction driver uses ---------------------------------------------
  std::string dialogName() const override;
  bool matchesName(const std::string& name) const override;
  bool applyAction(const ov::DialogAction& action, std::string& error) override;
  bool isEnded() const override { return ended_; }
  // A modal dialog that waits on an outside program hands the reply to that
  // program and at once handles what the program posted in answer.
  bool applyOutsideAnswer(const std::string& answer, std::string& error) override;

  CWnd* m_pParentWnd = nullptr;
  UINT m_nIDHelp = 0;

 protected:
  // Creates the template's controls; called after the dialog window exists.
  virtual void CreateControls();

 private:
  BOOL createWindow(CWnd* parent, bool modal);
  // The modal loop's idle time before the next action.
  void kickIdle();
  static constexpr int kNoId = -0x7FFFFFFF;
  // The control id an action names ("OK", "Cancel", a number or a registered name).
  int controlIdOf(const std::string& control, std::string& error) const;
  // The window of a control, searching child dialogs too. Of several with
  // the id, a visible one that takes the action wins, then any visible one.
  HWND findControl(int id, const ov::DialogAction& action, std::string& error) const;
  // Clicks a tool-bar button or menu item with the command id; false (and
  // no error) when the dialog has none.
  bool clickCommand(int id, std::string& error);
  // The focused window when it belongs to the dialog ("." in a script).
  HWND focusedWindow(std::string& error) const;
  // @show: records the text the control shows in the transcript.
  bool showText(const ov::DialogAction& action, std::string& error) const;
  // Applies an action to a control window that is known to exist.
  bool applyToWindow(HWND control, const ov::DialogAction& action, std::string& error);
  // Keys, typed text, a mouse press and a bare context-menu request, sent
  // as the messages the user's input makes on any window.
  bool userInput(HWND control, const ov::DialogAction& action, std::string& error);

  UINT templateId_ = 0;
  std::string caption_;
  int width_ = 200;
  int height_ = 120;
  DWORD style_ = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  std::vector<DialogControlTemplate> controls_;
  std::map<std::string, int> names_;  // upper-cased name -> id
  UINT defId_ = IDOK;
  bool ended_ = false;
  bool modal_ = false;
  INT_PTR result_ = -1;
  HWND lastSelected_ = nullptr;
};
