// The connection to Photoshop and what the module does through it, against
// the simulated program registered in this process in one model or both:
// the events and descriptors it plays, the files the program writes from
// them, the messages and errors it passes on, and the wait for the user.
#include <gtest/gtest.h>

#include <filesystem>

#include "images/PictureMakerState.h"
#include "platform/base/ScriptedDriver.h"
#include "platform/base/Transcript.h"
#include "platform/cad/app/PlotFiles.h"
#include "platform/mfc/WinApp.h"
#include "platform/peers/photoshop/SimulatedPhotoshop.h"
#include "platform/win/Module.h"
#include "testing/TestSupport.h"

namespace ov::images {
namespace {

using photoshop::code;
using photoshop::SimulatedPhotoshop;

SimulatedPhotoshop& program() { return SimulatedPhotoshop::instance(); }

// A white picture with a dark line across: the plot of one layer.
void writePlot(const std::string& path, bool postScript) {
  if (postScript) {
    ov::plot::Stroke stroke;
    stroke.points = {{2, 2}, {40, 20}};
    stroke.rgb = 0x204080;
    ASSERT_TRUE(ov::plot::writeEps({stroke}, 48, 24, path));
    return;
  }
  ov::plot::Canvas canvas(40, 20);
  canvas.line(0, 10, 39, 10, 0x102030);
  ASSERT_TRUE(ov::plot::writePng(canvas, path));
}

// The event codes played, "AGet" for a read by reference.
std::vector<std::string> eventCodes() {
  std::vector<std::string> codes;
  for (const std::string& e : program().events())
    codes.push_back(e.compare(0, 15, "Photoshop: AGet") == 0 ? "AGet" : e.substr(16, 4));
  return codes;
}

// Abandons the connection as the module does after a COM error. The
// connection forgets its objects unreleased (a dead program's proxies); here
// the program lives in the test's process, so the test releases them.
void abandonAndReleaseForTheTest(PhotoshopConnection& connection) {
  const PhotoshopConnection held = connection;
  connection.abandon();
  if (held.dispatchResult) held.dispatchResult->Release();
  if (held.dispatchApplication) held.dispatchApplication->Release();
  if (held.controlResult) held.controlResult->Release();
  if (held.actionControl) held.actionControl->Release();
  if (held.controlApplication) held.controlApplication->Release();
}

class PhotoshopTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    program().reset();
    program().registerModels(GetParam());
    transcript().clear();
  }
  void TearDown() override {
    ps().disconnect();
    program().registerModels(0);
    program().reset();
  }
  PhotoshopConnection& ps() { return state_.photoshop; }
  bool dispatch() const { return GetParam() & photoshop::kDispatchModel; }
  std::string file(const std::string& name) const { return dir_ / name; }

  test::ScratchFolder dir_;
  CWinApp app_;
  PictureMakerState state_{app_};
};

TEST_P(PhotoshopTest, SavesCarryEachFormatsOptionsAndWriteTheFile) {
  ASSERT_TRUE(ps().connect());
  EXPECT_EQ(ps().modelKind, dispatch() ? kDispatchModel : kControlModel);
  writePlot(file("plot.png"), false);
  ASSERT_TRUE(ps().openDocument(file("plot.png")));
  EXPECT_EQ(program().events().back(), "Photoshop: Play Opn  { null: path \"" + file("plot.png") + "\" }");

  // The second object-put of the control model shows as "global".
  const std::string global = dispatch() ? "" : "global ";
  struct Case {
    bool (PhotoshopConnection::*save)(const std::string&);
    const char* name;
    std::string as;
    bool copy;  // `Cpy ` true in the dispatch model
    std::string magic;
  };
  const Case cases[] = {
      {&PhotoshopConnection::saveAsPsd, "x.psd", "As  : class Pht3", false, "8BPS"},
      {&PhotoshopConnection::saveAsTiff, "x.tif", "As  : object TIFF { BytO: enum Pltf IBMP }", false,
       std::string("II*\0", 4)},
      {&PhotoshopConnection::saveAsBmp, "x.bmp",
       "As  : " + global + "object BMPF { Pltf: enum Pltf Win ; BtDp: enum BtDp BD24; Cmpr: false }", true,
       "BM"},
      {&PhotoshopConnection::saveAsJpeg, "x.jpg", "As  : object JPEG { Qlty: 6 }", true, "\xFF\xD8"},
      {&PhotoshopConnection::saveAsPng, "x.png",
       "As  : " + global + "object PNGF { PGIT: enum PGIT PGIN; PNGf: enum PNGf PGNo }", true, "\x89PNG"},
      {&PhotoshopConnection::saveAsTarga, "x.tga", "As  : " + global + "object TrgF { BtDp: 1111765556 }",
       true, std::string("\0\0\x02", 3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE((ps().*c.save)(file(c.name)));
    const std::string expected = "Photoshop: Play save { " + c.as + "; In  : path \"" + file(c.name) +
                                 "\"; LwCs: true" + (c.copy && dispatch() ? "; Cpy : true" : "") + " }";
    EXPECT_EQ(program().events().back(), expected);
    EXPECT_EQ(test::readBytes(file(c.name)).substr(0, c.magic.size()), c.magic);
  }
}

// Raster plots: the first file's content cleared into the white layered
// document, every plot copied in as "ACAD_<layer>" with its white taken out;
// PostScript plots opened at the resolution in pixels per inch and copied as
// they are. The user closes the document, the raster is written from it and
// the program quits.
TEST_P(PhotoshopTest, TheAssemblyCopiesEachPlotAndTheExportEndsTheConnection) {
  for (const bool postScript : {false, true}) {
    SCOPED_TRACE(postScript ? "eps" : "png");
    program().reset();
    const std::string ext = postScript ? "eps" : "png";
    const std::string base = file(postScript ? "eps/site" : "png/site");
    std::filesystem::create_directories(std::filesystem::path(base).parent_path());
    PlotLayerList& layers = state_.plotLayers;
    layers.clear();
    for (const char* name : {"0", "Wege", "B\xC3\xA4ume"}) {
      writePlot(base + "(Layer" + std::to_string(layers.ids.size()) + ")." + ext, postScript);
      layers.ids.emplace_back();
      layers.names.push_back(name);
    }
    state_.settings.resolution = 100.0;
    state_.settings.resolutionUnit = ResolutionUnit::PixelPerCm;
    if (postScript && !dispatch()) {
      // The control model lets the program's error about the missing
      // background layer end the assembly.
      EXPECT_THROW(assembleLayersInPhotoshop(state_, base, ext), _com_error);
      abandonAndReleaseForTheTest(ps());
      continue;
    }
    ASSERT_TRUE(assembleLayersInPhotoshop(state_, base, ext));

    std::vector<std::string> expected = {"setd", "setd", "Opn ", "AGet"};
    if (postScript) expected.push_back("Mk  ");  // a PostScript plot has no background layer
    for (const char* e : {"setd", "Dlt ", "setd", "save", "AGet"}) expected.push_back(e);
    for (int i = 0; i < 3; ++i) {
      for (const char* e : {"Opn ", "Dplc", "setd", "Cls "}) expected.push_back(e);
      if (!postScript)
        for (const char* e : {"ClrR", "Dlt ", "setd"}) expected.push_back(e);
    }
    expected.push_back("setd");
    expected.push_back("save");
    EXPECT_EQ(eventCodes(), expected);
    if (postScript) {
      EXPECT_NE(program().events()[2].find("As  : object EPSG { Rslt: #Rsl 254 }"), std::string::npos)
          << program().events()[2];
    }

    ASSERT_EQ(program().documents().size(), 1u);
    const photoshop::Document& layered = program().documents().front();
    EXPECT_EQ(layered.path, base + ".psd");
    std::vector<std::string> names;
    for (const photoshop::Layer& l : layered.layers) names.push_back(l.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Background", "ACAD_0", "ACAD_Wege", "ACAD_B\xC3\xA4ume"}));
    const photoshop::Layer& copied = layered.layers[1];
    const std::uint8_t* paper = copied.at(1, 1);
    EXPECT_EQ(paper[3], 0) << "the plot's paper lets the layers below show";
    EXPECT_EQ(test::readBytes(base + ".psd").substr(0, 4), "8BPS");

    ScopedScriptedDriver driver;
    driver->outside("go on").outside("close");
    const HMODULE companion = LoadLibrary(OV_MODULE_DIR "/PictureMakerDlg.dll");
    ASSERT_NE(companion, nullptr);
    EXPECT_TRUE(waitForPhotoshopClose(state_, 1, companion));
    EXPECT_TRUE(program().running()) << "the hook keeps the program open for the export";
    EXPECT_EQ(FindWindow("PicturemakerMsgWindow", nullptr), nullptr);

    EXPECT_TRUE(saveImageFromPhotoshop(state_, base, "TIF"));
    EXPECT_EQ(test::readBytes(base + ".TIF").substr(0, 3), std::string("II*"));
    EXPECT_FALSE(program().running());
    EXPECT_EQ(ps().dispatchApplication, nullptr);
    EXPECT_EQ(ps().controlApplication, nullptr);
    FreeLibrary(companion);
  }
}

TEST_P(PhotoshopTest, MessagesErrorsAndTheEndsOfTheConnection) {
  ScopedScriptedDriver driver;
  ASSERT_TRUE(ps().connect());
  writePlot(file("plot.png"), false);
  writePlot(file("plot.eps"), true);

  // A message the program puts into a result is shown once, after its event.
  program().setResultMessage(code("Opn "), "Some fonts are missing.");
  driver->box(kIdOk);
  EXPECT_TRUE(ps().openDocument(file("plot.png")));
  EXPECT_EQ(transcript().texts(TranscriptKind::MessageBox),
            (std::vector<std::string>{"Host: Some fonts are missing. [OK]", "-> OK"}));
  EXPECT_TRUE(ps().saveAsPsd(file("x.psd")));
  EXPECT_EQ(transcript().texts(TranscriptKind::MessageBox).size(), 2u);

  // A failing call raises the program's error with its texts.
  program().failNext(code("save"), E_POINTER, "No document is open.");
  try {
    ps().saveActiveDocument();
    ADD_FAILURE() << "no error raised";
  } catch (const _com_error& error) {
    EXPECT_EQ(error.Error(), E_POINTER);
    EXPECT_EQ(error.Source(), "Adobe Photoshop");
    EXPECT_EQ(error.Description(), "No document is open.");
  }

  // A PostScript document has no background layer: the program answers the
  // read with an error, which the dispatch model takes for "none".
  program().setResultMessage(code("Opn "), "");
  EXPECT_TRUE(ps().openEpsDocument(file("plot.eps"), 72.0));
  int index = -1;
  if (dispatch()) {
    EXPECT_FALSE(ps().getBackgroundLayerIndex(index));
  } else {
    EXPECT_THROW(ps().getBackgroundLayerIndex(index), _com_error);
  }
  int id = 0;
  EXPECT_TRUE(ps().getActiveDocumentId(id));
  EXPECT_EQ(id, program().documents().back().id);

  // Abandoning forgets the objects and keeps the model; an operation then
  // finds no application.
  const int model = ps().modelKind;
  abandonAndReleaseForTheTest(ps());
  EXPECT_EQ(ps().modelKind, model);
  try {
    ps().saveActiveDocument();
    ADD_FAILURE() << "no error raised";
  } catch (const _com_error& error) {
    EXPECT_EQ(error.Error(), E_POINTER);
  }
  ps().disconnect();
  ps().disconnect();

  // A raster type the export cannot write keeps the raster there and fails.
  test::writeBytes(file("keep.tiff"), "old");
  ASSERT_TRUE(ps().connect());
  ASSERT_TRUE(ps().openDocument(file("plot.png")));
  driver->box(kIdOk);
  EXPECT_FALSE(saveImageFromPhotoshop(state_, file("keep"), "tiff"));
  EXPECT_EQ(test::readBytes(file("keep.tiff")), "old");
  EXPECT_TRUE(transcript().contains(TranscriptKind::MessageBox, "tiff"));
  EXPECT_FALSE(program().running()) << "the program was asked to quit";

  // Reconnected, the program quit by its user ends the wait: nothing hangs.
  ASSERT_TRUE(ps().connect());
  ASSERT_TRUE(ps().openDocument(file("plot.png")));
  driver->outside("quit");
  const HMODULE companion = LoadLibrary(OV_MODULE_DIR "/PictureMakerDlg.dll");
  EXPECT_TRUE(waitForPhotoshopClose(state_, 1, companion));
  EXPECT_FALSE(program().running());
  EXPECT_THROW(ps().saveActiveDocument(), _com_error);
  FreeLibrary(companion);
}

// Editing an inserted image: its layered source opens in Photoshop, and when
// the user has closed it the raster is written again from the source.
TEST_P(PhotoshopTest, EditingOpensTheSourceAndWritesTheRasterAgain) {
  writePlot(file("plot.png"), false);
  ASSERT_TRUE(ps().connect());
  ASSERT_TRUE(ps().openDocument(file("plot.png")));
  ASSERT_TRUE(ps().saveAsPsd(file("site.psd")));
  ps().disconnect();
  test::writeBytes(file("site.png"), "old");
  program().reset();

  ScopedScriptedDriver driver;
  driver->outside("close");
  const HMODULE companion = LoadLibrary(OV_MODULE_DIR "/PictureMakerDlg.dll");
  state_.settings.companionLibrary = companion;
  EXPECT_TRUE(editImageInPhotoshop(state_, file("site"), "png"));
  EXPECT_EQ(program().events().front(), "Photoshop: Play Opn  { null: path \"" + file("site.psd") + "\" }");
  EXPECT_EQ(test::readBytes(file("site.png")).substr(0, 4), "\x89PNG");
  EXPECT_FALSE(program().running());
  FreeLibrary(companion);
}

INSTANTIATE_TEST_SUITE_P(Models, PhotoshopTest,
                         ::testing::Values(photoshop::kDispatchModel, photoshop::kControlModel),
                         [](const auto& info) {
                           return info.param == photoshop::kDispatchModel ? "Dispatch" : "Control";
                         });

TEST(PhotoshopConnection, TheDispatchModelIsPreferredAndTheControlModelServesAlone) {
  PhotoshopConnection connection;
  program().reset();
  program().registerModels(photoshop::kDispatchModel | photoshop::kControlModel);
  ASSERT_TRUE(connection.connect());
  EXPECT_EQ(connection.modelKind, kDispatchModel);
  connection.disconnect();
  program().registerModels(photoshop::kControlModel);
  ASSERT_TRUE(connection.connect());
  EXPECT_EQ(connection.modelKind, kControlModel);
  connection.disconnect();
  program().registerModels(0);
  EXPECT_FALSE(connection.connect());
  program().reset();
}

TEST(PhotoshopCloseWait, OtherProgramsPassAndAMissingProgramIsSaid) {
  CWinApp app;
  PictureMakerState state(app);
  ScopedScriptedDriver driver;
  program().reset();
  EXPECT_TRUE(waitForPhotoshopClose(state, 2, nullptr));
  EXPECT_TRUE(transcript().texts(TranscriptKind::MessageBox).empty());

  const HMODULE companion = LoadLibrary(OV_MODULE_DIR "/PictureMakerDlg.dll");
  driver->box(kIdOk);
  transcript().clear();
  EXPECT_FALSE(waitForPhotoshopClose(state, 1, companion));
  EXPECT_TRUE(transcript().contains(TranscriptKind::MessageBox,
                                    "Can not retrieve the handle to the top-level Photoshop window!"));
  // Nothing stays registered: the class can be registered again.
  EXPECT_EQ(FindWindow("PicturemakerMsgWindow", nullptr), nullptr);
  WNDCLASS wc;
  wc.lpfnWndProc = DefWindowProc;
  wc.lpszClassName = "PicturemakerMsgWindow";
  EXPECT_NE(RegisterClass(&wc), 0);
  UnregisterClass("PicturemakerMsgWindow", nullptr);
  FreeLibrary(companion);
}

}  // namespace
}  // namespace ov::images
