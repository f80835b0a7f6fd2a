/*
 * Maps stored templates to combo rows by exact name and by the number kept as item data, and lets
 * a change of row pause for a check of the template being left.
 */
#include "frames/dialogs/TemplateCombo.h"

int CTemplateCombo::FindRow(const std::string& name) const {
  // By the exact name: a prefix would let "A3" stand for "A3 quer".
  return FindStringExact(-1, name.c_str());
}

int CTemplateCombo::AddRow(const std::string& name, int number) {
  const int row = AddString(name.c_str());
  SetItemData(row, static_cast<DWORD_PTR>(number));
  return row;
}

int CTemplateCombo::SelectedNumber() const {
  const int row = GetCurSel();
  return row < 0 ? 0 : static_cast<int>(GetItemData(row));
}

void CTemplateCombo::SelectNumber(int number) {
  for (int row = 0; row < GetCount(); ++row) {
    if (static_cast<int>(GetItemData(row)) == number) {
      SetCurSel(row);
      return;
    }
  }
}

bool CTemplateCombo::ConfirmChoice(const std::string& currentName,
                                   const std::function<void()>& checkChanged) {
  const int row = GetCurSel();
  if (row < 0) return false;
  CString chosen;
  GetLBText(row, chosen);
  if (chosen.str() == currentName) return true;
  SetCurSel(currentName.empty() ? 0 : FindRow(currentName));
  checkChanged();
  // checkChanged may have added or removed rows, so the user's row is searched again by its text;
  // an index kept from before could now name another template.
  const int again = chosen.IsEmpty() ? 0 : FindRow(chosen.str());
  SetCurSel(again >= 0 ? again : 0);
  return true;
}
