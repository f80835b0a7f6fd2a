/*
 * Runs host commands on inputs that may arrive in several calls: acedCommand and acedCmd turn
 * arguments into tokens, feed passes them to the waiting command in g_pending, and runPending runs
 * it. When a program's tokens run out, NeedMoreInput unwinds the command, and the next call runs
 * it again from its start on the stored tokens. Whatever a command does before a read is therefore
 * repeated, so changes to the drawing belong after its last read. The CommandScope kept with the
 * waiting command makes its notifications, document lock and undo group span all these runs.
 */
#include "platform/cad/ed/HostCommands.h"

#include <cmath>
#include <cstdarg>
#include <cstring>
#include <map>
#include <memory>
#include <numbers>

#include "platform/base/Transcript.h"
#include "platform/cad/db/UndoLog.h"
#include "platform/cad/ed/CommandLineInput.h"
#include "platform/cad/ed/Documents.h"
#include "platform/cad/ed/EntityRefs.h"
#include "platform/cad/ed/HostVars.h"
#include "platform/cad/ed/PointInput.h"
#include "platform/win/CodePage.h"

namespace ov {

namespace {

// Built on first use, so commands can be registered while other files' static objects are still
// being constructed. Pointers to its entries stay valid when more are added, because map nodes do
// not move.
std::map<std::string, HostCommand>& registry() {
  static std::map<std::string, HostCommand> commands;
  return commands;
}

std::map<std::string, std::string>& aliases() {
  static std::map<std::string, std::string> names;
  return names;
}

// Asked only for names that the registry does not know.
ExternalCommandLookup g_external;
// Names of the running commands, the outermost first. An empty list means the next command to
// start is the outermost one.
std::vector<std::string> g_running;

// A host command that has started and waits for (more) input.
struct Pending {
  // Points into the registry; not owned.
  const HostCommand* command = nullptr;
  std::vector<CommandToken> tokens;  // the inputs after the command name
  // This count and the next outlive a single run, so a replay does not record the same prompts and
  // messages again.
  std::size_t shown = 0;             // inputs whose prompts were shown
  std::size_t printed = 0;           // messages printed so far
  // Destroyed together with this object, which sends the end notification and gives back the lock.
  std::unique_ptr<CommandScope> scope;
};
// Null when no command waits. There is room for one, so a new command may start only after this
// one has ended or been dropped.
std::unique_ptr<Pending> g_pending;

bool echoOn() { return hostvars::integer("CMDECHO", 1) != 0; }

// The form in which an input is echoed. Entities that come from a program carry a name but no
// text, and show as "<Entity>".
std::string describeToken(const CommandToken& t) {
  switch (t.kind) {
    case CommandToken::Kind::Text:
      return t.text;
    case CommandToken::Kind::Point:
      return input::formatPoint(t.point);
    case CommandToken::Kind::Real:
      return input::formatReal(t.real);
    case CommandToken::Kind::Integer:
      return std::to_string(t.integer);
    case CommandToken::Kind::Entity:
      return t.text.empty() ? "<Entity>" : "#" + t.text;
    case CommandToken::Kind::Picks:
      return "<Selection set>";
    case CommandToken::Kind::Pause:
      return PAUSE;
    case CommandToken::Kind::Cancel:
      return "^C";
  }
  return {};
}

}  // namespace

CommandToken commandTokenFrom(const InputAnswer& a) {
  const int initFlags = 0;
  CommandToken t;
  // Marks the token as the user's own: ReplayIO does not echo it again, and its text may be an
  // object snap override.
  t.fromUser = true;
  switch (a.kind) {
    case InputAnswer::Kind::Cancel:
      t.kind = CommandToken::Kind::Cancel;
      break;
    case InputAnswer::Kind::Text:
      if (input::isCancelToken(a.text)) {
        t.kind = CommandToken::Kind::Cancel;
      } else {
        t.kind = CommandToken::Kind::Text;
        t.text = a.text;
      }
      break;
    case InputAnswer::Kind::Point: {
      t.kind = CommandToken::Kind::Point;
      const auto p = pointinput::resolve(a, initFlags);
      // Where the answer does not resolve to a point, its raw coordinates are taken.
      t.point = p ? *p : input::Point3{a.point[0], a.point[1], a.point[2]};
      break;
    }
    case InputAnswer::Kind::Entity:
      t.kind = CommandToken::Kind::Entity;
      t.text = a.text;
      t.point = {a.point[0], a.point[1], a.point[2]};
      break;
  }
  return t;
}

namespace {

CommandToken askUser(const std::string& prompt, InputKind kind, bool blanks) {
  const InputAnswer a = CommandLineInput::instance().next({kind, prompt, {}, 0}, blanks);
  return commandTokenFrom(a);
}

// Reads a command's inputs from its pending list, then (interactive) from
// the user; every input is kept so the command can be run again.
class ReplayIO : public CommandIO {
 public:
  ReplayIO(Pending& p, bool interactive) : p_(p), interactive_(interactive) {}

  const std::string& commandName() const override { return p_.command->name; }

  // Hands out the stored token at pos_. Beyond the stored ones, a program's command is unwound
  // with NeedMoreInput, while an interactive one asks the user and stores the answer for a later
  // replay.
  CommandToken next(const std::string& prompt, InputKind kind, bool blanks) override {
    CommandToken t;
    if (pos_ < p_.tokens.size()) {
      CommandToken& stored = p_.tokens[pos_];
      if (stored.kind == CommandToken::Kind::Pause) {
        // The answer takes the place of the pause in the list, so a replay finds the answer and
        // does not ask a second time.
        stored = askUser(prompt, kind, blanks);
      } else if (pos_ >= p_.shown && echoOn() && !stored.fromUser) {
        recordPrompt(prompt);
        transcript().record(TranscriptKind::Input, describeToken(stored));
      }
      t = stored;
    } else {
      if (!interactive_) throw NeedMoreInput{};
      t = askUser(prompt, kind, blanks);
      p_.tokens.push_back(t);
    }
    ++pos_;
    if (pos_ > p_.shown) p_.shown = pos_;
    // Thrown here for every kind of read, so the typed reads below need no case for a cancel.
    if (t.kind == CommandToken::Kind::Cancel) throw CommandCancelled{};
    return t;
  }

  void replaceLastInput(const CommandToken& token) override {
    // pos_ has already moved on, so the token just read is at pos_ - 1.
    if (pos_ > 0 && pos_ <= p_.tokens.size()) p_.tokens[pos_ - 1] = token;
  }

  void print(const std::string& text) override {
    // prints_ counts the messages of this run, printed those of all runs. With printed at 2, the
    // first two messages of a replay are dropped and the third is recorded. This relies on a
    // command printing the same messages in the same order each time it is replayed.
    if (prints_++ >= p_.printed) {
      transcript().record(TranscriptKind::Output, text);
      p_.printed = prints_;
    }
  }

  // True when the inputs come from a program, which is also when a missing input makes the command
  // wait.
  bool fromProgram() const override { return !interactive_; }

  // The number of tokens this run has read; those after it were not used by the command.
  std::size_t position() const { return pos_; }

 private:
  Pending& p_;
  bool interactive_;
  std::size_t pos_ = 0;
  std::size_t prints_ = 0;
};

// Waiting is the one result that leaves g_pending in place; the others have already cleared it.
enum class RunResult { Ended, Waiting, Cancelled, Failed };
// Counts failures of interactive runs only, while g_lastFailure also holds those met by programs.
int g_failures = 0;
std::string g_lastFailure;

// Strips newlines and spaces from both ends and leaves those inside the text.
std::string withoutNewlines(std::string text) {
  while (!text.empty() && (text.front() == '\n' || text.front() == ' ')) text.erase(0, 1);
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

// Runs the waiting command once from its start; g_pending must not be null. The leftover list is
// filled only when the command ends normally.
RunResult runPending(bool interactive, std::vector<CommandToken>& leftover) {
  Pending& p = *g_pending;
  ReplayIO io(p, interactive);
  try {
    p.command->run(io);
  } catch (const NeedMoreInput&) {
    return RunResult::Waiting;
  } catch (const CommandCancelled&) {
    CommandLineInput::instance().clearPending();
    transcript().record(TranscriptKind::Output, "*Cancel*\n");
    // The outcome has to be set before the reset, because the scope's destructor chooses its
    // notification by it. After the reset p refers to a destroyed object.
    p.scope->cancelled();
    g_pending.reset();
    return RunResult::Cancelled;
  } catch (const CommandFailed& failed) {
    // A program that ran the command gets RTERROR and handles it; only a
    // command the user runs from the command line fails the script.
    g_lastFailure = p.command->name + ": " + withoutNewlines(failed.why);
    if (interactive) ++g_failures;
    p.scope->failed();
    g_pending.reset();
    return RunResult::Failed;
  } catch (...) {
    // Other exceptions pass on to the caller, but the scope is closed first, so the lock, the undo
    // group and the running name do not stay behind.
    p.scope->failed();
    g_pending.reset();
    throw;
  }
  // Copied before the reset, which destroys the token list.
  leftover.assign(p.tokens.begin() + static_cast<std::ptrdiff_t>(io.position()), p.tokens.end());
  g_pending.reset();
  return RunResult::Ended;
}

// Feeds inputs to the active command, or starts commands from them.
int feed(std::vector<CommandToken> tokens, bool interactive) {
  // Goes round also when there are no tokens but a command waits, so a command name alone is run
  // up to its first read.
  while (!tokens.empty() || g_pending) {
    if (!g_pending) {
      // A copy, because the erase on the next line removes the original.
      const CommandToken first = tokens.front();
      tokens.erase(tokens.begin());
      if (first.kind != CommandToken::Kind::Text) {
        g_lastFailure = "Unknown command \"" + describeToken(first) + "\".  Press F1 for help.";
        transcript().record(TranscriptKind::Output, g_lastFailure + "\n");
        return RTERROR;
      }
      if (first.text.empty()) continue;  // Enter at the command prompt
      if (const HostCommand* cmd = findHostCommand(first.text)) {
        if (echoOn()) {
          recordPrompt("Command: ");
          transcript().record(TranscriptKind::Input, first.text);
        }
        g_pending = std::make_unique<Pending>();
        g_pending->command = cmd;
        // Made after g_pending is set, so activeHostCommand already answers the new name while
        // reactors receive commandWillStart.
        g_pending->scope = std::make_unique<CommandScope>(cmd->name);
      } else if (auto runner = g_external ? g_external(commandNameOf(first.text)) : nullptr) {
        // The runner is given no inputs. Tokens after it stay in the list for the next turn, where
        // they go to a host command the runner left waiting, or else start a command themselves.
        runner();
        continue;
      } else {
        g_lastFailure = "Unknown command \"" + commandNameOf(first.text) + "\".  Press F1 for help.";
        transcript().record(TranscriptKind::Output, g_lastFailure + "\n");
        return RTERROR;
      }
    }
    // The command receives all remaining tokens, even those meant for later commands; runPending
    // gives back what it did not read.
    for (CommandToken& t : tokens) g_pending->tokens.push_back(std::move(t));
    tokens.clear();
    std::vector<CommandToken> leftover;
    switch (runPending(interactive, leftover)) {
      // Waiting for more input counts as success: g_pending stays, and the next call adds its
      // tokens to it.
      case RunResult::Waiting:
        return RTNORM;
      // After a cancel or a failure the remaining tokens are dropped and do not start further
      // commands.
      case RunResult::Cancelled:
        return RTCAN;
      case RunResult::Failed:
        return RTERROR;
      case RunResult::Ended:
        // For the tokens A, 1, "", B, where command A reads two inputs, B is left over and starts
        // the next command.
        tokens = std::move(leftover);
        break;
    }
  }
  return RTNORM;
}

// Turns one argument into a token. For a type it does not know it sets ok to false, and the token
// must not be used.
CommandToken tokenFromResbuf(const resbuf* rb, bool& ok) {
  CommandToken t;
  ok = true;
  switch (rb->restype) {
    case RTSTR:
      // A pause is recognised by the content of the string, not by its address. A null string
      // becomes empty text, which the typed reads take as Enter.
      if (rb->resval.rstring && std::strcmp(rb->resval.rstring, PAUSE) == 0) {
        t.kind = CommandToken::Kind::Pause;
      } else {
        t.kind = CommandToken::Kind::Text;
        t.text = rb->resval.rstring ? rb->resval.rstring : "";
      }
      break;
    case RTPOINT:
    case RT3DPOINT:
      t.kind = CommandToken::Kind::Point;
      t.point = {rb->resval.rpoint[0], rb->resval.rpoint[1],
                 rb->restype == RTPOINT ? 0.0 : rb->resval.rpoint[2]};
      break;
    // Angles become plain reals here; CommandIO::angle decides how the number is read.
    case RTREAL:
    case RTANG:
    case RTORINT:
      t.kind = CommandToken::Kind::Real;
      t.real = rb->resval.rreal;
      break;
    case RTSHORT:
      t.kind = CommandToken::Kind::Integer;
      t.integer = rb->resval.rint;
      break;
    case RTLONG:
      t.kind = CommandToken::Kind::Integer;
      t.integer = rb->resval.rlong;
      break;
    case RTENAME:
    case RTPICKS:
      t.kind = rb->restype == RTENAME ? CommandToken::Kind::Entity : CommandToken::Kind::Picks;
      t.name[0] = rb->resval.rlname[0];
      t.name[1] = rb->resval.rlname[1];
      break;
    default:
      ok = false;
  }
  return t;
}

}  // namespace

// ---- registry -------------------------------------------------------------------------------

std::string commandNameOf(const std::string& typed) {
  // Skips prefix characters in any number and order, so "'_.zoom" gives "ZOOM". A leading minus is
  // no prefix and remains part of the name.
  std::size_t i = 0;
  while (i < typed.size() && (typed[i] == '_' || typed[i] == '.' || typed[i] == '+' || typed[i] == '\'')) ++i;
  return utf8Upper(typed.substr(i));
}

// Names and aliases are stored in upper case, the form commandNameOf produces for a lookup.
// Registering a name or an alias again replaces the earlier entry.
void registerHostCommand(HostCommand command) {
  const std::string name = utf8Upper(command.name);
  for (const std::string& alias : command.aliases) aliases()[utf8Upper(alias)] = name;
  command.name = name;
  registry()[name] = std::move(command);
}

const HostCommand* findHostCommand(const std::string& typed) {
  std::string name = commandNameOf(typed);
  // Aliases are looked up first, so an alias hides a command of the same name. The lookup is done
  // once; an alias of an alias is not followed.
  if (const auto a = aliases().find(name); a != aliases().end()) name = a->second;
  const auto it = registry().find(name);
  return it == registry().end() ? nullptr : &it->second;
}

void setExternalCommandLookup(ExternalCommandLookup lookup) { g_external = std::move(lookup); }

std::string activeHostCommand() { return g_pending ? g_pending->command->name : std::string(); }

// Resumes the waiting command with the user as its source, so missing inputs are asked for and the
// run does not come back as Waiting. With no command waiting there is nothing to do, which is
// success.
int finishActiveHostCommand() {
  if (!g_pending) return RTNORM;
  std::vector<CommandToken> leftover;
  switch (runPending(true, leftover)) {
    case RunResult::Cancelled:
      return RTCAN;
    case RunResult::Failed:
      return RTERROR;
    default:
      break;
  }
  // Inputs left over after the command ended start the next one.
  if (!leftover.empty()) return feed(std::move(leftover), true);
  return RTNORM;
}

// Drops the waiting command without running it again; only its scope learns of the cancel, and no
// "*Cancel*" is recorded.
void cancelActiveHostCommand() {
  if (!g_pending) return;
  g_pending->scope->cancelled();
  g_pending.reset();
}

int runHostCommandInteractively(const std::string& typedName) {
  const HostCommand* cmd = findHostCommand(typedName);
  // An unknown name returns before the cancel below, so a command that waits is left alone.
  if (!cmd) return RTERROR;
  if (g_pending) cancelActiveHostCommand();
  g_pending = std::make_unique<Pending>();
  g_pending->command = cmd;
  g_pending->scope = std::make_unique<CommandScope>(cmd->name);
  return finishActiveHostCommand();
}

// ---- CommandScope -----------------------------------------------------------------------

std::string runningCommandNames() {
  std::string names;
  for (const std::string& n : g_running) names += n;
  return names;
}

namespace {

// The commands that work on the undo record itself record nothing.
bool isUndoCommand(const std::string& name) {
  return name == "UNDO" || name == "U" || name == "REDO" || name == "MREDO";
}

// Each command the user starts is one step of the undo record: the
// outermost running command opens a group on the current drawing, and the
// commands it runs join it. Answers the drawing whose group was opened.
AcDbDatabase* beginCommandUndoGroup(const std::string& name, bool outermost) {
  AcApDocument* doc = curDoc();
  // Null means that no group was opened, and endCommandUndoGroup then does nothing. Inner commands
  // get null as well, so only the outermost one closes the group.
  if (!outermost || !doc || !doc->database() || isUndoCommand(name)) return nullptr;
  db::UndoLog::of(doc->database()).beginGroup();
  return doc->database();
}

void endCommandUndoGroup(AcDbDatabase* undoDatabase) {
  if (!undoDatabase) return;
  // Looked up again with find, which may answer null, so a drawing whose log no longer exists is
  // skipped.
  if (db::UndoLog* log = db::UndoLog::find(undoDatabase)) log->endGroup();
}

}  // namespace

// Does the part of CommandScope that concerns the name and the undo group, without notifications
// and without a document lock.
RunningNameScope::RunningNameScope(const std::string& name) {
  // Has to be read before the name is added, after which the list is never empty.
  const bool outermost = g_running.empty();
  g_running.push_back(name);
  hostvars::setText("CMDNAMES", runningCommandNames());
  undoDatabase_ = beginCommandUndoGroup(name, outermost);
}

RunningNameScope::~RunningNameScope() {
  endCommandUndoGroup(undoDatabase_);
  if (!g_running.empty()) g_running.pop_back();
  hostvars::setText("CMDNAMES", runningCommandNames());
}

// The start notification goes out before the name is added, so reactors still see the earlier
// CMDNAMES. The document is locked before the undo group is opened on its database.
CommandScope::CommandScope(const std::string& globalName) : name_(globalName) {
  AcEditor::instance().ovNotify([&](AcEditorReactor* r) { r->commandWillStart(name_.c_str()); });
  const bool outermost = g_running.empty();
  g_running.push_back(name_);
  hostvars::setText("CMDNAMES", runningCommandNames());
  if (AcApDocument* doc = curDoc())
    acDocManager->lockDocument(doc, AcAp::kAutoWrite, name_.c_str(), name_.c_str(), false);
  // Remembered because another drawing may be current when the command ends, and the lock belongs
  // to this one.
  doc_ = curDoc();
  // What the command's end notifications change belongs to its group.
  undoDatabase_ = beginCommandUndoGroup(name_, outermost);
}

// The notification is sent first, while the undo group is open, the document locked and the name
// still in CMDNAMES. Only then are these undone.
CommandScope::~CommandScope() {
  const char* name = name_.c_str();
  switch (outcome_) {
    case Outcome::Ended:
      AcEditor::instance().ovNotify([&](AcEditorReactor* r) { r->commandEnded(name); });
      break;
    case Outcome::Cancelled:
      AcEditor::instance().ovNotify([&](AcEditorReactor* r) { r->commandCancelled(name); });
      break;
    case Outcome::Failed:
      AcEditor::instance().ovNotify([&](AcEditorReactor* r) { r->commandFailed(name); });
      break;
  }
  endCommandUndoGroup(undoDatabase_);
  if (doc_ && acDocManager->document(doc_->database()) == doc_) acDocManager->unlockDocument(doc_);
  if (!g_running.empty()) g_running.pop_back();
  hostvars::setText("CMDNAMES", runningCommandNames());
}

// ---- CommandIO: typed reads -------------------------------------------------------------

void CommandIO::fail(const std::string& why) {
  // Does not return: the message is recorded and the exception leads to the Failed result in
  // runPending.
  print(why);
  throw CommandFailed{why};
}

int failedHostCommands() { return g_failures; }
std::string lastHostCommandFailure() { return g_lastFailure; }

std::optional<input::Point3> CommandIO::snapOverride(const CommandToken& typed) {
  // Only text the user typed can be a snap override; the same word from a program is not tried as
  // one.
  if (!typed.fromUser) return std::nullopt;
  const pointinput::SnapOverride o = pointinput::snapOverride(typed.text, 0);
  if (!o.point) return std::nullopt;
  CommandToken snapped;
  snapped.kind = CommandToken::Kind::Point;
  snapped.point = *o.point;
  snapped.fromUser = true;
  // Stores the point in place of the typed word, so a replay reads the same point and does not
  // search for the snap again.
  replaceLastInput(snapped);
  return o.point;
}

// Asks until it has a point. An entity pick counts with the point it was picked at. Text is tried
// as an entity token, then as coordinates, and last as a snap override. Enter answers nullopt if
// allowed and otherwise asks again; an input that is no point is used up and the next one is read.
std::optional<input::Point3> CommandIO::point(const std::string& prompt, bool allowEnter) {
  for (;;) {
    const CommandToken t = next(prompt, InputKind::Point);
    std::optional<input::Point3> p;
    switch (t.kind) {
      case CommandToken::Kind::Point:
      case CommandToken::Kind::Entity:
        p = t.point;
        break;
      case CommandToken::Kind::Text:
        if (t.text.empty()) {
          if (allowEnter) return std::nullopt;
          continue;
        }
        if (const auto e = input::parseEntityToken(t.text); e && e->hasPoint)
          p = e->point;
        else
          p = input::parsePoint(t.text, hostvars::point("LASTPOINT"), hostvars::real("ELEVATION", 0));
        if (!p) p = snapOverride(t);
        break;
      default:
        break;
    }
    if (p) {
      // Later reads pass LASTPOINT to parsePoint, as the base for relative coordinates such as
      // @1,0.
      hostvars::setPoint("LASTPOINT", *p);
      return p;
    }
    print("Invalid point.\n");
  }
}

std::optional<double> CommandIO::real(const std::string& prompt, bool allowEnter) {
  for (;;) {
    const CommandToken t = next(prompt, InputKind::Real);
    if (t.kind == CommandToken::Kind::Real) return t.real;
    if (t.kind == CommandToken::Kind::Integer) return static_cast<double>(t.integer);
    if (t.kind == CommandToken::Kind::Text) {
      if (t.text.empty()) {
        if (allowEnter) return std::nullopt;
        continue;
      }
      if (const auto v = input::parseReal(t.text)) return v;
    }
    print("Requires numeric value.\n");
  }
}

// Accepts a number or a point. With a base, the distance is measured from it: base 0,0,0 and point
// 3,4,0 give 5. Without a base the point is the first of two, and a second one is read.
std::optional<double> CommandIO::distance(const std::string& prompt, const input::Point3* base,
                                          bool allowEnter) {
  for (;;) {
    const CommandToken t = next(prompt, InputKind::Distance);
    std::optional<input::Point3> p;
    switch (t.kind) {
      case CommandToken::Kind::Real:
        return t.real;
      case CommandToken::Kind::Integer:
        return static_cast<double>(t.integer);
      case CommandToken::Kind::Point:
        p = t.point;
        break;
      case CommandToken::Kind::Text:
        if (t.text.empty()) {
          if (allowEnter) return std::nullopt;
          continue;
        }
        // Tried before the point, so a plain number is a distance.
        if (const auto d = input::parseDistance(t.text)) return d;
        p = input::parsePoint(t.text, hostvars::point("LASTPOINT"), hostvars::real("ELEVATION", 0));
        break;
      default:
        break;
    }
    if (p) {
      input::Point3 from = base ? *base : *p;
      if (!base) {
        const auto second = point("Specify second point: ");
        if (!second) continue;
        p = second;
      }
      const double dx = p->x - from.x, dy = p->y - from.y, dz = p->z - from.z;
      return std::sqrt(dx * dx + dy * dy + dz * dz);
    }
    print("Requires numeric distance or two points.\n");
  }
}

std::optional<double> CommandIO::angle(const std::string& prompt, const input::Point3* base, bool allowEnter,
                                       bool orient) {
  for (;;) {
    const CommandToken t = next(prompt, InputKind::Angle);
    std::optional<double> typed;
    std::optional<input::Point3> p;
    switch (t.kind) {
      case CommandToken::Kind::Real:
        typed = input::parseAngle(input::formatReal(t.real));
        // A program's number passes through the same parser as typed text, so 90 means the same
        // from either source.
        break;
      case CommandToken::Kind::Integer:
        typed = input::parseAngle(std::to_string(t.integer));
        break;
      case CommandToken::Kind::Point:
        p = t.point;
        break;
      case CommandToken::Kind::Text:
        if (t.text.empty()) {
          if (allowEnter) return std::nullopt;
          continue;
        }
        typed = input::parseAngle(t.text);
        if (!typed)
          p = input::parsePoint(t.text, hostvars::point("LASTPOINT"), hostvars::real("ELEVATION", 0));
        break;
      default:
        break;
    }
    if (typed) {
      // ANGBASE is added only for an orientation, while ANGDIR turns the sign in both cases. With
      // orient, ANGBASE 0 and ANGDIR 1, a typed quarter turn becomes -pi/2 and, brought into one
      // turn, 3*pi/2.
      const double base0 = orient ? hostvars::real("ANGBASE", 0) : 0.0;
      const bool clockwise = hostvars::integer("ANGDIR", 0) == 1;
      double a = base0 + (clockwise ? -*typed : *typed);
      // Without orient the angle keeps its sign and may exceed a full turn.
      if (!orient) return a;
      a = std::fmod(a, 2 * std::numbers::pi);
      // fmod keeps the sign of its first argument, so a negative rest needs one turn added.
      if (a < 0) a += 2 * std::numbers::pi;
      return a;
    }
    // A point gives an angle only when there is a base to measure from. The result is the
    // direction from base to point in the xy plane, from 0 up to a full turn, without ANGBASE or
    // ANGDIR: straight down gives 3*pi/2.
    if (p && base) {
      double a = std::atan2(p->y - base->y, p->x - base->x);
      if (a < 0) a += 2 * std::numbers::pi;
      return a;
    }
    print("Requires valid numeric angle or second point.\n");
  }
}

std::optional<long> CommandIO::integer(const std::string& prompt, bool allowEnter) {
  for (;;) {
    const CommandToken t = next(prompt, InputKind::Integer);
    if (t.kind == CommandToken::Kind::Integer) return t.integer;
    // A real is taken only if it is whole: 3.0 answers 3, 3.5 asks again.
    if (t.kind == CommandToken::Kind::Real && t.real == std::floor(t.real)) return static_cast<long>(t.real);
    if (t.kind == CommandToken::Kind::Text) {
      if (t.text.empty()) {
        if (allowEnter) return std::nullopt;
        continue;
      }
      if (const auto v = input::parseInteger(t.text)) return v;
    }
    print("Requires an integer value.\n");
  }
}

std::string CommandIO::text(const std::string& prompt, bool blanksAllowed) {
  // Reads once and does not ask again, since any text will do, an empty one included. Points and
  // numbers are turned into text; entities and selection sets give an empty string.
  const CommandToken t = next(prompt, InputKind::String, blanksAllowed);
  switch (t.kind) {
    case CommandToken::Kind::Text:
      return t.text;
    case CommandToken::Kind::Point:
      return input::formatPoint(t.point);
    case CommandToken::Kind::Real:
      return input::formatReal(t.real);
    case CommandToken::Kind::Integer:
      return std::to_string(t.integer);
    default:
      return {};
  }
}

std::optional<std::string> CommandIO::keyword(const std::string& prompt, const KeywordList& keywords,
                                              bool allowEnter) {
  for (;;) {
    const CommandToken t = next(prompt, InputKind::Keyword);
    if (t.kind == CommandToken::Kind::Text) {
      if (t.text.empty()) {
        if (allowEnter) return std::nullopt;
        continue;
      }
      // Answers what the keyword list returns for the match, not the text as typed.
      if (const auto k = keywords.match(t.text)) return k;
    }
    print("Invalid option keyword.\n");
  }
}

// Fills in either the point or the keyword; both stay empty after an allowed Enter.
CommandIO::PointOrKeyword CommandIO::pointOrKeyword(const std::string& prompt, const KeywordList& keywords,
                                                    bool allowEnter) {
  for (;;) {
    const CommandToken t = next(prompt, InputKind::Point);
    PointOrKeyword out;
    switch (t.kind) {
      case CommandToken::Kind::Point:
      case CommandToken::Kind::Entity:
        out.point = t.point;
        break;
      case CommandToken::Kind::Text:
        if (t.text.empty()) {
          if (allowEnter) return out;
          continue;
        }
        // Keywords are tried before coordinates, so text that could be both counts as a keyword.
        if (const auto k = keywords.match(t.text)) {
          out.keyword = *k;
          return out;
        }
        out.point = input::parsePoint(t.text, hostvars::point("LASTPOINT"), hostvars::real("ELEVATION", 0));
        if (!out.point) out.point = snapOverride(t);
        break;
      default:
        break;
    }
    if (out.point) {
      hostvars::setPoint("LASTPOINT", *out.point);
      return out;
    }
    print(keywords.empty() ? "Invalid point.\n" : "Point or option keyword required.\n");
  }
}

// Gathers entities until Enter, in the order they were chosen and each one once. The result may be
// empty.
AcDbObjectIdArray CommandIO::selection(const std::string& prompt) {
  AcDbObjectIdArray chosen;
  auto add = [&](const AcDbObjectIdArray& ids) {
    // If 3 entities are already chosen and 4 arrive, one of them known, the line is "4 found (1
    // duplicate), 6 total".
    int fresh = 0, duplicates = 0;
    for (const AcDbObjectId& id : ids) {
      if (std::find(chosen.begin(), chosen.end(), id) != chosen.end()) {
        ++duplicates;
        continue;
      }
      chosen.push_back(id);
      ++fresh;
    }
    std::string line = std::to_string(fresh + duplicates) + " found";
    if (duplicates)
      line += " (" + std::to_string(duplicates) + " duplicate), " + std::to_string(chosen.size()) + " total";
    print(line + "\n");
  };
  for (;;) {
    const CommandToken t = next(prompt, InputKind::SelectionSet);
    if (t.kind == CommandToken::Kind::Text && t.text.empty()) return chosen;
    // Stays empty for tokens that are not text, which then go on to entityrefs::resolve.
    const std::string word = t.kind == CommandToken::Kind::Text ? utf8Upper(t.text) : std::string();
    if (word == "W" || word == "WINDOW" || word == "C" || word == "CROSSING") {
      const auto a = point("Specify first corner: ");
      const auto b = point("Specify opposite corner: ");
      add(entityrefs::inWindow(*a, *b, word[0] == 'C'));
      continue;
    }
    AcDbObjectIdArray ids;
    std::string why;
    // A choice that cannot be resolved prints its reason and keeps what was chosen before.
    if (!entityrefs::resolve(t, ids, why)) {
      print(why);
      continue;
    }
    add(ids);
  }
}

std::optional<AcDbObjectId> CommandIO::entity(const std::string& prompt, bool allowEnter) {
  for (;;) {
    const CommandToken t = next(prompt, InputKind::EntitySelect);
    if (t.kind == CommandToken::Kind::Text && t.text.empty()) {
      if (allowEnter) return std::nullopt;
      continue;
    }
    AcDbObjectIdArray ids;
    std::string why;
    // Exactly one entity is needed; an input that stands for none or for several is refused and
    // the prompt repeated.
    if (entityrefs::resolve(t, ids, why) && ids.size() == 1) return ids.front();
    print(why.empty() ? "*Invalid selection*\n" : why);
  }
}

}  // namespace ov

// ---- acedCommand / acedCmd ---------------------------------------------------------------

int acedCmd(const resbuf* rbp) {
  // The whole list is turned into tokens before any of them is used, so a bad argument answers
  // RTERROR without running anything, and a waiting command stays as it was.
  std::vector<ov::CommandToken> tokens;
  for (const resbuf* rb = rbp; rb && rb->restype != RTNONE; rb = rb->rbnext) {
    if (rb->restype == RTLB) {
      // An entity picked at a point, as a list (entity point), answers an
      // object prompt with both.
      const resbuf* name = rb->rbnext;
      const resbuf* at = name ? name->rbnext : nullptr;
      const resbuf* end = at ? at->rbnext : nullptr;
      if (!name || name->restype != RTENAME || !at || (at->restype != RTPOINT && at->restype != RT3DPOINT) ||
          !end || end->restype != RTLE) {
        ov::g_lastFailure = "(command): a list that is no entity pick";
        return RTERROR;
      }
      ov::CommandToken t;
      t.kind = ov::CommandToken::Kind::Entity;
      t.name[0] = name->resval.rlname[0];
      t.name[1] = name->resval.rlname[1];
      t.point = {at->resval.rpoint[0], at->resval.rpoint[1],
                 at->restype == RTPOINT ? 0.0 : at->resval.rpoint[2]};
      tokens.push_back(std::move(t));
      // Stands on the closing RTLE, so the loop's step goes on after the list.
      rb = end;
      continue;
    }
    bool ok = true;
    ov::CommandToken t = ov::tokenFromResbuf(rb, ok);
    if (!ok) {
      ov::g_lastFailure =
          "(command): an input of type " + std::to_string(rb->restype) + " the host cannot take";
      return RTERROR;
    }
    tokens.push_back(std::move(t));
  }
  // A call without inputs cancels the waiting command, and succeeds also when none waits.
  if (tokens.empty()) {
    ov::cancelActiveHostCommand();
    return RTNORM;
  }
  // The inputs come from a program, so a command that lacks some is left waiting for the next call
  // and does not ask the user.
  return ov::feed(std::move(tokens), false);
}

// Builds a result buffer list from pairs of type code and value, ended by 0 or RTNONE, and passes
// it to acedCmd. RTLB and RTLE are followed by no value.
int acedCommand(int rtype, ...) {
  va_list args;
  va_start(args, rtype);
  // Owns the list through its first buffer, so every return path frees it.
  ov::ResBufPtr head;
  resbuf* tail = nullptr;
  bool ok = true;
  for (int type = rtype; type != 0 && type != RTNONE; type = va_arg(args, int)) {
    resbuf* rb = acutNewRb(type);
    switch (type) {
      case RTSTR:
        rb->resval.rstring = acutNewString(va_arg(args, const char*));
        break;
      case RTPOINT:
      case RT3DPOINT: {
        const double* p = va_arg(args, const double*);
        rb->resval.rpoint[0] = p ? p[0] : 0;
        rb->resval.rpoint[1] = p ? p[1] : 0;
        rb->resval.rpoint[2] = p && type == RT3DPOINT ? p[2] : 0;
        break;
      }
      case RTREAL:
      case RTANG:
      case RTORINT:
        rb->resval.rreal = va_arg(args, double);
        break;
      case RTSHORT:
        // A short passed through the variable arguments arrives as an int and has to be read as
        // one.
        rb->resval.rint = static_cast<short>(va_arg(args, int));
        break;
      case RTLONG:
        rb->resval.rlong = va_arg(args, int);
        break;
      case RTENAME:
      case RTPICKS: {
        const std::int64_t* n = va_arg(args, const std::int64_t*);
        rb->resval.rlname[0] = n ? n[0] : 0;
        rb->resval.rlname[1] = n ? n[1] : 0;
        break;
      }
      case RTLB:
      case RTLE:
        break;
      default:
        // The size of an unknown argument is not known, so the arguments after it cannot be read.
        // The buffer is still linked in below, so it is freed with the list, and the loop then
        // stops.
        ok = false;
    }
    if (tail)
      tail->rbnext = rb;
    else
      head.reset(rb);
    tail = rb;
    if (!ok) break;
  }
  va_end(args);
  if (!ok) return RTERROR;
  // The list lives only until this call returns, which is enough because the tokens hold their own
  // copies of strings and coordinates.
  return acedCmd(head.get());
}
