/*
 * Shows the properties dialog of a favourite modally and checks what it displays, accepts and
 * stores. ShowModal returns only when the dialog closes, so the driver's steps are queued
 * beforehand and played while it is open. The texts come from a message file and the window
 * position from a settings file, both in a scratch folder that the fixture sets up for each test.
 */
#include "favorites/PropertysForm.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/base/ScriptedDriver.h"
#include "platform/base/Transcript.h"
#include "platform/win/MessageBox.h"
#include "testing/TestSupport.h"

namespace {

using ov::test::readBytes;
using ov::test::writeBytes;

class PropertysFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ov::transcript().clear();
    std::filesystem::create_directories(dir / "alt");
    std::filesystem::create_directories(dir / "neu");
    // Has no entry for X_MsgNameNotStorable, so that message appears as its bare key in the test
    // for names beginning with a blank.
    writeBytes(
        dir / "texte.msg",
        "[Props]\r\nX_Propertys_Form=Eigenschaften\r\nX_Favor=Favorit\r\nX_FavorGroup=Gruppe\r\n"
        "X_MsgNoFavorit=Kein Name\r\nX_MsgPathNotExists=Ordner fehlt\r\nX_MsgNoFavoritPath=Kein Ordner\r\n"
        "X_OK=OK\r\nX_Cancel=Abbrechen\r\nX_TakeIt=Übernehmen\r\n");
    dialog = new TPropertys_Form(Application);
    dialog->MsgFile = dir / "texte.msg";
    dialog->MsgFileSection = "Props";
    // Only named here, not written: a test that wants a stored position creates the file itself.
    dialog->IniFile = dir / "container.ini";
    dialog->IniFileSection = "Favoriten";
    dialog->FavorName = "Daten";
    dialog->Path = dir / "alt";
  }
  void TearDown() override { Application->Reset(); }
  ov::test::ScratchFolder dir;
  ov::ScopedScriptedDriver driver;
  TPropertys_Form* dialog;
};

TEST_F(PropertysFormTest, ModesRelabellingAndCentredPosition) {
  struct Case {
    int mode;
    bool group;
    bool folderEnabled, nameEnabled;
    const char* frame;
    std::string folder;
  };
  // The folder can be edited only for a favourite; a group shows it empty even though Path is set.
  // The name is locked for the root alone.
  const Case cases[] = {
      {TPropertys_Form::kNewFavourite, false, true, true, "Favorit", dir / "alt"},
      {TPropertys_Form::kRoot, true, false, false, "Gruppe", ""},
      {TPropertys_Form::kEdit, true, false, true, "Gruppe", ""},
      {TPropertys_Form::kEdit, false, true, true, "Favorit", dir / "alt"},
  };
  for (const Case& c : cases) {
    auto* d = new TPropertys_Form(Application);
    d->MsgFile = dir / "texte.msg";
    d->MsgFileSection = "Props";
    d->Mode = c.mode;
    d->IsGroup = c.group;
    d->FavorName = "Daten";
    d->Path = dir / "alt";
    // The checks run while the dialog is open, after it has loaded its texts and applied its mode.
    // The case is captured by reference, which holds because ShowModal ends within the same pass
    // of the loop.
    d->OnActivate = [&, d](TObject*) {
      EXPECT_EQ(d->Caption(), "Eigenschaften");
      EXPECT_EQ(d->Edit_ConnectPath->Enabled(), c.folderEnabled) << c.mode;
      EXPECT_EQ(d->Button_Browse->Enabled(), c.folderEnabled) << c.mode;
      EXPECT_EQ(d->Edit_FavorName->Enabled(), c.nameEnabled) << c.mode;
      EXPECT_EQ(d->GroupBox_Favor->Caption(), c.frame) << c.mode;
      EXPECT_EQ(d->Edit_ConnectPath->Text(), c.folder) << c.mode;
      EXPECT_EQ(d->Edit_FavorName->Text(), "Daten");
      EXPECT_FALSE(d->Button_TakeIt->Enabled());
      // 1920 x 1080 screen, 401 x 291 dialog: the halves go to the even side.
      EXPECT_EQ(d->Left(), 760);
      // (1080 - 291) / 2 = 394.5 goes down to the even 394, while (1920 - 401) / 2 = 759.5 goes up
      // to 760.
      EXPECT_EQ(d->Top(), 394);
    };
    driver->click("Button_OK");
    EXPECT_EQ(d->ShowModal(), mrOk);
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "container.ini")) << "a missing settings file is not created";
  EXPECT_EQ(TPropertys_Form::centred(1920, 400), 760);
  // (1081 - 290) / 2 = 395.5, which goes up to the even 396; the case before it has no half to
  // round.
  EXPECT_EQ(TPropertys_Form::centred(1081, 290), 396);
}

TEST_F(PropertysFormTest, StoredPositionIsUsedOnlyWhenBothAreSetAndIsWrittenBack) {
  // A Left of -1 counts as not set, so the valid Top of 100 is dropped as well and the dialog is
  // centred.
  writeBytes(dir / "container.ini", "; Container\r\n[Favoriten]\r\nPropertyTop=100\r\nPropertyLeft=-1\r\n");
  driver->click("Close");
  dialog->ShowModal();
  EXPECT_EQ(dialog->Left(), 760);
  // Closing writes the position used back into the two entries and leaves the comment line as it
  // was.
  EXPECT_EQ(readBytes(dir / "container.ini"),
            "; Container\r\n[Favoriten]\r\nPropertyTop=394\r\nPropertyLeft=760\r\n");
  writeBytes(dir / "container.ini", "[Favoriten]\r\nPropertyTop=100\r\nPropertyLeft=50\r\n");
  driver->click("Cancel");
  // The same dialog shown again reads the changed file, so the position is looked up at each
  // showing.
  dialog->ShowModal();
  EXPECT_EQ(dialog->Top(), 100);
  EXPECT_EQ(dialog->Left(), 50);
}

TEST_F(PropertysFormTest, AcceptanceRulesKeepTheDialogOpenUntilValid) {
  driver->set("Edit_FavorName", "");
  driver->click("Button_OK");
  driver->box(IDOK);
  driver->click("Close");  // the close box does not close it either
  driver->set("Edit_FavorName", "Projekte");
  driver->set("Edit_ConnectPath", dir / "fehlt");
  driver->click("Button_TakeIt");
  driver->box(IDOK);
  driver->set("Edit_ConnectPath", dir / "neu");
  driver->click("Button_OK");
  EXPECT_EQ(dialog->ShowModal(), mrOk);
  EXPECT_EQ(dialog->FavorName, "Projekte");
  // Neither the empty name nor the missing folder got this far; only the values of the last, valid
  // attempt are stored.
  EXPECT_EQ(dialog->Path, dir / "neu");
  const auto boxes = ov::transcript().texts(ov::TranscriptKind::MessageBox);
  ASSERT_EQ(boxes.size(), 4u);
  EXPECT_EQ(boxes[0], "Eigenschaften: Kein Name [OK] (warning)");
  EXPECT_EQ(boxes[2], "Eigenschaften: Ordner fehlt [OK] (warning)");
}

// A name that the favourites files would read back otherwise is refused as
// an empty one is. The close box closes the dialog like Cancel, but not
// after a refused acceptance.
TEST_F(PropertysFormTest, ANameBeginningWithABlankIsRefused) {
  driver->closeBox();
  EXPECT_EQ(dialog->ShowModal(), mrCancel);
  driver->set("Edit_FavorName", " Projekte");
  driver->click("Button_OK");
  driver->box(IDOK);
  driver->closeBox();
  // Needed to end the dialog: after the refusal the close box leaves it open, but the Cancel
  // button still works.
  driver->click("Button_Cancel");
  EXPECT_EQ(dialog->ShowModal(), mrCancel);
  EXPECT_EQ(dialog->FavorName, "Daten");
  const auto boxes = ov::transcript().texts(ov::TranscriptKind::MessageBox);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0], "Eigenschaften: X_MsgNameNotStorable [OK] (warning)");
}

TEST_F(PropertysFormTest, CancelGivesBackTheNameButKeepsAnAcceptedPath) {
  driver->set("Edit_FavorName", "Anders");
  driver->click("Button_Browse");
  // Answers the folder dialog that Browse opens.
  driver->file(dir / "neu");
  // Accepts name and folder without closing. Cancel then takes back the name but not the folder.
  driver->click("Button_TakeIt");
  driver->click("Button_Cancel");
  EXPECT_EQ(dialog->ShowModal(), mrCancel);
  EXPECT_EQ(dialog->FavorName, "Daten");
  EXPECT_EQ(dialog->Path, dir / "neu");
  // The edit field shows the old folder again, although Path keeps the new one.
  EXPECT_EQ(dialog->Edit_ConnectPath->Text(), dir / "alt");
}

}  // namespace
