#include <filesystem>

#include "favorites/tests/FavorFixture.h"
#include "platform/vcl/Menu.h"

namespace {

using ov::test::readBytes;
using ov::test::writeBytes;

class FavorFilesTest : public ov::test::FavorFixture {};

TEST_F(FavorFilesTest, LoadsAndSavesBothFilesByteForByte) {
  const std::string data = "11\r\nC:\\Daten\r\n10\r\n";
  const std::string tree = "Favorits\r\n\tDaten\r\n\tProjekte\r\n";
  files(data, tree);
  form->Init();
  EXPECT_EQ(shape(), "+Favorits .-Daten .+Projekte ");
  EXPECT_TRUE(node(0)->Expanded());
  EXPECT_FALSE(node(2)->Expanded());
  EXPECT_EQ(static_cast<TFavorData*>(node(1)->Data)->Path, "C:\\Daten");
  EXPECT_EQ(form->FavorTreeView->Selected(), node(0));
  EXPECT_EQ(node(1)->ImageIndex, 2);
  EXPECT_EQ(node(1)->SelectedIndex, 3);
  std::filesystem::remove(dir / "favoriten.fav");
  form->SaveFavorits();
  EXPECT_EQ(readBytes(dir / "favoriten.fav"), data);
  EXPECT_EQ(readBytes(dir / "favoriten_tree.fav"), tree);
}

TEST_F(FavorFilesTest, DataLinesMakeGroupsOrFavourites) {
  struct Case {
    const char* data;
    const char* tree;
    const char* shape;
  };
  const Case cases[] = {
      {"11\r\n10\r\n", "R\r\n\tZehn\r\n", "+R .+Zehn "},          // "10" is a collapsed group
      {"", "R\r\n", "+R "},                                       // an empty data file is "11"
      {"11\r\nC:\\A\r\n", "R\r\n\tA\r\n\tB\r\n", "?R .?A .?B "},  // counts differ: no data
      {"11\r\n11\r\nC:\\x\r\nC:\\y\r\nD:\\z\r\n", "R\r\n\t\r\n\t\tx\r\n\t\ty\r\n\tz\r\n", "+R .-z "},
      {"11\r\nC:\\x\r\n", "\r\n\tx\r\n", "+Favorits "},  // a root without caption goes with its tree
  };
  for (const Case& c : cases) {
    files(c.data, c.tree);
    form->Init();
    EXPECT_EQ(shape(), c.shape) << c.tree;
  }
  // The group without caption took its lines with it: z keeps its own path.
  files("11\r\n11\r\nC:\\x\r\nC:\\y\r\nD:\\z\r\n", "R\r\n\t\r\n\t\tx\r\n\t\ty\r\n\tz\r\n");
  form->Init();
  EXPECT_EQ(static_cast<TFavorData*>(node(1)->Data)->Path, "D:\\z");
}

TEST_F(FavorFilesTest, NodesWithoutDataAreNotSavedAndTheFilesStay) {
  const std::string data = "11\r\nC:\\A\r\n";
  const std::string tree = "R\r\n\tA\r\n\tB\r\n";
  files(data, tree);
  form->Init();
  EXPECT_THROW(form->SaveFavorits(), Exception);
  EXPECT_EQ(readBytes(dir / "favoriten.fav"), data);
  EXPECT_EQ(readBytes(dir / "favoriten_tree.fav"), tree);
}

TEST_F(FavorFilesTest, NewRootOldFormatAndExternalFavourites) {
  // Without files: one root, captioned by the text file.
  writeBytes(dir / "texte.msg", "[PathShelf]\r\nHeaderFavoriten= Meine Favoriten \r\n");
  form->Init();
  EXPECT_EQ(shape(), "+Meine Favoriten ");
  EXPECT_FALSE(std::filesystem::exists(dir / "favoriten_tree.fav"));

  // The older single-file format becomes a root with the favourites
  // captioned by their paths; without a text file the root is "Favorits".
  std::filesystem::remove(dir / "texte.msg");
  auto* other = new TOVAX_FavorForm(Application);
  other->SaveFile = dir / "alt.fav";
  writeBytes(dir / "alt.fav", "11\r\nC:\\A\r\nD:\\B\r\n");
  other->Init();
  TTreeNode* root = other->FavorTreeView->Items().GetFirstNode();
  ASSERT_EQ(other->FavorTreeView->Items().Count(), 3);
  EXPECT_EQ(root->Text, "Favorits");
  EXPECT_EQ(root->Item(1)->Text, "D:\\B");
  EXPECT_EQ(static_cast<TFavorData*>(root->Item(1)->Data)->Path, "D:\\B");
  EXPECT_EQ(readBytes(dir / "alt_tree.fav"), "Favorits\r\n C:\\A\r\n D:\\B\r\n");
  EXPECT_EQ(other->Text("X_KM_Cut"), "") << "without a text file the texts stay empty";
  EXPECT_EQ(other->KM_Cut->Caption, "X_KM_Cut");

  // ExternAddFavorit on an empty control makes the root first.
  auto* empty = new TOVAX_FavorForm(Application);
  empty->ExternAddFavorit("C:\\Neu");
  ASSERT_EQ(empty->FavorTreeView->Items().Count(), 2);
  EXPECT_EQ(empty->FavorTreeView->Items().Item(1)->Text, "C:\\Neu");
  EXPECT_EQ(empty->FavorTreeView->Selected(), nullptr);
}

TEST_F(FavorFilesTest, ALevelJumpFailsInitAndActivationKeepsUnsavedEdits) {
  files("11\r\nC:\\A\r\n", "R\r\n\t\tA\r\n");
  EXPECT_THROW(form->Init(), Exception);

  files("11\r\nC:\\A\r\n", "R\r\n\tA\r\n");
  form->Init();
  form->ExternAddFavorit("C:\\B");
  form->ActivateControl();
  EXPECT_EQ(shape(), "+R .-A .-C:\\B ") << "an unsaved edit survives the activation";
  form->SaveFavorits();
  files("11\r\nC:\\A\r\n", "R\r\n\tA\r\n");
  form->ActivateControl();
  EXPECT_EQ(shape(), "+R .-A ") << "saved and unchanged: the files are read again";
  EXPECT_EQ(events.front(), pathshelf::kOnActivate);
}

}  // namespace
