/*
 * Keeps a queue of scripted answers and hands them out in order to whatever asks: prompts, message
 * boxes, dialogs, file dialogs and outside programs. Script text is parsed line by line into the
 * same items that the chained calls push. A request first passes over optional answers that do not
 * fit, checks an @expect where its kind has one, and then wants a fitting item at the front or
 * throws NoAnswerError. The script's order is therefore the order in which the program must ask;
 * nothing searches further down the queue for a match.
 */
#include "platform/base/ScriptedDriver.h"

#include <strings.h>
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <sstream>

#include "platform/base/BoxButtons.h"
#include "platform/base/Transcript.h"

namespace ov {

namespace {

std::string_view trimmed(std::string_view s) {
  const auto first = s.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t\r\n");
  return s.substr(first, last - first + 1);
}

std::string trim(const std::string& s) { return std::string(trimmed(s)); }

// Whether a script line is a dialog or box action (its first non-blank is @).
bool startsAction(std::string_view line) {
  const std::string_view lead = trimmed(line);
  return !lead.empty() && lead[0] == '@';
}

// Splits off the next token: a double-quoted run (quotes removed) or a run of
// non-blank characters. Returns false at the end of the text.
bool nextToken(const std::string& s, std::size_t& pos, std::string& token) {
  while (pos < s.size() && (s[pos] == ' ' || s[pos] == '\t')) ++pos;
  if (pos >= s.size()) return false;
  token.clear();
  if (s[pos] == '"') {
    const auto close = s.find('"', pos + 1);
    // A quote left open takes the rest of the text as the token.
    if (close == std::string::npos) {
      token = s.substr(pos + 1);
      pos = s.size();
    } else {
      token = s.substr(pos + 1, close - pos - 1);
      pos = close + 1;
    }
    return true;
  }
  const auto end = s.find_first_of(" \t", pos);
  token = s.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
  pos = end == std::string::npos ? s.size() : end;
  return true;
}

// The rest of the line as one value: one pair of enclosing quotes stripped.
std::string restValue(const std::string& s, std::size_t pos) {
  std::string rest = trim(pos < s.size() ? s.substr(pos) : std::string());
  // Inner quotes stay, so "a" b "c" comes out as a" b "c. Blanks inside the enclosing pair survive
  // too, as the trimming is done before.
  if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"') rest = rest.substr(1, rest.size() - 2);
  return rest;
}

// Reads two or three comma-separated numbers: "10, 20" gives 10, 20, 0 and true, while "10" and
// "1,2,3,4" give false. p is overwritten even when the text is refused.
bool parsePoint(const std::string& text, double p[3]) {
  std::string t = text;
  p[0] = p[1] = p[2] = 0;
  std::istringstream in(t);
  std::string part;
  int n = 0;
  while (std::getline(in, part, ',')) {
    if (n >= 3) return false;
    char* end = nullptr;
    const std::string v = trim(part);
    p[n] = std::strtod(v.c_str(), &end);
    // strtod also stops at the terminator of an empty part, so "1,,2" needs the separate test.
    if (v.empty() || *end != '\0') return false;
    ++n;
  }
  return n >= 2;
}

std::string lineTag(int line) { return line > 0 ? "script line " + std::to_string(line) + ": " : ""; }

}  // namespace

std::string ScriptItem::describe() const {
  std::string where = line > 0 ? " (line " + std::to_string(line) + ")" : "";
  if (optional) {
    ScriptItem given = *this;
    given.optional = false;
    return "@maybe " + given.describe().substr(1);
  }
  switch (kind) {
    case Kind::Input:
      return "input \"" + input.describe() + "\"" + where;
    case Kind::Drag:
      return "@drag " + input.describe() + where;
    case Kind::Box:
      return std::string("@box ") + boxAnswerName(box) + where;
    case Kind::Action:
      return action.describe() + where;
    case Kind::File:
      return "@file " + file.value_or("") + where;
    case Kind::Expect:
      return "@expect " + expectKind + " " + text + where;
    case Kind::Outside:
      return "@answer " + text + where;
  }
  return {};
}

ScriptedDriver& ScriptedDriver::push(ScriptItem item) {
  queue_.push_back(std::move(item));
  return *this;
}

// Marks the item pushed last, so it needs a non-empty queue and belongs right after the call it
// qualifies, as in box(kIdOk).maybe(). A refused item stays queued as a required one.
ScriptedDriver& ScriptedDriver::maybe() {
  ScriptItem& last = queue_.back();
  if (last.kind != ScriptItem::Kind::Box && last.kind != ScriptItem::Kind::File &&
      last.kind != ScriptItem::Kind::Outside)
    throw std::invalid_argument("only a @box, @file or @answer can be optional");
  last.optional = true;
  return *this;
}

ScriptedDriver& ScriptedDriver::type(std::string line) {
  ScriptItem it;
  it.input = InputAnswer::typed(std::move(line));
  return push(std::move(it));
}

ScriptedDriver& ScriptedDriver::pick(double x, double y, double z, std::string snap) {
  ScriptItem it;
  it.input = InputAnswer::pick(x, y, z, std::move(snap));
  return push(std::move(it));
}

ScriptedDriver& ScriptedDriver::entity(std::string handle, double x, double y, double z) {
  ScriptItem it;
  it.input = InputAnswer::entity(std::move(handle), x, y, z);
  return push(std::move(it));
}

ScriptedDriver& ScriptedDriver::cancel() {
  ScriptItem it;
  it.input = InputAnswer::cancel();
  return push(std::move(it));
}

// Holds its point like a pick, but the Drag kind keeps it for DragSample requests; an ordinary
// prompt does not accept it.
ScriptedDriver& ScriptedDriver::drag(double x, double y, double z) {
  ScriptItem it;
  it.kind = ScriptItem::Kind::Drag;
  it.input = InputAnswer::pick(x, y, z);
  return push(std::move(it));
}

ScriptedDriver& ScriptedDriver::box(int answer) {
  ScriptItem it;
  it.kind = ScriptItem::Kind::Box;
  it.box = answer;
  return push(std::move(it));
}

static ScriptItem actionItem(DialogAction::Kind kind, std::string control, std::string item,
                             std::string value) {
  ScriptItem it;
  it.kind = ScriptItem::Kind::Action;
  it.action.kind = kind;
  it.action.control = std::move(control);
  it.action.item = std::move(item);
  it.action.value = std::move(value);
  return it;
}

ScriptedDriver& ScriptedDriver::set(std::string control, std::string value) {
  return push(actionItem(DialogAction::Kind::Set, std::move(control), {}, std::move(value)));
}
ScriptedDriver& ScriptedDriver::select(std::string control, std::string value) {
  return push(actionItem(DialogAction::Kind::Select, std::move(control), {}, std::move(value)));
}
ScriptedDriver& ScriptedDriver::dblclick(std::string control, std::string value) {
  return push(actionItem(DialogAction::Kind::DblClick, std::move(control), {}, std::move(value)));
}
ScriptedDriver& ScriptedDriver::rclick(std::string control, std::string value) {
  return push(actionItem(DialogAction::Kind::RClick, std::move(control), {}, std::move(value)));
}
ScriptedDriver& ScriptedDriver::key(std::string control, std::string value) {
  // An unknown name is refused while the script is being built, not when the dialog would get the
  // key.
  if (!parseKeyName(value)) throw std::invalid_argument("no key named \"" + value + "\"");
  return push(actionItem(DialogAction::Kind::Key, std::move(control), {}, std::move(value)));
}
ScriptedDriver& ScriptedDriver::typeInto(std::string control, std::string text) {
  return push(actionItem(DialogAction::Kind::Type, std::move(control), {}, std::move(text)));
}
ScriptedDriver& ScriptedDriver::mouse(std::string control, int x, int y) {
  return push(actionItem(DialogAction::Kind::Mouse, std::move(control), {},
                         std::to_string(x) + "," + std::to_string(y)));
}
ScriptedDriver& ScriptedDriver::closeBox() { return push(actionItem(DialogAction::Kind::Close, {}, {}, {})); }
ScriptedDriver& ScriptedDriver::show(std::string control) {
  return push(actionItem(DialogAction::Kind::Show, std::move(control), {}, {}));
}
ScriptedDriver& ScriptedDriver::click(std::string control) {
  return push(actionItem(DialogAction::Kind::Click, std::move(control), {}, {}));
}
ScriptedDriver& ScriptedDriver::grid(std::string control, std::string item, std::string value) {
  return push(actionItem(DialogAction::Kind::Grid, std::move(control), std::move(item), std::move(value)));
}

ScriptedDriver& ScriptedDriver::file(std::string path) {
  ScriptItem it;
  it.kind = ScriptItem::Kind::File;
  it.file = std::move(path);
  return push(std::move(it));
}

// The path stays unset, which fileDialog() returns as the user's cancel.
ScriptedDriver& ScriptedDriver::cancelFile() {
  ScriptItem it;
  it.kind = ScriptItem::Kind::File;
  return push(std::move(it));
}

ScriptedDriver& ScriptedDriver::expect(std::string kind, std::string name) {
  ScriptItem it;
  it.kind = ScriptItem::Kind::Expect;
  it.expectKind = std::move(kind);
  it.text = std::move(name);
  return push(std::move(it));
}

ScriptedDriver& ScriptedDriver::outside(std::string reply) {
  ScriptItem it;
  it.kind = ScriptItem::Kind::Outside;
  it.text = std::move(reply);
  return push(std::move(it));
}

void ScriptedDriver::addScriptLine(const std::string& rawLine, int lineNo) {
  addLine(std::string_view(rawLine), lineNo);
}

// Turns one line into one queue item, or throws std::invalid_argument. Without a leading @ the
// line is typed text with its blanks kept, and an empty line is Enter. Comment lines are not
// recognised here; addScript() drops them before the call.
void ScriptedDriver::addLine(std::string_view line, int lineNo) {
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
  // A typed line (a long quoted list may be megabytes) is copied once, into
  // its queue item.
  if (!startsAction(line)) {
    type(std::string(line));
    queue_.back().line = lineNo;
    return;
  }
  const std::string lead(trimmed(line));
  // This throws, and the branches below count on it: after a call they use the token or
  // dereference the answer without another test.
  auto bad = [&](const std::string& why) {
    throw std::invalid_argument(lineTag(lineNo) + why + ": " + lead);
  };
  std::size_t pos = 1;
  std::string verb, control, item;
  nextToken(lead, pos, verb);
  for (auto& c : verb) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // The rest is parsed as an action of its own: "@maybe box ok" goes through addScriptLine() as
  // "@box ok", and the item this queues is then marked. The inner call has set the line number
  // already.
  if (verb == "maybe") {
    const std::size_t rest = lead.find_first_not_of(" \t", pos);
    const std::string given = rest == std::string::npos ? std::string() : lead.substr(rest);
    if (given.rfind("@", 0) == 0 || given.empty()) bad("expected @maybe box|file|answer ...");
    addScriptLine("@" + given, lineNo);
    try {
      maybe();
    } catch (const std::invalid_argument&) {
      // The inner call queued an item of a kind that cannot be optional; it is taken out again so
      // that the refused line leaves nothing behind.
      queue_.pop_back();
      bad("expected @maybe box|file|answer ...");
    }
    return;
  }

  if (verb == "set" || verb == "select" || verb == "dblclick" || verb == "rclick" || verb == "type") {
    if (!nextToken(lead, pos, control)) bad("missing control id");
    const auto kind = verb == "set"        ? DialogAction::Kind::Set
                      : verb == "select"   ? DialogAction::Kind::Select
                      : verb == "dblclick" ? DialogAction::Kind::DblClick
                      : verb == "type"     ? DialogAction::Kind::Type
                                           : DialogAction::Kind::RClick;
    push(actionItem(kind, control, {}, restValue(lead, pos)));
  } else if (verb == "key") {
    if (!nextToken(lead, pos, control)) bad("missing control id");
    const std::string name = restValue(lead, pos);
    // key() would refuse the name too, but its message names no script line.
    if (!parseKeyName(name)) bad("unknown key name");
    key(control, name);
  } else if (verb == "mouse") {
    double p[3];
    const bool hasControl = nextToken(lead, pos, control);
    const std::string at = restValue(lead, pos);
    // parsePoint() also accepts a third number, so the comma count holds this to X,Y. The casts
    // below cut off fractions: 12.7,5 becomes 12,5.
    if (!hasControl || std::count(at.begin(), at.end(), ',') != 1 || !parsePoint(at, p))
      bad("expected @mouse ID X,Y");
    mouse(control, static_cast<int>(p[0]), static_cast<int>(p[1]));
  } else if (verb == "close") {
    closeBox();
  } else if (verb == "show") {
    if (!nextToken(lead, pos, control)) bad("missing control id");
    show(control);
  } else if (verb == "click") {
    if (!nextToken(lead, pos, control)) bad("missing control id");
    click(control);
  } else if (verb == "grid") {
    if (!nextToken(lead, pos, control) || !nextToken(lead, pos, item)) bad("expected @grid ID ITEM VALUE");
    grid(control, item, restValue(lead, pos));
  } else if (verb == "box") {
    std::string word;
    nextToken(lead, pos, word);
    const auto answer = parseBoxAnswer(word);
    if (!answer) bad("unknown message-box answer");
    box(*answer);
  } else if (verb == "file") {
    const std::string path = restValue(lead, pos);
    // Both @file alone and @file "" come out empty here and stand for a cancelled dialog.
    if (path.empty())
      cancelFile();
    else
      file(path);
  } else if (verb == "drag") {
    double p[3];
    if (!parsePoint(restValue(lead, pos), p)) bad("expected @drag X,Y[,Z]");
    drag(p[0], p[1], p[2]);
  } else if (verb == "answer") {
    outside(restValue(lead, pos));
  } else if (verb == "expect") {
    std::string kind;
    if (!nextToken(lead, pos, kind)) bad("expected @expect dialog|box|file NAME");
    // checkExpect() compares the kinds exactly, and its callers pass them in lower case.
    for (auto& c : kind) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (kind != "dialog" && kind != "box" && kind != "file") bad("expected @expect dialog|box|file NAME");
    expect(kind, restValue(lead, pos));
  } else {
    bad("unknown script action");
  }
  // Each branch that gets here has pushed exactly one item, so the back of the queue belongs to
  // this line.
  queue_.back().line = lineNo;
}

void ScriptedDriver::addScript(const std::string& text) {
  int lineNo = 0;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    const std::string_view line(text.data() + at, end - at);
    at = end + 1;
    ++lineNo;
    const std::string_view t = trimmed(line);
    if (!t.empty() && t[0] == ';') continue;
    addLine(line, lineNo);
  }
}

// Drops optional items from the front until one fits the request or a required item comes up,
// which stays even if it does not fit, so that the caller can fail on it. A box answer fits if its
// button is in boxButtons or that list is empty: with buttons 6 and 7, an optional 1 is dropped
// and an optional 7 stays. Dropped items are gone for later requests as well.
void ScriptedDriver::passOverOptional(ScriptItem::Kind asked, const std::vector<int>& boxButtons) {
  const auto answers = [&](const ScriptItem& it) {
    if (it.kind != asked) return false;
    return it.kind != ScriptItem::Kind::Box || boxButtons.empty() ||
           std::find(boxButtons.begin(), boxButtons.end(), it.box) != boxButtons.end();
  };
  while (!queue_.empty() && queue_.front().optional && !answers(queue_.front())) {
    transcript().record(TranscriptKind::Dialog, "passed over " + queue_.front().describe());
    queue_.pop_front();
  }
}

// Optional items do not count, so a host that runs until nothing is pending is not kept going by
// answers that may not be asked for.
bool ScriptedDriver::hasPendingInput() {
  return std::any_of(queue_.begin(), queue_.end(), [](const ScriptItem& it) { return !it.optional; });
}

// Does not return. Callers go on to take(), which needs an item at the front, and rely on this
// throw when there is none.
void ScriptedDriver::fail(const std::string& request, const char* wanted) const {
  if (queue_.empty()) throw NoAnswerError("the script has no answer left for " + request);
  throw NoAnswerError("the script has " + queue_.front().describe() + " where " + request + " wants " +
                      wanted);
}

// Needs a non-empty queue. Items without a line number leave lastLine_ at the last numbered one.
ScriptItem ScriptedDriver::take() {
  ScriptItem item = std::move(queue_.front());
  queue_.pop_front();
  if (item.line > 0) lastLine_ = item.line;
  return item;
}

// Without an @expect at the front the request goes on unchecked. One is used up per request,
// whether it matches or not, so it must stand directly before the answer it guards.
void ScriptedDriver::checkExpect(const std::string& kind, const std::string& what,
                                 const std::function<bool(const std::string&)>& matches) {
  if (queue_.empty() || queue_.front().kind != ScriptItem::Kind::Expect) return;
  const ScriptItem e = take();
  if (e.expectKind != kind || !matches(e.text))
    throw NoAnswerError(lineTag(e.line) + "expected " + e.expectKind + " " + e.text + ", but " + what +
                        " opened");
}

InputAnswer ScriptedDriver::input(const InputRequest& request) {
  const std::string what = std::string(toString(request.kind)) + " prompt \"" + request.prompt + "\"";
  // A drag-sample request takes "@drag" items; every other prompt takes input lines.
  const auto wanted =
      request.kind == InputKind::DragSample ? ScriptItem::Kind::Drag : ScriptItem::Kind::Input;
  passOverOptional(wanted);
  // An @expect at the front fails here too, since prompts do not check one.
  if (queue_.empty() || queue_.front().kind != wanted)
    fail(what, wanted == ScriptItem::Kind::Drag ? "@drag" : "an input line");
  return take().input;
}

// Changes the queue although it only asks: optional items in front are passed over so that they do
// not hide a drag sample behind them.
bool ScriptedDriver::hasDragSample() {
  passOverOptional(ScriptItem::Kind::Drag);
  return !queue_.empty() && queue_.front().kind == ScriptItem::Kind::Drag;
}

int ScriptedDriver::messageBox(const MessageBoxRequest& request) {
  const std::string what = "message box \"" + request.caption + "\" (" + request.text + ")";
  // Optional answers go first so that an @expect behind them reaches the front, and the @expect is
  // used up before the @box is looked for.
  passOverOptional(ScriptItem::Kind::Box, messageBoxButtonsOf(request.flags));
  checkExpect("box", what, [&](const std::string& name) {
    // The search is case-sensitive. An @expect box without a name is found in any caption, so it
    // checks the kind alone.
    return request.caption.find(name) != std::string::npos || request.text.find(name) != std::string::npos;
  });
  if (queue_.empty() || queue_.front().kind != ScriptItem::Kind::Box) fail(what, "@box");
  return take().box;
}

// Plays items against the dialog until it reports its end; whatever is left stays queued for the
// next request. The @expect is checked once, on opening, and an item to act with must be waiting
// even before isEnded() is first asked.
void ScriptedDriver::runDialog(ScriptableDialog& dialog) {
  const std::string what = "dialog " + dialog.dialogName();
  passOverOptional(ScriptItem::Kind::Action);
  checkExpect("dialog", what, [&](const std::string& name) { return dialog.matchesName(name); });
  if (queue_.empty() ||
      (queue_.front().kind != ScriptItem::Kind::Action && queue_.front().kind != ScriptItem::Kind::Outside))
    fail(what, "@ lines to act on it");
  while (!dialog.isEnded()) {
    // An optional reply is for a program that asks during an action.
    passOverOptional(ScriptItem::Kind::Action);
    if (!queue_.empty() && queue_.front().kind == ScriptItem::Kind::Outside) {
      // The dialog waits on an outside program: the reply goes to that program.
      const ScriptItem it = take();
      transcript().record(TranscriptKind::Dialog, dialog.dialogName() + ": @answer " + it.text);
      std::string error;
      if (!dialog.applyOutsideAnswer(it.text, error))
        throw NoAnswerError(lineTag(it.line) + "@answer " + it.text + " on " + what + ": " + error);
      continue;
    }
    // A script that runs dry while the dialog is open ends in this error, not in an endless loop.
    if (queue_.empty() || queue_.front().kind != ScriptItem::Kind::Action)
      fail(what + " (still open)", "an action that ends it");
    applyNext(dialog, what);
  }
}

void ScriptedDriver::applyNext(ScriptableDialog& window, const std::string& what) {
  // The item leaves the queue before it is applied, so a request raised by the action finds its
  // own answer at the front: after "@click 101", a message box opened by that click takes the
  // following "@box yes".
  const ScriptItem it = take();
  transcript().record(TranscriptKind::Dialog, window.dialogName() + ": " + it.action.describe());
  std::string error;
  if (!window.applyAction(it.action, error))
    throw NoAnswerError(lineTag(it.line) + it.action.describe() + " on " + what + ": " + error);
}

// Plays the actions waiting at the front and returns quietly when the window has ended or another
// kind of item comes up, where runDialog() would throw. It checks no @expect and passes on no
// @answer; a required one stays for the next request.
void ScriptedDriver::actOn(ScriptableDialog& window) {
  const std::string what = "window " + window.dialogName();
  for (;;) {
    passOverOptional(ScriptItem::Kind::Action);
    if (window.isEnded() || queue_.empty() || queue_.front().kind != ScriptItem::Kind::Action) return;
    applyNext(window, what);
  }
}

std::optional<std::string> ScriptedDriver::fileDialog(const FileDialogRequest& request) {
  const std::string what = "file dialog \"" + request.title + "\"";
  passOverOptional(ScriptItem::Kind::File);
  checkExpect("file", what,
              [&](const std::string& name) { return request.title.find(name) != std::string::npos; });
  if (queue_.empty() || queue_.front().kind != ScriptItem::Kind::File) fail(what, "@file");
  return take().file;
}

// Serves a program that asks for itself, for instance during a dialog action; a reply the dialog
// waits for goes through runDialog() instead.
std::string ScriptedDriver::outsideAnswer(const std::string& program, const std::string& request) {
  const std::string what = "outside program " + program + " (" + request + ")";
  passOverOptional(ScriptItem::Kind::Outside);
  if (queue_.empty() || queue_.front().kind != ScriptItem::Kind::Outside) fail(what, "@answer");
  return take().text;
}

// setDriver() takes ownership, so driver_ is a borrowed pointer, good only while this driver stays
// installed.
ScopedScriptedDriver::ScopedScriptedDriver() {
  auto owned = std::make_unique<ScriptedDriver>();
  driver_ = owned.get();
  previous_ = setDriver(std::move(owned));
}

// Puts the earlier driver back, or the refusing default when previous_ is null. The driver that
// setDriver() returns is destroyed with the discarded result, so nested scopes must end in reverse
// order.
ScopedScriptedDriver::~ScopedScriptedDriver() { setDriver(std::move(previous_)); }

}  // namespace ov
