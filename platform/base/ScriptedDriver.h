// A driver that answers from a queue, in order. Tests queue answers with the
// typed helpers; the console host feeds it its script line by line.
//
// Script notation (one item per line):
//   anything not starting with '@'   command-line input ("" is Enter)
//   @set ID VALUE                    edit text, check/radio on|off, combo/list item or #N;
//                                    on|off on a command with a check mark
//   @select ID VALUE                 click a row of a list/tree (repeat for several)
//   @dblclick ID VALUE               double-click a row
//   @rclick ID [ROW]                 ask for the context menu of a control (of a
//                                    row of a tree or list when named); the menu
//                                    then takes an @answer
//   @click ID                        click a button (OK, Cancel for IDOK/IDCANCEL)
//   @key ID KEY                      press one key (Return, Escape, Tab, Up, Down,
//                                    Delete, Ctrl+A, A, ...; see parseKeyName)
//   @type ID TEXT                    type the characters of TEXT on a control
//                                    (#N: the character with code N)
//   @mouse ID X,Y                    a left-button press at a client point of a control
//   @close                           the window's close box
//   @show ID                         print the text a control shows
// ID "." names the window that has the focus.
//   @grid ID ITEM VALUE              set a property-grid item (ITEM is "A/B")
//   @box ANSWER                      answer the next message box
//   @file PATH  |  @file             answer / cancel the next file or folder dialog
//   @drag X,Y[,Z]                    one cursor sample for a jig or drag
//   @answer TEXT                     the reply of an outside program
//   @expect dialog|box|file NAME     check what opens next
//   @maybe box|file|answer ...       the same answer, given only if its
//                                    question comes next (a file that may
//                                    exist already, a choice that may be
//                                    remembered); passed over otherwise
// VALUE may be double-quoted to keep blanks; the rest of the line is taken
// otherwise.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/InteractionDriver.h"

namespace ov {

struct ScriptItem {
  enum class Kind { Input, Drag, Box, Action, File, Expect, Outside };
  Kind kind = Kind::Input;
  InputAnswer input;                // Input, Drag (point)
  int box = 0;                      // Box
  DialogAction action;              // Action
  std::optional<std::string> file;  // File (nullopt: cancel)
  std::string expectKind;           // Expect: "dialog", "box" or "file"
  std::string text;                 // Expect: name; Outside: reply
  int line = 0;                     // script line, 0 when queued by code
  bool optional = false;            // Box, File, Outside: only if asked next

  std::string describe() const;
};

class ScriptedDriver : public InteractionDriver {
 public:
  // Queueing by code (tests). Each returns *this to chain.
  ScriptedDriver& type(std::string line);
  ScriptedDriver& enter() { return type(""); }
  ScriptedDriver& pick(double x, double y, double z = 0, std::string snap = {});
  ScriptedDriver& entity(std::string handle, double x = 0, double y = 0, double z = 0);
  ScriptedDriver& cancel();
  ScriptedDriver& drag(double x, double y, double z = 0);
  ScriptedDriver& box(int answer);
  ScriptedDriver& set(std::string control, std::string value);
  ScriptedDriver& select(std::string control, std::string value);
  ScriptedDriver& dblclick(std::string control, std::string value);
  ScriptedDriver& rclick(std::string control, std::string value);
  // A key by name (parseKeyName); throws std::invalid_argument for another.
  ScriptedDriver& key(std::string control, std::string value);
  ScriptedDriver& typeInto(std::string control, std::string text);
  ScriptedDriver& mouse(std::string control, int x, int y);
  ScriptedDriver& closeBox();
  ScriptedDriver& show(std::string control);
  ScriptedDriver& click(std::string control);
  ScriptedDriver& grid(std::string control, std::string item, std::string value);
  ScriptedDriver& file(std::string path);
  ScriptedDriver& cancelFile();
  ScriptedDriver& expect(std::string kind, std::string name);
  ScriptedDriver& outside(std::string reply);
  ScriptedDriver& push(ScriptItem item);
  // Makes the item queued last optional (see @maybe).
  ScriptedDriver& maybe();

  // Parses one script line. Throws std::invalid_argument with a message
  // naming the line for a malformed '@' line.
  void addScriptLine(const std::string& line, int lineNo = 0);
  // A whole script; lines whose first non-blank character is ';' are comments.
  void addScript(const std::string& text);

  std::size_t pending() const { return queue_.size(); }

  // Applies the @ actions at the front of the queue to a window that stays
  // open (a tool window the user acts on between commands), until the next
  // item is something else or the window ends. Throws NoAnswerError when an
  // action cannot be applied.
  void actOn(ScriptableDialog& window);
  const ScriptItem* front() const { return queue_.empty() ? nullptr : &queue_.front(); }

  InputAnswer input(const InputRequest& request) override;
  bool hasDragSample() override;
  int messageBox(const MessageBoxRequest& request) override;
  void runDialog(ScriptableDialog& dialog) override;
  std::optional<std::string> fileDialog(const FileDialogRequest& request) override;
  std::string outsideAnswer(const std::string& program, const std::string& request) override;
  bool hasPendingInput() override;
  int lastAnswerLine() const override { return lastLine_; }

 private:
  // Passes over the optional answers at the front that do not answer the
  // request (another kind; a box answer the box does not offer): their
  // question did not come.
  void passOverOptional(ScriptItem::Kind asked, const std::vector<int>& boxButtons = {});
  // Consumes an "@expect KIND" at the front and checks it against what opens.
  void checkExpect(const std::string& kind, const std::string& what,
                   const std::function<bool(const std::string&)>& matches);
  [[noreturn]] void fail(const std::string& request, const char* wanted) const;
  // addScriptLine on a line that lies in a longer text.
  void addLine(std::string_view line, int lineNo);

  // Takes the item at the front and remembers its line.
  ScriptItem take();
  // Takes the action at the front and applies it to the window.
  void applyNext(ScriptableDialog& window, const std::string& what);

  std::deque<ScriptItem> queue_;
  int lastLine_ = 0;
};

// Installs a ScriptedDriver for the lifetime of the guard and restores the
// previous driver after. The usual first line of a test that interacts.
class ScopedScriptedDriver {
 public:
  ScopedScriptedDriver();
  ~ScopedScriptedDriver();
  ScopedScriptedDriver(const ScopedScriptedDriver&) = delete;
  ScopedScriptedDriver& operator=(const ScopedScriptedDriver&) = delete;
  ScriptedDriver& operator*() { return *driver_; }
  ScriptedDriver* operator->() { return driver_; }

 private:
  ScriptedDriver* driver_;
  std::unique_ptr<InteractionDriver> previous_;
};

}  // namespace ov
