/*
 * Translates between the text and the value forms of what a user can answer: typed lines, picks,
 * message box buttons, dialog actions and keys. It also holds the driver that the program asks for
 * those answers. driver() and setDriver() share one slot, which starts out with a driver that
 * throws when an answer is needed. A null driver is replaced by the same kind, so driver() has an
 * object to return at any time.
 */
#include "platform/base/InteractionDriver.h"

#include <strings.h>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/base/BoxButtons.h"

namespace ov {

// The words are made to stand before "prompt" in an error message. The switch has no default, so a
// compiler can warn when a new kind is not handled; "?" is left for a value outside the enum.
const char* toString(InputKind kind) {
  switch (kind) {
    case InputKind::Command:
      return "command";
    case InputKind::Point:
      return "point";
    case InputKind::Corner:
      return "corner";
    case InputKind::Distance:
      return "distance";
    case InputKind::Angle:
      return "angle";
    case InputKind::Orient:
      return "orientation";
    case InputKind::Real:
      return "real";
    case InputKind::Integer:
      return "integer";
    case InputKind::String:
      return "string";
    case InputKind::Keyword:
      return "keyword";
    case InputKind::Input:
      return "input";
    case InputKind::EntitySelect:
      return "entity selection";
    case InputKind::SelectionSet:
      return "selection set";
    case InputKind::GrRead:
      return "grread event";
    case InputKind::DragSample:
      return "drag sample";
  }
  return "?";
}

// An empty line is a valid answer and means Enter; describe() shows it as such.
InputAnswer InputAnswer::typed(std::string line) {
  InputAnswer a;
  a.kind = Kind::Text;
  a.text = std::move(line);
  return a;
}

InputAnswer InputAnswer::cancel() {
  InputAnswer a;
  a.kind = Kind::Cancel;
  return a;
}

InputAnswer InputAnswer::pick(double x, double y, double z, std::string snap) {
  InputAnswer a;
  a.kind = Kind::Point;
  a.point[0] = x;
  a.point[1] = y;
  a.point[2] = z;
  a.snap = std::move(snap);
  return a;
}

// Starts as a pick, so the place where the entity was hit is kept, and then changes the kind; the
// text holds the handle.
InputAnswer InputAnswer::entity(std::string handle, double x, double y, double z) {
  InputAnswer a = pick(x, y, z);
  a.kind = Kind::Entity;
  a.text = std::move(handle);
  return a;
}

// Reads "#12" as 12 and "#0" as 0. Anything else answers -1, which no valid reference can give:
// "12" lacks the sign, "#" has no number, "#3x" has something after it and "#-1" is negative.
int parseRowReference(const std::string& value) {
  if (value.size() < 2 || value[0] != '#') return -1;
  char* end = nullptr;
  const long n = std::strtol(value.c_str() + 1, &end, 10);
  // The upper bound keeps the cast to int from changing the value.
  if (*end != '\0' || n < 0 || n > 0x7FFFFFFF) return -1;
  return static_cast<int>(n);
}

// %g keeps six significant digits, so 1234567 prints as 1.23457e+06: the text is for reading, not
// for restoring the point. Three such numbers take far less than the 96 characters.
static std::string formatPoint(const double p[3]) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "%g,%g,%g", p[0], p[1], p[2]);
  return buf;
}

std::string InputAnswer::describe() const {
  switch (kind) {
    case Kind::Text:
      return text.empty() ? std::string("<Enter>") : text;
    case Kind::Point:
      return formatPoint(point) + (snap.empty() ? "" : " (" + snap + ")");
    case Kind::Entity:
      return "<entity " + text + "> at " + formatPoint(point);
    case Kind::Cancel:
      return "<Escape>";
  }
  return {};
}

namespace {
struct BoxName {
  int id;
  const char* name;
};
// Read in both directions, from name to id and from id to name. A button missing here could not be
// answered by name and would be shown as "?".
constexpr BoxName kBoxNames[] = {{kIdOk, "OK"},       {kIdCancel, "Cancel"}, {kIdAbort, "Abort"},
                                 {kIdRetry, "Retry"}, {kIdIgnore, "Ignore"}, {kIdYes, "Yes"},
                                 {kIdNo, "No"}};
}  // namespace

// The whole word must match, in any case: "yes" is found, "y" is not.
std::optional<int> parseBoxAnswer(const std::string& word) {
  for (const auto& b : kBoxNames)
    if (strcasecmp(word.c_str(), b.name) == 0) return b.id;
  return std::nullopt;
}

// The mask drops the icon and other style bits above the button set: 0x24, a question icon with
// Yes and No, leaves 4 and answers those two buttons.
std::vector<int> messageBoxButtonsOf(unsigned flags) {
  // The button-set values of the style's low four bits (MB_OK ... MB_RETRYCANCEL).
  switch (flags & 0xFu) {
    case 0:
      return {kIdOk};
    case 1:
      return {kIdOk, kIdCancel};
    case 2:
      return {kIdAbort, kIdRetry, kIdIgnore};
    case 3:
      return {kIdYes, kIdNo, kIdCancel};
    case 4:
      return {kIdYes, kIdNo};
    case 5:
      return {kIdRetry, kIdCancel};
    default:
      return {};
  }
}

const char* boxAnswerName(int answer) {
  for (const auto& b : kBoxNames)
    if (b.id == answer) return b.name;
  return "?";
}

// Puts the action back into the form of a script line, for example "@set Scale 2". Nothing is
// quoted, so a value with spaces appears as it is.
std::string DialogAction::describe() const {
  switch (kind) {
    case Kind::Set:
      return "@set " + control + " " + value;
    case Kind::Select:
      return "@select " + control + " " + value;
    case Kind::DblClick:
      return "@dblclick " + control + " " + value;
    case Kind::RClick:
      return "@rclick " + control + " " + value;
    case Kind::Click:
      return "@click " + control;
    case Kind::Grid:
      return "@grid " + control + " " + item + " " + value;
    case Kind::Key:
      return "@key " + control + " " + value;
    case Kind::Type:
      return "@type " + control + " " + value;
    case Kind::Mouse:
      return "@mouse " + control + " " + value;
    case Kind::Close:
      return "@close";
    case Kind::Show:
      return "@show " + control;
  }
  return {};
}

namespace {

// A character of 0 marks a key that types nothing, such as Delete or an arrow.
struct NamedKey {
  const char* name;
  unsigned virtualKey;
  char32_t character;
};
// The platform's virtual-key codes.
constexpr NamedKey kNamedKeys[] = {
    {"Return", 0x0D, 13}, {"Enter", 0x0D, 13},  {"Escape", 0x1B, 27},  {"Esc", 0x1B, 27},
    {"Tab", 0x09, 9},     {"Space", 0x20, ' '}, {"Back", 0x08, 8},     {"Backspace", 0x08, 8},
    {"Delete", 0x2E, 0},  {"Del", 0x2E, 0},     {"Insert", 0x2D, 0},   {"Home", 0x24, 0},
    {"End", 0x23, 0},     {"PageUp", 0x21, 0},  {"PageDown", 0x22, 0}, {"Up", 0x26, 0},
    {"Down", 0x28, 0},    {"Left", 0x25, 0},    {"Right", 0x27, 0},
};

// The text must be longer than the prefix, so "Ctrl+" alone does not match and removing a prefix
// never leaves an empty rest.
bool startsWithNoCase(const std::string& s, const char* prefix) {
  const std::size_t n = std::strlen(prefix);
  return s.size() > n && strncasecmp(s.c_str(), prefix, n) == 0;
}

}  // namespace

// Takes off the modifiers first, in whatever order they come, then tries the named keys, F1 to F12
// and last a single letter or digit. Ctrl+Shift+a sets both flags and gives the virtual key 'A'
// and the character 1.
std::optional<KeyStroke> parseKeyName(const std::string& name) {
  KeyStroke key;
  std::string rest = name;
  for (bool more = true; more;) {
    more = false;
    if (startsWithNoCase(rest, "Ctrl+")) {
      key.ctrl = more = true;
      rest.erase(0, 5);
    } else if (startsWithNoCase(rest, "Shift+")) {
      key.shift = more = true;
      rest.erase(0, 6);
    }
  }
  for (const auto& k : kNamedKeys)
    if (strcasecmp(rest.c_str(), k.name) == 0) {
      key.virtualKey = k.virtualKey;
      key.character = k.character;
      return key;
    }
  // Two characters are required so that a lone "F" is left to be read as the letter.
  if (rest.size() >= 2 && (rest[0] == 'F' || rest[0] == 'f')) {
    char* end = nullptr;
    const long n = std::strtol(rest.c_str() + 1, &end, 10);
    if (*end != '\0' || n < 1 || n > 12) return std::nullopt;
    // The codes of the function keys follow each other from 0x70, so F5 is 0x74.
    key.virtualKey = 0x70 + static_cast<unsigned>(n - 1);
    return key;
  }
  if (rest.size() != 1 || !std::isalnum(static_cast<unsigned char>(rest[0]))) return std::nullopt;
  const char c = rest[0];
  // For letters and digits the virtual-key code equals the upper-case ASCII character, so "a" and
  // "A" are the same key.
  key.virtualKey = static_cast<unsigned>(std::toupper(static_cast<unsigned char>(c)));
  key.character = static_cast<char32_t>(key.shift ? std::toupper(static_cast<unsigned char>(c)) : c);
  // Ctrl with a letter types the control character (Ctrl+A is 1).
  if (key.ctrl) key.character = std::isalpha(static_cast<unsigned char>(c)) ? key.virtualKey - 'A' + 1 : 0;
  return key;
}

namespace {

// The default: refuses every request, so a stand-in that needs the user
// without a driver installed fails loudly instead of inventing an answer.
class RefusingDriver : public InteractionDriver {
 public:
  InputAnswer input(const InputRequest& r) override {
    throw NoAnswerError(std::string("no interaction driver for ") + toString(r.kind) + " prompt \"" +
                        r.prompt + "\"");
  }
  // Answers false instead of throwing: this only asks whether something is waiting, as
  // hasPendingInput() does, and without a driver nothing is.
  bool hasDragSample() override { return false; }
  int messageBox(const MessageBoxRequest& r) override {
    throw NoAnswerError("no interaction driver for message box \"" + r.caption + "\": " + r.text);
  }
  void runDialog(ScriptableDialog& d) override {
    throw NoAnswerError("no interaction driver for dialog " + d.dialogName());
  }
  std::optional<std::string> fileDialog(const FileDialogRequest& r) override {
    throw NoAnswerError("no interaction driver for file dialog \"" + r.title + "\"");
  }
  std::string outsideAnswer(const std::string& program, const std::string&) override {
    throw NoAnswerError("no interaction driver for outside program " + program);
  }
  bool hasPendingInput() override { return false; }
};

// Created at the first call, so the slot is ready even for code that runs during static
// initialisation. It returns the pointer by reference so that setDriver() can exchange it.
std::unique_ptr<InteractionDriver>& currentDriver() {
  static std::unique_ptr<InteractionDriver> instance = std::make_unique<RefusingDriver>();
  return instance;
}

}  // namespace

// The reference is good only as long as the driver lives; it must not be used after a replaced
// driver has been destroyed.
InteractionDriver& driver() { return *currentDriver(); }

// Hands the previous driver to the caller, who can keep it and install it again later; ignoring
// the result destroys it.
std::unique_ptr<InteractionDriver> setDriver(std::unique_ptr<InteractionDriver> next) {
  if (!next) next = std::make_unique<RefusingDriver>();
  std::swap(currentDriver(), next);
  return next;
}

}  // namespace ov
