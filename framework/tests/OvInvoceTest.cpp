// The product-core wrappers against the core stand-in: what each passes and
// reads, and the error answer for a wrong-shaped reply.
#include <gtest/gtest.h>

#include "framework/ColorValue.h"
#include "framework/MsgTexts.h"
#include "framework/OvInvoce.h"
#include "framework/SysVarSave.h"
#include "framework/tests/CoreFixture.h"
#include "platform/cad/db/SymbolTables.h"

namespace {

using ov::TranscriptKind;

class OvInvoceTest : public ov::test::CoreFixture {
 protected:
  // Ends in a slash, so callers append "blocks/Baum.dwg" or "help/OvSample.chm" directly.
  std::string library() const { return ov::core::shippedDataFolder() + "/library/"; }
  cOvInvoce invoker_;
};

TEST_F(OvInvoceTest, PathsAndFiles) {
  std::string out;
  EXPECT_EQ(invoker_.GetUserIniPath("OVAX_FWTEST", out), RTNORM);
  EXPECT_EQ(out, home_.path() + "/user/");
  EXPECT_EQ(invoker_.GetUserIniFile("OVAX_FWTEST", "FwTest.ini", out), RTNORM);
  EXPECT_EQ(out, home_.path() + "/user/FwTest.ini");
  EXPECT_EQ(invoker_.PathInfo("OvSample.chm", out), RTNORM);
  EXPECT_EQ(out, library() + "help/OvSample.chm");
  EXPECT_EQ(invoker_.FindFile("Baum.dwg", "", out), RTNORM);
  EXPECT_EQ(out, library() + "blocks/Baum.dwg");
  EXPECT_EQ(invoker_.GetFileFolder("Blocks", out), RTNORM);
  EXPECT_EQ(out, library() + "blocks/");

  // The preset "old" shows that a failed look-up empties the output instead of leaving the last
  // path in it.
  out = "old";
  EXPECT_EQ(invoker_.PathInfo("Missing.chm", out), RTERROR);
  EXPECT_EQ(out, "");
  EXPECT_EQ(invoker_.GetFileFolder("NoSuchFolder", out), RTERROR);
  // Not loaded as a module of the host: no folder.
  EXPECT_EQ(invoker_.GetModuleFolder("OVAX_FWTEST", out), RTERROR);
}

TEST_F(OvInvoceTest, LayersAreMadeInTheDrawing) {
  std::string layer, text;
  // Starts at -1, so the 0 expected below must have been written by the call. The look-up itself
  // makes no layer: NewLayer still reports it as created afterwards.
  short exists = -1;
  ASSERT_EQ(invoker_.GetObjectLayer("OVAX_FWTEST", "Frame", "", "", layer, text, exists), RTNORM);
  EXPECT_EQ(layer, "FW_FRAME");
  EXPECT_EQ(text, "FW-Rahmen");
  EXPECT_EQ(exists, 0);

  short created = 0;
  EXPECT_EQ(invoker_.NewLayer("OVAX_FWTEST", "FW_FRAME", created), RTNORM);
  EXPECT_EQ(created, 1);
  // The mode goes in and comes back through the same variable. A good reply keeps the 32; the
  // wrong-shaped reply tested further down turns it into 0.
  short mode = 32;
  EXPECT_EQ(invoker_.SetLayer("OVAX_FWTEST", "FW_FRAME", mode), RTNORM);
  EXPECT_EQ(mode, 32);
  EXPECT_EQ(AcDbDatabase::ovRecordName(db()->clayer()), "FW-Rahmen");
  // The new layer is checked in the drawing itself, not through another wrapper. The record has to
  // be closed again, because an object left open for read blocks a later open for write.
  AcDbLayerTableRecord* record = nullptr;
  ASSERT_EQ(acdbOpenObject(record, db()->clayer(), AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(record->color().rgb(), 0xFF8000u);
  EXPECT_EQ(AcDbDatabase::ovRecordName(record->linetypeObjectId()), "DASHED");
  record->close();

  // The same question as at the start of the test now answers 1, because NewLayer ran in between.
  EXPECT_EQ(invoker_.GetObjectLayer("OVAX_FWTEST", "Frame", "", "", layer, text, exists), RTNORM);
  EXPECT_EQ(exists, 1);
  EXPECT_EQ(invoker_.GetLayerName("OVAX_FWTEST", "FW_FRAME", text), RTNORM);
  EXPECT_EQ(text, "FW-Rahmen");
  // The layer name is given in lower case and still leads to its key, so this look-up ignores
  // case.
  EXPECT_EQ(invoker_.GetLayerKey("OVAX_FWTEST", "fw-rahmen", text), RTNORM);
  EXPECT_EQ(text, "FW_FRAME");

  std::string layerName, linetype, description;
  std::int32_t colour = 0;
  short weight = 0;
  ASSERT_EQ(
      invoker_.GetLayerData("OVAX_FWTEST", "FW_FRAME", layerName, colour, linetype, description, weight),
      RTNORM);
  EXPECT_EQ(layerName, "FW-Rahmen");
  // The low three bytes are the layer's RGB value FF8000 seen in the record above; the top byte 02
  // is the same one that an RGB choice gets in the ColourDialog test.
  EXPECT_EQ(colour, 0x02FF8000);
  EXPECT_EQ(linetype, "DASHED");
  EXPECT_EQ(weight, 35);
}

TEST_F(OvInvoceTest, LayerDialogAndEnsuredLayers) {
  ov::ScopedScriptedDriver driver;
  // The choice and the click are queued before the call, since LayerDialog returns only after the
  // dialog has been answered.
  driver->select("1000", "FW_TREE").click("OK");
  std::string key, layer;
  short flag = 0;
  EXPECT_EQ(invoker_.LayerDialog("OVAX_FWTEST", "Frame", "FwTest_Frame", home_.path(), key, layer, flag),
            RTNORM);
  EXPECT_EQ(key, "FW_TREE");
  EXPECT_EQ(layer, "FW-Baum");
  EXPECT_EQ(flag, 1);

  // Makes the layer behind "Frame" in the drawing, but unlike MakeObjectLayer it does not make it
  // current.
  EXPECT_EQ(invoker_.EnsureObjectLayer("OVAX_FWTEST", "Frame", "", ""), RTNORM);
  EXPECT_FALSE(db()->ovRecordId(db()->layerTableId(), "FW-Rahmen").isNull());
  // The current layer stays.
  EXPECT_EQ(AcDbDatabase::ovRecordName(db()->clayer()), "0");
}

TEST_F(OvInvoceTest, ObjectLayerOfAFilePath) {
  std::vector<std::string> asked;
  // The fake notes its arguments and answers key, layer name and a 0 for "does not exist yet". It
  // reads each argument as a string without looking at its type, so it suits only calls that pass
  // nothing but texts.
  fake("ovax_getObjektLayer", [&] {
    for (const resbuf* rb = acedGetArgs(); rb; rb = rb->rbnext) asked.push_back(rb->resval.rstring);
    ov::ResBufPtr answer(acutBuildList(RTSTR, "FW_TREE", RTSTR, "FW-Baum", RTSHORT, 0, 0));
    return acedRetList(answer.get());
  });
  std::string out;
  EXPECT_EQ(invoker_.MakeObjectLayer("OVAX_FWTEST", "C:\\Bibliothek\\Blöcke\\Baum.dwg", "Blocks", out),
            RTNORM);
  EXPECT_EQ(out, "FW-Baum");
  // The path is split after its last backslash: "Baum.dwg" goes second and the folder, with its
  // closing backslash, goes last. The object group "Blocks" stands between them.
  const std::vector<std::string> expected = {"OVAX_FWTEST", "Baum.dwg", "Blocks", "C:\\Bibliothek\\Blöcke\\"};
  EXPECT_EQ(asked, expected);
  // Created and made current through the core.
  EXPECT_EQ(AcDbDatabase::ovRecordName(db()->clayer()), "FW-Baum");

  // Without an answer the layer is "0".
  fake("ovax_getObjektLayer", [] { return acedRetNil(); });
  // Unlike in GetObjectLayer, a reply that cannot be used is no error here: the call still returns
  // RTNORM.
  EXPECT_EQ(invoker_.MakeObjectLayer("OVAX_FWTEST", "x.dwg", "Blocks", out), RTNORM);
  EXPECT_EQ(out, "0");
}

TEST_F(OvInvoceTest, TextsAndModules) {
  std::string text;
  EXPECT_EQ(invoker_.Text("OVAX_FWTEST", "COMMON", "Scale", text), RTNORM);
  EXPECT_EQ(text, "Maßstab");
  EXPECT_EQ(invoker_.Text("OVAX_FWTEST", "COMMON", "NoSuchText", text), RTERROR);
  // One of the two names is enough: this call leaves the second empty, the next one the first.
  EXPECT_EQ(invoker_.XLoad("Ovax_TextHeight", ""), RTNORM);
  EXPECT_EQ(invoker_.XLoad("", "ovax_strichlatteA"), RTNORM);
  EXPECT_EQ(invoker_.XLoad("NoSuchModule", ""), RTERROR);
  EXPECT_EQ(invoker_.WriteIni("FwTest.ini", "Main", "Key=Value"), RTNORM);
  // The bare file name given to WriteIni ends up in the user folder, the one that GetUserIniPath
  // reports.
  EXPECT_NE(ov::test::readBytes(home_ / "user/FwTest.ini").find("Key=Value"), std::string::npos);
}

TEST_F(OvInvoceTest, OutsideModulesAnswerThroughTheDriver) {
  ov::ScopedScriptedDriver driver;
  // Five answers for five calls: two for TextHeight, two for StartDetailModule and one for
  // ZoomDialog. The empty ones stand for a module left without a choice.
  driver->outside("3.5").outside("").outside("Baum").outside("").outside("fenster");

  double height = 2.5;
  EXPECT_EQ(invoker_.TextHeight(height, "FwTest.ini", "TextHeight", 0xFF, "OVAX_FWTEST", "1:500", 1), RTNORM);
  EXPECT_EQ(height, 3.5);
  // The empty answer gives an error and the height keeps the 3.5 of the call before.
  EXPECT_EQ(invoker_.TextHeight(height, "FwTest.ini", "TextHeight", 0xFF, "OVAX_FWTEST", "1:500", 1),
            RTERROR);
  EXPECT_EQ(height, 3.5);

  std::string chosen;
  EXPECT_TRUE(invoker_.StartDetailModule("FwTest.ini", chosen));
  // The module answers with the bare name "Baum"; the wrapper turns it into the full path of the
  // drawing in the library.
  EXPECT_EQ(chosen, library() + "blocks/Baum.dwg");
  chosen = "kept";
  EXPECT_FALSE(invoker_.StartDetailModule("FwTest.ini", chosen));
  EXPECT_EQ(chosen, "kept");

  EXPECT_EQ(invoker_.ZoomDialog(), RTNORM);
  // Nothing left in the queue shows that the zoom dialog took its answer too, which its return
  // code alone would not prove.
  EXPECT_EQ(driver->pending(), 0u);
}

TEST_F(OvInvoceTest, BlockChooserThatCannotLoadIsReported) {
  writeCoreSettings(false);
  std::string chosen;
  EXPECT_FALSE(invoker_.StartDetailModule("FwTest.ini", chosen));
  // Compares with the table's own text for the key, so the test holds whatever wording the table
  // has.
  EXPECT_TRUE(ov::transcript().contains(TranscriptKind::Alert, msgTexts().Text(msgkey::TxLoadingZiboFailed)));
}

TEST_F(OvInvoceTest, ColourDialog) {
  ov::ScopedScriptedDriver driver;
  // The four answers cover an index, an RGB value, a book colour with its names, and a dialog left
  // without a choice.
  driver->outside("index 256")
      .outside("rgb 255,128,0")
      .outside("book RAL CLASSIC|RAL 3000|204,6,5")
      .outside("");

  cColorValue colour = cColorValue::FromCode(5);
  bool byLayer = false;
  EXPECT_EQ(invoker_.ColorDialog(colour, byLayer), RTNORM);
  EXPECT_TRUE(byLayer);
  // Index 256 is the host's ByLayer colour, so the flag is set along with the code.
  EXPECT_EQ(colour.GetCode(), 256u);

  EXPECT_EQ(invoker_.ColorDialog(colour, byLayer), RTNORM);
  EXPECT_FALSE(byLayer);
  // 255, 128, 0 is FF, 80, 00 in hexadecimal, placed below the top byte 02.
  EXPECT_EQ(colour.GetCode(), 0x02FF8000u);

  // A book colour without names is offered as an RGB colour.
  colour.SetCode(0x04010203);
  EXPECT_EQ(invoker_.ColorDialog(colour, byLayer), RTNORM);
  // The dialog is given the bytes the other way round: code 04 01 02 03 holds red 01, green 02,
  // blue 03, and the argument has red in its lowest byte, hence 0x030201.
  EXPECT_TRUE(ov::transcript().contains(TranscriptKind::Call, "method 1 index 0 rgb 0x030201"));
  EXPECT_EQ(colour.GetCode(), 0x04CC0605u);
  EXPECT_EQ(colour.BookName(), "RAL CLASSIC");
  EXPECT_EQ(colour.ColorName(), "RAL 3000");

  EXPECT_EQ(invoker_.ColorDialog(colour, byLayer), RTERROR);
  EXPECT_EQ(colour.GetCode(), 0x04CC0605u);
}

TEST_F(OvInvoceTest, WrongShapedAnswersGiveErrorAndEmptyValues) {
  // The text-height module is loaded first, so that its fake stays.
  ASSERT_EQ(invoker_.XLoad("Ovax_TextHeight", ""), RTNORM);
  // Every function answers a number where texts are expected.
  for (const char* name : {"ovax_GetUserIniPath", "ovax_GetUserIniFile", "ovax_findfile", "ovax_dateiVerz",
                           "ovax_modulVerz", "ovax_pathInfo", "ovax_getObjektLayer", "ovax_getLayerName",
                           "ovax_LayerDialog", "ovax_text", "ovax_getLayerData", "ovax_getlayerkey"}) {
    // The reply itself is valid, only its type is wrong, so the wrappers must check the type
    // before they read a value from it.
    fake(name, [] { return acedRetInt(5); });
  }
  // And a text where shorts are expected.
  for (const char* name : {"ovax_newLayer", "ovax_setLayer", "Ovax_TextHeightMB", "ovax_ColorDialog"}) {
    fake(name, [] { return acedRetStr("x"); });
  }
  // Filled with values that no failed call may leave behind. They are set again before the calls
  // below, or an output emptied by one call would hide that the next one did not touch it.
  std::string a = "a", b = "b", c = "c";
  short s = 7;
  std::int32_t l = 7;
  EXPECT_EQ(invoker_.GetUserIniPath("K", a), RTERROR);
  EXPECT_EQ(a, "");
  a = "a";
  EXPECT_EQ(invoker_.GetUserIniFile("K", "f", a), RTERROR);
  EXPECT_EQ(a, "");
  a = "a";
  EXPECT_EQ(invoker_.FindFile("f", "", a), RTERROR);
  EXPECT_EQ(a, "");
  a = "a";
  EXPECT_EQ(invoker_.GetFileFolder("K", a), RTERROR);
  EXPECT_EQ(a, "");
  a = "a";
  EXPECT_EQ(invoker_.GetModuleFolder("K", a), RTERROR);
  EXPECT_EQ(a, "");
  a = "a";
  EXPECT_EQ(invoker_.PathInfo("f", a), RTERROR);
  EXPECT_EQ(a, "");
  a = "a";
  EXPECT_EQ(invoker_.GetObjectLayer("K", "o", "c", "d", a, b, s), RTERROR);
  // The joined texts are empty only if both outputs were cleared.
  EXPECT_EQ(a + b, "");
  EXPECT_EQ(s, 0);
  a = "a";
  EXPECT_EQ(invoker_.GetLayerName("K", "t", a), RTERROR);
  EXPECT_EQ(a, "");
  a = "a", b = "b", s = 7;
  EXPECT_EQ(invoker_.LayerDialog("K", "1", "2", "3", a, b, s), RTERROR);
  EXPECT_EQ(a + b, "");
  EXPECT_EQ(s, 0);
  a = "a";
  EXPECT_EQ(invoker_.Text("1", "2", "3", a), RTERROR);
  EXPECT_EQ(a, "");
  a = "a", b = "b", c = "c", s = 7;
  EXPECT_EQ(invoker_.GetLayerData("K", "L", a, l, b, c, s), RTERROR);
  EXPECT_EQ(a + b + c, "");
  EXPECT_EQ(l, 0);
  EXPECT_EQ(s, 0);
  a = "a";
  EXPECT_EQ(invoker_.GetLayerKey("K", "t", a), RTERROR);
  EXPECT_EQ(a, "");
  s = 7;
  EXPECT_EQ(invoker_.NewLayer("K", "L", s), RTERROR);
  EXPECT_EQ(s, 0);
  s = 32;
  EXPECT_EQ(invoker_.SetLayer("K", "L", s), RTERROR);
  EXPECT_EQ(s, 0);
  // TextHeight and ColorDialog differ from the calls above: their main value is also the input, so
  // on an error it stays as it was instead of being cleared.
  double height = 2.0;
  EXPECT_EQ(invoker_.TextHeight(height, "f", "k", 0, "K", "1:100", 1), RTERROR);
  EXPECT_EQ(height, 2.0);
  cColorValue colour = cColorValue::FromCode(3);
  bool byLayer = true;
  EXPECT_EQ(invoker_.ColorDialog(colour, byLayer), RTERROR);
  EXPECT_EQ(colour.GetCode(), 3u);
  // Only the colour is kept; the by-layer flag is reset even though the call failed.
  EXPECT_FALSE(byLayer);
}

TEST_F(OvInvoceTest, HostHelpers) {
  EXPECT_FALSE(invoker_.IsPaperSpace());
  // Zero is replaced by the given text, here "null". Other values are written with at most the
  // given decimals and no closing zeros: 12.5 with 2 decimals stays "12.5".
  EXPECT_EQ(invoker_.ConvertDoubleToString(0.0, 2, "null"), "null");
  EXPECT_EQ(invoker_.ConvertDoubleToString(12.5, 2, "null"), "12.5");
  EXPECT_FALSE(invoker_.GetTextStyleId("Standard").isNull());
  EXPECT_TRUE(invoker_.GetTextStyleId("NoSuchStyle").isNull());
  // Set to 1 first, so that the value returned by CmdEchoOff and the one restored later are known.
  // The returned value must be passed to CmdEchoRestore, or the echo stays off.
  setVarShort("CMDECHO", 1);
  const short echo = invoker_.CmdEchoOff();
  EXPECT_EQ(echo, 1);
  EXPECT_EQ(getVarShort("CMDECHO"), 0);
  invoker_.CmdEchoRestore(echo);
  EXPECT_EQ(getVarShort("CMDECHO"), 1);

  EXPECT_EQ(invoker_.LockDocument("FwTest"), 1);
  EXPECT_EQ(document_->myLockMode(), AcAp::kWrite);
  // LockDocument leaves the document locked for its caller, who has to release it.
  acDocManager->unlockDocument(document_);
}

}  // namespace
