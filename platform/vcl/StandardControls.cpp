/*
 * Carries out a script's actions on the standard controls by changing their state and firing the
 * events a user would cause. Each UserAction handles the kinds of action its control knows and
 * passes other kinds to its base class; false means the action was refused. List boxes, combo
 * boxes and radio groups share itemOfAction to turn a value into an index. State is stored before
 * the matching click or change event, so handlers read the new value.
 */
#include "platform/vcl/StandardControls.h"

#include "platform/vcl/Form.h"
#include "platform/vcl/Utilities.h"

namespace ov::vcl {

// A row reference is checked against the list's size and never retried as text: with 3 items, rows
// 0 to 2 are accepted and row 3 is an error. Other values are looked up by text, and the first
// match wins.
int itemOfAction(const TStrings& items, const std::string& value, const std::string& control,
                 std::string& error) {
  const int row = parseRowReference(value);
  if (row >= 0) {
    if (row < items.Count()) return row;
    error = control + " has no item " + value;
    return -1;
  }
  const int index = items.IndexOf(value);
  if (index < 0) error = control + " has no item \"" + value + "\"";
  return index;
}

}  // namespace ov::vcl

namespace {

// On a value it does not know it leaves on unchanged and sets error.
bool parseOnOff(const std::string& value, bool& on, const std::string& control, std::string& error) {
  if (SameText(value, "on") || value == "1") {
    on = true;
    return true;
  }
  if (SameText(value, "off") || value == "0") {
    on = false;
    return true;
  }
  error = control + " takes on or off, not \"" + value + "\"";
  return false;
}

bool isKind(const ov::DialogAction& action, ov::DialogAction::Kind kind) { return action.kind == kind; }

}  // namespace

// The early return keeps OnChange to real changes, so a handler that sets the same text again does
// not call itself without end.
void TCustomEdit::SetCaption(const std::string& text) {
  if (text == Caption()) return;
  TWinControl::SetCaption(text);
  if (OnChange) OnChange(this);
}

bool TCustomEdit::UserAction(const ov::DialogAction& action, std::string& error) {
  if (!isKind(action, ov::DialogAction::Kind::Set)) return TWinControl::UserAction(action, error);
  // ReadOnly stops the user's action alone; code can still change the text through SetCaption.
  if (ReadOnly) {
    error = "the edit " + Name() + " is read-only";
    return false;
  }
  if (OnEnter) OnEnter(this);
  SetText(action.value);
  if (OnExit) OnExit(this);
  return true;
}

// The text passes through lines_ so that the caption gets uniform line ends: "a\nb" is stored as
// "a\r\nb\r\n". The comparison in TCustomEdit::SetCaption then sees the uniform form, and text
// differing only in its line ends fires no OnChange.
void TMemo::SetCaption(const std::string& text) {
  lines_.SetText(text);
  TCustomEdit::SetCaption(lines_.Text());
}

void TButton::Click() {
  // The form gets its result before the base class handles the click, so code run by that click
  // can still replace it. A button without a parent form skips this step.
  if (ModalResult != mrNone)
    if (TCustomForm* form = GetParentForm(this)) form->SetModalResult(ModalResult);
  TWinControl::Click();
}

bool TButton::UserAction(const ov::DialogAction& action, std::string& error) {
  if (!isKind(action, ov::DialogAction::Kind::Click)) return TWinControl::UserAction(action, error);
  Click();
  return true;
}

bool TSpeedButton::UserAction(const ov::DialogAction& action, std::string& error) {
  if (!isKind(action, ov::DialogAction::Kind::Click)) return TControl::UserAction(action, error);
  Click();
  return true;
}

// checked_ changes before Click so that a handler sees the new state. Setting the state the box
// already has fires nothing.
void TCustomCheckBox::SetChecked(bool checked) {
  if (checked == checked_) return;
  checked_ = checked;
  Click();
}

bool TCustomCheckBox::UserAction(const ov::DialogAction& action, std::string& error) {
  // A click toggles, so the opposite state is the starting value; a Set action overwrites it.
  // Setting "on" on a checked box succeeds without an event.
  bool on = !checked_;
  if (isKind(action, ov::DialogAction::Kind::Set)) {
    if (!parseOnOff(action.value, on, Name(), error)) return false;
  } else if (!isKind(action, ov::DialogAction::Kind::Click)) {
    return TWinControl::UserAction(action, error);
  }
  SetChecked(on);
  return true;
}

bool TListBox::UserAction(const ov::DialogAction& action, std::string& error) {
  if (!isKind(action, ov::DialogAction::Kind::Set) && !isKind(action, ov::DialogAction::Kind::Select) &&
      !isKind(action, ov::DialogAction::Kind::DblClick))
    return TWinControl::UserAction(action, error);
  const int index = ov::vcl::itemOfAction(items_, action.value, Name(), error);
  if (index < 0) return false;
  // The index is stored before Click, and choosing the item already selected clicks again. A
  // double click therefore gives the handlers a click first, then OnDblClick.
  ItemIndex = index;
  Click();
  if (isKind(action, ov::DialogAction::Kind::DblClick) && OnDblClick) OnDblClick(this);
  return true;
}

// An index out of range clears the selection and the shown text: with 3 items, index 3 becomes -1.
// OnChange fires even if the index stays the same.
void TComboBox::SetItemIndex(int index) {
  itemIndex_ = index >= 0 && index < items_.Count() ? index : -1;
  TWinControl::SetCaption(itemIndex_ >= 0 ? items_[itemIndex_] : std::string());
  if (OnChange) OnChange(this);
}

bool TComboBox::UserAction(const ov::DialogAction& action, std::string& error) {
  if (!isKind(action, ov::DialogAction::Kind::Set)) return TWinControl::UserAction(action, error);
  const int index = ov::vcl::itemOfAction(items_, action.value, Name(), error);
  if (index < 0) return false;
  SetItemIndex(index);
  return true;
}

bool TRadioGroup::UserAction(const ov::DialogAction& action, std::string& error) {
  if (!isKind(action, ov::DialogAction::Kind::Set)) return TCustomGroupBox::UserAction(action, error);
  const int index = ov::vcl::itemOfAction(items_, action.value, Name(), error);
  if (index < 0) return false;
  // As in the list box, the index is set before Click, and choosing the current item again still
  // clicks.
  ItemIndex = index;
  Click();
  return true;
}
