#include "platform/mfc/BuiltInControls.h"

#include "platform/mfc/Button.h"
#include "platform/mfc/ComboBox.h"
#include "platform/mfc/ControlBars.h"
#include "platform/mfc/Edit.h"
#include "platform/mfc/HotKeyCtrl.h"
#include "platform/mfc/ListBox.h"
#include "platform/mfc/ListCtrl.h"
#include "platform/mfc/RangeControls.h"
#include "platform/mfc/Static.h"
#include "platform/mfc/TabCtrl.h"
#include "platform/mfc/ToolTipCtrl.h"
#include "platform/mfc/TreeCtrl.h"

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
  registerControlClass(WC_LISTVIEW, newListViewControl, wrapper<CListCtrl>());
  registerControlClass("SysHeader32", newHeaderControl, wrapper<CHeaderCtrl>());
  registerControlClass(WC_TREEVIEW, newTreeViewControl, wrapper<CTreeCtrl>());
  registerControlClass(WC_TABCONTROL, newTabControl, wrapper<CTabCtrl>());
  registerControlClass(TRACKBAR_CLASS, newTrackbarControl, wrapper<CSliderCtrl>());
  registerControlClass(UPDOWN_CLASS, newUpDownControl, wrapper<CSpinButtonCtrl>());
  registerControlClass(PROGRESS_CLASS, newProgressControl, wrapper<CProgressCtrl>());
  registerControlClass(HOTKEY_CLASS, newHotKeyControl, wrapper<CHotKeyCtrl>());
  registerControlClass(TOOLTIPS_CLASS, newToolTipControl, wrapper<CToolTipCtrl>());
  registerControlClass(TOOLBARCLASSNAME, newToolBarControl, wrapper<CToolBarCtrl>());
  registerControlClass(STATUSCLASSNAME, newStatusBarControl, wrapper<CStatusBarCtrl>());
}

}  // namespace ov::mfc
