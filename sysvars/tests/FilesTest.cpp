// The description file's error entries line by line, and a personal list
// written and read back into another drawing's model.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "framework/tests/TestSupport.h"
#include "platform/cad/ads/SysVars.h"
#include "sysvars/DescriptionFile.h"
#include "sysvars/EnvReportTexts.h"
#include "sysvars/SysVarModel.h"
#include "sysvars/UserVarList.h"

namespace {

// Exercises the reading of a description file and the saving and reloading of a personal list,
// with real files in a scratch folder and a variable table of its own. SetUp has to come first:
// refreshed values are read from the current table, and the expected entries are built from the
// loaded message texts. load() writes its text to disk and reads it into list_, after which the
// tests look at the records, the returned entries and the recorded boxes. list_ is the same object
// for several loads within one test.
class FilesTest : public testing::Test {
 protected:
  void SetUp() override {
    ov::setCurrentSysVars(&table_);
    loadEnvReportTexts(std::string(OV_SYSVARS_DIR) + "/EnvReport.msg", "EnvReport");
  }
  void TearDown() override {
    // The current table is a member of this fixture, so it is taken out of use before the member
    // is destroyed. The user variables are reset as well, so that no test sees those of another.
    ov::setCurrentSysVars(nullptr);
    ov::resetUserSysVars();
  }
  std::vector<std::string> load(const std::string& text) {
    ov::test::writeBytes(folder_ / "test.avl", text);
    list_.descriptionFolder = folder_.path() + "/";
    list_.descriptionName = "test.avl";
    std::vector<std::string> errors;
    // The result is 1 even if lines were faulty or the reading broke off at one of them. A file
    // that cannot be read at all gives 0, so those cases call the loader directly instead of using
    // load().
    EXPECT_EQ(loadSysVarDescriptions(list_, errors), 1);
    return errors;
  }
  ov::test::ScratchFolder folder_;
  ov::SysVarTable table_;
  SysVarList list_;
};

TEST_F(FilesTest, EachFaultyLineGivesItsEntryAndTheReadingGoesOn) {
  ov::test::ScopedRecordingDriver driver;
  const std::vector<std::string> errors = load(
      "; Kommentar\r\n"
      "0#Allgemein#5\r\n"
      "4#lunits#+-#Einheiten\r\n"
      "4#LUPREC#++#Genauigkeit ;; Anmerkung\r\n"
      "4#LUPREC#++#Text#Mehr\r\n"
      "4#LUPREC\r\n"
      "4#ANGDIR#+\r\n"
      "4#ANGDIR#+x#Text\r\n"
      "0#Allgemein#0\r\n"
      "1#Allgemein#2\r\n"
      "0##6\r\n"
      "0#Allgemein#6\r\n"
      "0#Anderes#5\r\n"
      "4# LUNITS #+-#x\n"
      "4#AUNITS#++x#Winkel\n"
      "4#lupreC#x+#doppelt und falsch\n");
  const std::vector<std::string> expected = {
      etx("TxSysLoadError2") + " 5   : 4#LUPREC#++#Text#Mehr",
      etx("TxSysLoadError1") + " 6   : 4#LUPREC",
      etx("TxSysLoadError3") + " 7   : 4#ANGDIR#+",  // three fields make a topic line
      etx("TxSysLoadError4") + " 8   : 4#ANGDIR#+x#Text",
      etx("TxSysLoadError3") + " 9   : 0#Allgemein#0",
      etx("TxSysLoadError3") + " 10  : 1#Allgemein#2",
      etx("TxSysLoadError7") + " 11  : 0##6",
      etx("TxSysLoadError9") + " 12  : 0#Allgemein#6",
      etx("TxSysLoadError8") + " 13  : 0#Anderes#5",
      etx("TxSysLoadError5") + " 14  : 4# LUNITS #+-#x",
      etx("TxSysLoadError5") + " 16  : 4#lupreC#x+#doppelt und falsch",  // the duplicate before the flags
  };
  EXPECT_EQ(errors, expected);
  ASSERT_EQ(list_.records().size(), 3u);
  // Records are kept sorted by name: AUNITS comes first although its line was read after the two
  // others.
  EXPECT_EQ(list_.records()[0]->name, "AUNITS");
  // The text from ";;" on is cut off together with the blank before it, and the refused duplicates
  // leave the first description as it was.
  EXPECT_EQ(list_.recordNamed("LUPREC")->description, "Genauigkeit");
  EXPECT_TRUE(list_.recordNamed("LUPREC")->has(sysvarflag::DrawingSpecific));
  EXPECT_TRUE(driver->boxes.empty());
}

TEST_F(FilesTest, AFileWithoutVariablesWarnsAndAMissingOneIsAnErrorBox) {
  ov::test::ScopedRecordingDriver driver;
  driver->box(IDOK);
  const std::vector<std::string> errors = load("0#Allgemein#5\r\n");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(etx("TxNoAcadVar")), std::string::npos);
  list_.descriptionName = "missing.avl";
  driver->box(IDOK);
  std::vector<std::string> none;
  EXPECT_EQ(loadSysVarDescriptions(list_, none), 0);
  EXPECT_TRUE(none.empty());
  // One box comes from the load without variables, the other from the missing file, which adds no
  // entry to the errors.
  ASSERT_EQ(driver->boxes.size(), 2u);
  EXPECT_NE(driver->boxes[1].text.find("missing.avl  kann nicht geladen werden!"), std::string::npos)
      << driver->boxes[1].text;
}

TEST_F(FilesTest, APersonalListReadsBackIntoAnotherModel) {
  // TEXTSIZE never gets a new value, so it does not join the personal list and must be absent from
  // the saved file.
  for (const char* name : {"LUPREC", "HPNAME", "LASTPOINT", "TEXTSIZE"})
    list_.addSysVarRecord("1", name, "++", "", 1);
  list_.refreshAllCurrentValues();
  list_.separator = ',';
  list_.recordNamed("LUPREC")->enterNewValue(list_, "2");
  list_.recordNamed("HPNAME")->enterNewValue(list_, "NET");
  list_.recordNamed("LASTPOINT")->enterNewValue(list_, "1,2,3");
  ASSERT_TRUE(saveUserVarList(list_, folder_.path() + "/", "mine.var", UserListChoice::InUserList));
  // Lines are sorted by name, the name is filled up to 25 columns before the "#", and the point is
  // written with the model's separator, here a comma.
  EXPECT_EQ(ov::test::readBytes(folder_ / "mine.var"),
            "HPNAME                   #\"NET\"\r\n"
            "LASTPOINT                #1.0000,2.0000,3.0000\r\n"
            "LUPREC                   #2\r\n");

  SysVarList other;
  for (const char* name : {"LUPREC", "HPNAME", "LASTPOINT"}) other.addSysVarRecord("1", name, "-+", "", 1);
  other.refreshAllCurrentValues();
  other.listFolder = folder_.path() + "/";
  other.listName = "mine.var";
  ov::test::writeBytes(folder_ / "mine.var",
                       ov::test::readBytes(folder_ / "mine.var") + "UNKNOWN#1\r\n; x\r\n");
  std::vector<std::string> errors;
  EXPECT_EQ(loadUserVarList(other, errors), 2);  // one name without a record
  EXPECT_EQ(other.recordNamed("LUPREC")->newText, "2");
  EXPECT_EQ(other.recordNamed("HPNAME")->newText, "\"NET\"");
  // The second model keeps its default separator, so the point saved with commas is split and
  // written anew with blanks.
  EXPECT_EQ(other.recordNamed("LASTPOINT")->newText, "1.0000 2.0000 3.0000");
  EXPECT_TRUE(other.recordNamed("LUPREC")->has(sysvarflag::InUserList));  // read-only records take it too
}

TEST_F(FilesTest, FailingReadsAndWritesStopWithABoxAndKeepWhatWasDone) {
  ov::test::ScopedRecordingDriver driver;
  driver->box(IDOK).box(IDOK).box(IDOK);
  // A folder in place of the description file fails at the first read.
  ASSERT_EQ(::mkdir((folder_ / "folder.avl").c_str(), 0755), 0);
  list_.descriptionFolder = folder_.path() + "/";
  list_.descriptionName = "folder.avl";
  std::vector<std::string> errors;
  EXPECT_EQ(loadSysVarDescriptions(list_, errors), 0);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "Fataler I/O-Fehler beim Lesen von 'folder.avl'.");
  // A line longer than a line may be ends the reading with its entry.
  load("4#LUPREC#++#x\r\n" + std::string(40000, 'x') + "\r\n4#LUNITS#++#y\r\n");
  // The record read before the overlong line stays, and the line after it is not reached.
  EXPECT_TRUE(list_.findSysVarRecord("LUPREC"));
  EXPECT_FALSE(list_.findSysVarRecord("LUNITS"));
  // A full disk: the box names the file; the lines before stay.
  for (const auto& r : list_.records()) r->set(sysvarflag::InUserList);
  list_.addSysVarRecord("1", "LUNITS", "++", "", 1);
  list_.refreshAllCurrentValues();
  list_.recordNamed("LUNITS")->set(sysvarflag::InUserList);
  {
    // The first line takes 25 + 1 + 1 + 2 = 29 bytes and fits into 30, so the failure falls into
    // the second one. The limit lives only in this block and covers the save alone.
    ov::test::FileSizeLimit limit(30);
    EXPECT_FALSE(saveUserVarList(list_, folder_.path() + "/", "full.var", UserListChoice::InUserList));
  }
  // Only the start is compared, since a byte of the next line may still have been written. LUNITS
  // was given no new value, so the 2 is the one read from the table.
  EXPECT_EQ(ov::test::readBytes(folder_ / "full.var").rfind("LUNITS                   #2\r\n", 0), 0u);
  ASSERT_FALSE(driver->boxes.empty());
  EXPECT_EQ(driver->boxes.back().text, "Fataler I/O-Fehler beim Schreiben von 'full.var'.Abbruch");
}

}  // namespace
