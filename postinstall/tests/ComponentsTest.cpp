/*
 * Tests the file search, the folder browser and the form relabelling against real scratch folders
 * and a scripted user. An answer for a box or browser is queued on the driver before the call that
 * opens it, and what was shown is read afterwards from the transcript. Where a test ends with
 * pending() at 0, it proves that the queued answers were used and that the calls expected to show
 * nothing took none.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/base/ScriptedDriver.h"
#include "platform/base/Transcript.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/Menu.h"
#include "platform/vcl/Utilities.h"
#include "platform/win/FileSystem.h"
#include "platform/win/MessageBox.h"
#include "postinstall/FindFile.h"
#include "postinstall/PathDialog.h"
#include "postinstall/TextFuerForm.h"
#include "testing/TestSupport.h"

namespace {

using ov::test::writeBytes;

// Reduces full paths to their file names, so the expected lists do not depend on the scratch
// folder; the order is kept, as the tests check it too.
std::vector<std::string> names(const TStringList& list) {
  std::vector<std::string> out;
  for (int i = 0; i < list.Count(); ++i) out.push_back(ExtractFileName(list[i]));
  return out;
}

class FindFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* folder : {"top/eins", "top/zwei/tief", "top/versteckt", "top/archiv"})
      std::filesystem::create_directories(dir / folder);
    for (const char* file : {"top/datei.txt", "top/eins/a.txt", "top/zwei/tief/b.txt", "top/versteckt/c.txt",
                             "top/archiv/d.txt", "top/geheim.txt"})
      writeBytes(dir / file, "x");
    // One attribute sets each of these three apart: a hidden folder, an archive folder and a
    // system file. The other entries stay plain for comparison.
    SetFileAttributes((dir / "top/versteckt").c_str(), FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN);
    SetFileAttributes((dir / "top/archiv").c_str(), FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_ARCHIVE);
    SetFileAttributes((dir / "top/geheim.txt").c_str(), FILE_ATTRIBUTE_SYSTEM);
  }
  ov::test::ScratchFolder dir;
};

TEST_F(FindFileTest, ListsByAttributeAndMask) {
  TFindFile find(nullptr);
  find.SetPath(dir / "top");
  EXPECT_EQ(find.Path(), dir / "top/");

  find.FileAttr = {ffaDirectory};
  EXPECT_EQ(names(find.Execute()),
            (std::vector<std::string>{".", "..", "archiv", "datei.txt", "eins", "zwei"}))
      << "files and plain folders, no hidden or system entry";
  find.FileAttr = {ffaAnyFile};
  EXPECT_EQ(names(find.Execute()), (std::vector<std::string>{".", "..", "archiv", "datei.txt", "eins",
                                                             "geheim.txt", "versteckt", "zwei"}));
  // datei.txt is listed although it is not read-only, so FileAttr names what is admitted besides
  // plain files; the system file stays out.
  find.FileAttr = {ffaReadOnly};
  find.FileMask = "*.txt";
  EXPECT_EQ(names(find.Execute()), (std::vector<std::string>{"datei.txt"}));
  EXPECT_EQ(find.Execute().Count(), 1) << "the list is emptied by every call";
}

TEST_F(FindFileTest, DescendsOnlyIntoPlainFolders) {
  TFindFile find(nullptr);
  find.SetPath(dir / "top/");
  find.FileMask = "*.txt";
  find.InSubFolders = true;
  // zwei holds no match itself but is still searched, which brings b.txt from zwei/tief.
  // geheim.txt appears although FileAttr was not set here, so the default admits system files.
  EXPECT_EQ(names(find.Execute()), (std::vector<std::string>{"datei.txt", "geheim.txt", "a.txt", "b.txt"}))
      << "a folder's own matches first; the hidden and the archive folder are not searched";
}

TEST_F(FindFileTest, PathSetterKeepsOrAddsTheBackslash) {
  TFindFile find(nullptr);
  find.SetPath("C:\\Daten");
  EXPECT_EQ(find.Path(), "C:\\Daten\\");
  find.SetPath("");
  EXPECT_EQ(find.Path(), "C:\\Daten\\");
  find.SetPath("C:\\Daten\\");
  EXPECT_EQ(find.Path(), "C:\\Daten\\");
}

class PathDialogTest : public ::testing::Test {
 protected:
  // Runs before the members are destroyed, so the application is reset while the scripted driver
  // still stands.
  void TearDown() override { Application->Reset(); }
  ov::ScopedScriptedDriver driver;
  ov::test::ScratchFolder dir;
};

TEST_F(PathDialogTest, PreselectsWithoutTrailingBackslashAndReportsTheChoice) {
  auto* form = new TForm(Application);
  TPathDialog dialog(form);
  dialog.Title = "Ordner:";
  dialog.ShowStatus = true;
  dialog.SetStatusText("Status");
  // The browser is not open yet, so these calls only store; the last value, "C:", is what the
  // browser must start at.
  dialog.SetDirectory("C:\\Daten\\");
  EXPECT_EQ(dialog.Directory(), "C:\\Daten");
  dialog.SetDirectory("C:\\");
  EXPECT_EQ(dialog.Directory(), "C:");
  int shows = 0;
  std::string selected;
  // OnShow runs inside Execute, the only time at which Handle is set.
  dialog.OnShow = [&](TObject*) {
    ++shows;
    EXPECT_NE(dialog.Handle(), nullptr);
  };
  dialog.OnSelect = [&](TObject*, const std::string& path) { selected = path; };
  driver->file(dir.path());
  ASSERT_TRUE(dialog.Execute());
  EXPECT_TRUE(ov::transcript().contains(ov::TranscriptKind::FileDialog, "\"Ordner:\" at \"C:\""));
  EXPECT_EQ(dialog.Directory(), dir.path());
  EXPECT_EQ(selected, dir.path());
  EXPECT_EQ(shows, 1);
  EXPECT_EQ(dialog.Handle(), nullptr);

  driver->cancelFile();
  EXPECT_FALSE(dialog.Execute());
  EXPECT_EQ(dialog.Directory(), dir.path());
}

TEST_F(PathDialogTest, HandlerFailuresAreShownAndWithoutAWindowOwnerNothingOpens) {
  auto* form = new TForm(Application);
  TPathDialog dialog(form);
  dialog.OnShow = [](TObject*) { throw Exception("kaputt"); };
  // The error box opens while the browser is still up, so one Execute needs two answers.
  driver->box(IDOK);
  driver->file(dir.path());
  // The callback catches the handler's exception, so the folder is still chosen and returned.
  EXPECT_TRUE(dialog.Execute());
  EXPECT_TRUE(ov::transcript().contains(ov::TranscriptKind::MessageBox, "kaputt"));

  TPathDialog orphan(nullptr);
  EXPECT_FALSE(orphan.Execute());
  // A null owner and an owner that is no window control fail the same cast in Execute.
  TComponent plain(nullptr);
  TPathDialog notAWindow(&plain);
  EXPECT_FALSE(notAWindow.Execute());
  EXPECT_EQ(driver->pending(), 0u);
}

// A small form to relabel: texts with blanks, items, two equal captions.
class SampleForm : public TForm {
 public:
  explicit SampleForm(TComponent* owner) : TForm(owner) {
    // The name must be set before the relabeller is made, because its constructor derives the file
    // name and the section from the owner's name.
    SetName("SampleForm");
    SetCaption("Titel");
    relabel = MakeComponent<TTextFuerForm>(this, "Relabel");
    quit = MakeComponent<TButton>(this, "Quit");
    quit->SetCaption("  Verlassen ");
    quit->SetHint("Programm beenden");
    bit = MakeComponent<TBitBtn>(this, "Bit");
    bit->SetCaption("Verlassen");
    combo = MakeComponent<TComboBox>(this, "Combo");
    // The two items differ only in their blanks, to show that items are matched without trimming.
    combo->Items().Add(" Verlassen ");
    combo->Items().Add("Verlassen");
    blank = MakeComponent<TLabel>(this, "Blank");
    blank->SetCaption("   ");
    group = MakeComponent<TRadioGroup>(this, "Group");
    group->SetCaption("A");
    group->Items().Add("A");
    speed = MakeComponent<TSpeedButton>(this, "Speed");
    speed->SetCaption("Verlassen");
    speed->SetHint("Verlassen");
    item = MakeComponent<TMenuItem>(this, "Item");
    item->Caption = "A";
    grid = MakeComponent<TDBGrid>(this, "Grid");
    grid->Columns().push_back(TColumn{{" A "}});
    dbCheck = MakeComponent<TDBCheckBox>(this, "DbCheck");
    dbCheck->SetCaption("A");
    memo = MakeComponent<TMemo>(this, "Memo");
    memo->SetText("A");
  }
  TTextFuerForm* relabel;
  TButton* quit;
  TBitBtn* bit;
  TComboBox* combo;
  TLabel* blank;
  TRadioGroup* group;
  TSpeedButton* speed;
  TMenuItem* item;
  TDBGrid* grid;
  TDBCheckBox* dbCheck;
  TMemo* memo;
};

class TextFuerFormTest : public ::testing::Test {
 protected:
  void TearDown() override { Application->Reset(); }
  ov::ScopedScriptedDriver driver;
  ov::test::ScratchFolder dir;
};

TEST_F(TextFuerFormTest, DefaultsAndPathProperties) {
  auto* form = new SampleForm(Application);
  EXPECT_EQ(form->relabel->IniFileName(), "SampleForm.msg");
  EXPECT_EQ(form->relabel->TextSection, "SampleForm");
  EXPECT_EQ(form->relabel->IniPfad(), ExtractFilePath(Application->ExeName()));
  // With neither an owner nor a name of its own, the last fallback applies.
  TTextFuerForm loose(nullptr);
  EXPECT_EQ(loose.IniFileName(), "captions.msg");
  EXPECT_EQ(loose.TextSection, "captions");

  form->relabel->SetIniFilePath("C:\\OV\\texte.msg");
  EXPECT_EQ(form->relabel->IniPfad(), "C:\\OV\\");
  EXPECT_EQ(form->relabel->IniFileName(), "texte.msg");
  form->relabel->SetIniFileName("andere.msg");
  EXPECT_EQ(form->relabel->IniFilePath(), "C:\\OV\\andere.msg");
  form->relabel->SetIniPfad("D:\\");
  EXPECT_EQ(form->relabel->IniFilePath(), "D:\\andere.msg");
}

TEST_F(TextFuerFormTest, ReplacesTextsByTheirTrimmedKeys) {
  // A=B and B=C form a chain, so a text mapped twice in one run would show as C instead of B.
  writeBytes(dir / "texte.msg",
             "[SampleForm]\r\nVerlassen=Quit\r\nProgramm beenden=Exit the program\r\nA=B\r\nB=C\r\n"
             "Titel=Title\r\n");
  auto* form = new SampleForm(Application);
  form->relabel->SetIniFilePath(dir / "texte.msg");
  ASSERT_TRUE(form->relabel->Execute());
  EXPECT_EQ(form->Caption(), "Title");
  EXPECT_EQ(form->quit->Caption(), "Quit") << "found under the trimmed key";
  EXPECT_EQ(form->quit->Hint(), "Exit the program");
  EXPECT_EQ(form->bit->Caption(), "Quit") << "two controls with one caption get one replacement";
  EXPECT_EQ(form->combo->Items()[0], " Verlassen ") << "items are looked up untrimmed";
  EXPECT_EQ(form->combo->Items()[1], "Quit");
  EXPECT_EQ(form->blank->Caption(), "   ");
  EXPECT_EQ(form->speed->Caption(), "Verlassen") << "a speed button keeps its caption";
  EXPECT_EQ(form->speed->Hint(), "Quit") << "but its hint is a control's";
  EXPECT_EQ(form->group->Caption(), "B");
  EXPECT_EQ(form->group->Items()[0], "B");
  EXPECT_EQ(form->item->Caption, "B");
  EXPECT_EQ(form->grid->Columns()[0].Title.Caption, "B");
  EXPECT_EQ(form->dbCheck->Caption(), "B") << "replaced once, not as a check box as well";
  EXPECT_EQ(form->memo->Text(), "A\r\n") << "a memo is no edit";

  // The controls that read B now lead to C; Quit is no key and stays.
  ASSERT_TRUE(form->relabel->Execute());
  EXPECT_EQ(form->group->Caption(), "C") << "a second run maps the new texts again";
  EXPECT_EQ(form->item->Caption, "C");
}

TEST_F(TextFuerFormTest, FailuresAreShownAndChangeNothing) {
  // Verlassen has an entry, but in another section, so a lookup outside TextSection would show at
  // the end.
  writeBytes(dir / "texte.msg", "[Other]\r\nVerlassen=Quit\r\n");
  auto* form = new SampleForm(Application);
  form->relabel->SetIniFilePath(dir / "texte.msg");
  driver->box(IDOK);
  EXPECT_FALSE(form->relabel->Execute());
  EXPECT_TRUE(ov::transcript().contains(ov::TranscriptKind::MessageBox,
                                        "Section SampleForm does not exist in " + dir / "texte.msg"));
  form->relabel->SetIniFileName("fehlt.msg");
  driver->box(IDOK);
  EXPECT_FALSE(form->relabel->Execute());
  EXPECT_TRUE(
      ov::transcript().contains(ov::TranscriptKind::MessageBox, "Cannot access: " + dir / "fehlt.msg"));
  EXPECT_EQ(form->bit->Caption(), "Verlassen");

  // The owner is checked before the file, so this box is about the owner and not about a missing
  // captions.msg.
  TComponent plain(nullptr);
  TTextFuerForm orphan(&plain);
  driver->box(IDOK);
  EXPECT_FALSE(orphan.Execute());
  EXPECT_TRUE(ov::transcript().contains(ov::TranscriptKind::MessageBox, "Owner is not TWinControl!"));
  EXPECT_EQ(driver->pending(), 0u);
}

}  // namespace
