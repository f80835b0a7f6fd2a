// Layer descriptors against the product core's layer system.
#include <gtest/gtest.h>

#include "framework/LayerDesc.h"
#include "framework/tests/CoreFixture.h"
#include "platform/cad/db/Color.h"
#include "platform/cad/db/SymbolTables.h"
#include "platform/mfc/ControlMessages.h"
#include "platform/mfc/DeviceContext.h"
#include "platform/mfc/GdiObjects.h"

namespace {

class LayerDescTest : public ov::test::CoreFixture {};

TEST_F(LayerDescTest, InitByObjectReadsTheLayerData) {
  cLayerDesc desc;
  ASSERT_TRUE(desc.InitByObject("Frame", "FwTest_Frame", home_.path(), "OVAX_FWTEST", false));
  const cLayerData& r = desc.Record();
  EXPECT_EQ(desc.LayerKey(), "FW_FRAME");
  EXPECT_EQ(desc.LayerName(), "FW-Rahmen");
  EXPECT_EQ(r.color.GetCode(), 0x02FF8000u);
  EXPECT_EQ(r.displayColor, RGB(255, 128, 0));
  EXPECT_EQ(r.text1, "DASHED");
  EXPECT_EQ(r.text2, "Rahmen");
  EXPECT_EQ(r.status1, 35);
  EXPECT_EQ(r.status2, 1);
  EXPECT_EQ(r.text3, "Normal");
  EXPECT_EQ(r.text4, "OVAX_FWTEST");
  EXPECT_EQ(r.status3, 0);
  // Not asked to create it: the drawing has no such layer yet.
  EXPECT_TRUE(db()->ovRecordId(db()->layerTableId(), "FW-Rahmen").isNull());

  EXPECT_TRUE(desc.Make(true));
  EXPECT_EQ(AcDbDatabase::ovRecordName(db()->clayer()), "FW-Rahmen");

  cLayerDesc byKey;
  ASSERT_TRUE(byKey.InitByKey("FW_TREE", "OVAX_FWTEST", true));
  EXPECT_EQ(byKey.LayerName(), "FW-Baum");
  EXPECT_FALSE(db()->ovRecordId(db()->layerTableId(), "FW-Baum").isNull());
  EXPECT_FALSE(byKey.Record() == desc.Record());
  EXPECT_EQ(byKey.GetLayerFile("default.lay"), home_.path() + "/user/OvLayers.ini");
}

TEST_F(LayerDescTest, UnknownCommandKeyAsksNothingFurther) {
  int asked = 0;
  fake("Ovax_getObjektLayer", [&] {
    ++asked;
    return acedRetNil();
  });
  cLayerDesc desc;
  EXPECT_FALSE(desc.InitByObject("Frame", "c", "d", "OVAX_UNKNOWN", true));
  EXPECT_FALSE(desc.NewLayer("FW_FRAME"));
  EXPECT_FALSE(desc.Make(true));
  EXPECT_EQ(desc.GetLayerFile("default.lay"), "default.lay");
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(desc.LayerKey(), "");
  EXPECT_EQ(desc.Record().displayColor, RGB(1, 1, 1));
}

TEST_F(LayerDescTest, ShortLayerDataLeavesTheRecordReset) {
  fake("Ovax_getLayerDataEx", [] {
    ov::ResBufPtr four(acutBuildList(RTSTR, "FW-Rahmen", RTLONG, 5, RTSTR, "DASHED", RTSTR, "Rahmen", 0));
    return acedRetList(four.get());
  });
  cLayerDesc desc;
  EXPECT_FALSE(desc.InitByObject("Frame", "c", "d", "OVAX_FWTEST", false));
  EXPECT_EQ(desc.LayerKey(), "");
  EXPECT_EQ(desc.LayerName(), "");
  EXPECT_EQ(desc.Object(), "Frame");
}

TEST_F(LayerDescTest, ChoosingALayerInTheDialog) {
  cLayerDesc desc;
  ASSERT_TRUE(desc.InitByObject("Frame", "FwTest_Frame", home_.path(), "OVAX_FWTEST", false));
  {
    ov::ScopedScriptedDriver driver;
    driver->select("1000", "FW_TREE").click("OK");
    cLayerChoice choice;
    ASSERT_TRUE(desc.Choose(choice));
    EXPECT_EQ(choice.chosen, 1);
    EXPECT_EQ(choice.layerKey, "FW_TREE");
    EXPECT_EQ(desc.LayerName(), "FW-Baum");
  }
  // The choice is the object's layer from now on.
  cLayerDesc again;
  ASSERT_TRUE(again.InitByObject("Frame", "FwTest_Frame", home_.path(), "OVAX_FWTEST", false));
  EXPECT_EQ(again.LayerKey(), "FW_TREE");

  {
    // Cancelled: the record stays.
    ov::ScopedScriptedDriver driver;
    driver->click("Cancel");
    cLayerChoice choice;
    EXPECT_TRUE(desc.Choose(choice));
    EXPECT_EQ(choice.chosen, 0);
    EXPECT_EQ(desc.LayerKey(), "FW_TREE");
  }
  {
    // Without an object the settings dialog answers three elements.
    cLayerDesc byKey;
    ASSERT_TRUE(byKey.InitByKey("FW_FRAME", "OVAX_FWTEST", false));
    ov::ScopedScriptedDriver driver;
    driver->set("1001", "Eigener Layer").click("OK");
    cLayerChoice choice;
    ASSERT_TRUE(byKey.LayerDialog(choice));
    EXPECT_EQ(choice.layerKey, "");
    EXPECT_EQ(choice.layerName, "Eigener Layer");
    EXPECT_EQ(choice.chosen, 1);
  }
  EXPECT_TRUE(ov::transcript().contains(ov::TranscriptKind::Dialog, "OVAX_LAYER_DLG"));
}

TEST_F(LayerDescTest, ColourSwatch) {
  cLayerDesc desc;
  desc.DisplayColor() = RGB(10, 20, 30);
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(&dc, 12, 12);
  dc.SelectObject(&bitmap);
  dc.FillSolidRect(0, 0, 12, 12, RGB(0, 128, 0));
  DRAWITEMSTRUCT item;
  item.hDC = dc.GetSafeHdc();
  item.rcItem = {0, 0, 10, 10};
  EXPECT_TRUE(desc.DrawColorSwatch(nullptr, 1001, &item));
  const ov::mfc::Surface* s = ov::mfc::bitmapSurface(bitmap);
  EXPECT_EQ(s->pixel(0, 0), RGB(255, 255, 255));  // the white edge left and top
  EXPECT_EQ(s->pixel(5, 5), RGB(10, 20, 30));     // the swatch
  EXPECT_EQ(s->pixel(10, 10), RGB(0, 0, 0));      // the black edge right and bottom
  EXPECT_EQ(s->pixel(11, 11), RGB(0, 128, 0));    // untouched
}

}  // namespace

namespace {

class LayerChoiceTest : public ov::test::CoreFixture {
 protected:
  // A drawing layer in colour 3 (green).
  void addLayer(const char* name) {
    AcDbLayerTable* table = nullptr;
    ASSERT_EQ(db()->getLayerTable(table, AcDb::kForWrite), Acad::eOk);
    auto* record = new AcDbLayerTableRecord;
    record->setName(name);
    AcCmColor green;
    green.setColorIndex(3);
    record->setColor(green);
    table->add(record);
    record->close();
    table->close();
  }
  // The settings dialog answers a plain drawing layer (no key).
  void answerPlainLayer(const char* name, short code) {
    fake("Ovax_ovhvIniDialog", [name, code] {
      ov::ResBufPtr answer(acutBuildList(RTSTR, "", RTSTR, name, RTSHORT, code, 0));
      return acedRetList(answer.get());
    });
  }
};

TEST_F(LayerChoiceTest, PlainDrawingLayerGivesOnlyItsColourAndItsName) {
  addLayer("Wand");
  cLayerDesc desc;
  desc.SetCommand("OVAX_FWTEST");
  answerPlainLayer("WAND", 1);  // any case
  std::string shown = "alt";
  chooseLayerName(desc, shown);
  EXPECT_EQ(shown, "WAND");
  EXPECT_EQ(desc.Record().displayColor, RGB(0, 255, 0));
  EXPECT_EQ(desc.LayerKey(), "");  // key and name of the record stay

  // A layer the drawing does not have leaves the colour; a cancel the name.
  desc.DisplayColor() = RGB(9, 9, 9);
  answerPlainLayer("Fehlt", 1);
  chooseLayerName(desc, shown);
  EXPECT_EQ(desc.Record().displayColor, RGB(9, 9, 9));
  EXPECT_EQ(shown, "Fehlt");
  answerPlainLayer("Wand", 0);
  chooseLayerName(desc, shown);
  EXPECT_EQ(shown, "Fehlt");
}

TEST_F(LayerChoiceTest, DumpPrintsTheDescriptor) {
  cLayerDesc desc;
  ASSERT_TRUE(desc.InitByObject("Frame", "FwTest_Frame", "dir/", "OVAX_FWTEST", false));
  ov::transcript().clear();
  desc.Dump("Rahmen");
  const auto lines = ov::transcript().texts(ov::TranscriptKind::Output);
  std::string all;
  for (const auto& l : lines) all += l;
  EXPECT_NE(all.find("\nRahmen\n  Name     :FW-Rahmen\n  Key      :FW_FRAME\n  Status   :00230001\n"),
            std::string::npos)
      << all;
  EXPECT_NE(
      all.find("  RGB      :000080ff\n  Command  :OVAX_FWTEST\n  Directory:dir/\n  Class    :FwTest_Frame\n"
               "  Object   :Frame\n"),
      std::string::npos)
      << all;
}

}  // namespace
