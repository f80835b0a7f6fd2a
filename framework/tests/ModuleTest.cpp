// A module on the framework loaded into the host: settings in the user's
// INI file and the drawing (also across a DXF save and reopen), contexts
// that follow the active drawing, message texts, boxes and help.
#include <gtest/gtest.h>

#include "framework/tests/CoreFixture.h"
#include "platform/cad/app/ModuleManager.h"
#include "platform/cad/dxf/DxfFile.h"

namespace {

using ov::TranscriptKind;

class ModuleTest : public ov::test::CoreFixture {
 protected:
  void SetUp() override {
    ov::installDxfDrawingFiles();
    CoreFixture::SetUp();
    ov::test::writeBytes(home_ / "help/ov_fwtest_module.chm", "compiled help");
    ov::test::writeBytes(home_ / "help/ov_fwtest_module.top",
                         "[Dialog]\r\nsettings=::/html/settings.htm\r\n");
    ov::ModuleManager::instance().setSearchPath({OV_FWTEST_MODULE_DIR});
    std::string error;
    ASSERT_NE(ov::ModuleManager::instance().load("ov_fwtest_module", error), nullptr) << error;
  }
  void TearDown() override {
    std::string error;
    ov::ModuleManager::instance().unload("ov_fwtest_module", error, true);
    CoreFixture::TearDown();
  }

  // The answer of one of the module's functions as the host prints it.
  std::string call(const std::vector<std::string>& args) {
    ov::ResBufPtr answer;
    if (invoke(args, answer) != RTNORM) return "<error>";
    if (!answer) return "<none>";
    if (answer->restype == RTSTR) return answer->resval.rstring;
    if (answer->restype == RTSHORT) return std::to_string(answer->resval.rint);
    if (answer->restype == RTLONG) return std::to_string(answer->resval.rlong);
    if (answer->restype == RTT) return "T";
    if (answer->restype == RTNIL) return "nil";
    return ov::rbToString(answer.get());
  }
  std::string iniPath() const { return home_ / "user/FwTest.ini"; }
  ov::ResBufPtr stored(AcDbDatabase* db, const char* section = "MAIN") {
    return storedSection(db, "OVAX_FWTEST_INI", section);
  }
};

TEST_F(ModuleTest, SettingsOfEveryTypeInTheIniFileAndTheDrawing) {
  EXPECT_EQ(call({"fwt-write", "Main"}), "T");
  EXPECT_EQ(ov::test::readBytes(iniPath()),
            "[Main]\r\nText=Gr\xFCn\r\nInt=-5\r\nBool=1\r\nInt2=2\r\nUInt=4000000000\r\nDouble=1.25000\r\n"
            "Long=70000\r\n");
  const auto expected = ov::test::textChain({"BOOL", "1", "DOUBLE", "1.25000", "INT", "-5", "INT2", "2",
                                             "LONG", "70000", "TEXT", "Grün", "UINT", "4000000000"});
  const auto section = stored(db());
  ASSERT_NE(section, nullptr);
  EXPECT_TRUE(ov::rbEqual(section.get(), expected.get())) << ov::rbToString(section.get());
  EXPECT_EQ(call({"fwt-read", "Main", "uint", "0"}), "4000000000");
  // The product core knows where the module lies.
  EXPECT_EQ(call({"ovax_modulVerz", "OVAX_FWTEST"}), std::string(OV_FWTEST_MODULE_DIR) + "/");
}

TEST_F(ModuleTest, NonEmptyDrawingValueWinsOverTheIniFile) {
  ov::test::writeBytes(iniPath(), "[Main]\r\nScale=5\r\nName=Ini\r\n");
  storeSection(db(), "OVAX_FWTEST_INI", "MAIN", ov::test::textChain({"SCALE", "7", "NAME", ""}).get());
  EXPECT_EQ(call({"fwt-read", "Main", "Scale", "3"}), "7");
  EXPECT_EQ(call({"fwt-read", "Main", "Name", "3"}), "Ini");
  EXPECT_EQ(call({"fwt-read", "Main", "Missing", "3"}), "3");
}

TEST_F(ModuleTest, DrawingSettingsSurviveADxfSaveAndOpen) {
  EXPECT_EQ(call({"fwt-set", "Plot", "Paper", "A3 quer"}), "T");
  const std::string file = home_ / "saved.dxf";
  ASSERT_EQ(db()->saveAs(file.c_str()), Acad::eOk);
  acDocManager->ovCloseAll();
  ov::test::writeBytes(iniPath(), "");  // only the drawing still knows the value

  std::string error;
  ASSERT_NE(acDocManager->ovOpenDocument(file, &error), nullptr) << error;
  EXPECT_EQ(call({"fwt-read", "Plot", "Paper", "none"}), "A3 quer");
}

TEST_F(ModuleTest, ContextsFollowTheActiveDrawing) {
  EXPECT_EQ(call({"fwt-context"}), "11");
  EXPECT_EQ(call({"fwt-set", "Main", "Owner", "first"}), "T");
  AcApDocument* second = acDocManager->ovNewDocument();
  EXPECT_EQ(call({"fwt-context"}), "21");
  EXPECT_EQ(call({"fwt-set", "Main", "Owner", "second"}), "T");

  acDocManager->activateDocument(document_);
  EXPECT_EQ(call({"fwt-context"}), "11");
  EXPECT_EQ(call({"fwt-read", "Main", "Owner", ""}), "first");
  acDocManager->activateDocument(second);
  EXPECT_EQ(call({"fwt-context"}), "21");
  EXPECT_EQ(call({"fwt-read", "Main", "Owner", ""}), "second");
}

TEST_F(ModuleTest, MessageTextsBoxesAndHelp) {
  EXPECT_EQ(call({"fwt-text", "TxGreeting"}), "Guten\n\rTag\tWelt");
  EXPECT_EQ(call({"fwt-text", "TxNoDrawingDocument"}), "Keine Zeichnung gefunden");
  // Loading reported the first missing key only.
  const auto alerts = ov::transcript().texts(TranscriptKind::Alert);
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0], "message text not found: key 'EtMemoryShortage'");

  ov::test::ScopedRecordingDriver driver;
  driver->box(ov::kIdOk).box(ov::kIdYes);
  EXPECT_EQ(call({"fwt-box", "warning", "Achtung"}), "1");
  EXPECT_EQ(call({"fwt-box", "question", "Weiter?"}), "6");
  ASSERT_EQ(driver->boxes.size(), 2u);
  EXPECT_EQ(driver->boxes[0].caption, "FwTest - Warnung");
  EXPECT_EQ(driver->boxes[1].caption, "FwTest - Rückfrage");

  EXPECT_EQ(call({"fwt-help", "Dialog", "settings"}), "T");
  EXPECT_TRUE(ov::transcript().contains(TranscriptKind::Help,
                                        home_.path() + "/help/ov_fwtest_module.chm::/html/settings.htm"));
}

}  // namespace
