/*
 * Checks the tree's text form, its attach modes, and how selection, caption editing and deletion
 * fire events. The shape helper flattens a tree into one line, so a whole structure is compared in
 * a single expectation. Scripted input goes through UserAction, whose result says whether the
 * action could be carried out; a selection vetoed by OnChanging still counts as carried out.
 */
#include "platform/vcl/TreeView.h"

#include <gtest/gtest.h>

#include "platform/vcl/Form.h"
#include "testing/TestSupport.h"

namespace {

using ov::test::readBytes;
using ov::test::writeBytes;

// The tree's captions in depth-first order, each behind its level in dots.
std::string shape(TTreeView& tree) {
  std::string out;
  for (TTreeNode* n = tree.Items().GetFirstNode(); n; n = n->GetNext())
    out += std::string(static_cast<std::size_t>(n->Level()), '.') + n->Text + " ";
  return out;
}

class TreeViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The form is both owner and parent, so the fixture does not delete the tree itself.
    tree = MakeComponent<TTreeView>(&form, "Tree");
    tree->SetParent(&form);
  }
  TForm form{nullptr};
  TTreeView* tree;
  ov::test::ScratchFolder dir;
};

TEST_F(TreeViewTest, TextFormWithTabLevels) {
  // A leading blank counts as one level just as a tab does, so Projekte lands beside Daten, and
  // the final lone tab makes a child with an empty caption: six nodes. Saving writes the levels as
  // tabs.
  writeBytes(dir / "t.fav", "Favorits\r\n\tDaten\r\n\t\tTief\r\n Projekte\r\nZweite Wurzel\r\n\t\r\n");
  tree->LoadFromFile(dir / "t.fav");
  EXPECT_EQ(shape(*tree), "Favorits .Daten ..Tief .Projekte Zweite Wurzel . ");
  EXPECT_EQ(tree->Items().Count(), 6);
  EXPECT_EQ(tree->Items().Item(3)->Text, "Projekte");
  EXPECT_EQ(tree->Items().Item(3)->AbsoluteIndex(), 3);
  tree->SaveToFile(dir / "out.fav");
  EXPECT_EQ(readBytes(dir / "out.fav"),
            "Favorits\r\n\tDaten\r\n\t\tTief\r\n\tProjekte\r\nZweite Wurzel\r\n\t\r\n");

  // Level 0 is followed by level 2. The failed load leaves neither the Favorits line it began with
  // nor the six earlier nodes.
  writeBytes(dir / "jump.fav", "Favorits\r\n\t\tZu tief\r\n");
  EXPECT_THROW(tree->LoadFromFile(dir / "jump.fav"), Exception);
  EXPECT_EQ(tree->Items().Count(), 0);
}

TEST_F(TreeViewTest, AttachModesAndMoves) {
  TTreeNodes& n = tree->Items();
  TTreeNode* root = n.AddChild(nullptr, "R");
  TTreeNode* a = n.AddChild(root, "A");
  TTreeNode* b = n.AddChild(root, "B");
  n.AddChildFirst(root, "first");
  n.Insert(b, "beforeB");
  n.AddChild(a, "a1");
  EXPECT_EQ(shape(*tree), "R .first .A ..a1 .beforeB .B ");
  // B leaves the end of R's list and lands in front of a1.
  b->MoveTo(a, naAddChildFirst);
  EXPECT_EQ(shape(*tree), "R .first .A ..B ..a1 .beforeB ");
  a->MoveTo(b, naAddChild);  // into its own subtree: refused
  EXPECT_EQ(shape(*tree), "R .first .A ..B ..a1 .beforeB ");
  // naInsert places A before its new sibling, and its children B and a1 come along.
  a->MoveTo(root->Item(0), naInsert);
  EXPECT_EQ(shape(*tree), "R .A ..B ..a1 .first .beforeB ");
  EXPECT_EQ(b->GetPrev(), a);
  // The node before "first" is a1, the last one in A's subtree, and not the sibling A.
  EXPECT_EQ(root->Item(1)->GetPrev()->Text, "a1");
  EXPECT_TRUE(b->HasAsParent(root));
}

// A caption edited with keys: typed characters replace the selected caption
// and then add to it, Back takes one away, Return ends the edit and Escape
// cancels it (the tree sees Escape come up); keys outside an edit go on to
// the form as before. A selected node's collapsed ancestors open.
TEST_F(TreeViewTest, KeysEditACaptionAndASelectionIsInView) {
  TTreeNodes& n = tree->Items();
  TTreeNode* root = n.AddChild(nullptr, "R");
  TTreeNode* group = n.AddChild(root, "G");
  TTreeNode* leaf = n.AddChild(group, "x");
  std::vector<std::string> edited;
  std::vector<WORD> keysUp;
  tree->OnEdited = [&](TObject*, TTreeNode*, std::string& text) { edited.push_back(text); };
  tree->OnKeyUp = [&](TObject*, WORD& key) { keysUp.push_back(key); };
  std::string typed;
  // With KeyPreview on, a key that got past the caption edit would show up in typed.
  form.KeyPreview = true;
  form.OnKeyPress = [&](TObject*, char& key) { typed += key; };
  using Kind = ov::DialogAction::Kind;
  std::string error;
  const auto act = [&](Kind kind, const std::string& value) {
    return tree->UserAction({kind, "Tree", "", value}, error);
  };

  tree->SetSelected(leaf);
  EXPECT_TRUE(group->Expanded());
  EXPECT_TRUE(root->Expanded());
  ASSERT_TRUE(group->EditText());
  // The edit starts with "G" selected, so "Gx" replaces it. Back leaves "G", the next text makes
  // "Gruppe#13", and the lone "#13" then ends the edit as Return.
  EXPECT_TRUE(act(Kind::Type, "Gx"));
  EXPECT_TRUE(act(Kind::Key, "Back"));
  EXPECT_TRUE(act(Kind::Type, "ruppe#13"));  // "#13" only as a whole value is a code
  EXPECT_TRUE(act(Kind::Type, "#13"));
  EXPECT_EQ(group->Text, "Gruppe#13");
  ASSERT_TRUE(group->EditText());
  EXPECT_TRUE(act(Kind::Type, "anders"));
  EXPECT_TRUE(act(Kind::Key, "Escape"));
  EXPECT_FALSE(tree->IsEditing());
  EXPECT_EQ(group->Text, "Gruppe#13");
  // Escape dropped "anders" without calling OnEdited, and of the keys used so far only Escape
  // reached OnKeyUp.
  EXPECT_EQ(edited, (std::vector<std::string>{"Gruppe#13"}));
  EXPECT_EQ(keysUp, (std::vector<WORD>{27}));
  EXPECT_EQ(typed, "") << "the form sees no key typed into an edit";
  EXPECT_TRUE(act(Kind::Type, "a"));
  EXPECT_EQ(typed, "a");
}

TEST_F(TreeViewTest, DeletionSelectionAndScriptedEditing) {
  TTreeNodes& n = tree->Items();
  TTreeNode* root = n.AddChild(nullptr, "R");
  TTreeNode* group = n.AddChild(root, "G");
  n.AddChild(group, "x");
  std::vector<std::string> deleted, changes;
  tree->OnDeletion = [&](TObject*, TTreeNode* node) { deleted.push_back(node->Text); };
  // Item throws on a bad index, so this handler relies on the group and its child still existing
  // whenever it runs.
  tree->OnChanging = [&](TObject*, TTreeNode* node, bool& allow) { allow = node != root->Item(0)->Item(0); };
  tree->OnChange = [&](TObject*, TTreeNode* node) { changes.push_back(node ? node->Text : "-"); };
  std::string edited;
  // Appends to the caption passed by reference first, then copies the result into edited.
  tree->OnEdited = [&](TObject*, TTreeNode*, std::string& text) { edited = text += "!"; };

  std::string error;
  EXPECT_TRUE(tree->UserAction({ov::DialogAction::Kind::Select, "Tree", "", "#1"}, error));
  EXPECT_TRUE(tree->UserAction({ov::DialogAction::Kind::Select, "Tree", "", "x"}, error));  // refused
  EXPECT_EQ(tree->Selected(), group);
  EXPECT_TRUE(group->EditText());
  EXPECT_TRUE(tree->UserAction({ov::DialogAction::Kind::Set, "Tree", "", "Gruppe"}, error));
  EXPECT_EQ(group->Text, "Gruppe!");
  tree->ReadOnly = true;
  EXPECT_FALSE(tree->UserAction({ov::DialogAction::Kind::Set, "Tree", "", "nein"}, error));
  EXPECT_FALSE(tree->UserAction({ov::DialogAction::Kind::Select, "Tree", "", "#9"}, error));

  group->Delete();
  // Children are reported before their parent, with the captions they have at that moment.
  EXPECT_EQ(deleted, (std::vector<std::string>{"x", "Gruppe!"}));
  EXPECT_EQ(tree->Selected(), nullptr);
  // Deleting the selected node clears the selection without firing OnChange, and the refused
  // selection of x left no entry either.
  EXPECT_EQ(changes, (std::vector<std::string>{"G"}));
  n.Clear();
  EXPECT_EQ(deleted.back(), "R");
}

}  // namespace
