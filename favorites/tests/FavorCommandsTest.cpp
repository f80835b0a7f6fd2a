#include <filesystem>

#include "favorites/tests/FavorFixture.h"
#include "platform/vcl/Menu.h"
#include "platform/win/MessageBox.h"

namespace {

using ov::test::readBytes;
using ov::test::writeBytes;

class FavorCommandsTest : public ov::test::FavorFixture {
 protected:
  // Root; group G with subgroup S (favourites a, b); group H with favourite h.
  void SetUp() override {
    FavorFixture::SetUp();
    std::filesystem::create_directories(dir / "da");
    files("11\r\n11\r\n11\r\n" + dir / "da" + "\r\n" + dir / "da" + "\r\n10\r\n" + dir / "da" + "\r\n",
          "R\r\n\tG\r\n\t\tS\r\n\t\t\ta\r\n\t\t\tb\r\n\tH\r\n\t\th\r\n");
    form->Init();
    events.clear();
  }
  // Opens the pop-up menu on the selected node and chooses an item ("" dismisses).
  void menu(const std::string& item) {
    driver->outside(item);
    form->PopupMenuFavorits->Popup(0, 0);
  }
  void select(int index) { form->FavorTreeView->SetSelected(node(index)); }
};

TEST_F(FavorCommandsTest, SelectingAFavouriteReportsItsFolderOrAMissingOne) {
  select(3);
  EXPECT_EQ(form->ActFilePath, dir / "da");
  EXPECT_EQ(changes(), 1);
  EXPECT_FALSE(form->FavorTreeView->ReadOnly);
  std::filesystem::remove(dir / "da");
  driver->box(IDOK);
  select(4);
  EXPECT_EQ(changes(), 1);
  EXPECT_TRUE(ov::transcript().contains(ov::TranscriptKind::MessageBox,
                                        "Das angegebene Verzeichnis konnte nicht gefunden werden."));
  EXPECT_EQ(form->FavorTreeView->Selected(), node(4));
}

TEST_F(FavorCommandsTest, NetworkFavouritesConnectOrReturnToThePreviousNode) {
  struct Case {
    const char* path;
    std::vector<const char*> answers;  // of the connection attempts
    bool reached;
  };
  const Case cases[] = {
      {"\\\\srv\\share\\x", {"53", "1223"}, false},  // both attempts fail
      {"\\\\srv\\share\\x", {"1202"}, false},        // no second attempt
      {"\\\\srv\\share", {"53", "0"}, true},         // the server, interactively
      {"\\\\srv\\share\\x\\", {"0"}, true},
      {"\\\\.\\pipe\\x", {}, false},  // never handed to the network:
      {"\\\\?\\C:\\x", {}, false},
      {"\\\\srv", {}, false},
      {"\\\\srv\\\\x", {}, false},
  };
  for (const Case& c : cases) {
    static_cast<TFavorData*>(node(6)->Data)->Path = c.path;
    select(0);
    events.clear();
    ov::transcript().clear();
    for (const char* answer : c.answers) driver->outside(answer);
    if (!c.reached) driver->box(IDOK);
    select(6);
    EXPECT_EQ(driver->pending(), 0u) << c.path;
    EXPECT_EQ(changes(), c.reached ? 1 : 0) << c.path;
    EXPECT_EQ(form->FavorTreeView->Selected(), c.reached ? node(6) : node(0)) << c.path;
    EXPECT_EQ(form->ActFilePath, c.reached ? c.path : "") << c.path;
    EXPECT_EQ(ov::transcript().contains(ov::TranscriptKind::MessageBox, "Netzwerklaufwerkes"), !c.reached);
  }
  EXPECT_TRUE(form->FavorTreeView->ReadOnly) << "back on the root, whose caption is read-only";
}

TEST_F(FavorCommandsTest, CurFavorAppliesTheRulesWithoutMovingTheSelection) {
  select(3);
  EXPECT_EQ(form->CurFavor(), 3);
  form->SetCurFavor(0);
  EXPECT_EQ(form->ActFilePath, "");
  EXPECT_TRUE(form->FavorTreeView->ReadOnly);
  EXPECT_EQ(form->FavorTreeView->Selected(), node(3));
  form->SetCurFavor(7);
  form->SetCurFavor(-1);
  EXPECT_EQ(form->ActFilePath, "");
  form->SetCurFavor(6);
  EXPECT_EQ(form->ActFilePath, dir / "da");
  EXPECT_EQ(changes(), 2);
}

TEST_F(FavorCommandsTest, CutAndPasteMoveNodesButNeverIntoThemselves) {
  select(1);  // G
  menu("Cut");
  select(3);  // a, inside G
  menu("Paste");
  EXPECT_EQ(shape(), "+R .+G ..+S ...-a ...-b .+H ..-h ");
  select(1);
  menu("");
  EXPECT_TRUE(form->KM_Paste->Visible) << "the state stays cut";
  select(5);  // H, the last of its siblings
  menu("Paste");
  EXPECT_EQ(shape(), "+R .+H ..+G ...+S ....-a ....-b ..-h ");
  select(0);
  menu("");
  EXPECT_FALSE(form->KM_Paste->Visible);
  EXPECT_FALSE(form->KM_Cut->Visible);
  EXPECT_TRUE(form->KM_ImportFavorits->Visible);
}

TEST_F(FavorCommandsTest, NodeMovePlacesBySituation) {
  struct Case {
    int source, target;
    const char* shape;
  };
  const Case cases[] = {
      {6, 1, "+R .+G ..+S ...-a ...-b ..-h .+H "},  // favourite onto a group with a next sibling: last child
      {2, 5, "+R .+G .+H ..+S ...-a ...-b ..-h "},  // group onto the last group: first child
      {3, 6, "+R .+G ..+S ...-b .+H ..-h ..-a "},   // favourite onto the last favourite: its parent's last
      {4, 3,
       "+R .+G ..+S ...-b ...-a .+H ..-h "},  // favourite onto a favourite with a next sibling: before it
      {6, 0, "+R .+G ..+S ...-a ...-b .+H .-h "},  // onto the root: its last child
  };
  for (const Case& c : cases) {
    SetUp();
    select(c.source);
    menu("Cut");
    select(c.target);
    menu("Paste");
    EXPECT_EQ(shape(), c.shape) << c.source << " onto " << c.target;
  }
}

TEST_F(FavorCommandsTest, CopiedGroupsBringTheirWholeSubtree) {
  select(1);
  menu("Copy");
  select(6);  // a favourite of H: the copy goes to H
  menu("Paste");
  EXPECT_EQ(shape(), "+R .+G ..+S ...-a ...-b .+H ..-h ..+G ...+S ....-a ....-b ");
  EXPECT_EQ(static_cast<TFavorData*>(node(10)->Data)->Path, dir / "da");
  select(2);
  menu("Delete");
  EXPECT_EQ(shape(), "+R .+G .+H ..-h ..+G ...+S ....-a ....-b ");
  EXPECT_EQ(form->FavorTreeView->Selected(), node(1));
  menu("");
  EXPECT_FALSE(form->KM_Paste->Visible) << "deleting clears the state";
}

TEST_F(FavorCommandsTest, NewEntriesAndCaptionEditing) {
  select(1);
  menu("Favoritgroup");  // "Favorit&group" without its '&'
  EXPECT_EQ(shape(), "+R .+G ..+New Group ..+S ...-a ...-b .+H ..-h ");
  select(6);
  form->ActFilePath = dir / "da";
  menu("Add current path");
  EXPECT_EQ(node(8)->Text, "New Favorit");
  EXPECT_EQ(form->FavorTreeView->Selected(), node(8));
  events.clear();
  menu("Rename");
  std::string error;
  ASSERT_TRUE(
      form->FavorTreeView->UserAction({ov::DialogAction::Kind::Set, "FavorTreeView", "", "Daten"}, error));
  EXPECT_EQ(node(8)->Text, "Daten");
  menu("Rename");
  ASSERT_TRUE(
      form->FavorTreeView->UserAction({ov::DialogAction::Kind::Set, "FavorTreeView", "", "{Esc}"}, error));
  EXPECT_EQ(events, (std::vector<int>{9, 4, 9, 4}));
  EXPECT_TRUE(form->Modified());
}

// A caption edited with keys, as a user types them: the edit starts with
// the caption selected, Return ends it with the new caption, Escape cancels
// it; both end with OnEdited.
TEST_F(FavorCommandsTest, CaptionEditsEndWithReturnOrEscape) {
  select(1);
  std::string error;
  const auto act = [&](ov::DialogAction::Kind kind, const std::string& value) {
    EXPECT_TRUE(form->FavorTreeView->UserAction({kind, "FavorTreeView", "", value}, error)) << error;
  };
  using Kind = ov::DialogAction::Kind;
  menu("Rename");
  act(Kind::Type, "Gruppe X");
  act(Kind::Key, "Back");
  act(Kind::Type, "Y");
  EXPECT_TRUE(form->FavorTreeView->IsEditing());
  act(Kind::Key, "Return");
  EXPECT_FALSE(form->FavorTreeView->IsEditing());
  EXPECT_EQ(node(1)->Text, "Gruppe Y");
  menu("Rename");
  act(Kind::Type, "Anders");
  act(Kind::Key, "Escape");
  EXPECT_FALSE(form->FavorTreeView->IsEditing());
  EXPECT_EQ(node(1)->Text, "Gruppe Y");
  EXPECT_EQ(events, (std::vector<int>{9, 4, 9, 4}));
}

// A new group that gets a child at once: the selected child is in view, so
// its group is open and saved as open.
TEST_F(FavorCommandsTest, ANewGroupWhoseChildIsSelectedIsSavedOpen) {
  select(5);  // H
  menu("Favoritgroup");
  EXPECT_EQ(form->FavorTreeView->Selected(), node(6));
  form->ActFilePath = dir / "da";
  menu("Add current path");
  EXPECT_EQ(form->FavorTreeView->Selected(), node(7));
  form->SaveFavorits();
  EXPECT_EQ(readBytes(dir / "favoriten.fav"), "11\r\n11\r\n11\r\n" + dir / "da" + "\r\n" + dir / "da" +
                                                  "\r\n11\r\n11\r\n" + dir / "da" + "\r\n" + dir / "da" +
                                                  "\r\n");
}

TEST_F(FavorCommandsTest, ImportAppendsACheckedPairAndCounts) {
  // "1" alone is a favourite's folder, as the load reads it.
  writeBytes(dir / "andere.fav", "11\r\n10\r\nC:\\A\r\n1\r\n");
  writeBytes(dir / "andere_tree.fav", "Fremd\r\n\tGruppe\r\n\tA\r\n\tEins\r\n");
  select(0);
  driver->outside("Favoriten importieren");
  driver->file(dir / "andere_tree.fav");
  driver->box(IDOK);
  form->PopupMenuFavorits->Popup(0, 0);
  EXPECT_TRUE(ov::transcript().contains(ov::TranscriptKind::MessageBox,
                                        "1 Gruppen und 2 Favoriten wurden importiert."));
  EXPECT_EQ(shape(), "+R .+G ..+S ...-a ...-b .+H ..-h .+Gruppe .-A .-Eins ");

  // A pair that does not match is refused before the own files change.
  const std::string data = readBytes(dir / "favoriten.fav"), tree = readBytes(dir / "favoriten_tree.fav");
  writeBytes(dir / "kaputt.fav", "11\r\nC:\\A\r\n");
  writeBytes(dir / "kaputt_tree.fav", "Fremd\r\n\tA\r\n\tB\r\n");
  writeBytes(dir / "ohnebaum.fav", "11\r\nC:\\A\r\n");
  for (const char* chosen : {"kaputt", "ohnebaum"}) {
    select(0);
    driver->outside("Favoriten importieren");
    driver->file(dir / chosen);
    driver->box(IDOK);
    form->PopupMenuFavorits->Popup(0, 0);
    EXPECT_EQ(readBytes(dir / "favoriten.fav"), data) << chosen;
    EXPECT_EQ(readBytes(dir / "favoriten_tree.fav"), tree) << chosen;
  }
  EXPECT_TRUE(ov::transcript().contains(ov::TranscriptKind::MessageBox, "passt nicht zu ihrer Baumdatei"));

  select(0);
  driver->outside("Favoriten importieren");
  driver->file(dir / "favoriten.fav");
  driver->box(IDOK);
  form->PopupMenuFavorits->Popup(0, 0);
  EXPECT_TRUE(ov::transcript().contains(ov::TranscriptKind::MessageBox, "verwendete Favoritendatei"));
  EXPECT_EQ(driver->pending(), 0u);
}

}  // namespace
