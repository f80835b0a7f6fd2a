// The settings dialogs of the SETUP page, each run as the user runs it:
// what they show of the settings, what OK writes into 3Dfall.INI and what
// Cancel leaves; and the picture buttons of the arrow dialog.
#include <gtest/gtest.h>

#include <string>

#include "platform/cad/db/BlockTableRecord.h"
#include "platform/cad/db/Text.h"
#include "platform/cad/dxf/DxfFile.h"
#include "platform/mfc/DeviceContext.h"
#include "platform/mfc/GdiObjects.h"
#include "platform/win/Profile.h"
#include "spotheights/dialogs/PageAnnotation.h"
#include "spotheights/dialogs/PageArrow.h"
#include "spotheights/dialogs/PageLayer.h"
#include "spotheights/dialogs/PictureButtons.h"
#include "spotheights/model/DrawingHelpers.h"
#include "spotheights/model/tests/SlopeFixture.h"

namespace ov::test {
namespace {

class SettingsDialogsTest : public SlopeFixture {
 protected:
  void SetUp() override {
    SlopeFixture::SetUp();
    // The module's command loads the two outside modules before its dialogs run.
    lispXLoad("Ovax_TextHeight");
    lispXLoad("Ovax_ZIbo");
  }
  std::string iniValue(const char* section, const char* key) {
    char buffer[512];
    GetPrivateProfileString(section, key, "<none>", buffer, sizeof buffer, g_settings.iniFilePath().c_str());
    return buffer;
  }
};

// The calls a picture makes on a 240 x 60 surface.
template <class Picture>
std::vector<std::string> drawingOf(Picture& picture) {
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(&dc, 240, 60);
  dc.SelectObject(&bitmap);
  CPen* pen = dc.GetCurrentPen();
  DRAWITEMSTRUCT item;
  item.hDC = dc.GetSafeHdc();
  item.rcItem = RECT{0, 0, 240, 60};
  dc.ClearCalls();
  picture.DrawItem(&item);
  EXPECT_EQ(dc.GetCurrentPen(), pen) << "the drawing puts the context's pen back";
  std::vector<std::string> calls;
  for (const auto& call : dc.Calls()) calls.push_back(call.describe());
  return calls;
}

// Whether a call of that name was made (with that text, when given).
bool drew(const std::vector<std::string>& calls, const std::string& name, const std::string& text = "") {
  const std::string tail = "\"" + text + "\")";
  for (const auto& c : calls)
    if (c.rfind(name + "(", 0) == 0 && (text.empty() || c.ends_with(tail))) return true;
  return false;
}

TEST(PictureButtonsTest, PositionsAreLimitedAsUnsignedNumbers) {
  struct Case {
    int value;
    unsigned arrowX, arrowY, slopeX, slopeY;
  } cases[] = {
      {10, 10, 10, 10, 10},
      {100, 80, 33, 55, 24},
      {-5, 80, 33, 55, 24},  // a negative number is a huge unsigned one
      {30, 30, 30, 30, 24},
  };
  for (const Case& c : cases) {
    CCtlArrowPos arrow;
    CCtlSlopePos slope;
    arrow.setX(c.value);
    arrow.setY(c.value);
    slope.setX(c.value);
    slope.setY(c.value);
    EXPECT_EQ(arrow.posX, c.arrowX) << c.value;
    EXPECT_EQ(arrow.posY, c.arrowY) << c.value;
    EXPECT_EQ(slope.posX, c.slopeX) << c.value;
    EXPECT_EQ(slope.posY, c.slopeY) << c.value;
  }
  EXPECT_EQ(CCtlArrowPos().posY, 20u);
  EXPECT_EQ(CCtlSlopePos().posX, 0u);
}

TEST(PictureButtonsTest, PicturesDrawTheirMarksOnlyWhereThePartsAsk) {
  // Dimension labels only above a Y of 7.
  CCtlArrowPos arrow;
  arrow.setY(7);
  EXPECT_FALSE(drew(drawingOf(arrow), "DrawText", "y"));
  arrow.setY(8);
  EXPECT_TRUE(drew(drawingOf(arrow), "DrawText", "y"));
  CCtlSlopePos slope;
  slope.setY(3);
  auto calls = drawingOf(slope);
  EXPECT_TRUE(drew(calls, "DrawText", "2.5%"));
  EXPECT_FALSE(drew(calls, "DrawText", "x"));

  // A head type out of range: no head, the rest drawn.
  CCtlArrowtype head;
  head.setType(0);
  EXPECT_TRUE(drew(drawingOf(head), "Polygon"));
  head.setType(7);
  calls = drawingOf(head);
  EXPECT_FALSE(drew(calls, "Polygon"));
  EXPECT_TRUE(drew(calls, "DrawText", "2.5"));

  CCtlSlopeType unit;
  unit.setType(3);
  EXPECT_TRUE(drew(drawingOf(unit), "DrawText", "n:1"));
  unit.setType(4);
  EXPECT_FALSE(drew(drawingOf(unit), "DrawText"));
}

TEST(PictureButtonsTest, ASelectedTypeButtonIsDrawnInverted) {
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(&dc, 80, 40);
  dc.SelectObject(&bitmap);
  DRAWITEMSTRUCT item;
  item.hDC = dc.GetSafeHdc();
  item.rcItem = RECT{0, 0, 80, 40};
  CCtlSlopeType unit;
  unit.DrawItem(&item);
  EXPECT_EQ(dc.GetPixel(1, 1), RGB(255, 255, 255));
  EXPECT_EQ(dc.GetPixel(0, 0), RGB(0, 0, 0));  // the border in the inverse
  unit.select();
  unit.DrawItem(&item);
  EXPECT_EQ(dc.GetPixel(1, 1), RGB(0, 0, 0));
  EXPECT_EQ(dc.GetPixel(0, 0), RGB(255, 255, 255));
}

TEST_F(SettingsDialogsTest, ArrowDialogStoresItsFieldsOnOkAndNothingOnCancel) {
  // The picture takes whole pixels of the distance; the record the number.
  driver_->set("3243", "0.75").set("3250", "12.9").click("3251").click("3233").click("OK");
  {
    CPageArrow dialog;
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.slopeType, 3);
    EXPECT_EQ(dialog.arrowPicture().posX, 0u);
    EXPECT_EQ(dialog.arrowPicture().posY, 20u);  // untouched edits leave the picture's own offset
    EXPECT_EQ(dialog.slopePicture().posY, 12u);
  }
  EXPECT_EQ(iniValue("ARROW", "ArrowXDir"), "0.750000");
  EXPECT_EQ(iniValue("ARROW", "SlopeYDir"), "12.900000");
  EXPECT_EQ(iniValue("ARROW", "SlopeType"), "3");
  EXPECT_EQ(iniValue("ARROW", "ArrowType"), "1");

  driver_->click("3232").click("Cancel");
  {
    CPageArrow dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  }
  EXPECT_EQ(g_settings.ArrowType, 1u);
  EXPECT_EQ(iniValue("ARROW", "ArrowType"), "1");

  // A stored type out of range selects nothing and is kept.
  g_settings.ArrowType = 9;
  driver_->click("OK");
  {
    CPageArrow dialog;
    dialog.DoModal();
  }
  EXPECT_EQ(iniValue("ARROW", "ArrowType"), "9");
}

TEST_F(SettingsDialogsTest, LayerDialogChoosesOnCopiesAndWritesAllNineKeysOnOk) {
  // Cancel after a choice: the record and the file stay.
  writeSettings(nullptr);
  const std::string before = readBytes(g_settings.iniFilePath());
  driver_->click("4017").select("1000", "OV_GEFAELLE").click("OK").click("Cancel");
  {
    CPageLayer dialog;
    ASSERT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.workingCopy(7)->LayerName(), "OV-Gefaelle");
  }
  EXPECT_EQ(g_settings.LineLayer->LayerKey(), "LineLayer");
  EXPECT_EQ(readBytes(g_settings.iniFilePath()), before);

  // The swatch of a row chooses as its button does; OK writes every key,
  // also those nobody touched.
  WritePrivateProfileString("LAYER", nullptr, nullptr, g_settings.iniFilePath().c_str());
  driver_->click("4007").select("1000", "OV_GEFAELLE").click("OK").click("OK");
  {
    CPageLayer dialog;
    ASSERT_EQ(dialog.DoModal(), IDOK);
  }
  EXPECT_EQ(g_settings.LineLayer->LayerName(), "OV-Gefaelle");
  EXPECT_EQ(iniValue("LAYER", "LineLayer"), "OV_GEFAELLE");
  for (const char* key : {"SlopeLayer", "SlopeSymbolLayer", "DistanceLayer", "2DLineLayer",
                          "PointHeightLayer", "PointNameLayer", "PointSymbolLayer", "2DPointSymbolLayer"})
    EXPECT_EQ(iniValue("LAYER", key), key);
}

TEST(AnnotationDialogTest, DecimalsEntriesReadAsTheirPlaces) {
  const std::pair<const char*, int> cases[] = {{"0", 0},      {"0.0", 1},      {"0.00", 2}, {"0.000", 3},
                                               {"0.0000", 4}, {"0.00000", -1}, {"", -1},    {"0,0", -1}};
  for (const auto& [text, places] : cases) EXPECT_EQ(decimalsFromText(text), places) << text;
}

// The annotation dialog, noting what its controls show after each click.
class WatchedAnnotation : public CPageAnnotation {
 public:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    const BOOL handled = CPageAnnotation::OnCommand(wParam, lParam);
    if (m_hWnd && HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) != IDOK && LOWORD(wParam) != IDCANCEL) {
      CString path;
      GetDlgItemText(kVariablePath, path);
      seen.push_back(std::to_string(LOWORD(wParam)) + ": distances " +
                     (GetDlgItem(kHeightX)->IsWindowEnabled() ? "on" : "off") + ", standard " +
                     (IsDlgButtonChecked(kUseStandardVariable) == BST_CHECKED ? "on" : "off") + ", " +
                     path.GetString());
    }
    return handled;
  }
  std::vector<std::string> seen;
};

TEST_F(SettingsDialogsTest, AnnotationDialogWritesTheChosenSettings) {
  driver_->set("11", "0.000").click("3282").set("25", "Q").set("1017", "0.05").click("OK");
  CPageAnnotation dialog;
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(iniValue("ANNOTATION", "SlopeDecimals"), "3");
  EXPECT_EQ(iniValue("ANNOTATION", "DistanceType"), "0");
  EXPECT_EQ(iniValue("ANNOTATION", "NamePrefix"), "Q");
  EXPECT_EQ(iniValue("ANNOTATION", "RiseArc"), "0.050000");
  EXPECT_EQ(iniValue("ANNOTATION", "SlopeFont"), "Standard");
}

TEST_F(SettingsDialogsTest, AnnotationListsWithoutAnEntryKeepTheStoredValues) {
  g_settings.SlopeDecimals = 7;   // out of range: no entry shown
  g_settings.HeightFont = "sTA";  // the beginning of a style, in any case
  g_settings.DistanceType = 2;
  g_settings.Objects3D2D = 5;
  driver_->click("OK");
  CPageAnnotation dialog;
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(iniValue("ANNOTATION", "SlopeDecimals"), "7");
  EXPECT_EQ(iniValue("ANNOTATION", "HeightFont"), "Standard");
  EXPECT_EQ(iniValue("ANNOTATION", "DistanceType"), "1");
  EXPECT_EQ(iniValue("ANNOTATION", "3D2D"), "1");
}

TEST_F(SettingsDialogsTest, SnapsActAtOnceAndBlockAnnotationsGreyTheDistances) {
  writeSettings(nullptr);
  const std::string before = readBytes(g_settings.iniFilePath());
  driver_->click("3348").click("3337").click("3337").click("3337").click("Cancel");
  WatchedAnnotation dialog;
  ASSERT_EQ(dialog.DoModal(), IDCANCEL);
  ASSERT_EQ(dialog.seen.size(), 4u);
  EXPECT_EQ(dialog.seen[1].substr(0, 20), "3337: distances off,");
  EXPECT_EQ(dialog.seen[2].substr(0, 19), "3337: distances on,");
  EXPECT_EQ(g_settings.Point, 1);  // the snap stays switched
  EXPECT_EQ(g_settings.FromBlAnnt, 0);
  EXPECT_EQ(readBytes(g_settings.iniFilePath()), before);
}

TEST_F(SettingsDialogsTest, AChosenPointBlockIsInsertedAndItsPathStoredOnOk) {
  ov::installDxfDrawingFiles();
  // A block drawing with the two attribute definitions, on disk in capitals.
  {
    AcDbDatabase block(true, true);
    AcDbBlockTableRecord* space = nullptr;
    ASSERT_EQ(acdbOpenObject(space, block.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    for (const auto& [tag, y] : {std::pair<const char*, double>{"height", 2.0}, {"name", -2.0}}) {
      auto* definition = new AcDbAttributeDefinition(AcGePoint3d(1.0, y, 0.0), "", tag, tag);
      definition->setHeight(0.25);
      space->appendAcDbEntity(definition);
      definition->close();
    }
    space->close();
    ASSERT_EQ(block.saveAs((home_ / "SPOT.DWG").c_str()), Acad::eOk);
  }
  // A cancelled chooser from the standard block checks the box again;
  // then a block is chosen.
  driver_->click("1002").outside("").click("1002").outside(home_ / "Spot.dwg").click("OK");
  WatchedAnnotation dialog;
  ASSERT_EQ(dialog.DoModal(), IDOK);
  ASSERT_EQ(dialog.seen.size(), 2u);
  EXPECT_EQ(dialog.seen[0], "1002: distances on, standard on, OVAX_SLO_POINT");
  EXPECT_EQ(dialog.seen[1], "1002: distances on, standard off, " + (home_ / "Spot"));
  AcDbObjectId inserted;
  EXPECT_TRUE(getBlockId("Spot", inserted));
  EXPECT_EQ(g_settings.pointBlockId, inserted);
  EXPECT_EQ(iniValue("ANNOTATION", "PointBlockName"), "Spot");
  EXPECT_EQ(iniValue("ANNOTATION", "PointBlockPath"), home_ / "Spot");
  EXPECT_GT(g_settings.pointBlockHeightOffset.y, g_settings.pointBlockNameOffset.y);
  EXPECT_EQ(iniValue("ANNOTATION", "PointFixedBlockName"), "OVAX_SLO_POINT");
}

TEST_F(SettingsDialogsTest, TheTextHeightModuleSetsATextHeight) {
  driver_->click("4030").outside("0.35").click("4031").outside("").click("OK");
  CPageAnnotation dialog;
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(iniValue("ANNOTATION", "SlopeHeight"), "0.350000");
  EXPECT_EQ(iniValue("ANNOTATION", "DistanceHeight"), "1.000000");  // no answer: kept
}

}  // namespace
}  // namespace ov::test
