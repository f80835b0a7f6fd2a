/*
 * Holds a tree of captioned nodes, lets code and scripts select, edit, move and delete them, and
 * reads and writes the tree as indented text. A node is owned by its parent's child list or by the
 * root list, and its slot_ records its place there; place and detach change these lists and
 * renumber them. The view keeps plain pointers to the selected and the edited node, so a deletion
 * has to pass through notifyDeletion, which clears them before the node is freed. UserAction turns
 * script actions into these same calls.
 */
#include "platform/vcl/TreeView.h"

#include <algorithm>

#include "platform/vcl/Menu.h"
#include "platform/vcl/StandardControls.h"
#include "platform/vcl/StringList.h"
#include "platform/vcl/Utilities.h"

// ---- TTreeNode ---------------------------------------------------------------

int TTreeNode::Level() const {
  int level = 0;
  for (const TTreeNode* p = parent_; p; p = p->parent_) ++level;
  return level;
}

// Counts the steps from the first node in GetNext order, collapsed branches included. It is the
// inverse of TTreeNodes::Item and takes time in proportion to the index.
int TTreeNode::AbsoluteIndex() const {
  int index = 0;
  for (const TTreeNode* n = owner_->GetFirstNode(); n && n != this; n = n->GetNext()) ++index;
  return index;
}

// Relies on slot_ matching the node's position in its list, which saves a search; renumber keeps
// it so.
TTreeNode* TTreeNode::getNextSibling() const {
  const auto& list = owner_->siblingsOf(this);
  return slot_ + 1 < list.size() ? list[slot_ + 1].get() : nullptr;
}

TTreeNode* TTreeNode::getPrevSibling() const {
  const auto& list = owner_->siblingsOf(this);
  return slot_ > 0 ? list[slot_ - 1].get() : nullptr;
}

// Walks parents before children: the first child, else the next sibling of this node or of its
// nearest ancestor that has one. With root A holding B and C, followed by root D, the order is A,
// B, C, D; from C the climb reaches A and returns D.
TTreeNode* TTreeNode::GetNext() const {
  if (!children_.empty()) return children_.front().get();
  for (const TTreeNode* n = this; n; n = n->parent_)
    if (TTreeNode* next = n->getNextSibling()) return next;
  return nullptr;
}

// The reverse of GetNext: the deepest last descendant of the previous sibling, or the parent if
// there is none. In the tree A (B, C), D it leads from D to C and from B to A.
TTreeNode* TTreeNode::GetPrev() const {
  TTreeNode* prev = getPrevSibling();
  if (!prev) return parent_;
  while (!prev->children_.empty()) prev = prev->children_.back().get();
  return prev;
}

// Looks at the ancestors only, so a node is not its own parent here.
bool TTreeNode::HasAsParent(const TTreeNode* node) const {
  for (const TTreeNode* p = parent_; p; p = p->parent_)
    if (p == node) return true;
  return false;
}

bool TTreeNode::Selected() const { return owner_->Owner().Selected() == this; }

void TTreeNode::MoveTo(TTreeNode* dest, TNodeAttachMode mode) {
  // A node cannot move into its own subtree.
  if (dest == this || (dest && dest->HasAsParent(this))) return;
  // detach runs before place reads dest's slot, so the position is right after the gap closes. In
  // A, B, C, moving A to C with naInsert first leaves C at slot 1 and then gives B, A, C. The
  // subtree moves along, and no deletion event fires.
  owner_->place(owner_->detach(this), dest, mode);
}

bool TTreeNode::EditText() { return owner_->Owner().startEdit(this); }

void TTreeNode::Delete() { owner_->Delete(this); }

// ---- TTreeNodes --------------------------------------------------------------

TTreeNodes::~TTreeNodes() = default;

int TTreeNodes::Count() const {
  int count = 0;
  for (const TTreeNode* n = GetFirstNode(); n; n = n->GetNext()) ++count;
  return count;
}

// Returns null for a negative index or one past the last node.
TTreeNode* TTreeNodes::Item(int index) const {
  if (index < 0) return nullptr;
  TTreeNode* n = GetFirstNode();
  for (; n && index > 0; --index) n = n->GetNext();
  return n;
}

// Finds the list through parent_, so that pointer must still be correct when this is called.
TTreeNodes::NodeList& TTreeNodes::siblingsOf(const TTreeNode* node) {
  return node->parent_ ? node->parent_->children_ : roots_;
}

TTreeNode* TTreeNodes::attach(TTreeNode* dest, const std::string& text, TNodeAttachMode mode) {
  auto node = std::make_unique<TTreeNode>();
  node->owner_ = this;
  node->Text = text;
  return place(std::move(node), dest, mode);
}

// Nodes before from have not shifted and keep their numbers.
void TTreeNodes::renumber(NodeList& list, std::size_t from) {
  for (std::size_t i = from; i < list.size(); ++i) list[i]->slot_ = i;
}

// dest and mode together pick the list: without dest it is the roots whatever the mode, a child
// mode takes dest's children, and other modes take dest's siblings.
TTreeNode* TTreeNodes::place(std::unique_ptr<TTreeNode> node, TTreeNode* dest, TNodeAttachMode mode) {
  TTreeNode* placed = node.get();
  const bool asChild = mode == naAddChild || mode == naAddChildFirst;
  NodeList& list = !dest ? roots_ : asChild ? dest->children_ : siblingsOf(dest);
  placed->parent_ = !dest ? nullptr : asChild ? dest : dest->parent_;
  std::size_t at = list.size();  // naAdd, naAddChild: at the end
  if (mode == naAddFirst || mode == naAddChildFirst) at = 0;
  // Taking dest's slot puts the node right before it. Without dest, naInsert appends to the roots.
  if (mode == naInsert && dest) at = dest->slot_;
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), std::move(node));
  renumber(list, at);
  return placed;
}

// The caller receives ownership of the node with its children still attached; dropping the result
// frees the whole subtree.
std::unique_ptr<TTreeNode> TTreeNodes::detach(TTreeNode* node) {
  NodeList& list = siblingsOf(node);
  const std::size_t at = node->slot_;
  std::unique_ptr<TTreeNode> owned = std::move(list[at]);
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(at));
  renumber(list, at);
  // Cleared last, since siblingsOf needs the parent to find the list.
  owned->parent_ = nullptr;
  return owned;
}

// Reports children before their parent, while the nodes are still alive and linked. forgetNode
// comes before OnDeletion, so the handler no longer finds this node selected or being edited.
void TTreeNodes::notifyDeletion(TTreeNode* node) {
  for (auto& child : node->children_) notifyDeletion(child.get());
  tree_.forgetNode(node);
  if (tree_.OnDeletion) tree_.OnDeletion(&tree_, node);
}

void TTreeNodes::Delete(TTreeNode* node) {
  if (!node) return;
  notifyDeletion(node);
  // The returned owner is discarded, which destroys the node and its subtree; the notification
  // therefore has to come first.
  detach(node);
}

// Goes through Delete so that each node is reported, and takes the last root first, which leaves
// no later roots to renumber.
void TTreeNodes::Clear() {
  while (!roots_.empty()) Delete(roots_.back().get());
}

// ---- TTreeView ---------------------------------------------------------------

TTreeView::TTreeView(TComponent* owner) : TWinControl(owner), items_(std::make_unique<TTreeNodes>(*this)) {
  SetColor(clWindow);
}

TTreeView::~TTreeView() = default;

// Clears the pointers directly: deleting the selected node fires neither OnChanging nor OnChange.
void TTreeView::forgetNode(TTreeNode* node) {
  if (selected_ == node) selected_ = nullptr;
  if (editing_ == node) editing_ = nullptr;
}

// A handler of OnChanging can refuse by clearing allow, and then neither the selection nor any
// expansion changes. Null is accepted and clears the selection.
void TTreeView::SetSelected(TTreeNode* node) {
  if (node == selected_) return;
  bool allow = true;
  if (OnChanging) OnChanging(this, node, allow);
  if (!allow) return;
  // The selection is always in view: its collapsed ancestors open.
  for (TTreeNode* up = node ? node->Parent() : nullptr; up; up = up->Parent()) up->SetExpanded(true);
  selected_ = node;
  if (OnChange) OnChange(this, node);
}

bool TTreeView::startEdit(TTreeNode* node) {
  if (ReadOnly || !node) return false;
  bool allow = true;
  if (OnEditing) OnEditing(this, node, allow);
  if (!allow) return false;
  editing_ = node;
  // The edit works on a copy, so the node keeps its caption until endEdit.
  editText_ = node->Text;
  editSelected_ = true;
  return true;
}

// Needs an open edit, as node is used without a test; callers check editing_ or start an edit
// first.
void TTreeView::endEdit(std::string text) {
  TTreeNode* node = editing_;
  // Closed before OnEdited runs, so the handler finds no edit in progress and may start another.
  // The node still has its old caption during the handler.
  editing_ = nullptr;
  if (OnEdited) OnEdited(this, node, text);
  node->Text = text;
}

void TTreeView::cancelEdit() {
  // The edit takes the key down and ends without a new caption; the key
  // comes up on the tree.
  editing_ = nullptr;
  WORD key = 27;
  if (OnKeyDown) OnKeyDown(this, key);
  if (OnKeyUp) OnKeyUp(this, key);
}

// Turns the action into characters and feeds them to the open edit. A Key action gives one
// character by key name, a Type action its literal text or a single character given by code.
// Problems are reported before the edit is touched.
bool TTreeView::editKeys(const ov::DialogAction& action, std::string& error) {
  std::string keys;
  if (action.kind == ov::DialogAction::Kind::Key) {
    const auto key = ov::parseKeyName(action.value);
    if (!key || key->character == 0 || key->character > 255) {
      error = "the key types no character in " + action.describe();
      return false;
    }
    keys = std::string(1, static_cast<char>(key->character));
  } else {
    // A row reference serves as a character code here, so code 13 acts as Return. Codes above 255
    // and an empty value are refused.
    const int code = ov::parseRowReference(action.value);
    if (code > 255 || (code < 0 && action.value.empty())) {
      error = "no key to type in " + action.describe();
      return false;
    }
    keys = code >= 0 ? std::string(1, static_cast<char>(code)) : action.value;
  }
  // The caption's edit starts with its whole text selected: the first
  // character typed replaces it. Return ends the edit, Escape cancels it.
  for (const char key : keys) {
    // Return or Escape may have closed the edit, and the remaining keys are then dropped. Typing
    // "ab", Return, "cd" over the caption "x" stores "ab", and "cd" is lost unless a handler
    // opened a new edit.
    if (!editing_) break;
    if (key == '\r') {
      endEdit(editText_);
    } else if (key == 27) {
      cancelEdit();
    } else if (key == '\b') {
      // With the whole text still selected, Backspace empties it; later it removes one char from
      // the end.
      if (editSelected_)
        editText_.clear();
      else if (!editText_.empty())
        editText_.pop_back();
    } else {
      if (editSelected_) editText_.clear();
      editText_ += key;
    }
    editSelected_ = false;
  }
  return true;
}

// Each leading tab or space counts as one level. The file is read before the old tree is cleared,
// so an unreadable file leaves the tree as it was.
void TTreeView::LoadFromFile(const std::string& fileName) {
  TStringList lines;
  lines.LoadFromFile(fileName);
  items_->Clear();
  std::vector<TTreeNode*> lastAt;  // the last node read at each level
  for (int i = 0; i < lines.Count(); ++i) {
    const std::string& line = lines[i];
    const std::size_t level =
        line.find_first_not_of("\t ") == std::string::npos ? line.size() : line.find_first_not_of("\t ");
    // A line may be at most one level deeper than the line before it, and the first must be at
    // level 0. The tree is emptied before the throw so that no half-read one remains.
    if (level > lastAt.size()) {
      items_->Clear();
      throw Exception("Invalid level of line " + std::to_string(i + 1) + " in " + fileName);
    }
    TTreeNode* parent = level == 0 ? nullptr : lastAt[level - 1];
    TTreeNode* node = items_->AddChild(parent, line.substr(level));
    // Drops the entries at this level and below, so later lines cannot attach to a closed branch.
    // For A, tab B, two tabs C, tab D, the list goes from A, B, C to A, D.
    lastAt.resize(level);
    lastAt.push_back(node);
  }
}

// Writes one tab per level in GetNext order, which puts a parent before its children as
// LoadFromFile needs.
void TTreeView::SaveToFile(const std::string& fileName) const {
  TStringList lines;
  for (const TTreeNode* n = items_->GetFirstNode(); n; n = n->GetNext())
    lines.Add(std::string(static_cast<std::size_t>(n->Level()), '\t') + n->Text);
  lines.SaveToFile(fileName);
}

bool TTreeView::UserAction(const ov::DialogAction& action, std::string& error) {
  using Kind = ov::DialogAction::Kind;
  if (action.kind == Kind::Select || action.kind == Kind::DblClick) {
    const int row = ov::parseRowReference(action.value);
    TTreeNode* node = row >= 0 ? items_->Item(row) : nullptr;
    // Compares captions exactly, including case, and takes the first match in tree order. A row
    // reference out of range skips this loop and is an error.
    for (TTreeNode* n = items_->GetFirstNode(); !node && row < 0 && n; n = n->GetNext())
      if (n->Text == action.value) node = n;
    if (!node) {
      error = Name() + " has no node " + action.value;
      return false;
    }
    SetSelected(node);
    if (action.kind == Kind::DblClick && OnDblClick) OnDblClick(this);
    return true;
  }
  if (action.kind == Kind::Click) {
    if (!PopupMenu) {
      error = Name() + " has no pop-up menu";
      return false;
    }
    PopupMenu->Popup(0, 0);
    return true;
  }
  if (action.kind == Kind::Set) {
    // Works without an open edit too; the tree then just gets the Escape key events.
    if (action.value == "{Esc}") {
      cancelEdit();
      return true;
    }
    // Uses the open edit or starts one on the selected node. That fails if nothing is selected,
    // the tree is read-only or OnEditing refuses.
    if (!editing_ && !startEdit(selected_)) {
      error = "no caption of " + Name() + " can be edited now";
      return false;
    }
    endEdit(action.value);
    return true;
  }
  // Keys go to the caption only while an edit is open; otherwise the base class handles them.
  if (editing_ && (action.kind == Kind::Key || action.kind == Kind::Type)) return editKeys(action, error);
  return TWinControl::UserAction(action, error);
}
