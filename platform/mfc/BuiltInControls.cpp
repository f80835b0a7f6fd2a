#include "platform/mfc/BuiltInControls.h"

#include "platform/mfc/Button.h"
#include "platform/mfc/ComboBox.h"
#include "platform/mfc/Edit.h"
#include "platform/mfc/ListBox.h"
#include "platform/mfc/Static.h"

namespace ov::mfc {

namespace {

template <typename Wrapper>
WrapperFactory wrapper() {
  return [] { return std::make_unique<Wrapper>(); };
}

}  // namespace

void registerBuiltInControls() {
  static bool done = false;
  if (done) return;
  done = true;
  registerControlClass("Edit", newEditControl, wrapper<CEdit>());
  registerControlClass("Button", newButtonControl, wrapper<CButton>());
  registerControlClass("Static", newStaticControl, wrapper<CStatic>());
  registerControlClass("ComboBox", newComboBoxControl, wrapper<CComboBox>());
  registerControlClass("ComboBoxEx32", newComboBoxExControl, wrapper<CComboBoxEx>());
  registerControlClass("ListBox", newListBoxControl, wrapper<CListBox>());
}

}  // namespace ov::mfc
