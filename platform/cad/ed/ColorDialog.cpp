/*
 * Turns a colour request into a text question for the interaction driver and reads the answer back
 * as a colour. The request is built from the incoming colour before anything changes, so the
 * transcript shows the old colour beside the result. A parsed answer still has to pass the
 * meta-colour permission, and the caller's colour is assigned only after that.
 */
#include "platform/cad/ed/ColorDialog.h"

#include <cstdio>
#include <string>

#include "platform/base/InteractionDriver.h"
#include "platform/base/Transcript.h"

namespace ov {

namespace {

std::string describeColor(const AcCmColor& color) {
  if (color.isByLayer()) return "ByLayer";
  if (color.isByBlock()) return "ByBlock";
  if (color.isByACI()) return "index " + std::to_string(color.colorIndex());
  // The longest text, "255,255,255", takes 12 bytes with its terminator.
  char rgb[32];
  std::snprintf(rgb, sizeof rgb, "%u,%u,%u", unsigned{color.red()}, unsigned{color.green()},
                unsigned{color.blue()});
  if (color.bookName().empty()) return std::string("rgb ") + rgb;
  return "book " + color.bookName() + "|" + color.colorName() + "|" + rgb;
}

bool isChannel(int value) { return value >= 0 && value <= 255; }

}  // namespace

std::optional<AcCmColor> parseColorDialogAnswer(std::string_view answer) {
  const std::string text(answer);
  AcCmColor color;
  int index = 0, r = 0, g = 0, b = 0, used = 0;
  // %n stores the characters read and is not counted in the result, so comparing it with the
  // length refuses trailing text: "index 7x" reads 7 of 8 characters.
  if (std::sscanf(text.c_str(), "index %d%n", &index, &used) == 1 && used == static_cast<int>(text.size())) {
    if (!color.setColorIndex(index) || index == 257) return std::nullopt;
    return color;
  }
  if (std::sscanf(text.c_str(), "rgb %d,%d,%d%n", &r, &g, &b, &used) == 3 &&
      used == static_cast<int>(text.size())) {
    if (!isChannel(r) || !isChannel(g) || !isChannel(b)) return std::nullopt;
    color.setRGB(static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b));
    return color;
  }
  // The width 127 leaves room for the terminator. A scan set needs at least one character, so an
  // empty book or colour name is refused.
  char book[128] = {}, name[128] = {};
  if (std::sscanf(text.c_str(), "book %127[^|]|%127[^|]|%d,%d,%d%n", book, name, &r, &g, &b, &used) == 5 &&
      used == static_cast<int>(text.size())) {
    if (!isChannel(r) || !isChannel(g) || !isChannel(b)) return std::nullopt;
    color.setRGB(static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b));
    // The colour name goes first here, the reverse of the answer's order.
    color.setNames(name, book);
    return color;
  }
  return std::nullopt;
}

}  // namespace ov

bool acedSetColorDialogTrueColor(AcCmColor& color, bool allowMetaColor, const AcCmColor& currentLayerColor,
                                 int tabs) {
  const std::string request = ov::describeColor(color) +
                              (allowMetaColor ? ", meta colours" : ", no meta colours") + ", layer " +
                              ov::describeColor(currentLayerColor) + ", tabs " + std::to_string(tabs);
  const std::string answer = ov::driver().outsideAnswer("acedSetColorDialogTrueColor", request);
  const std::optional<AcCmColor> chosen = ov::parseColorDialogAnswer(answer);
  // A by-layer or by-block answer without permission counts as a cancel, and the caller's colour
  // stays untouched.
  const bool meta = chosen && (chosen->isByLayer() || chosen->isByBlock());
  const bool taken = chosen && (allowMetaColor || !meta);
  ov::transcript().record(ov::TranscriptKind::Dialog,
                          "acedSetColorDialogTrueColor (" + request + ") -> " +
                              (taken ? ov::describeColor(*chosen) : std::string("cancelled")));
  if (!taken) return false;
  color = *chosen;
  return true;
}
