/*
 * Runs the shell's folder browser and lets the dialog object talk to it while it is open. Execute
 * passes this object through lParam to the static callback, which stores the browser's window in
 * window_; the setters then send their values to that window as well as storing them. Execute
 * clears window_ when the browser returns or throws.
 */
#include "postinstall/PathDialog.h"

#include "platform/vcl/Control.h"
#include "platform/vcl/Form.h"
#include "platform/win/Shell.h"

void TPathDialog::SetDirectory(const std::string& directory) {
  directory_ = directory;
  if (!directory_.empty() && directory_.back() == '\\') directory_.pop_back();
  if (window_ && !directory_.empty())
    SendMessage(window_, BFFM_SETSELECTION, TRUE, reinterpret_cast<LPARAM>(directory_.c_str()));
}

void TPathDialog::SetStatusText(const std::string& text) {
  statusText_ = text;
  if (window_ && ShowStatus)
    SendMessage(window_, BFFM_SETSTATUSTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

int TPathDialog::callback(HWND window, UINT message, LPARAM lParam, LPARAM data) {
  auto* self = reinterpret_cast<TPathDialog*>(data);
  try {
    if (message == BFFM_INITIALIZED) {
      self->window_ = window;
      // window_ has to be set first: before that both setters only store, and here they send what
      // was stored before the browser opened.
      self->SetDirectory(self->directory_);
      self->SetStatusText(self->statusText_);
      if (self->OnShow) self->OnShow(self);
    } else if (message == BFFM_SELCHANGED && self->OnSelect) {
      char path[MAX_PATH] = {};
      // An item without a file-system path is reported to OnSelect as an empty string.
      if (!SHGetPathFromIDList(reinterpret_cast<LPCITEMIDLIST>(lParam), path)) path[0] = '\0';
      self->OnSelect(self, path);
    }
  } catch (const ov::NoAnswerError&) {
    throw;
  } catch (const std::exception& e) {
    // The browser stays open; the handler's failure is only shown.
    Application->ShowException(e);
  }
  return 0;
}

bool TPathDialog::Execute() {
  auto* owner = dynamic_cast<TWinControl*>(Owner());
  if (!owner) return false;
  char displayName[MAX_PATH] = {};
  BROWSEINFO info;
  info.hwndOwner = owner->Handle();
  info.pidlRoot = nullptr;  // the desktop
  info.pszDisplayName = displayName;
  info.lpszTitle = Title.c_str();
  info.ulFlags = BIF_RETURNONLYFSDIRS | (ShowStatus ? BIF_STATUSTEXT : 0);
  info.lpfn = &TPathDialog::callback;
  info.lParam = reinterpret_cast<LPARAM>(this);
  PIDLIST_ABSOLUTE chosen = nullptr;
  try {
    chosen = SHBrowseForFolder(&info);
  } catch (...) {
    window_ = nullptr;
    throw;
  }
  window_ = nullptr;
  if (!chosen) return false;
  char path[MAX_PATH] = {};
  const bool ok = SHGetPathFromIDList(chosen, path) != FALSE;
  // The caller owns the returned item list, so it is freed before the result of the conversion is
  // looked at.
  CoTaskMemFree(chosen);
  if (ok) directory_ = path;
  return ok;
}
