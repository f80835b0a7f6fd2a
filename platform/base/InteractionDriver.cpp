#include "platform/base/InteractionDriver.h"

#include <strings.h>
#include <cstdio>
#include <cstdlib>

namespace ov {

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

InputAnswer InputAnswer::entity(std::string handle, double x, double y, double z) {
  InputAnswer a = pick(x, y, z);
  a.kind = Kind::Entity;
  a.text = std::move(handle);
  return a;
}

int parseRowReference(const std::string& value) {
  if (value.size() < 2 || value[0] != '#') return -1;
  char* end = nullptr;
  const long n = std::strtol(value.c_str() + 1, &end, 10);
  if (*end != '\0' || n < 0 || n > 0x7FFFFFFF) return -1;
  return static_cast<int>(n);
}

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
constexpr BoxName kBoxNames[] = {{kIdOk, "OK"},       {kIdCancel, "Cancel"}, {kIdAbort, "Abort"},
                                 {kIdRetry, "Retry"}, {kIdIgnore, "Ignore"}, {kIdYes, "Yes"},
                                 {kIdNo, "No"}};
}  // namespace

std::optional<int> parseBoxAnswer(const std::string& word) {
  for (const auto& b : kBoxNames)
    if (strcasecmp(word.c_str(), b.name) == 0) return b.id;
  return std::nullopt;
}

const char* boxAnswerName(int answer) {
  for (const auto& b : kBoxNames)
    if (b.id == answer) return b.name;
  return "?";
}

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
  }
  return {};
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

std::unique_ptr<InteractionDriver>& currentDriver() {
  static std::unique_ptr<InteractionDriver> instance = std::make_unique<RefusingDriver>();
  return instance;
}

}  // namespace

InteractionDriver& driver() { return *currentDriver(); }

std::unique_ptr<InteractionDriver> setDriver(std::unique_ptr<InteractionDriver> next) {
  if (!next) next = std::make_unique<RefusingDriver>();
  std::swap(currentDriver(), next);
  return next;
}

}  // namespace ov
