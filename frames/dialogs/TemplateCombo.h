// The list of stored templates both tabs keep in a sorted combo box: row 0
// the working row (empty text, number 0), every other row a stored
// template's name with its number as item data. Names are found by the
// exact name, letter case ignored: "A3" is not "A3 quer".
#pragma once

#include <functional>
#include <string>

#include "platform/mfc/ComboBox.h"

class CTemplateCombo : public CComboBox {
 public:
  // The row of the name, or -1 (the empty name is the working row).
  int FindRow(const std::string& name) const;
  int AddRow(const std::string& name, int number);
  // The number of the chosen row; 0 for the working row or no choice.
  int SelectedNumber() const;
  // Chooses the row of the template number (nothing when none has it).
  void SelectNumber(int number);
  // The user chose a row: when it names another template than the current
  // one, the current template's own row is chosen again while checkChanged
  // asks about its changes, then the user's row (the working row when it
  // has gone). False when no row is chosen.
  bool ConfirmChoice(const std::string& currentName, const std::function<void()>& checkChanged);
};
