// The name field of the spot-height value dialogs (CTxtEdit): Enter commits
// the typed name and Escape shows the committed name again, each told to
// the parent instead of closing the dialog.
#pragma once

#include <string>

#include "platform/mfc/Edit.h"

class CTxtEdit : public CEdit {
 public:
  // The text becomes the committed text and is shown.
  void setText(const std::string& text);
  // Shows the committed text again (after a refused name).
  void restoreText();
  const std::string& committedText() const { return m_committed; }

  BOOL PreTranslateMessage(MSG* msg) override;

 private:
  std::string m_committed;
};
