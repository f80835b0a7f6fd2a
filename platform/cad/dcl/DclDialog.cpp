/*
 * Carries out scripted user actions on one dialog and records how it ended. applyAction finds the
 * tile through target, checks the action against the tile's type, then calls fire directly for a
 * button or goes through actOnList for a list box. fire hands control to a callback or, when there
 * is none, may end the dialog itself. Once ended_ is set, applyAction refuses everything further,
 * so callbacks that end the dialog also cut off later actions.
 */
#include "platform/cad/dcl/DclDialog.h"

#include <utility>

#include "platform/win/CodePage.h"

namespace ov::dcl {

namespace {

// Compares addresses only and never reads through tile, so a pointer from elsewhere simply gives
// false.
bool ownsTile(const Tile& root, const Tile* tile) {
  if (&root == tile) return true;
  for (const auto& child : root.children)
    if (ownsTile(*child, tile)) return true;
  return false;
}

// The first tile (depth first) whose flag attribute is true.
Tile* flaggedButton(Tile& root, std::string_view flag) {
  if (root.type == TileType::Button && root.flag(flag)) return &root;
  for (const auto& child : root.children)
    if (Tile* t = flaggedButton(*child, flag)) return t;
  return nullptr;
}

// Strips spaces only; tabs stay. For "  Save as " first is 2 and the last non-space is 8, so 7
// characters are kept.
std::string trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The line a list action names: "#N", else its text (exactly, then in any
// letter case); -1 when the list has none.
int lineFor(const std::vector<std::string>& lines, const std::string& value) {
  const int row = parseRowReference(value);
  // A row reference is final: with three lines, row 3 gives -1 and is not looked up as text.
  if (row >= 0) return row < static_cast<int>(lines.size()) ? row : -1;
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i] == value) return static_cast<int>(i);
  // A separate pass lets an exact match further down win: with lines "abc" and "ABC", the value
  // "ABC" gives 1, not 0.
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (utf8EqualNoCase(lines[i], value)) return static_cast<int>(i);
  return -1;
}

}  // namespace

// Takes ownership of root, which must not be null because the methods dereference root_ without a
// check.
DclDialog::DclDialog(int fileId, std::string name, std::unique_ptr<Tile> root, CLIENTFUNC defaultAction)
    : fileId_(fileId), name_(std::move(name)), root_(std::move(root)), defaultAction_(defaultAction) {}

bool DclDialog::owns(const Tile* tile) const { return tile && ownsTile(*root_, tile); }

void DclDialog::end(int status) {
  ended_ = true;
  status_ = status;
}

std::string DclDialog::dialogName() const {
  std::string name = "dialog " + name_;
  const std::string label = root_->text("label");
  if (!label.empty()) name += " \"" + label + "\"";
  return name;
}

bool DclDialog::matchesName(const std::string& name) const {
  if (name == name_) return true;
  const std::string label = trimmed(root_->text("label"));
  // An empty label matches nothing, so an empty name cannot pick an unlabelled dialog.
  return !label.empty() && utf8EqualNoCase(label, trimmed(name));
}

Tile* DclDialog::target(const std::string& control, std::string& error) {
  // Keys come first: a tile whose key is "Cancel" is chosen over the button flagged is_cancel.
  if (Tile* t = tile(control)) return t;
  // Enter and Escape act on the default and the cancel button.
  const bool enter = utf8EqualNoCase(control, "OK");
  if (enter || utf8EqualNoCase(control, "Cancel")) {
    if (Tile* t = flaggedButton(*root_, enter ? "is_default" : "is_cancel")) return t;
    error = std::string("the dialog has no ") + (enter ? "default" : "cancel") + " button";
    return nullptr;
  }
  error = "the dialog has no tile with key \"" + control + "\"";
  return nullptr;
}

bool DclDialog::applyAction(const DialogAction& action, std::string& error) {
  if (ended_) {
    error = "the dialog has ended";
    return false;
  }
  Tile* t = target(action.control, error);
  if (!t) return false;
  using Kind = DialogAction::Kind;
  switch (t->type) {
    case TileType::ListBox:
      return actOnList(*t, action, error);
    case TileType::Button:
      if (action.kind != Kind::Click) {
        error = "the button " + action.control + " takes clicks only";
        return false;
      }
      fire(*t, CBR_SELECT);
      return true;
    default:
      error = std::string("the ") + toString(t->type) + " " + action.control + " takes no user actions";
      return false;
  }
}

bool DclDialog::actOnList(Tile& list, const DialogAction& action, std::string& error) {
  using Kind = DialogAction::Kind;
  if (action.kind != Kind::Set && action.kind != Kind::Select && action.kind != Kind::DblClick) {
    error = "the list " + action.control + " takes @select, @dblclick or @set";
    return false;
  }
  const int line = lineFor(list.lines, action.value);
  if (line < 0) {
    error = "the list " + action.control + " has no line \"" + action.value + "\"";
    return false;
  }
  // The zero-based index is stored as text before firing, because fire passes the callback a copy
  // of the value. Set and Select both end in the same CBR_SELECT call.
  list.value = std::to_string(line);
  // A double click is a click that selects, then the double click.
  fire(list, CBR_SELECT);
  // The first callback may already have ended the dialog; the double click is then dropped, yet
  // the action still counts as applied.
  if (action.kind == Kind::DblClick && !ended_) fire(list, CBR_DOUBLE_CLICK);
  return true;
}

void DclDialog::fire(Tile& tile, int reason) {
  const CLIENTFUNC action = tile.action ? tile.action : defaultAction_;
  if (action) {
    // The action may change the tile's value; it reads its own copy.
    std::string value = tile.value;
    // The packet points into the local copy, so its value pointer is valid only during the call.
    ads_callback_packet packet{handle(), &tile, value.data(), nullptr, reason, 0, 0};
    action(&packet);
    // A bound action replaces the built-in behaviour: even a cancel button then ends the dialog
    // only if its action does so.
    return;
  }
  if (tile.type != TileType::Button) return;
  // is_cancel is tested before the key, so a button with both is_cancel and the key "accept" ends
  // with DLGCANCEL.
  if (tile.flag("is_cancel"))
    end(DLGCANCEL);
  else if (tile.key() == "accept")
    end(DLGOK);
}

}  // namespace ov::dcl
