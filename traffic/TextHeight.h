// The outside text-height module, asked for a label height through its
// LISP function Ovax_TextHeightIF.
#pragma once

#include <cstdint>

#include "traffic/TrafficContext.h"

namespace trf {

enum class TextHeightAnswer {
  Accepted,   // RTNORM: the height that followed (if any) was taken
  Cancelled,  // -1: the user cancelled
  Other,      // any other answer
  NotCalled,  // the call itself failed
};

// Invokes Ovax_TextHeightIF with the height, the command's settings file,
// "HeightSetting", the colour (0x00BBGGRR) and the command's module key.
TextHeightAnswer askTextHeight(double& height, Command command, std::uint32_t colour);

}  // namespace trf
