// The controls' own behaviour, as the window system implements it behind
// each control window class ("Edit", "Button", "ComboBox", ...): the state
// and the answers to the control messages, the notifications to the parent,
// and what a user's action does (the scripted driver's Set, Select,
// DblClick, Click). A class-library object such as CEdit only sends messages
// to its window; when it subclasses the window, its default processing
// reaches the native control again (CWnd::DefWindowProc).
//
// Other UI kits add their own control classes with registerControlClass.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/base/InteractionDriver.h"
#include "platform/mfc/ControlMessages.h"

class CWnd;

namespace ov::mfc {

// Controls lay their text out in cells of one width per character, and a
// small image in a square of one side.
constexpr int kCharWidth = 6;
constexpr int kIconWidth = 16;

class NativeControl : public WindowReceiver {
 public:
  HWND hwnd() const { return hwnd_; }
  LRESULT receiveMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) final;

  // Performs a user's action on the control, firing what the real control
  // fires. The control is known to be visible and enabled. False with a
  // message in error when the action does not fit the control.
  virtual bool userAction(const DialogAction& action, std::string& error);
  // Whether the action is one this control takes (a script's bare id that
  // several visible controls share names the one that takes it).
  virtual bool takesAction(const DialogAction&) const { return true; }
  // Controls with buttons of their own (tool bars): true when a button has
  // the command id; clickCommand clicks it as the user would.
  virtual bool hasCommand(int) const { return false; }
  virtual bool clickCommand(int id, std::string& error) {
    error = "no button " + std::to_string(id);
    return false;
  }
  // True when a click gives the control the keyboard focus.
  virtual bool takesFocus() const { return true; }
  // Set by the dialog before userAction: the previous action selected a row
  // of this same control, so a Select adds to a multiple selection (as a
  // click with Ctrl held) instead of starting a new one.
  void setContinuingSelection(bool continuing) { continuingSelection_ = continuing; }
  bool continuingSelection() const { return continuingSelection_; }

 protected:
  // The control's window procedure; the default is defaultWindowProc.
  virtual LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);

  DWORD style() const { return GetWindowStyle(hwnd_); }
  int controlId() const { return GetDlgCtrlID(hwnd_); }
  // WM_COMMAND with the control id and code to the parent.
  void notifyParent(WORD code) const;
  // WM_NOTIFY to the parent; fills the header's sender fields.
  LRESULT notifyParent(NMHDR& header) const;
  // Gives the control the focus as a click on it would. The messages that
  // the focus change posted (a field left commits its value) are delivered
  // before the click goes on, as the platform takes posted messages before
  // the next input.
  void focusByUser() const;
  // A right-click at a point of the control's client area: unless the parent
  // handles the NM_RCLICK notification (the caller sends it), the control
  // asks for its context menu with WM_CONTEXTMENU at that point on the screen,
  // which reaches the parent through the default window procedure.
  void requestContextMenu(POINT client) const;
  // The window text as the record holds it (for WM_CREATE).
  std::string creationText() const;

 private:
  HWND hwnd_ = nullptr;
  bool continuingSelection_ = false;
};

// The default window procedure of the class library's windows: fonts and
// icons kept per window, painting validates, then the system default.
LRESULT defaultWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// A new native control for a window class name (case-insensitive), or
// nullptr when the class is not a control class.
std::unique_ptr<NativeControl> newNativeControl(const std::string& className);
// Keeps the native control of a created window alive with the window.
void adoptNativeControl(HWND hwnd, std::unique_ptr<NativeControl> control);
// The native control behind a window, or nullptr.
NativeControl* nativeControl(HWND hwnd);
// Creates a control window of a registered class with its native control as
// the receiver (what a dialog template's control entries create).
HWND createControlWindow(const std::string& className, const char* text, DWORD style, const RECT& rect,
                         HWND parent, int id);

// The class-library wrapper type for temporary CWnd objects of a class
// (CWnd::FromHandle gives a CEdit for an "Edit" window, ...).
using WrapperFactory = std::function<std::unique_ptr<CWnd>()>;
using NativeFactory = std::function<std::unique_ptr<NativeControl>()>;
void registerControlClass(const std::string& className, NativeFactory native, WrapperFactory wrapper);
std::unique_ptr<CWnd> newWrapperFor(HWND hwnd);

// Per-window data the class library keeps beside the window record.
struct WindowExtras {
  HFONT font = nullptr;
  HICON bigIcon = nullptr;
  HICON smallIcon = nullptr;
  HWND owner = nullptr;
  bool needsPaint = false;
  // The part of the client area the next paint must cover (empty: all of
  // it) and whether its background is to be erased first.
  RECT update{};
  bool eraseOnPaint = true;
};
WindowExtras& extrasOf(HWND hwnd);

// The window's client origin on the screen: its position plus those of its parents.
POINT screenOrigin(HWND hwnd);
// The window's rectangle in its parent's client coordinates (a top-level
// window's on the screen): where MoveWindow places it.
RECT placeInParent(HWND hwnd);

// Case-insensitive prefix and full match under the Windows-1252 rules (the
// list controls' searches).
bool startsWithNoCase(const std::string& text, const std::string& prefix);
bool equalsNoCase(const std::string& a, const std::string& b);

}  // namespace ov::mfc
