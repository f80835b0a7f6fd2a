// The product core stand-in: its settings, answers, layers in the drawing,
// dialogs and outside modules, reached the way modules reach them.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/base/ScriptedDriver.h"
#include "platform/base/Services.h"
#include "platform/base/Transcript.h"
#include "platform/cad/app/Lisp.h"
#include "platform/cad/app/LispValue.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/SymbolTables.h"
#include "platform/cad/db/Text.h"
#include "platform/cad/dxf/DxfFile.h"
#include "platform/cad/ed/Documents.h"
#include "platform/cad/ed/Files.h"
#include "platform/core/CoreConfig.h"
#include "platform/core/CoreFunctions.h"
#include "testing/TestSupport.h"

namespace {

using ov::TranscriptKind;

class CoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ov::transcript().clear();
    document_ = acDocManager->ovNewDocument();
    ov::core::install();
  }
  void TearDown() override {
    ov::core::uninstall();
    acDocManager->ovCloseAll();
  }

  // The answer of a call as the host prints a list of it, e.g. ("a" 1 T).
  std::string call(std::vector<ov::lisp::Value> args, int* status = nullptr) {
    ov::ResBufPtr list = ov::lisp::argumentsToResBuf(args);
    resbuf* answer = nullptr;
    const int rc = acedInvoke(list.get(), &answer);
    if (status) *status = rc;
    const ov::ResBufPtr owned(answer);
    if (rc != RTNORM) return "<error>";
    if (!answer) return "<none>";
    return ov::lisp::print(ov::lisp::listFromResBuf(answer));
  }
  static ov::lisp::Value s(const char* text) { return ov::lisp::Value::string(text); }
  static ov::lisp::Value i(long value) { return ov::lisp::Value::integerValue(value); }
  static ov::lisp::Value r(double value) { return ov::lisp::Value::realValue(value); }

  AcDbDatabase* db() const { return document_->database(); }
  std::string shipped(const std::string& path) const { return ov::core::shippedDataFolder() + "/" + path; }

  ov::test::ScratchFolder scratch_;
  const std::string& home_ = scratch_.path();
  AcApDocument* document_ = nullptr;
};

TEST_F(CoreTest, ShippedSettingsServeWithoutSetUp) {
  EXPECT_EQ(ov::core::CoreConfig::load().file(), shipped("ovcore.ini"));
  EXPECT_EQ(call({s("ovax_befehl"), s("ovax_verodudUVU")}), "(T)");
  EXPECT_EQ(call({s("ovax_befehl"), s("OVAX_NONE")}), "(nil)");
  EXPECT_EQ(call({s("ovax_pathInfo"), s("ovsample.chm")}),
            "(\"" + shipped("library/help/OvSample.chm") + "\")");
  // The product root is a setting: the folder of the shipped system configuration.
  EXPECT_EQ(call({s("ovax_pathInfo"), s("ovhv_root")}), "(\"" + ov::core::shippedDataFolder() + "\")");
  EXPECT_TRUE(std::filesystem::is_regular_file(shipped("ovhv_sys.cfg")));
  EXPECT_EQ(call({s("ovax_GetUserIniPath"), s("OVAX_VERODUDUVU")}), "(\"" + home_ + "/user/\")");
  EXPECT_TRUE(std::filesystem::is_directory(home_ + "/user"));
  // A user file with a shipped default is copied there on first use; a
  // name with a folder part names no shipped file.
  call({s("ovax_GetUserIniFile"), s("OVAX_VERODUDUVU"), s("../user/ZirezuvazoVadera.ini")});
  EXPECT_FALSE(std::filesystem::exists(home_ + "/user/ZirezuvazoVadera.ini"));
  EXPECT_EQ(call({s("ovax_GetUserIniFile"), s("OVAX_VERODUDUVU"), s("ZirezuvazoVadera.ini")}),
            "(\"" + home_ + "/user/ZirezuvazoVadera.ini\")");
  auto bytes = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  EXPECT_EQ(bytes(home_ + "/user/ZirezuvazoVadera.ini"), bytes(shipped("user/ZirezuvazoVadera.ini")));
  call({s("ovax_GetUserIniFile"), s("OVAX_VERODUDUVU"), s("Eigene.ini")});
  EXPECT_FALSE(std::filesystem::exists(home_ + "/user/Eigene.ini"));
  EXPECT_EQ(call({s("ovax_text"), s("K"), s("COMMON"), s("Scale")}), "(\"Maßstab\")");
  EXPECT_EQ(call({s("ovax_dateiVerz"), s("Blocks")}), "(\"" + shipped("library/blocks/") + "\")");
}

TEST_F(CoreTest, SettingsInTheHomeFolderWin) {
  std::ofstream(home_ + "/ovcore.ini")
      << "[Modules]\nOVAX_OWN=Own\n[Layers]\nOWN=Eigen|0x020A0B0C|HIDDEN|x|50|0|5\n"
         "[Linetypes]\nHIDDEN=Hidden|6.35,-3.175\n[PathInfo]\nOVHV_ROOT=produkt/\n";
  EXPECT_EQ(call({s("ovax_befehl"), s("OVAX_VERODUDUVU")}), "(nil)");
  EXPECT_EQ(call({s("ovax_pathInfo"), s("OVHV_ROOT")}), "(\"" + home_ + "/produkt\")");
  EXPECT_EQ(call({s("ovax_befehl"), s("OVAX_OWN")}), "(T)");
  EXPECT_EQ(call({s("ovax_newLayer"), s("OVAX_OWN"), s("OWN")}), "(1)");
  EXPECT_EQ(call({s("ovax_newLayer"), s("OVAX_OWN"), s("OWN")}), "(0)");

  AcDbLayerTableRecord* layer = nullptr;
  ASSERT_EQ(acdbOpenObject(layer, db()->ovRecordId(db()->layerTableId(), "Eigen"), AcDb::kForRead),
            Acad::eOk);
  EXPECT_EQ(layer->color().rgb(), 0x0A0B0Cu);
  EXPECT_EQ(layer->lineWeight(), 50);
  EXPECT_FALSE(layer->isPlottable());
  EXPECT_TRUE(layer->isOff());
  EXPECT_TRUE(layer->isLocked());
  EXPECT_FALSE(layer->isFrozen());
  AcDbLinetypeTableRecord* linetype = nullptr;
  ASSERT_EQ(acdbOpenObject(linetype, layer->linetypeObjectId(), AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(linetype->numDashes(), 2);
  EXPECT_DOUBLE_EQ(linetype->patternLength(), 9.525);
  linetype->close();
  layer->close();
}

// A catalogue may give a lineweight no drawing can keep: the layer is made
// at Default and survives the save (a layer of lineweight 30000 was made,
// saved and then refused by the next reading of the drawing).
TEST_F(CoreTest, CatalogueLayersTakeOnlyLineweightsADrawingKeeps) {
  std::ofstream(home_ + "/ovcore.ini")
      << "[Modules]\nOVAX_OWN=Own\n[Layers]\nWIDE=Breit|3|Continuous|x|30000|1|0\n";
  EXPECT_EQ(call({s("ovax_newLayer"), s("OVAX_OWN"), s("WIDE")}), "(1)");
  AcDbLayerTableRecord* layer = nullptr;
  ASSERT_EQ(acdbOpenObject(layer, db()->ovRecordId(db()->layerTableId(), "Breit"), AcDb::kForRead),
            Acad::eOk);
  EXPECT_EQ(layer->lineWeight(), AcDb::kLnWtByLwDefault);
  layer->close();

  AcDbDatabase back(false, true);
  ov::DxfReadReport report;
  ASSERT_TRUE(ov::readDxfText(ov::writeDxfText(*db()), back, report)) << report.error;
  EXPECT_EQ(report.notes.repairs(), 0u);
  EXPECT_FALSE(back.ovRecordId(back.layerTableId(), "Breit").isNull());
}

TEST_F(CoreTest, LayerAnswersHaveTheirShapes) {
  EXPECT_EQ(call({s("Ovax_getObjektLayer"), s("OVAX_VERODUDUVU"), s("Planrahmen"), s("c"), s("d")}),
            "(\"OV_PLANRAHMEN\" \"OV-Planrahmen\" 0)");
  // The frame module's objects by object and class.
  const std::vector<std::array<const char*, 3>> frames = {
      {"Extern Border", "Veroduduvu", "OV-Planrahmen"},
      {"Inside Border", "Veroduduvu", "OV-Planrahmen"},
      {"Falt Marken", "Veroduduvu", "OV-Faltmarken"},
      {"Planstempel", "Veroduduvu", "OV-Plankopf"},
      {"Nord Pfeil", "Veroduduvu", "OV-Plankopf"},
      {"Karteninnenrahmen", "Kartenrahmen", "OV-Ansichtsfenster"},
      {"Kartenaussenrahmen", "Kartenrahmen", "OV-Kartenrahmen"},
      {"Karte-Raster", "Kartenrahmen", "OV-Kartengitter"},
      {"Koordnaten Beschriftung", "Kartenrahmen", "OV-Kartenbeschriftung"},
      {"Extern Border", "ViewPort", "OV-Ansichtsfenster"}};
  for (const auto& [object, objectClass, layer] : frames) {
    const std::string answer =
        call({s("Ovax_getObjektLayer"), s("OVAX_VERODUDUVU"), s(object), s(objectClass), s("")});
    EXPECT_NE(answer.find(std::string("\"") + layer + "\""), std::string::npos)
        << object << "/" << objectClass;
  }
  // An object without a catalogue entry gets a layer of its own name.
  EXPECT_EQ(call({s("Ovax_getObjektLayer"), s("OVAX_VERODUDUVU"), s("Neu"), s(""), s("")}),
            "(\"Neu\" \"Neu\" 0)");
  EXPECT_EQ(call({s("Ovax_getLayerDataEx"), s("OVAX_VERODUDUVU"), s("OV_KARTENGITTER")}),
            "(\"OV-Kartengitter\" 41975936 \"DASHED\" \"Koordinatengitter\" 13 \"" + shipped("ovcore.ini") +
                "\" \"OV_KARTENGITTER\" 1 \"Normal\" \"OVAX_VERODUDUVU\" 0)");
  EXPECT_EQ(call({s("ovax_getLayerData"), s("OVAX_VERODUDUVU"), s("OV_PLANKOPF")}),
            "(\"OV-Plankopf\" 7 \"Continuous\" \"Plankopf\" 25)");
  EXPECT_EQ(call({s("Ovax_MakeLayer"), s("OVAX_VERODUDUVU"), s("OV_PLANKOPF"), i(1)}), "(1 \"OV-Plankopf\")");
  EXPECT_EQ(AcDbDatabase::ovRecordName(db()->clayer()), "OV-Plankopf");
  EXPECT_EQ(call({s("ovax_setLayer"), s("OVAX_VERODUDUVU"), s("OV_FALTMARKEN"), i(0)}), "(0)");
  EXPECT_EQ(AcDbDatabase::ovRecordName(db()->clayer()), "OV-Plankopf");
  EXPECT_EQ(call({s("ovax_getlayerkey"), s("OVAX_VERODUDUVU"), s("ov-faltmarken")}), "(\"OV_FALTMARKEN\")");
  // A module key the core does not know gets no layers.
  EXPECT_EQ(call({s("ovax_getLayerName"), s("OVAX_NONE"), s("OV_PLANKOPF")}), "(nil)");
}

TEST_F(CoreTest, WrongCallsFail) {
  int status = 0;
  EXPECT_EQ(call({s("ovax_getLayerName"), s("OVAX_VERODUDUVU")}, &status), "<error>");
  EXPECT_EQ(status, RTERROR);
  EXPECT_EQ(call({s("ovax_setLayer"), s("OVAX_VERODUDUVU"), s("OV_PLANKOPF"), s("32")}, &status), "<error>");
  EXPECT_EQ(call({s("ovax_pathInfo"), s("a"), s("b")}, &status), "<error>");
  EXPECT_TRUE(
      ov::transcript().contains(TranscriptKind::Output, "; error: bad argument: (ovax_setLayer ...)"));
}

TEST_F(CoreTest, LayerDialogThroughTheDriver) {
  ov::ScopedScriptedDriver driver;
  driver->select("1000", "#0").click("OK");
  driver->set("1002", "on").click("OK");
  driver->click("Cancel");
  EXPECT_EQ(call({s("Ovax_layerDialog"), s("OVAX_VERODUDUVU"), s("Planrahmen"), s("c"), s("d")}),
            "(\"OV_PLANRAHMEN\" \"OV-Planrahmen\" 1 1 0)");
  EXPECT_EQ(call({s("Ovax_layerDialog"), s("OVAX_VERODUDUVU"), s("Planrahmen"), s("c"), s("d")}),
            "(\"\" \"0\" 1 1 1)");
  EXPECT_EQ(call({s("Ovax_ovhvIniDialog"), s("OVAX_VERODUDUVU"), s("OV_PLANKOPF"), s("OV-Plankopf")}),
            "(\"OV_PLANKOPF\" \"OV-Plankopf\" 0)");
  EXPECT_EQ(driver->pending(), 0u);
}

TEST_F(CoreTest, OutsideModulesAreDefinedWhenLoaded) {
  EXPECT_EQ(call({s("OVAX_xLoaded"), s("OVAX_Zibo")}), "(0)");
  EXPECT_EQ(call({s("C:OVAX_Zibo"), s("f"), s(""), s(""), s("K")}), "<error>");
  EXPECT_EQ(call({s("OVAX_xLoad"), s("OVAX_Zibo")}), "(T)");
  EXPECT_EQ(call({s("OVAX_xLoaded"), s("ovax_zibo")}), "(2)");
  EXPECT_EQ(call({s("OVAX_xLoad"), s("NoSuchModule")}), "(nil)");

  ov::ScopedScriptedDriver driver;
  driver->outside("Baum").outside("").outside("4.5").outside("");
  EXPECT_EQ(call({s("Ovax_ZIbo"), s("f"), s(""), s("Alt"), s("OVAX_3Dfall")}),
            "(\"" + shipped("library/blocks/Baum") + "\" \"Baum\")");
  EXPECT_EQ(call({s("C:OVAX_Zibo"), s("f"), s(""), s(""), s("K")}), "(nil)");
  EXPECT_EQ(call({s("ovax_xload"), s(""), s("Ovax_TextHeightIF")}), "(T)");
  EXPECT_EQ(call({s("Ovax_TextHeightIF"), r(2.5), s("f"), s("HeightSetting"), i(255), s("Ovax_TrfBusBay")}),
            "(5100 4.5)");
  EXPECT_TRUE(
      ov::transcript().contains(TranscriptKind::Call, "Ovax_TextHeight (2.5 HeightSetting) -> \"4.5\""));
  // A cancel answers -1.
  EXPECT_EQ(call({s("Ovax_TextHeightIF"), r(2.5), s("f"), s("HeightSetting"), i(255), s("Ovax_TrfBusBay")}),
            "(-1)");
  // The one-argument form (the chooser's settings file) answers file and layer.
  driver->outside("Baum|Symbole").outside("Baum");
  EXPECT_EQ(call({s("C:OVAX_ZIBO"), s("zibo_schlepp.ini")}),
            "(\"" + shipped("library/blocks/Baum.dwg") + "\" \"Symbole\")");
  EXPECT_EQ(call({s("C:OVAX_ZIBO"), s("zibo_schlepp.ini")}),
            "(\"" + shipped("library/blocks/Baum.dwg") + "\")");
}

TEST_F(CoreTest, HelpAndHighlighting) {
  EXPECT_EQ(call({s("ovax_help"), s("OvSample.chm"), s("OvSample.top"), s("layers"), s("Sample")}), "(T)");
  const auto help = ov::transcript().texts(TranscriptKind::Help);
  ASSERT_EQ(help.size(), 1u);
  EXPECT_NE(help[0].find("OvSample.chm::/layers.htm"), std::string::npos) << help[0];
  ov::lisp::Value set;
  set.kind = ov::lisp::Value::Kind::Picks;
  EXPECT_EQ(call({s("ovax_Highlight"), s("Ovax_3Dfall"), set, s("3Dfall_Hi.ini"), s("Highlighting")}), "(T)");
  // The record of what is marked: here the empty set of a run that found nothing.
  EXPECT_TRUE(ov::transcript().contains(TranscriptKind::Call, "Highlight 3Dfall_Hi.ini [Highlighting]"));
}

TEST_F(CoreTest, ShippedBlocksAreDrawings) {
  ov::installDxfDrawingFiles();
  AcDbDatabase block(false, true);
  ASSERT_EQ(block.readDwgFile(shipped("library/blocks/Baum.dwg").c_str()), Acad::eOk);
  EXPECT_EQ(block.ovEntitiesOf(block.modelSpaceId()).size(), 3u);
  // The terrain module's surface definition block: its attribute definitions.
  AcDbDatabase surface(false, true);
  ASSERT_EQ(surface.readDwgFile(shipped("library/blocks/DTM_BLK.DWG").c_str()), Acad::eOk);
  std::vector<std::string> tags;
  for (AcDbObjectId id : surface.ovEntitiesOf(surface.modelSpaceId())) {
    AcDbAttributeDefinition* def = nullptr;
    ASSERT_EQ(acdbOpenObject(def, id, AcDb::kForRead), Acad::eOk);
    tags.push_back(def->tag() + "|" + def->prompt() + "|" + def->textString());
    def->close();
  }
  EXPECT_EQ(tags, (std::vector<std::string>{"PROJEKT|Projekt|-", "BEARBEITER|Bearbeiter|-",
                                            "HOEHENBEZUG|H\xC3\xB6henbezug|NHN"}));
}

TEST_F(CoreTest, TheLibraryIsOnTheHostsSearchPathWhileInstalled) {
  char found[512];
  ASSERT_EQ(acedFindFile("DTM_BLK.DWG", found), RTNORM);
  EXPECT_EQ(std::string(found), shipped("library/blocks/DTM_BLK.DWG"));
  // Settings in the home folder name the library the host searches.
  std::filesystem::create_directories(home_ + "/own/blocks");
  std::ofstream(home_ + "/own/blocks/DTM_BLK.DWG") << "0\nEOF\n";
  std::ofstream(home_ + "/ovcore.ini") << "[SearchPath]\n1=own/blocks\n";
  ASSERT_EQ(acedFindFile("DTM_BLK.DWG", found), RTNORM);
  EXPECT_EQ(std::string(found), home_ + "/own/blocks/DTM_BLK.DWG");
  ov::core::uninstall();
  EXPECT_EQ(acedFindFile("DTM_BLK.DWG", found), RTERROR);
  ov::core::install();
  EXPECT_EQ(acedFindFile("DTM_BLK.DWG", found), RTNORM);
}

}  // namespace
