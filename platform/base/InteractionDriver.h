// The interaction driver: wherever the real platform would show something
// and wait for the user (a prompt, a message box, a dialog, a file dialog, a
// drag, an outside program's reply), the stand-ins ask the driver instead.
// Tests install a ScriptedDriver with the answers they need; the console host
// installs one fed from its script. A driver with no answer left throws
// NoAnswerError naming the request, so nothing ever hangs or invents input.
#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace ov {

// Thrown when the driver has no (fitting) answer for a request.
class NoAnswerError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// ---- command-line input --------------------------------------------------

enum class InputKind {
  Command,       // the host's command prompt: the next command or LISP call
  Point,         // acedGetPoint
  Corner,        // acedGetCorner
  Distance,      // acedGetDist
  Angle,         // acedGetAngle
  Orient,        // acedGetOrient
  Real,          // acedGetReal
  Integer,       // acedGetInt
  String,        // acedGetString
  Keyword,       // acedGetKword
  Input,         // acedGetInput after an arbitrary-input answer
  EntitySelect,  // acedEntSel / acedNEntSel
  SelectionSet,  // interactive acedSSGet
  GrRead,        // acedGrRead
  DragSample,    // a cursor sample for a jig or acedDragGen
};

const char* toString(InputKind kind);

struct InputRequest {
  InputKind kind = InputKind::Command;
  std::string prompt;
  std::string keywords;  // the keyword list of acedInitGet, if any
  int initFlags = 0;     // the acedInitGet bits in force
};

// One answer at a command-line prompt. Scripts answer with typed text that
// the host interprets as the prompt requires; tests may also queue picks.
struct InputAnswer {
  enum class Kind {
    Text,    // a typed line; "" is Enter
    Point,   // a picked point (optionally with an object-snap request)
    Entity,  // an entity picked by handle, at a point
    Cancel,  // Escape
  };
  Kind kind = Kind::Text;
  std::string text;  // Text: the line. Entity: the handle (hex).
  double point[3] = {0, 0, 0};
  std::string snap;  // Point: snap mode name ("end", "mid", a custom snap)

  static InputAnswer typed(std::string line);
  static InputAnswer enter() { return typed(""); }
  static InputAnswer cancel();
  static InputAnswer pick(double x, double y, double z = 0, std::string snap = {});
  static InputAnswer entity(std::string handle, double x = 0, double y = 0, double z = 0);

  // How the answer reads in a transcript or an error message.
  std::string describe() const;
};

// ---- message boxes ---------------------------------------------------------

// The ID* answers, with the platform's values.
enum BoxAnswer : int {
  kIdOk = 1,
  kIdCancel = 2,
  kIdAbort = 3,
  kIdRetry = 4,
  kIdIgnore = 5,
  kIdYes = 6,
  kIdNo = 7,
};
// "OK", "Cancel", "Abort", "Retry", "Ignore", "Yes", "No" (case-insensitive);
// nullopt for anything else.
std::optional<int> parseBoxAnswer(const std::string& word);
const char* boxAnswerName(int answer);

struct MessageBoxRequest {
  std::string text;
  std::string caption;
  unsigned flags = 0;  // MB_* bits
};

// ---- dialogs -----------------------------------------------------------------

// One user action on an open dialog.
struct DialogAction {
  enum class Kind {
    Set,       // an edit gets text, a check/radio on|off, a combo/list selects text or #N
    Select,    // selects (clicks) a row of a list box, list control or tree
    DblClick,  // double-clicks a row
    RClick,    // asks for the context menu of a control (of a row of a tree or list when named)
    Click,     // clicks a button ("OK"/"Cancel" stand for IDOK/IDCANCEL)
    Grid,      // sets an item of a property grid by caption path
    Key,       // presses and releases one key (value is a key name, see parseKeyName)
    Type,      // types the characters of value ("#N": the character with code N)
    Mouse,     // a left-button press at a client point "X,Y" of a control
    Close,     // the window's close box (no control)
    Show,      // prints the text a control shows (changes nothing)
  };
  Kind kind = Kind::Click;
  std::string control;  // control id (number or symbolic name)
  std::string item;     // Grid: caption path "A/B"
  std::string value;

  std::string describe() const;
};

// A row named in an action's value as "#N" (0-based); -1 when the value is
// not of that form (then it names a row by its text).
int parseRowReference(const std::string& value);

// One key as "@key" names it: Return (Enter), Escape, Tab, Space, Back,
// Delete, Insert, Home, End, PageUp, PageDown, Up, Down, Left, Right, F1-F12,
// or a single letter or digit, optionally after "Ctrl+" and/or "Shift+"
// (names case-insensitive; a letter types itself as written, capital with Shift).
// virtualKey holds the platform's virtual-key code, character what the key
// types (0 for keys that type nothing).
struct KeyStroke {
  unsigned virtualKey = 0;
  char32_t character = 0;
  bool ctrl = false;
  bool shift = false;
};
std::optional<KeyStroke> parseKeyName(const std::string& name);

// What a dialog offers the driver. The class-library stand-in implements it.
class ScriptableDialog {
 public:
  virtual ~ScriptableDialog() = default;
  // Template id, class name and caption, for messages and @expect.
  virtual std::string dialogName() const = 0;
  virtual bool matchesName(const std::string& name) const = 0;
  // Performs the action as a user would, firing the notifications the real
  // control sends. Returns false and sets error when it cannot apply.
  virtual bool applyAction(const DialogAction& action, std::string& error) = 0;
  // True once the dialog has ended (EndDialog was called).
  virtual bool isEnded() const = 0;
  // An outside program's reply met while the dialog is open (the dialog
  // waits on that program); false with error when nothing takes it.
  virtual bool applyOutsideAnswer(const std::string& answer, std::string& error) {
    (void)answer;
    error = "the dialog waits on no outside program";
    return false;
  }
};

// ---- file and folder dialogs -------------------------------------------------

struct FileDialogRequest {
  enum class Kind { Open, Save, Folder };
  Kind kind = Kind::Open;
  std::string title;
  std::string filter;
  std::string initialPath;
};

// ---- the driver ----------------------------------------------------------------

class InteractionDriver {
 public:
  virtual ~InteractionDriver() = default;

  virtual InputAnswer input(const InputRequest& request) = 0;
  // True when the next answer waiting is a drag sample (a jig keeps dragging
  // while this holds, then takes its final answer from input()).
  virtual bool hasDragSample() = 0;
  virtual int messageBox(const MessageBoxRequest& request) = 0;
  // Applies queued actions until the dialog ends. Throws NoAnswerError when
  // the answers run out first or an action cannot be applied.
  virtual void runDialog(ScriptableDialog& dialog) = 0;
  // A path, or nullopt when the user cancels.
  virtual std::optional<std::string> fileDialog(const FileDialogRequest& request) = 0;
  // The reply of an outside program (block chooser, zoom dialog, ...).
  virtual std::string outsideAnswer(const std::string& program, const std::string& request) = 0;
  // True while answers are waiting (the console host runs until none are).
  virtual bool hasPendingInput() = 0;
  // The script line of the last answer handed out, for messages that name
  // where a script went wrong; 0 when the answers have no lines.
  virtual int lastAnswerLine() const { return 0; }
};

// The driver the stand-ins ask. Without one installed, every request throws.
InteractionDriver& driver();
// Installs a driver (nullptr restores the refusing default) and returns the
// previous one.
std::unique_ptr<InteractionDriver> setDriver(std::unique_ptr<InteractionDriver> next);

}  // namespace ov
