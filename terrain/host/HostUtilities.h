// Small services on top of the host call layer that the whole terrain module
// shares: the undo mark every editing command sets first, the command echo
// guard around host commands, input helpers, result-buffer search, entity
// chains and anonymous blocks.
#pragma once

#include <string>
#include <vector>

#include "platform/cad/ads/ResBuf.h"

namespace ov::terrain {

// The value of a text variable of the host (Windows-1252); false when it
// cannot be read or holds no text.
bool read_text_variable(const char* name, std::string& value);

// The value of a real (or integer) variable of the host; 0 when it cannot
// be read or holds neither.
double read_real_variable(const char* name);

// Sets an undo mark: CMDECHO is read and set to 0, the host command
// "_undo" "_m" runs, and CMDECHO gets its old value back. Answers the
// result of restoring CMDECHO.
int undo_mark();

// Keeps the current CMDECHO in the module-wide slot, then sets CMDECHO to
// the value (16 bits). Answers the result of the set.
int set_cmdecho(int value);
// The CMDECHO value the last set_cmdecho kept.
int saved_cmdecho();

// CMDECHO off while it lives, for the host commands a command runs; the
// value before comes back on leaving (the module-wide slot of set_cmdecho
// is left alone, so a scope inside a command that set it keeps both).
class QuietCommands {
 public:
  QuietCommands();
  ~QuietCommands();
  QuietCommands(const QuietCommands&) = delete;
  QuietCommands& operator=(const QuietCommands&) = delete;

 private:
  int saved_;
};

// Waits until the user presses Return (a blank ends the input too);
// answers the host's result code.
int wait_for_return();

// The answer to one of the module's yes/no questions.
enum class YesNo { Yes, No, Cancelled };

// Asks a yes/no question with a text (no blanks): an answer starting with
// 'J' (either case) is yes, Return gives `at_return`, any other text is
// no. A cancelled question is never yes, so that Escape changes nothing.
YesNo ask_yes_no(const char* prompt, YesNo at_return);

// Drawing units per screen pixel in the current view: VIEWSIZE divided by
// the height of SCREENSIZE (0 when the host cannot tell).
double view_pixel_size();

// The host's linear precision (LUPREC, decimal places of lengths), held to
// 0-8; 4 when it cannot be read.
int linear_precision();

// Zooms the current view to the window between two corners (x, y) with the
// host's ZOOM command.
void zoom_window(double x1, double y1, double x2, double y2);

// Frees a selection set when the scope is left.
class SelectionSetScope {
 public:
  explicit SelectionSetScope(const ads_name ss) : ss_{ss[0], ss[1]} {}
  ~SelectionSetScope();
  SelectionSetScope(const SelectionSetScope&) = delete;
  SelectionSetScope& operator=(const SelectionSetScope&) = delete;

 private:
  ads_name ss_;
};

// The first buffer of the type in the list (no descent into sub-lists), or
// null.
resbuf* rb_find(int type, resbuf* list);
const resbuf* rb_find(int type, const resbuf* list);
// The entity type (group 0) of an entity list; empty when it has none.
std::string type_of(const resbuf* list);
// The number of the list's first group of the code; the fallback when the
// list has none.
double real_of(const resbuf* list, int code, double fallback = 0.0);
// The whole number of the list's first group of the code (a 16-bit group);
// the fallback when the list has none.
int group_int(const resbuf* list, int code, int fallback = 0);
// Sets the number of the list's first group of the code, appending the
// group when the list has none.
void set_real(resbuf* list, int code, double value);
// Sets the point of the list's first group of the code; a list without the
// group stays as it is.
void set_point(resbuf* list, int code, const double point[3]);

// Lets the user pick one entity whose type (group 0) is one of the names in
// the ';'-separated list; a pick of another type says so and asks again, as
// does any answer but a pick, nothing picked (-5001) or a cancel (-5002),
// which are answered at once. On 5100 the entity, and the pick point when
// one is asked for, are set.
int select_entity_of_type(const char* prompt, const char* types, double* pick_point, ads_name entity);

// Adds the entity the list describes to the drawing (ads_entmake) and frees
// the list: true when the entity was made.
bool make_entity(ResBufPtr list);

// The lists of an entity and its followers in drawing order, each with the
// extended data of the application when one is named, up to and including
// the first whose type is the stop type (a POLYLINE up to its SEQEND).
// Empty when the drawing ends first; cut short after an entity that cannot
// be read.
std::vector<ResBufPtr> entity_chain(const ads_name entity, const char* application, const char* stop_type);

// Runs a host command with the command echo on and hands input to the user
// (one pause at a time) while the command is still running; stops when the
// user cancels. Answers the result of restoring CMDECHO.
int run_command_wait(const char* command);

// Starts an anonymous block definition (based at the origin); the entities
// made next go into it until end_block_insert. False, with a message, when
// the host refuses it.
bool begin_anonymous_block();
// Completes the definition and inserts the block at the point on the
// current layer; false (with a message) when either fails.
bool end_block_insert(const double point[3]);

// Asks for a rectangle: the left and right corners of its base line and the
// height of the opposite side over it (positive to the base line's left),
// shown as transient vectors. The corners come out in the order P1, P2 and
// the two corners above P2 and P1, with z 0. Answers 0 when an answer is no
// point or the base line has no length, else 1.
struct RectanglePrompts {
  const char* left = "\nRechteck links  unten:";
  const char* right = "\nRechteck rechts unten:";
  const char* height = "\nRechteck Höhe über der Grundlinie   :";
};
int get_rectangle(double corners[4][3], const RectanglePrompts& prompts = {});

}  // namespace ov::terrain
