// The creation run's checks on a drawing, through the main dialog as the
// user meets them, and the layer plots with what they must leave as found.
#include "images/run/ImageCreation.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "images/PictureMakerState.h"
#include "images/dialogs/MainDialog.h"
#include "images/run/HostPlot.h"
#include "images/run/LayerPlots.h"
#include "platform/base/ScriptedDriver.h"
#include "platform/base/Transcript.h"
#include "platform/cad/ads/SysVars.h"
#include "platform/cad/db/BlockTableRecord.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/Line.h"
#include "platform/cad/db/PlotSettingsValidator.h"
#include "platform/cad/db/SymbolTables.h"
#include "platform/cad/ed/Documents.h"
#include "platform/cad/ed/HostCommands.h"
#include "platform/cad/ed/Layouts.h"
#include "platform/mfc/WinApp.h"
#include "testing/TestSupport.h"

namespace ov::images {
namespace {

// Builds a small drawing of four lines on three layers with a window plot configured, then runs
// the creation code against it in two ways. The refusal tests queue user input on a scripted
// driver, run the main dialog modally over the shared state and look for the refusal among the
// message boxes recorded in the transcript. The plot test calls the layer collection and the
// plotting directly and compares files, layer flags and a system variable afterwards. The document
// manager and the transcript outlive a test, so setup and teardown reset them around each one.
class ImageCreationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registerStandardHostCommands();
    acDocManager->ovCloseAll();
    ASSERT_NE(acDocManager->ovNewDocument((home_ / "site.dwg").c_str()), nullptr);
    // The ids are kept in creation order, so layers_[0] is A, [1] is B and [2] is C. The layers
    // come before the lines, which refer to them by name.
    for (const char* layer : {"A", "B", "C"}) layers_.push_back(addLayer(layer));
    // A carries two lines with B's between them, so collecting layers meets A, B, A, C and has a
    // duplicate to drop.
    addLine("A", 10, 10, 90, 10);
    addLine("B", 10, 20, 90, 20);
    addLine("A", 10, 30, 90, 30);
    addLine("C", 10, 40, 90, 40);
    setPlot("PublishToWeb PNG.pc3", 0, 0, 100, 50);
    transcript().clear();
  }
  void TearDown() override { acDocManager->ovCloseAll(); }
  AcDbDatabase* db() { return acdbHostApplicationServices()->workingDatabase(); }
  AcDbObjectId addLayer(const char* name) {
    AcDbLayerTable* layers = nullptr;
    db()->getLayerTable(layers, AcDb::kForWrite);
    auto* layer = new AcDbLayerTableRecord;
    layer->setName(name);
    AcDbObjectId id;
    layers->add(id, layer);
    // Once added, the record belongs to the table, so it is closed and not deleted. Left open for
    // write, it would block later opens such as a change of its plottable flag.
    layer->close();
    layers->close();
    return id;
  }
  void addLine(const char* layer, double x0, double y0, double x1, double y1) {
    AcDbBlockTableRecord* space = nullptr;
    acdbOpenObject(space, db()->modelSpaceId(), AcDb::kForWrite);
    auto* line = new AcDbLine(AcGePoint3d(x0, y0, 0), AcGePoint3d(x1, y1, 0));
    line->setLayer(layer);
    AcDbObjectId id;
    space->appendAcDbEntity(id, line);
    line->close();
    space->close();
  }
  // The corners are the plot window in drawing units. The window is stored before the plot type is
  // switched to the one that uses it.
  void setPlot(const char* configuration, double x0, double y0, double x1, double y1) {
    AcDbLayout* layout = nullptr;
    ASSERT_EQ(acdbOpenObject(layout, acedLayoutManager()->modelLayoutId(), AcDb::kForWrite), Acad::eOk);
    AcDbPlotSettingsValidator* v = acdbHostApplicationServices()->plotSettingsValidator();
    v->setPlotCfgName(layout, configuration, "VGA_(640.00_x_480.00_Pixels)");
    v->setPlotWindowArea(layout, x0, y0, x1, y1);
    v->setPlotType(layout, AcDbLayout::kWindow);
    layout->close();
  }
  // Searches everything recorded since the last clear, not just the latest dialog, so a test with
  // several dialogs needs a text that tells its refusals apart.
  bool boxSaid(const std::string& text) { return transcript().contains(TranscriptKind::MessageBox, text); }

  test::ScratchFolder home_;
  std::vector<AcDbObjectId> layers_;
  CWinApp app_;
  // Takes app_ at construction and therefore has to be declared after it.
  PictureMakerState state_{app_};
};

// Every refusal leaves the dialog open with its input; Cancel ends it.
TEST_F(ImageCreationTest, ChecksOfTheInputKeepTheDialogOpen) {
  // Steps are queued before DoModal consumes them: 12032 is OK, box answers the refusal and 14033
  // cancels. IDCANCEL thus shows that the dialog was still open after the refusal.
  ScopedScriptedDriver driver;
  // A relative plot file.
  driver->set("plotFile", "site").click("12032").box(kIdOk);
  // A plotter that writes none of the four kinds, named in the message.
  driver->click("14033");
  CVexODialog relative(state_);
  EXPECT_EQ(relative.DoModal(), IDCANCEL);
  EXPECT_TRUE(
      boxSaid("The operation can not be completed while the full path to the plot file is not specified!"));

  setPlot("DWG To PDF.pc3", 0, 0, 100, 50);
  driver->click("12032").box(kIdOk).click("14033");
  CVexODialog pdf(state_);
  EXPECT_EQ(pdf.DoModal(), IDCANCEL);
  EXPECT_TRUE(boxSaid("DWG To PDF.pc3"));

  // A window without height is no plot area.
  setPlot("PublishToWeb PNG.pc3", 0, 0, 100, 0);
  driver->click("12032").box(kIdOk).click("14033");
  CVexODialog flat(state_);
  EXPECT_EQ(flat.DoModal(), IDCANCEL);
  EXPECT_TRUE(boxSaid("Plot Area must be Window!"));

  // No to the overwrite question: nothing is plotted, the image stays.
  setPlot("PublishToWeb PNG.pc3", 0, 0, 100, 50);
  // The dialog is given no plot file here, and the question arises because its own one leads to
  // site.psd in this folder.
  test::writeBytes(home_ / "site.psd", "layered");
  driver->click("12032").box(kIdNo).click("14033");
  CVexODialog overwrite(state_);
  EXPECT_EQ(overwrite.DoModal(), IDCANCEL);
  EXPECT_EQ(test::readBytes(home_ / "site.psd"), "layered");
  EXPECT_FALSE(std::filesystem::exists(home_ / "site(Layer0).png"));

  // A configuration of "None" leaves OK disabled.
  setPlot("None", 0, 0, 100, 50);
  // No box answer or cancel follows, because the click on the disabled button already throws out
  // of DoModal.
  driver->click("12032");
  CVexODialog none(state_);
  EXPECT_THROW(none.DoModal(), std::exception);
}

TEST_F(ImageCreationTest, AWindowWithNothingInItForgetsTheLastRunsLayers) {
  std::filesystem::remove(home_ / "site.psd");
  // The lines lie within x 10 to 90 and y 10 to 40, so a window starting at 500,500 holds none of
  // them. The entry for A placed in the state below stands for an earlier run's result and must be
  // gone afterwards.
  setPlot("PublishToWeb PNG.pc3", 500, 500, 600, 550);
  state_.plotLayers.ids.push_back(layers_[0]);
  state_.plotLayers.names.push_back("A");
  ScopedScriptedDriver driver;
  driver->set("editor", "#0").click("12032").box(kIdOk).click("14033");
  CVexODialog dialog(state_);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_TRUE(boxSaid("The operation cannot be completed because nothing was selected"));
  EXPECT_TRUE(state_.plotLayers.ids.empty());

  // GIMP without its script: installing it from the module's folder fails
  // here, which stops the run instead of letting GIMP fail later.
  test::writeBytes(home_ / "gimp.exe", "");
  // The plot window is still the empty one, yet the expected message is about the script: the GIMP
  // check comes before the layers are collected.
  driver->set("editor", "#1").click("12032").set("path", home_ / "gimp.exe").click("14036");
  // Yes accepts the installation, OK closes the message about its failure, and the last click
  // leaves the dialog.
  driver->box(kIdYes).box(kIdOk).click("14033");
  CVexODialog gimp(state_);
  EXPECT_EQ(gimp.DoModal(), IDCANCEL);
  EXPECT_TRUE(boxSaid("The .scm file could not be installed:"));
  // The chosen path is kept even though the run stopped.
  EXPECT_EQ(state_.settings.gimpExecutable, home_ / "gimp.exe");
}

TEST_F(ImageCreationTest, LayerPlotsOnePerLayerAndRestoreWhatTheyChanged) {
  AcGePoint2d lowerLeft(0, 0), upperRight(100, 50);
  ASSERT_TRUE(collectPlotLayers(state_.plotLayers, lowerLeft, upperRight));
  EXPECT_EQ(state_.plotLayers.names, (std::vector<std::string>{"A", "B", "C"}))
      << "each layer once, in order";
  setLayerPlottable(layers_[2], false);
  // Collecting again replaces the earlier list: A, B, C becomes A, B and not A, B, C, A, B.
  ASSERT_TRUE(collectPlotLayers(state_.plotLayers, lowerLeft, upperRight));
  EXPECT_EQ(state_.plotLayers.names, (std::vector<std::string>{"A", "B"}))
      << "a layer that is not plottable is left out";

  resbuf two{};
  two.restype = RTSHORT;
  two.resval.rint = 2;
  // A value other than zero is set first, so the check at the end can tell whether the plots put
  // it back.
  acedSetVar("BACKGROUNDPLOT", &two);
  ASSERT_TRUE(state_.hostPlot.connect());
  ASSERT_TRUE(plotLayerToFile(state_.plotLayers, state_.hostPlot, home_ / "site", "png"));
  // The number in the file name is the position in the collected list, here 0 for A and 1 for B.
  // With C left out there is no Layer2.
  EXPECT_TRUE(std::filesystem::exists(home_ / "site(Layer0).png"));
  EXPECT_TRUE(std::filesystem::exists(home_ / "site(Layer1).png"));
  EXPECT_FALSE(std::filesystem::exists(home_ / "site(Layer2).png"));
  EXPECT_TRUE(isLayerPlottable(layers_[0]));
  EXPECT_TRUE(isLayerPlottable(layers_[1]));
  EXPECT_FALSE(isLayerPlottable(layers_[2])) << "a layer not in the list keeps its flag";
  resbuf value{};
  ASSERT_EQ(acedGetVar("BACKGROUNDPLOT", &value), RTNORM);
  EXPECT_EQ(value.resval.rint, 2);
}

}  // namespace
}  // namespace ov::images
