// A dialog that hands itself to a check as soon as it has opened, so that
// a test sees what the user would see before the scripted answer closes it.
#pragma once

#include <functional>

#include "platform/mfc/Dialog.h"

namespace trf::test {

template <class Dialog>
class Inspected : public Dialog {
 public:
  using Dialog::Dialog;
  std::function<void(CDialog&)> inspect;
  BOOL OnInitDialog() override {
    const BOOL result = Dialog::OnInitDialog();
    if (inspect) inspect(*this);
    return result;
  }
};

}  // namespace trf::test
