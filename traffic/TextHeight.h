// The outside text-height module, asked for a label height through its
// LISP function Ovax_TextHeightIF.
#pragma once

#include <cstdint>

#include "traffic/TrafficContext.h"

namespace trf {

enum class TextHeightAnswer {
  Accepted,   // RTNORM: the height that followed (if any) was taken, or
              // refused with the input error box when no text can have it
  Cancelled,  // -1: the user cancelled
  Other,      // any other answer
  NotCalled,  // the call itself failed
};

// Invokes Ovax_TextHeightIF with the height, the command's settings file,
// "HeightSetting", the colour (0x00BBGGRR) and the command's module key.
TextHeightAnswer askTextHeight(double& height, Command command, std::uint32_t colour);

// How a command's label-height button reaches the module and what it says
// when that fails; the commands were written apart and keep their own ways.
struct TextHeightPick {
  // The module file loaded first: when the load does not answer normally,
  // MsgTextHeightNotLoadable is shown and the height stays. Empty: the
  // product core finds the module itself and its answer is not looked at.
  const char* moduleFile;
  // The error shown when the call fails (a text key).
  const char* callFailed;
  // Whether an answer that is neither a height nor a cancel is an error too.
  bool otherAnswerFails;
};

// The label-height button: a new height from the outside module, or the
// height as it was with the command's error box when the module failed.
void pickTextHeight(double& height, Command command, std::uint32_t colour, const TextHeightPick& how);

}  // namespace trf
