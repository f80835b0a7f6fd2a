/*
 * Asks the outside function Ovax_TextHeightIF for a text height and sorts its reply into a
 * TextHeightAnswer. pickTextHeight() first loads the module, then calls askTextHeight() and
 * reports failures in a box. The caller's height changes only when the reply reports success and
 * its value passes the range check.
 */
#include "traffic/TextHeight.h"

#include "framework/LispCall.h"
#include "framework/MsgBox.h"
#include "framework/OvInvoce.h"
#include "platform/cad/ads/ResBuf.h"
#include "traffic/FieldValues.h"
#include "traffic/TrafficTexts.h"

namespace trf {

namespace {

// A number of any of the host's number types.
bool number(const resbuf* rb, double& out) {
  // A null node is refused, so the end of a result chain can be passed in directly.
  if (!rb) return false;
  if (rb->restype == RTREAL)
    out = rb->resval.rreal;
  else if (rb->restype == RTSHORT)
    out = rb->resval.rint;
  else if (rb->restype == RTLONG)
    out = rb->resval.rlong;
  else
    return false;
  return true;
}

}  // namespace

TextHeightAnswer askTextHeight(double& height, Command command, std::uint32_t colour) {
  ov::fw::LispCall call("Ovax_TextHeightIF");
  call.real(height)
      .text(trafficContext().Settings(command).path)
      .text("HeightSetting")
      .longValue(static_cast<std::int32_t>(colour))
      .text(commandInfo(command).moduleKey);
  if (call.invoke() != RTNORM) return TextHeightAnswer::NotCalled;
  const resbuf* first = call.answer();
  double status = 0.0, value = 0.0;
  // The reply is a chain with the status first and the height second. The status may come as a
  // real, short or long, hence the comparison as double.
  if (!number(first, status)) return TextHeightAnswer::Other;
  if (status == -1.0) return TextHeightAnswer::Cancelled;
  if (status != RTNORM) return TextHeightAnswer::Other;
  // The module is outside: a height no text can have is said and not taken.
  if (number(first->rbnext, value) && checkFieldValue(value, kPositiveLengths)) height = value;
  // Also returned when the height is missing or refused; the caller's height then keeps its old
  // value.
  return TextHeightAnswer::Accepted;
}

void pickTextHeight(double& height, Command command, std::uint32_t colour, const TextHeightPick& how) {
  cOvInvoce invoke;
  const bool loaded = invoke.XLoad(how.moduleFile, "Ovax_TextHeightIF") == RTNORM;
  // With an empty file name a failed load is passed over and the call is tried anyway; if that
  // fails too, NotCalled reports it below.
  if (!loaded && how.moduleFile[0] != '\0') {
    msgBoxError(tx(key::MsgTextHeightNotLoadable));
    return;
  }
  const TextHeightAnswer answer = askTextHeight(height, command, colour);
  // A cancelled dialog stays silent; an unexpected reply is reported only when the caller asks for
  // it through otherAnswerFails.
  if (answer == TextHeightAnswer::NotCalled || (how.otherAnswerFails && answer == TextHeightAnswer::Other))
    msgBoxError(tx(how.callFailed));
}

}  // namespace trf
