// The tree view: nodes with a caption, a data pointer and two image indices,
// in depth-first order (a node's absolute index is its place in that
// order), attach modes for adding and moving nodes, the selection with its
// events, caption editing, and the text form of a tree (one line per node,
// as many tabs as its depth, then its caption).
//
// Script actions on a tree:
//   @select TREE #N | CAPTION   selects a node (by absolute index or caption)
//   @dblclick TREE #N | CAPTION  selects it and double-clicks
//   @click TREE                  right-clicks the selected node: its pop-up menu opens
//   @set TREE TEXT               ends the running caption edit with TEXT
//   @set TREE {Esc}              ends it with Esc (key up 27, no new caption)
//   @type TREE TEXT, @key TREE K while a caption is edited: typed into its edit
//                                (which starts with the caption selected);
//                                Return ends the edit, Escape cancels it
// Selecting a node opens its collapsed ancestors, so the selection is in view.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/Control.h"

class TTreeView;
class TTreeNodes;
class TPopupMenu;

enum TNodeAttachMode { naAdd, naAddFirst, naAddChild, naAddChildFirst, naInsert };

class TTreeNode {
 public:
  std::string Text;
  void* Data = nullptr;
  int ImageIndex = -1;
  int SelectedIndex = -1;
  bool Cut = false;  // shown as cut

  bool Expanded() const { return expanded_; }
  void SetExpanded(bool expanded) { expanded_ = expanded; }
  TTreeNode* Parent() const { return parent_; }
  int Level() const;
  int AbsoluteIndex() const;
  int Count() const { return static_cast<int>(children_.size()); }
  bool HasChildren() const { return !children_.empty(); }
  TTreeNode* Item(int index) const { return children_.at(static_cast<std::size_t>(index)).get(); }
  TTreeNode* getFirstChild() const { return children_.empty() ? nullptr : children_.front().get(); }
  TTreeNode* getNextSibling() const;
  TTreeNode* getPrevSibling() const;
  // The next and previous node in depth-first order.
  TTreeNode* GetNext() const;
  TTreeNode* GetPrev() const;
  // True when node is this node's parent, grandparent and so on.
  bool HasAsParent(const TTreeNode* node) const;
  bool Selected() const;
  // Moves this node with its subtree; dest is the sibling or parent the mode names.
  void MoveTo(TTreeNode* dest, TNodeAttachMode mode);
  // Starts editing the caption (fires the tree's OnEditing).
  bool EditText();
  // Deletes this node with its subtree.
  void Delete();
  TTreeNodes& Owner() const { return *owner_; }

 private:
  friend class TTreeNodes;
  TTreeNodes* owner_ = nullptr;
  TTreeNode* parent_ = nullptr;
  std::vector<std::unique_ptr<TTreeNode>> children_;
  // The node's place in its parent's (or the roots') list, so that a walk
  // from a node to its siblings costs the same however many it has.
  std::size_t slot_ = 0;
  bool expanded_ = false;
};

class TTreeNodes {
 public:
  explicit TTreeNodes(TTreeView& tree) : tree_(tree) {}
  ~TTreeNodes();
  TTreeNodes(const TTreeNodes&) = delete;
  TTreeNodes& operator=(const TTreeNodes&) = delete;

  int Count() const;
  // The node of that absolute index, or nullptr.
  TTreeNode* Item(int index) const;
  TTreeNode* GetFirstNode() const { return roots_.empty() ? nullptr : roots_.front().get(); }
  TTreeNode* Add(TTreeNode* sibling, const std::string& text) { return attach(sibling, text, naAdd); }
  TTreeNode* AddFirst(TTreeNode* sibling, const std::string& text) {
    return attach(sibling, text, naAddFirst);
  }
  TTreeNode* AddChild(TTreeNode* parent, const std::string& text) { return attach(parent, text, naAddChild); }
  TTreeNode* AddChildFirst(TTreeNode* parent, const std::string& text) {
    return attach(parent, text, naAddChildFirst);
  }
  TTreeNode* Insert(TTreeNode* sibling, const std::string& text) { return attach(sibling, text, naInsert); }
  void Delete(TTreeNode* node);
  // Deletes every node (OnDeletion for each).
  void Clear();
  void BeginUpdate() {}
  void EndUpdate() {}
  TTreeView& Owner() const { return tree_; }

 private:
  friend class TTreeNode;
  using NodeList = std::vector<std::unique_ptr<TTreeNode>>;
  TTreeNode* attach(TTreeNode* dest, const std::string& text, TNodeAttachMode mode);
  // Places an unattached node as the mode says relative to dest.
  TTreeNode* place(std::unique_ptr<TTreeNode> node, TTreeNode* dest, TNodeAttachMode mode);
  std::unique_ptr<TTreeNode> detach(TTreeNode* node);
  // Numbers the nodes of a list from position from on.
  static void renumber(NodeList& list, std::size_t from);
  NodeList& siblingsOf(const TTreeNode* node);
  void notifyDeletion(TTreeNode* node);

  TTreeView& tree_;
  NodeList roots_;
};

using TTVChangedEvent = std::function<void(TObject* sender, TTreeNode* node)>;
using TTVChangingEvent = std::function<void(TObject* sender, TTreeNode* node, bool& allowChange)>;
using TTVEditingEvent = std::function<void(TObject* sender, TTreeNode* node, bool& allowEdit)>;
using TTVEditedEvent = std::function<void(TObject* sender, TTreeNode* node, std::string& text)>;
using TTVExpandedEvent = std::function<void(TObject* sender, TTreeNode* node)>;
using TKeyEvent = std::function<void(TObject* sender, WORD& key)>;

class TTreeView : public TWinControl {
 public:
  explicit TTreeView(TComponent* owner);
  ~TTreeView() override;
  std::string ClassName() const override { return "TTreeView"; }

  TTreeNodes& Items() { return *items_; }
  TTreeNode* Selected() const { return selected_; }
  // Selects a node (nullptr: none): OnChanging may refuse, then OnChange fires.
  void SetSelected(TTreeNode* node);
  bool ReadOnly = false;
  bool IsEditing() const { return editing_ != nullptr; }
  TPopupMenu* PopupMenu = nullptr;

  // Reads a tree in its text form: leading tabs and blanks count one level
  // each; a line deeper than the line before by more than one level throws
  // Exception and leaves the tree empty.
  void LoadFromFile(const std::string& fileName);
  void SaveToFile(const std::string& fileName) const;

  TTVChangingEvent OnChanging;
  TTVChangedEvent OnChange;
  TTVEditingEvent OnEditing;
  TTVEditedEvent OnEdited;
  TTVChangedEvent OnDeletion;
  TKeyEvent OnKeyUp;
  TKeyEvent OnKeyDown;

  bool UserAction(const ov::DialogAction& action, std::string& error) override;

 private:
  friend class TTreeNode;
  friend class TTreeNodes;
  bool startEdit(TTreeNode* node);
  // Ends the running caption edit with the text (OnEdited may change it).
  void endEdit(std::string text);
  // Cancels it with Escape: no new caption; the tree sees the key come up.
  void cancelEdit();
  // Keys and typed characters while a caption is edited go to its edit.
  bool editKeys(const ov::DialogAction& action, std::string& error);
  void forgetNode(TTreeNode* node);

  std::unique_ptr<TTreeNodes> items_;
  TTreeNode* selected_ = nullptr;
  TTreeNode* editing_ = nullptr;
  std::string editText_;       // the caption's edit while editing_
  bool editSelected_ = false;  // its whole text is selected
};
