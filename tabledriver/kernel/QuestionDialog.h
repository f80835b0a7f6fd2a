// The kernel's question dialog (template 168): two text lines, a check box
// that may be disabled, a continue and a cancel button; and the three
// confirmations built on it, which remove an alias, delete a table or
// remove a link definition when the user continues.
#pragma once

#include <string>

#include "platform/mfc/Dialog.h"

class CYN_Msg : public CDialog {
 public:
  static constexpr UINT IDD = 168;
  static constexpr int kFirstLine = 1057, kCheck = 1056, kSecondLine = 1062;

  CYN_Msg();
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  // True when the user continued. A check value of 0 or more enables the
  // check box (it starts unchecked, each click flips the value); the value
  // kept (a negative one as 0) goes back to the caller.
  static bool Ask(int defaultChoice, const char* title, int& check, const char* firstLine,
                  const char* secondLine, const char* continueText, const char* cancelText);

  std::string m_title, m_cancelText, m_continueText, m_firstLine, m_secondLine;
  int m_check = 0;
  bool m_checkEnabled = false;

 private:
  void updateControls();
};

// Asks, and on continue removes the alias (from every module when the
// offered check box is checked). -100 when cancelled, else the removal's
// answer; 4 or 5 for a missing module name or alias.
int KBX$DLG_RemoveAlias(const char* dsm, const char* alias, const char* title, int offerAllModules);
// Asks, and on continue deletes the table (closing its browsers). 4, 5, 13,
// 2, 9 for the arguments; -100 when cancelled; else the deletion's answer.
int KBX$DLG_DeleteTable(const char* dsm, const char* alias, const char* table, const char* title);
// Asks, and on continue removes the link definition (stripping the link
// data from the entities when the offered check box is checked). 4, 38, 2
// for the arguments; -100 when cancelled; else the removal's answer.
int KBX$DLG_RemoveLinkDef(const char* dsm, const char* link, const char* title, int offerStrip);
