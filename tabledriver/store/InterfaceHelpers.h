// The wait dialog and the file dialog of the driver's interface library.
#pragma once

#include <string>

#include "platform/mfc/Dialog.h"

// The driver's module is the class library's resource module while it lives.
class DriverResourceScope {
 public:
  DriverResourceScope();
  ~DriverResourceScope();
  DriverResourceScope(const DriverResourceScope&) = delete;
  DriverResourceScope& operator=(const DriverResourceScope&) = delete;

 private:
  HINSTANCE saved_;
};

// A modeless one-line message (template 102: 275 × 25 units, text 1002),
// centred on its parent.
class CWaitMsg : public CDialog {
 public:
  static constexpr UINT kTemplate = 102;
  static constexpr int kTextId = 1002;
  CWaitMsg(CWnd* parent, UINT templateId, const char* caption, const char* text);
  BOOL OnInitDialog() override;

  CWnd* m_pParent;
  UINT m_templateId;
  bool m_hasCaption;
  std::string m_caption;
  std::string m_text;
};

// The slot's dialog shows the text (made when the slot is empty); no text
// closes it and empties the slot.
void ShowWaitMessage(CWaitMsg** slot, const char* text, CWnd* parent, UINT templateId, const char* caption);

// A file dialog filtered to "<description> (<mask>)" (and all files when
// asked); true with the chosen path on OK.
bool AskFileName(std::string& path, bool open, const char* description, const char* mask, bool withAllFiles);
