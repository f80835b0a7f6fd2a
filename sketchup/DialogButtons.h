// The buttons every dialog of the exchange has, under the same control ids.
#pragma once

namespace skl {

enum DialogButton : int {
  kOk = 12078,
  kClose = 12094,
  kHelp = 12002,
};

}  // namespace skl
