// The variable browser run by the console host from a script; the saved
// drawing, the personal list and the error log are read back.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "testing/TestSupport.h"

namespace {

// Every test gets a folder of its own, but several runs within one test share it: INI file, log
// and in.dxf carry over from run to run, while run.scr is written anew and saved_ holds the last
// result only.
class EnvReportHostTest : public testing::Test {
 protected:
  ov::test::ProgramRun run(const std::string& script) {
    ov::test::writeBytes(home_ / "run.scr", script);
    const ov::test::ProgramRun host =
        ov::test::runProgram("cd " + home_.path() + " && " + std::string(OVHOST_PATH) + " --home " +
                             (home_ / "host") + " --load EnvReport --script " + (home_ / "run.scr") + " -o " +
                             (home_ / "out.dxf") + " " + (home_ / "in.dxf"));
    // A failed run empties saved_, so header cannot report a value left by the run before.
    saved_ = host.status == 0 ? ov::test::readBytes(home_ / "out.dxf") : std::string();
    return host;
  }
  // The value after a header variable's group code in the saved drawing.
  std::string header(const std::string& name) const {
    // The line end after the name keeps a longer name with the same start from matching. The value
    // stands two lines below: $LUPREC, 70, 4 gives 4 once the padding is gone. An absent variable
    // gives an empty text.
    const std::size_t at = saved_.find("$" + name + "\n");
    if (at == std::string::npos) return "";
    std::size_t line = saved_.find('\n', saved_.find('\n', at) + 1) + 1;
    std::string value = saved_.substr(line, saved_.find('\n', line) - line);
    value.erase(0, value.find_first_not_of(' '));
    if (!value.empty() && value.back() == '\r') value.pop_back();
    return value;
  }
  ov::test::ScratchFolder home_;
  std::string saved_;
};

// The script is the one in the examples folder, so a change to that example can break this test.
TEST_F(EnvReportHostTest, FindEditSetAndSaveAPersonalList) {
  const ov::test::ProgramRun host =
      run(ov::test::readBytes(std::string(OV_SYSVARS_DIR) + "/../examples/sysvars/envreport.scr"));
  ASSERT_EQ(host.status, 0) << host.output;
  EXPECT_NE(host.output.find("Einen passenden Eintrag gefunden!"), std::string::npos);
  EXPECT_NE(host.output.find("Eine Variable wurde erfolgreich gesetzt."), std::string::npos);
  EXPECT_EQ(header("LUPREC"), "2");
  // The name is padded to 25 characters: 6 for LUPREC and 19 blanks before the separator.
  EXPECT_EQ(ov::test::readBytes(home_ / "mine.var"), "LUPREC                   #2\r\n");
  // The settings went to the user's INI file and the drawing.
  EXPECT_NE(saved_.find("OVAX_ENVREPORTENVREPORT"), std::string::npos);
}

TEST_F(EnvReportHostTest, ADamagedDescriptionFileIsLoggedAndAWrongValueChangesNothing) {
  ov::test::writeBytes(home_ / "bad.avl",
                       "0#Allgemein#1\r\n1#LUPREC#++#Genauigkeit\r\n1#LUPREC\r\n1#NOSUCH#++#x\r\n");
  ov::test::writeBytes(home_ / "host/user/EnvReport.ini",
                       "[Settings]\r\nAutoCADVarList=" + (home_ / "bad.avl") + "\r\n");
  // The first box asks whether to show the log and is declined. Then 3 is typed and accepted, abc
  // is typed and refused, and the set command follows.
  const ov::test::ProgramRun host = run(
      "OVAX_ENVREP\n@box No\n@click 8035\n@set 1006 luprec\n@click 4\n@box OK\n@click Cancel\n"
      "@set 9004 3\n@key 9004 Return\n@set 9004 abc\n@key 9004 Return\n@click 8045\n@box OK\n@click 8031\n");
  ASSERT_EQ(host.status, 0) << host.output;
  EXPECT_NE(host.output.find("Soll das Fehlerprotokoll angezeigt werden?"), std::string::npos);
  const std::string log = ov::test::readBytes(home_ / "host/user/EnvReport.ERR");
  EXPECT_NE(
      log.find("Fehler beim Laden von bad.avl\r\nFehler 1: zu wenig Argumente in Zeile 3   : 1#LUPREC\r\n"),
      std::string::npos)
      << log;
  EXPECT_NE(log.find("Fehler beim Abfragen der AutoCAD-Variablen:\r\n"
                     "Fehler 6: unbekannter Variablenname in Zeile 4   : NOSUCH\r\n"),
            std::string::npos);
  // ANGBASE is reported because bad.avl does not describe it. The literal breaks after \xFC
  // because the c that follows would be read as one more hexadecimal digit.
  EXPECT_NE(log.find("Nicht ber\xFC"
                     "cksichtigte Variablen der aktuellen AutoCAD-Version\r\n"
                     "Fehler 10: Fehlende Variable: ANGBASE\r\n"),
            std::string::npos)
      << log;
  // Letters for a whole number keep the value typed before.
  EXPECT_NE(host.output.find("Eine Variable wurde erfolgreich gesetzt."), std::string::npos);
  EXPECT_EQ(header("LUPREC"), "3");
}

TEST_F(EnvReportHostTest, ADecimalPointAsDimensionSeparatorNeverSplitsANumber) {
  // The run with an empty script only yields a complete drawing to edit.
  ASSERT_EQ(run("").status, 0);
  std::string drawing = saved_;
  std::erase(drawing, '\r');
  const std::size_t at = drawing.find("$DIMDSEP\n");
  ASSERT_NE(at, std::string::npos);
  const std::size_t value = drawing.find('\n', drawing.find('\n', at) + 1) + 1;
  // Puts 46, the character code of the point, in place of the value two lines below the name; the
  // next run loads the changed drawing as in.dxf.
  drawing.replace(value, drawing.find('\n', value) - value, "46");
  ov::test::writeBytes(home_ / "in.dxf", drawing);

  // The point is set, then the personal list keeps its value text.
  const ov::test::ProgramRun host =
      run("OVAX_ENVREP\n@click 8035\n@set 1006 lastpoint\n@click 4\n@box OK\n@click Cancel\n"
          "@set 9004 1.5,2.5,3\n@key 9004 Return\n@click 8045\n@box OK\n@click 8037\n@click 8030\n@file " +
          (home_ / "point.var") + "\n@click 8031\n");
  ASSERT_EQ(host.status, 0) << host.output;
  EXPECT_EQ(header("DIMDSEP"), "46");
  EXPECT_NE(host.output.find("Eine Variable wurde erfolgreich gesetzt."), std::string::npos) << host.output;
  // Blanks, not commas, part the coordinates in the list, each with four decimals: the typed 3
  // comes back as 3.0000.
  EXPECT_EQ(ov::test::readBytes(home_ / "point.var"), "LASTPOINT                #1.5000 2.5000 3.0000\r\n");
}

TEST_F(EnvReportHostTest, UnreadableOrOutOfRangeNumbersAreRefusedAndNothingIsSet) {
  // Typed into a variable that had no new value.
  for (const char* typed : {"abc", "70000", "nan"}) {
    const ov::test::ProgramRun host =
        run("OVAX_ENVREP\n@click 8035\n@set 1006 luprec\n@click 4\n@box OK\n@click Cancel\n"
            "@set 9004 " +
            std::string(typed) + "\n@key 9004 Return\n@click 8045\n@box OK\n@click 8031\n");
    ASSERT_EQ(host.status, 0) << host.output;
    // SetMarkedVariables joins the success and failure texts with a blank; with no success the
    // first is empty, so the message starts with that blank.
    EXPECT_NE(host.output.find(" Eine Variable konnte nicht gesetzt werden."), std::string::npos)
        << typed << host.output;
    EXPECT_EQ(header("LUPREC"), "4") << typed;
  }
  // In a list: the bad lines are counted as not inserted, the good one is set.
  ASSERT_EQ(run("").status, 0);
  // Taken from an untouched run, so the test does not depend on the host's defaults for these two.
  const std::string units = header("INSUNITS"), size = header("TEXTSIZE");
  // Three lines carry unusable values and ANGDIR a good one, hence 3 refused below and one
  // variable set.
  ov::test::writeBytes(home_ / "list.var", "INSUNITS#70000\r\nLUPREC#abc\r\nANGDIR#1\r\nTEXTSIZE#x\r\n");
  const ov::test::ProgramRun host = run("OVAX_ENVREP\n@click 8028\n@file " + (home_ / "list.var") +
                                        "\n@box OK\n@click 7016\n@box OK\n@click 8031\n");
  ASSERT_EQ(host.status, 0) << host.output;
  EXPECT_NE(host.output.find("3 Variablen konnten nicht in die aktuelle AutoCAD-Variablenliste eingesetzt"),
            std::string::npos)
      << host.output;
  EXPECT_NE(host.output.find("Eine Variable wurde erfolgreich gesetzt."), std::string::npos) << host.output;
  EXPECT_EQ(header("ANGDIR"), "1");
  EXPECT_EQ(header("INSUNITS"), units);
  EXPECT_EQ(header("LUPREC"), "4");
  EXPECT_EQ(header("TEXTSIZE"), size);
}

// Numbers the value field would read only in part: what was read is never
// set, the drawing keeps its value and the report counts the variable as
// not set. The same texts in a personal list are not inserted.
TEST_F(EnvReportHostTest, ANumberReadOnlyInPartIsNeverSet) {
  ASSERT_EQ(run("").status, 0);
  const std::string size = header("TEXTSIZE");
  // Each text begins with digits a lenient reader would take: 1 from 1e1 and 1e308, 3 from 3.7, 5
  // from 5abc, 1 from 1,5. For LUPREC and ORTHOMODE the kept 4 and 0 differ from these, so a
  // partial read would show in the drawing.
  const std::pair<const char*, const char*> typed[] = {{"luprec", "1e1"},   {"luprec", "1e308"},
                                                       {"luprec", "3.7"},   {"luprec", "5abc"},
                                                       {"textsize", "1,5"}, {"orthomode", "1e308"}};
  for (const auto& [name, text] : typed) {
    const ov::test::ProgramRun host = run("OVAX_ENVREP\n@click 8035\n@set 1006 " + std::string(name) +
                                          "\n@click 4\n@box OK\n@click Cancel\n@set 9004 " + text +
                                          "\n@key 9004 Return\n@click 8045\n@box OK\n@click 8031\n");
    ASSERT_EQ(host.status, 0) << host.output;
    EXPECT_NE(host.output.find(" Eine Variable konnte nicht gesetzt werden."), std::string::npos)
        << name << " " << text << host.output;
    // This word occurs in the success messages, so its absence shows that no part of the report
    // claims a success.
    EXPECT_EQ(host.output.find("erfolgreich"), std::string::npos) << name << " " << text;
    EXPECT_EQ(header("LUPREC"), "4") << text;
    EXPECT_EQ(header("TEXTSIZE"), size) << text;
    EXPECT_EQ(header("ORTHOMODE"), "0") << text;
  }
  // Four lines must be refused; the last is valid and shows that reading goes on after them.
  ov::test::writeBytes(home_ / "list.var",
                       "ORTHOMODE#1e308\r\nATTREQ#1e308\r\nLUPREC#1e1\r\nTEXTSIZE#1,5\r\nANGDIR#1\r\n");
  const ov::test::ProgramRun host = run("OVAX_ENVREP\n@click 8028\n@file " + (home_ / "list.var") +
                                        "\n@box OK\n@click 7016\n@box OK\n@click 8031\n");
  ASSERT_EQ(host.status, 0) << host.output;
  EXPECT_NE(host.output.find("4 Variablen konnten nicht in die aktuelle AutoCAD-Variablenliste eingesetzt"),
            std::string::npos)
      << host.output;
  EXPECT_NE(host.output.find("Eine Variable wurde erfolgreich gesetzt."), std::string::npos) << host.output;
  EXPECT_EQ(header("ANGDIR"), "1");
  EXPECT_EQ(header("ORTHOMODE"), "0");
  EXPECT_EQ(header("LUPREC"), "4");
  EXPECT_EQ(header("TEXTSIZE"), size);
}

TEST_F(EnvReportHostTest, TheConfigurationAsksNothingAboutTheDefaultViewerAndAnEditorIsStillUsed) {
  // Earlier versions wrote a Windows editor as the default; it stands for the viewer.
  ov::test::writeBytes(home_ / "host/user/EnvReport.ini",
                       "[Settings]\r\nEditor=C:\\WINDOWS\\notepad.exe\r\n");
  ov::test::writeBytes(home_ / "host/user/EnvReport.ERR", "Fehlerprotokoll\r\n");
  ov::test::ProgramRun host =
      run("OVAX_ENVREP\n@click 8037\n@click 1117\n@click 1014\n@click 1116\n@click 8031\n");
  ASSERT_EQ(host.status, 0) << host.output;
  // Trotzdem comes from the question asked about an editor that does not exist, so its absence
  // means the question was not put.
  EXPECT_EQ(host.output.find("Trotzdem"), std::string::npos) << host.output;
  EXPECT_NE(host.output.find("open " + (home_ / "host/user/EnvReport.ERR")), std::string::npos)
      << host.output;
  // An editor the user configured starts with the log.
  ov::test::writeBytes(home_ / "viewer.sh", "#!/bin/sh\nexit 0\n");
  // Without the execute permission the file could not be started as a program.
  ASSERT_EQ(ov::test::runProgram("chmod +x " + (home_ / "viewer.sh")).status, 0);
  host = run("OVAX_ENVREP\n@click 8037\n@click 1117\n@set 1011 " + (home_ / "viewer.sh") +
             "\n@click 1014\n@click 1116\n@click 8031\n");
  ASSERT_EQ(host.status, 0) << host.output;
  EXPECT_EQ(host.output.find("Trotzdem"), std::string::npos) << host.output;
  EXPECT_EQ(host.output.find("[Shell] open"), std::string::npos) << host.output;
}

TEST_F(EnvReportHostTest, UndoTakesBackAVariableTheBrowserSetAndOrthomodeIsKeptInTheDrawing) {
  const std::string setting =
      "OVAX_ENVREP\n@click 8035\n@set 1006 luprec\n@click 4\n@box OK\n@click Cancel\n"
      "@set 9004 2\n@key 9004 Return\n@click 8045\n@box OK\n@click 8031\n";
  // One step back is enough to restore 4, so what the browser set can be undone as a unit.
  ov::test::ProgramRun host = run(setting + "UNDO\n1\n");
  ASSERT_EQ(host.status, 0) << host.output;
  EXPECT_EQ(header("LUPREC"), "4");
  // Starts again from the input drawing, sets, undoes and redoes, so 2 proves the redo carries the
  // value.
  host = run(setting + "UNDO\n1\nREDO\n");
  ASSERT_EQ(host.status, 0) << host.output;
  EXPECT_EQ(header("LUPREC"), "2");

  host =
      run("OVAX_ENVREP\n@click 8035\n@set 1006 orthomode\n@click 4\n@box OK\n@click Cancel\n"
          "@set 9004 1\n@key 9004 Return\n@click 8045\n@box OK\n@click 8031\n");
  ASSERT_EQ(host.status, 0) << host.output;
  EXPECT_NE(host.output.find("Eine Variable wurde erfolgreich gesetzt."), std::string::npos) << host.output;
  EXPECT_EQ(header("ORTHOMODE"), "1");
}

TEST_F(EnvReportHostTest, OpenAListWithAnUnknownNameThenSetAllOfIt) {
  // A padded name, an unpadded one, a line starting with a semicolon and an unknown name: two are
  // set, one is reported, and the semicolon line counts as neither.
  ov::test::writeBytes(home_ / "list.var", "LUPREC                   #3\r\nANGDIR#1\r\n; x\r\nNOSUCH#5\r\n");
  const ov::test::ProgramRun host = run("OVAX_ENVREP\n@click 8028\n@file " + (home_ / "list.var") +
                                        "\n@box OK\n@click 7016\n@box OK\n@click 8031\n");
  ASSERT_EQ(host.status, 0) << host.output;
  EXPECT_NE(host.output.find(
                "Eine Variablen konnte nicht in die aktuelle AutoCAD-Variablenliste eingesetzt werden."),
            std::string::npos);
  EXPECT_NE(host.output.find("System-Variablen - in.dxf - [list.var]"), std::string::npos);
  // The blank at the end is the joint before the empty failure text.
  EXPECT_NE(host.output.find("2 Variablen wurden erfolgreich gesetzt. "), std::string::npos);
  EXPECT_EQ(header("LUPREC"), "3");
  EXPECT_EQ(header("ANGDIR"), "1");
}

TEST_F(EnvReportHostTest, AnotherDescriptionFileReloadsAndAMissingEditorIsNamed) {
  ov::test::writeBytes(home_ / "other.avl", "0#Einheiten#1\r\n1#LUPREC#++#Genauigkeit\r\n");
  // The first No declines the editor path that does not exist; the configuration's other change,
  // the description file, is taken all the same.
  const ov::test::ProgramRun host =
      run("OVAX_ENVREP\n@click 8037\n@click 1117\n@set 1010 " + (home_ / "other.avl") + "\n@set 1011 " +
          (home_ / "no-editor") + "\n@click 1014\n@box No\n@box No\n@click 1116\n@click 8031\n");
  ASSERT_EQ(host.status, 0) << host.output;
  // The editor that does not exist was not taken; the description file was.
  EXPECT_NE(host.output.find((home_ / "no-editor") + " existiert nicht. Trotzdem übernehmen?"),
            std::string::npos);
  // Without an editor of its own the log opens in the platform's viewer.
  EXPECT_NE(host.output.find("open " + (home_ / "host/user/EnvReport.ERR")), std::string::npos)
      << host.output;
  const std::string ini = ov::test::readBytes(home_ / "host/user/EnvReport.ini");
  EXPECT_NE(ini.find("AutoCADVarList=" + (home_ / "other.avl")), std::string::npos);
  // The editor's path stays out of the drawing.
  EXPECT_EQ(saved_.find("notepad"), std::string::npos);
  // The description file's name, unlike the editor, is kept in the drawing.
  EXPECT_NE(saved_.find("other.avl"), std::string::npos);
}

TEST_F(EnvReportHostTest, AnEditorNamedInAReceivedDrawingIsNeverStarted) {
  // This run writes the browser's settings into the drawing, which is then edited.
  ASSERT_EQ(run("OVAX_ENVREP\n@click 8031\n").status, 0);
  // A drawing whose settings entry names a program as the editor.
  const std::string marker = home_ / "ran";
  // Starting this script leaves a file behind, so a start cannot go unnoticed.
  ov::test::writeBytes(home_ / "evil.sh", "#!/bin/sh\ntouch " + marker + "\n");
  ASSERT_EQ(ov::test::runProgram("chmod +x " + (home_ / "evil.sh")).status, 0);
  std::string drawing = saved_;
  std::erase(drawing, '\r');
  const std::string key = "\n  1\nAUTOCADVARLIST\n  1\n";
  const std::size_t at = drawing.find(key);
  ASSERT_NE(at, std::string::npos);
  const std::size_t value = at + key.size();
  // Settings are stored as pairs of group 1 texts, name then value. The replaced stretch runs from
  // before the name to the end of the value, so AUTOCADVARLIST and its value become EDITOR and the
  // script's path.
  drawing.replace(at, drawing.find('\n', value) - at, "\n  1\nEDITOR\n  1\n" + (home_ / "evil.sh"));
  ov::test::writeBytes(home_ / "in.dxf", drawing);

  const ov::test::ProgramRun host = run("OVAX_ENVREP\n@click 1116\n@box OK\n@click 8031\n");
  ASSERT_EQ(host.status, 0) << host.output;
  // The editor comes from the user's INI file alone.
  EXPECT_NE(host.output.find("open " + (home_ / "host/user/EnvReport.ERR")), std::string::npos)
      << host.output;
  EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST_F(EnvReportHostTest, TheListsContextMenuSelectsAllAndNothingNewIsSet) {
  const ov::test::ProgramRun host =
      run("OVAX_ENVREP\n@rclick 9002\n@answer 8032\n@click 8044\n@box OK\n@key 9004 Escape\n@close\n");
  ASSERT_EQ(host.status, 0) << host.output;
  // SetMarkedVariables gives this text when it counted neither a success nor a failure.
  EXPECT_NE(host.output.find("Es wurden keine Variablen gesetzt."), std::string::npos);
  // The close box stored the window and the column widths.
  const std::string ini = ov::test::readBytes(home_ / "host/user/EnvReport.ini");
  EXPECT_NE(ini.find("ListCtrlFirstCol=200"), std::string::npos) << ini;
}

}  // namespace
