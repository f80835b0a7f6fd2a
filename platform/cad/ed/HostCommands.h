// Host commands run through acedCommand/acedCmd, and the registry of the
// host's own (emulated) commands.
//
// acedCommand hands the host a list of inputs as a user would type them: a
// command name, then answers to its prompts (texts, points, numbers,
// entity names, selection sets). PAUSE ("\\") lets the user answer that one
// prompt. A command whose inputs run out stays active (CMDNAMES names it)
// and takes the inputs of the next acedCommand; when the function that
// started it returns, the command line lets the user finish it. An empty
// text is Enter; acedCommand with no inputs cancels an active command.
//
// A host command reads its inputs through CommandIO and makes its changes
// only once it has read everything, so a command that waits for more input
// can simply be run again from its first input when more arrives (inputs
// the user already gave, at pauses, are kept and not asked again).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/InteractionDriver.h"
#include "platform/cad/ads/ResBuf.h"
#include "platform/cad/db/ObjectId.h"
#include "platform/cad/ed/InputText.h"
#include "platform/cad/ed/Keywords.h"

class AcApDocument;
class AcDbDatabase;

// The pause token.
#define PAUSE "\\"

// Runs inputs in the host: pairs of (type, value) ended by RTNONE or 0.
// Types: RTSTR (const char*), RTPOINT and RT3DPOINT (const double*), RTREAL,
// RTANG, RTORINT (double), RTSHORT, RTLONG (int), RTENAME and RTPICKS
// (const int64_t* name). Answers RTNORM, RTCAN when the user cancelled at a
// pause, RTERROR for an unknown command or an unknown type.
int acedCommand(int rtype, ...);
// The same with a ready list.
int acedCmd(const struct resbuf* rbp);

namespace ov {

// One input given to a command.
struct CommandToken {
  enum class Kind { Text, Point, Real, Integer, Entity, Picks, Pause, Cancel };
  Kind kind = Kind::Text;
  std::string text;               // Text ("" is Enter)
  input::Point3 point;            // Point (also the pick point of an Entity)
  double real = 0;                // Real
  long integer = 0;               // Integer
  std::int64_t name[2] = {0, 0};  // Entity, Picks
  bool fromUser = false;          // answered at a pause or typed
};

// A driver answer as a command input ("^C" is Cancel; a pick with a snap
// request is snapped).
CommandToken commandTokenFrom(const InputAnswer& answer);

// Thrown inside a command that needs an input no one has given yet.
struct NeedMoreInput {};
// Thrown inside a command when the user cancels.
struct CommandCancelled {};
// Thrown inside a command that cannot do its work (after saying why).
struct CommandFailed {
  std::string why;
};

// What a command reads its inputs from.
class CommandIO {
 public:
  virtual ~CommandIO() = default;
  // The global name of the running command ("INSERT").
  virtual const std::string& commandName() const = 0;
  // The next input for a prompt (Cancel throws CommandCancelled). `kind`
  // tells the driver what the prompt wants.
  virtual CommandToken next(const std::string& prompt, InputKind kind = InputKind::String,
                            bool blanksAllowed = false) = 0;
  // Prints on the command line (once, also when the command is run again).
  virtual void print(const std::string& text) = 0;
  // True when a program runs the command with its inputs (acedCommand):
  // commands that would repeat a prompt for the user end after one pass.
  virtual bool fromProgram() const { return false; }
  // Replaces the input just read (a snap mode and its point become the
  // snapped point, so a command run again does not ask again).
  virtual void replaceLastInput(const CommandToken&) {}
  // Ends the command as failed after printing why. acedCommand answers
  // RTERROR to the program that ran it, which handles it; a command the
  // user runs from the command line counts as a failed input of the script.
  [[noreturn]] void fail(const std::string& why);

  // Typed reads with the host's rules; invalid input prints the host's
  // message and asks again. Enter gives nullopt where allowed, otherwise
  // the prompt is asked again.
  std::optional<input::Point3> point(const std::string& prompt, bool allowEnter = false);
  std::optional<double> real(const std::string& prompt, bool allowEnter = false);
  std::optional<double> distance(const std::string& prompt, const input::Point3* base,
                                 bool allowEnter = false);
  // Radians. A direction (orient) is counter-clockwise from east, a typed
  // one measured from ANGBASE in the ANGDIR sense; an amount (!orient), as a
  // rotation angle, is the typed angle in the ANGDIR sense. A point given
  // with a base point gives the direction from the base.
  std::optional<double> angle(const std::string& prompt, const input::Point3* base, bool allowEnter = false,
                              bool orient = true);
  std::optional<long> integer(const std::string& prompt, bool allowEnter = false);
  std::string text(const std::string& prompt, bool blanksAllowed = false);
  // A keyword of the list (its global form); nullopt for Enter when allowed.
  std::optional<std::string> keyword(const std::string& prompt, const KeywordList& keywords,
                                     bool allowEnter = false);
  // A point or a keyword.
  struct PointOrKeyword {
    std::optional<input::Point3> point;
    std::string keyword;  // global form; empty with a point or for Enter
  };
  PointOrKeyword pointOrKeyword(const std::string& prompt, const KeywordList& keywords,
                                bool allowEnter = false);
  // Objects chosen at "Select objects:" until Enter: entity names, selection
  // sets, entities typed as #handle, picks on an entity, "L" (the last
  // entity). Duplicates are taken once.
  AcDbObjectIdArray selection(const std::string& prompt = "Select objects: ");
  // One entity (a name, #handle or a pick).
  std::optional<AcDbObjectId> entity(const std::string& prompt, bool allowEnter = false);

 private:
  // A snap mode the user typed at a point prompt: asks for its point.
  std::optional<input::Point3> snapOverride(const CommandToken& typed);
};

struct HostCommand {
  std::string name;                  // global name, upper case ("ZOOM")
  std::vector<std::string> aliases;  // further names ("Z", "-INSERT")
  std::function<void(CommandIO&)> run;
};

// The host's command registry. Names are matched without regard to case;
// a leading '_', '.', '+' or combination ("_.MOVE") is ignored.
void registerHostCommand(HostCommand command);
const HostCommand* findHostCommand(const std::string& typed);
// The name a typed command stands for, with the prefixes removed.
std::string commandNameOf(const std::string& typed);

// Commands of the application layer (the command stack's) that acedCommand
// can run too: the lookup answers a runner, or nothing.
using ExternalCommandLookup = std::function<std::function<void()>(const std::string& name)>;
void setExternalCommandLookup(ExternalCommandLookup lookup);

// The host command waiting for more input, if any ("" when none).
std::string activeHostCommand();
// Lets the user finish the active host command from the command line (the
// driver answers its prompts). RTNORM when it ended, RTCAN when cancelled.
int finishActiveHostCommand();
// Cancels the active host command.
void cancelActiveHostCommand();
// Runs a command typed at the command prompt (name already read). RTNORM,
// RTCAN, or RTERROR for an unknown name (nothing printed).
int runHostCommandInteractively(const std::string& typedName);

// Tells the editor reactors and keeps CMDNAMES while a command runs.
class CommandScope {
 public:
  explicit CommandScope(const std::string& globalName);
  ~CommandScope();
  CommandScope(const CommandScope&) = delete;
  CommandScope& operator=(const CommandScope&) = delete;
  void cancelled() { outcome_ = Outcome::Cancelled; }
  void failed() { outcome_ = Outcome::Failed; }

 private:
  enum class Outcome { Ended, Cancelled, Failed };
  std::string name_;
  AcApDocument* doc_ = nullptr;
  AcDbDatabase* undoDatabase_ = nullptr;  // the drawing whose undo group this command opened
  Outcome outcome_ = Outcome::Ended;
};

// How many host commands failed so far at the command line (for the
// script's problem count); a failure answered to a program as RTERROR is
// that program's to handle and is not counted.
int failedHostCommands();
// What the last failed host command (counted or not) said: its name and
// why it failed, or the unknown command's message.
std::string lastHostCommandFailure();

// The names of the running commands, what CMDNAMES shows: a command started
// by another (through acedCommand) follows its name directly, as in
// "RELIEF-PLKEHLE3DPOLY".
std::string runningCommandNames();

// Counts a LISP command typed at the command prompt as running (CMDNAMES)
// while it lives, and makes it one step of the undo record as any command
// the user starts; it tells no editor reactor (LISP has its own).
class RunningNameScope {
 public:
  explicit RunningNameScope(const std::string& name);
  ~RunningNameScope();
  RunningNameScope(const RunningNameScope&) = delete;
  RunningNameScope& operator=(const RunningNameScope&) = delete;

 private:
  AcDbDatabase* undoDatabase_ = nullptr;  // the drawing whose undo group this command opened
};

// Registers the host commands this stand-in emulates (called once).
void registerStandardHostCommands();

}  // namespace ov
