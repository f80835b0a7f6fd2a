// Factories of the native controls of the standard window classes, one per
// control family file; NativeControl.cpp registers them.
#pragma once

#include <memory>

#include "platform/mfc/NativeControl.h"

namespace ov::mfc {

std::unique_ptr<NativeControl> newEditControl();
std::unique_ptr<NativeControl> newButtonControl();
std::unique_ptr<NativeControl> newStaticControl();
std::unique_ptr<NativeControl> newComboBoxControl();
std::unique_ptr<NativeControl> newComboBoxExControl();
std::unique_ptr<NativeControl> newListBoxControl();
std::unique_ptr<NativeControl> newListViewControl();
std::unique_ptr<NativeControl> newHeaderControl();
std::unique_ptr<NativeControl> newTreeViewControl();
std::unique_ptr<NativeControl> newTabControl();
std::unique_ptr<NativeControl> newTrackbarControl();
std::unique_ptr<NativeControl> newUpDownControl();
std::unique_ptr<NativeControl> newProgressControl();
std::unique_ptr<NativeControl> newHotKeyControl();
std::unique_ptr<NativeControl> newToolTipControl();
std::unique_ptr<NativeControl> newToolBarControl();
std::unique_ptr<NativeControl> newStatusBarControl();

// Registers the standard classes (once).
void registerBuiltInControls();

}  // namespace ov::mfc
