/*
 * Tests the post-installation form on a real folder tree: which paths of the list file it accepts,
 * what it renames and copies, what it reports and how it lays itself out. The fixture fixes the
 * clock and the time zone, since backup names carry the local time. The usual course is to queue
 * answers on the driver, call show to build the lists, press the button that performs them and
 * then check the disk and the box texts from the transcript.
 */
#include "postinstall/FormInst.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>

#include "platform/base/ScriptedDriver.h"
#include "platform/base/Services.h"
#include "platform/base/Transcript.h"
#include "platform/win/MessageBox.h"
#include "postinstall/tests/PostInstallTree.h"

namespace {

using namespace std::chrono;

class FormInstTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The transcript is shared, and boxes() reads all of it, so texts left by an earlier test
    // would shift the indexes.
    ov::transcript().clear();
    // 5 March 2007, 09:04:03 local time.
    ov::services().setUtcOffsetMinutes(60);
    // 08:04:03 UTC plus 60 minutes gives 09:04:03, hence the stamp 20070305090403 in the expected
    // backup names.
    ov::services().setFixedTime(sys_days{year{2007} / 3 / 5} + hours{8} + minutes{4} + seconds{3});
  }
  void TearDown() override {
    Application->Reset();
    ov::services().reset();
  }
  // Shows the form and lets the posted message build the lists.
  TFormInst* show(const std::string& program) {
    auto* form = new TFormInst(Application, program);
    form->Show();
    Application->ProcessMessages();
    return form;
  }
  // The tests count two texts for a box: one box gives a size of 2, three boxes give 6 with their
  // messages at 0, 2 and 4.
  std::vector<std::string> boxes() const { return ov::transcript().texts(ov::TranscriptKind::MessageBox); }

  ov::ScopedScriptedDriver driver;
  ov::test::PostInstallTree tree;
};

TEST_F(FormInstTest, BuildsBothListsInsideTheTreeAndNamesTheLinesThatLeaveIt) {
  driver->box(IDOK);
  TFormInst* form = show(tree.program());
  EXPECT_EQ(form->Width(), 300);
  EXPECT_EQ(form->Height(), 460);
  EXPECT_EQ(form->ProductRoot(), tree.root());
  EXPECT_EQ(form->DeleteList().Text(), tree.root() + "a/x.txt\r\n" + tree.root() + "b/2/y.txt\r\n");
  EXPECT_EQ(form->CopyList().Text(), tree.root() + "a/z.ini=" + tree.root() + "z.ini\r\n" + tree.root() +
                                         "b/z.ini=" + tree.root() + "z.ini\r\n");
  EXPECT_EQ(form->ListBoxLoeschen->Items().Count(), 2);
  // Both list boxes run in step: index 1 in each is one copy, here z.ini to b/z.ini, which
  // CopyList holds as target=source.
  EXPECT_EQ(form->ListBoxKopierenVon->Items()[1], tree.root() + "z.ini");
  EXPECT_EQ(form->ListBoxKopierenNach->Items()[1], tree.root() + "b/z.ini");
  ASSERT_EQ(boxes().size(), 2u);
  EXPECT_EQ(
      boxes()[0],
      "Installations-Datenabgleich: Diese Zeilen der Listendatei zeigen aus dem Stammverzeichnis oder dem "
      "Programmverzeichnis hinaus und werden übergangen:\n..\\outside.txt\n..\\victim.txt=z.ini\n"
      "a\\x.txt=..\\secret.txt [OK] (warning)");
}

TEST_F(FormInstTest, PerformsBackupsAndCopiesAndRepeatsTheSamePaths) {
  driver->box(IDOK);
  TFormInst* form = show(tree.program());
  // These answers are only queued; runDialog plays them in this order, each press of ButtonOk
  // followed by the box that reports its result.
  driver->click("ButtonOk");
  driver->box(IDOK);
  driver->click("ButtonOk");
  driver->box(IDOK);
  driver->click("ButtonAbbruch");
  ov::driver().runDialog(*form);

  EXPECT_TRUE(tree.exists("tree/a/x_bak20070305090403.txt"));
  EXPECT_TRUE(tree.exists("tree/b/2/y_bak20070305090403.txt"));
  EXPECT_FALSE(tree.exists("tree/a/x.txt"));
  EXPECT_TRUE(tree.exists("tree/b/3/y.txt")) << "a hidden subfolder is no candidate";
  EXPECT_EQ(ov::test::readBytes(tree.dir / "tree/a/z.ini"), "tree/z.ini");
  EXPECT_EQ(ov::test::readBytes(tree.dir / "tree/b/z.ini"), "tree/z.ini");
  EXPECT_FALSE(tree.exists("tree/versteckt/z.ini"));
  EXPECT_FALSE(tree.exists("tree/neu"));
  for (const char* name : {"outside.txt", "victim.txt", "secret.txt"})
    EXPECT_EQ(ov::test::readBytes(tree.dir / name), name) << name;

  const auto all = boxes();
  ASSERT_EQ(all.size(), 6u);
  EXPECT_EQ(all[2], "Installations-Datenabgleich: Vorgang beendet! [OK] (warning)");
  // The second run repeats the same renames, which now fail and are named.
  EXPECT_EQ(all[4],
            "Installations-Datenabgleich: Vorgang beendet!\n\n2 Dateioperation(en) fehlgeschlagen:\n"
            "Lösche... " +
                tree.root() + "a/x.txt\nLösche... " + tree.root() + "b/2/y.txt [OK] (warning)");
  // The copies succeeded again over their earlier targets, so only the two renames failed; that is
  // enough to keep the status line from turning lime.
  EXPECT_NE(form->LabelDateiAction->Color(), clLime);
}

// Every file beside the tree with its content, to show that nothing there
// was read into the tree, written, renamed or removed.
std::map<std::string, std::string> filesBeside(const ov::test::ScratchFolder& dir) {
  std::map<std::string, std::string> files;
  // A folder is recorded too, so an added or removed empty one shows in the comparison. Links to
  // folders are not followed.
  for (const char* folder : {"outside", "TREE"})
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir / folder))
      files[e.path().string()] = e.is_regular_file() ? ov::test::readBytes(e.path().string()) : "<folder>";
  return files;
}

TEST_F(FormInstTest, LinksCaseVariantsAndDotsNeverLeadOutOfTheTree) {
  namespace fs = std::filesystem;
  // The expected lists are built on the root with its links resolved, because the scratch folder
  // may itself lie behind one.
  const std::string realRoot = fs::canonical(tree.dir / "tree").string() + "/";
  for (const char* folder : {"outside/sub", "outside/a/sub", "TREE", "tree/a/sub"})
    fs::create_directories(tree.dir / folder);
  // outside/a repeats names from tree/a, so that the link made later leads to files that really
  // exist. TREE differs from tree only in case, so a comparison that ignored case would let it in.
  for (const char* file :
       {"outside/viaLink.txt", "outside/target.txt", "outside/filetarget.txt", "outside/sub/y.txt",
        "outside/a/x.txt", "outside/a/sub/y.txt", "TREE/casevictim.txt", "tree/a/sub/y.txt", "tree/b/z.ini"})
    ov::test::writeBytes(tree.dir / file, file);
  // Relative link targets count from the folder that holds the link, so ../outside is the folder
  // beside the tree. The links cover three routes: a folder, a target file and a source file.
  fs::create_directory_symlink("../outside", tree.dir / "tree/linkdir");
  fs::create_symlink("../outside/filetarget.txt", tree.dir / "tree/linkfile.txt");
  fs::create_symlink("../secret.txt", tree.dir / "tree/srclink.ini");
  // Of the five delete lines, four try to leave the tree: by a link, by "..", by a pattern that
  // also matches below the link, and by an absolute path. The first three copy lines do so by a
  // linked folder, a linked target and a linked source, and the last one is sound.
  ov::test::writeBytes(tree.dir / "tree/Razazuvavudiradu.ini",
                       "[Loeschen]\r\n"
                       "linkdir\\viaLink.txt\r\n"
                       "..\\TREE\\casevictim.txt\r\n"
                       "*\\sub\\y.txt\r\n"
                       "a\\x.txt\r\n" +
                           (tree.dir / "outside/target.txt") +
                           "\r\n"
                           "[Kopieren]\r\n"
                           "linkdir\\target.txt=z.ini\r\n"
                           "linkfile.txt=z.ini\r\n"
                           "a\\x.txt=srclink.ini\r\n"
                           "b\\z.ini=z.ini\r\n");
  const auto before = filesBeside(tree.dir);

  driver->box(IDOK);
  TFormInst* form = show(tree.program());
  EXPECT_EQ(form->DeleteList().Text(), realRoot + "a/sub/y.txt\r\n" + realRoot + "a/x.txt\r\n");
  EXPECT_EQ(form->CopyList().Text(), realRoot + "b/z.ini=" + realRoot + "z.ini\r\n");
  ASSERT_EQ(boxes().size(), 2u);
  EXPECT_EQ(
      boxes()[0],
      "Installations-Datenabgleich: Diese Zeilen der Listendatei zeigen aus dem Stammverzeichnis oder dem "
      "Programmverzeichnis hinaus und werden übergangen:\n" +
          (tree.dir / "outside/target.txt") +
          "\n*\\sub\\y.txt\n..\\TREE\\casevictim.txt\nlinkdir\\viaLink.txt\nlinkdir\\target.txt=z.ini\n"
          "linkfile.txt=z.ini\na\\x.txt=srclink.ini [OK] (warning)");

  // After the lists were built, a folder of the tree is swapped for a link
  // to outside: its entries are checked again and not touched.
  fs::rename(tree.dir / "tree/a", tree.dir / "tree/a_moved");
  // a/x.txt and a/sub/y.txt now resolve to files in outside/a, so the paths in the list are
  // unchanged but what they lead to is not.
  fs::create_directory_symlink("../outside/a", tree.dir / "tree/a");
  driver->box(IDOK);
  form->ButtonOk->Click();
  ASSERT_EQ(boxes().size(), 4u);
  // Both deletions are counted as skipped, not as failed, and the copy to b/z.ini still goes
  // through.
  EXPECT_EQ(boxes()[2],
            "Installations-Datenabgleich: Vorgang beendet!\n\n2 Dateioperation(en) übergangen, da "
            "der Pfad inzwischen aus dem Stammverzeichnis oder dem Programmverzeichnis "
            "hinausführt:\nLösche... " +
                realRoot + "a/sub/y.txt\nLösche... " + realRoot + "a/x.txt [OK] (warning)");
  EXPECT_NE(form->LabelDateiAction->Color(), clLime);

  EXPECT_EQ(filesBeside(tree.dir), before);
  EXPECT_EQ(ov::test::readBytes(tree.dir / "secret.txt"), "secret.txt");
  EXPECT_TRUE(tree.exists("tree/a_moved/x.txt"));
  EXPECT_TRUE(tree.exists("tree/a_moved/sub/y.txt"));
  EXPECT_EQ(ov::test::readBytes(tree.dir / "tree/b/z.ini"), "tree/z.ini") << "the sound line was performed";
}

// A read-only target is refused as the system's copy refuses it, whatever
// the rights of the user who runs the program (also an administrator's):
// it keeps its content and stays read-only, and the final box names it.
TEST_F(FormInstTest, AReadOnlyTargetIsNotOverwritten) {
  ov::test::writeBytes(tree.dir / "tree/Razazuvavudiradu.ini", "[Kopieren]\r\na\\x.txt=z.ini\r\n");
  const std::string target = tree.dir / "tree/a/x.txt";
  ASSERT_TRUE(SetFileAttributes(target.c_str(), FILE_ATTRIBUTE_READONLY));
  // No line of this list leaves the tree, so no box opens while the lists are built; the answer
  // queued next is for the final box, whose message is therefore at 0.
  TFormInst* form = show(tree.program());
  driver->box(IDOK);
  form->ButtonOk->Click();
  EXPECT_EQ(ov::test::readBytes(target), "tree/a/x.txt");
  EXPECT_EQ(GetFileAttributes(target.c_str()), static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
  ASSERT_EQ(boxes().size(), 2u);
  EXPECT_EQ(boxes()[0],
            "Installations-Datenabgleich: Vorgang beendet!\n\n1 Dateioperation(en) fehlgeschlagen:\n"
            "Kopiere... " +
                tree.root() + "z.ini nach " + target + " [OK] (warning)");
}

TEST_F(FormInstTest, StatusLineTurnsLimeAfterTheRenames) {
  ov::test::writeBytes(tree.dir / "tree/Razazuvavudiradu.ini", "[Loeschen]\r\na\\x.txt\r\n");
  TFormInst* form = show(tree.program());
  driver->box(IDOK);
  form->ButtonOk->Click();
  EXPECT_EQ(form->LabelDateiAction->Color(), clLime);
  EXPECT_EQ(form->LabelDateiAction->Caption(), "Vorgang beendet!");
}

TEST_F(FormInstTest, MissingListFileIsReportedOnceAndRootChangesKeepTheLists) {
  driver->box(IDOK);
  // The list file takes its name from the program, so Anders looks for Anders.ini, which the tree
  // does not have.
  TFormInst* form = show(tree.dir / "tree/Anders");
  // One answer was queued and one box is expected, so building again must not report the missing
  // file a second time.
  form->buildDeleteList();
  form->buildCopyList();
  ASSERT_EQ(boxes().size(), 2u);
  EXPECT_EQ(boxes()[0], "Installations-Datenabgleich: Kann Datei nicht finden: " + tree.root() +
                            "Anders.ini [OK] (warning)");
  EXPECT_EQ(form->DeleteList().Count(), 0);

  Free(form);
  driver->box(IDOK);
  form = show(tree.program());
  // The typed folder b becomes the place where the browser opens, and the chosen folder a then
  // replaces it as the root.
  driver->set("EditHORTAVOVerzeichnis", tree.dir / "tree/b");
  driver->click("ButtonSelectOvhv");
  driver->file(tree.dir / "tree/a");
  driver->click("ButtonAbbruch");
  ov::driver().runDialog(*form);
  EXPECT_EQ(form->ProductRoot(), tree.dir / "tree/a");
  EXPECT_EQ(form->EditHORTAVOVerzeichnis->Text(), tree.dir / "tree/a");
  EXPECT_EQ(form->DeleteList().Count(), 2);
  EXPECT_TRUE(ov::transcript().contains(ov::TranscriptKind::FileDialog, "at \"" + tree.dir / "tree/b\""));
}

TEST_F(FormInstTest, LayoutSharesTheListPanelsAndStretchesTheEdit) {
  driver->box(IDOK);
  TFormInst* form = show(tree.program());
  const int third = form->PanelListen->Height() / 3;
  EXPECT_EQ(form->PanelLoeschListe->Height(), third);
  EXPECT_EQ(form->PanelKopierenVon->Height(), third);
  // The same margin is kept right and left: with a panel 290 wide and the edit at 10, the button
  // ends at 280 and the edit ends 10 before the button begins.
  const int right = form->PanelAction->Width() - form->EditHORTAVOVerzeichnis->Left();
  EXPECT_EQ(form->ButtonSelectOvhv->Left() + form->ButtonSelectOvhv->Width(), right);
  EXPECT_EQ(form->EditHORTAVOVerzeichnis->Left() + form->EditHORTAVOVerzeichnis->Width() +
                form->EditHORTAVOVerzeichnis->Left(),
            form->ButtonSelectOvhv->Left());
  EXPECT_EQ(form->ButtonAbbruch->Left() + form->ButtonAbbruch->Width(),
            form->PanelAction->Width() - form->ButtonOk->Left());
  EXPECT_EQ(form->MemoOperationen->Width(),
            form->PanelWarnung->Width() - form->MemoOperationen->Left() - form->Image->Left());
  EXPECT_FALSE(form->LabelTemp->Visible());
  form->SetHeight(600);
  EXPECT_EQ(form->PanelLoeschListe->Height(), form->PanelListen->Height() / 3);
}

TEST(BackupFileNameTest, StampsTheLocalTime) {
  ov::services().setUtcOffsetMinutes(60);
  ov::services().setFixedTime(sys_days{year{2007} / 3 / 5} + hours{8} + minutes{4} + seconds{3});
  // The stamp goes before the extension; a name without one gets it at the end.
  EXPECT_EQ(TFormInst::BackupFileName("C:\\OV2007\\a\\b.dwg"), "C:\\OV2007\\a\\b_bak20070305090403.dwg");
  EXPECT_EQ(TFormInst::BackupFileName("/x/ohne"), "/x/ohne_bak20070305090403");
  ov::services().reset();
}

}  // namespace
