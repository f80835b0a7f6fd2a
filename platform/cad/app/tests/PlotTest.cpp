// Plotting the active layout to a file through the host's automation
// objects: the plot area and paper, the plottable layers only, and the four
// kinds of file a configuration writes, read back by their headers and (PNG)
// their pixels.
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

#include "platform/base/Transcript.h"
#include "platform/cad/app/HostAutomation.h"
#include "platform/cad/app/PlotEngine.h"
#include "platform/cad/db/BlockTableRecord.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/ImageFileSize.h"
#include "platform/cad/db/Line.h"
#include "platform/cad/db/PlotSettingsValidator.h"
#include "platform/cad/db/SymbolTables.h"
#include "platform/cad/ed/Documents.h"
#include "platform/cad/ed/Layouts.h"
#include "testing/TestSupport.h"

namespace ov {
namespace {

class PlotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    acDocManager->ovCloseAll();
    ASSERT_NE(acDocManager->ovNewDocument("plan.dwg"), nullptr);
    addLayer("Shown", 1, true, false);
    addLayer("NotPlotted", 3, false, false);
    addLayer("Off", 5, true, true);
    addLine("Shown", 0, 24, 64, 24);
    addLine("NotPlotted", 32, 0, 32, 48);
    addLine("Off", 0, 10, 64, 10);
    transcript().clear();
  }
  void TearDown() override { acDocManager->ovCloseAll(); }
  AcDbDatabase* db() { return acdbHostApplicationServices()->workingDatabase(); }

  void addLayer(const char* name, int colour, bool plottable, bool off) {
    AcDbLayerTable* layers = nullptr;
    ASSERT_EQ(db()->getLayerTable(layers, AcDb::kForWrite), Acad::eOk);
    auto* layer = new AcDbLayerTableRecord;
    layer->setName(name);
    AcCmColor c;
    c.setColorIndex(colour);
    layer->setColor(c);
    layer->setIsPlottable(plottable);
    layer->setIsOff(off);
    layers->add(layer);
    layer->close();
    layers->close();
  }
  void addLine(const char* layer, double x0, double y0, double x1, double y1) {
    AcDbBlockTableRecord* space = nullptr;
    ASSERT_EQ(acdbOpenObject(space, db()->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    auto* line = new AcDbLine(AcGePoint3d(x0, y0, 0), AcGePoint3d(x1, y1, 0));
    line->setLayer(layer);
    AcDbObjectId id;
    space->appendAcDbEntity(id, line);
    line->close();
    space->close();
  }
  // The model layout plots the window with the configuration on the paper.
  void setUpPlot(const char* configuration, const char* media) {
    AcDbLayout* layout = nullptr;
    ASSERT_EQ(acdbOpenObject(layout, acedLayoutManager()->modelLayoutId(), AcDb::kForWrite), Acad::eOk);
    AcDbPlotSettingsValidator* v = acdbHostApplicationServices()->plotSettingsValidator();
    EXPECT_EQ(v->setPlotCfgName(layout, configuration, media), Acad::eOk);
    EXPECT_EQ(v->setPlotWindowArea(layout, 0, 0, 64, 48), Acad::eOk);
    EXPECT_EQ(v->setPlotType(layout, AcDbLayout::kWindow), Acad::eOk);
    layout->close();
  }
  // The plot object as a module reaches it.
  IAcadPlot* plot() {
    IDispatch* dispatch = acedGetIDispatch(true);
    IAcadApplication* application = nullptr;
    EXPECT_EQ(dispatch->QueryInterface(IID_IAcadApplication, reinterpret_cast<void**>(&application)), S_OK);
    dispatch->Release();
    IAcadDocument* document = nullptr;
    EXPECT_EQ(application->get_ActiveDocument(&document), S_OK);
    application->Release();
    IAcadPlot* result = nullptr;
    EXPECT_EQ(document->get_Plot(&result), S_OK);
    document->Release();
    return result;
  }
  bool plotTo(const std::string& path) {
    IAcadPlot* p = plot();
    BSTR file = SysAllocString(path.c_str());
    VARIANT none;
    VariantInit(&none);
    VARIANT_BOOL done = VARIANT_FALSE;
    EXPECT_EQ(p->PlotToFile(file, none, &done), S_OK);
    SysFreeString(file);
    p->Release();
    return done == VARIANT_TRUE;
  }

  test::ScratchFolder dir_;
};

// The RGB of a pixel of an 8-bit RGB PNG without filters (as the plot writes it).
std::uint32_t pngPixel(const std::string& png, int width, int height, int x, int y) {
  std::string packed;
  for (std::size_t at = 8; at + 8 <= png.size();) {
    const std::uint32_t length =
        (static_cast<unsigned char>(png[at]) << 24) | (static_cast<unsigned char>(png[at + 1]) << 16) |
        (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
    if (png.compare(at + 4, 4, "IDAT") == 0) packed += png.substr(at + 8, length);
    at += 12 + length;
  }
  std::string rows(static_cast<std::size_t>(height) * (width * 3 + 1), '\0');
  uLongf size = rows.size();
  EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(rows.data()), &size,
                       reinterpret_cast<const Bytef*>(packed.data()), packed.size()),
            Z_OK);
  const std::size_t at = static_cast<std::size_t>(y) * (width * 3 + 1) + 1 + x * 3;
  return (static_cast<unsigned char>(rows[at]) << 16) | (static_cast<unsigned char>(rows[at + 1]) << 8) |
         static_cast<unsigned char>(rows[at + 2]);
}

TEST_F(PlotTest, PngPlotsThePlottableLayersOverTheWindow) {
  setUpPlot("PublishToWeb PNG.pc3", "VGA_(640.00_x_480.00_Pixels)");
  const std::string file = dir_ / "plan(Layer0).png";
  ASSERT_TRUE(plotTo(file));
  db::ImagePixelSize size;
  ASSERT_TRUE(db::readImagePixelSize(file, size));
  EXPECT_EQ(size.width, 640);
  EXPECT_EQ(size.height, 480);
  const std::string png = test::readBytes(file);
  // 0.1 units a pixel from the window's lower-left corner: y 24 is row 239.
  EXPECT_EQ(pngPixel(png, 640, 480, 100, 239), 0xFF0000u) << "the red line of the plottable layer";
  EXPECT_EQ(pngPixel(png, 640, 480, 320, 100), 0xFFFFFFu) << "a layer that is not plottable is left out";
  EXPECT_EQ(pngPixel(png, 640, 480, 100, 379), 0xFFFFFFu) << "a layer that is off is left out";
  EXPECT_TRUE(transcript().contains(TranscriptKind::Call, "plot to file " + file));
}

TEST_F(PlotTest, TiffJpegAndPostScriptByTheConfigurationAndNoneWritesNothing) {
  setUpPlot("TIFF Version 6 (Uncompressed).pc3", "Sun_Standard_(1280.00_x_960.00_Pixels)");
  db::ImagePixelSize size;
  ASSERT_TRUE(plotTo(dir_ / "plan.tif"));
  ASSERT_TRUE(db::readImagePixelSize(dir_ / "plan.tif", size));
  EXPECT_EQ(size.width, 1280);
  EXPECT_EQ(test::readBytes(dir_ / "plan.tif").substr(0, 4), std::string("II*\0", 4));

  setUpPlot("PublishToWeb JPG.pc3", "XGA_(1024.00_x_768.00_Pixels)");
  ASSERT_TRUE(plotTo(dir_ / "plan.jpg"));
  ASSERT_TRUE(db::readImagePixelSize(dir_ / "plan.jpg", size));
  EXPECT_EQ(size.height, 768);

  setUpPlot("PostScript Level 2.pc3", "ISO_A4_(210.00_x_297.00_MM)");
  ASSERT_TRUE(plotTo(dir_ / "plan.eps"));
  const std::string eps = test::readBytes(dir_ / "plan.eps");
  EXPECT_EQ(eps.rfind("%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 595 842\n", 0), 0u) << eps;
  EXPECT_EQ(eps.find("stroke"), eps.rfind("stroke")) << "one line plotted";
  EXPECT_NE(eps.find("1.000 0.000 0.000 setrgbcolor"), std::string::npos);

  setUpPlot("None", "");
  EXPECT_FALSE(plotTo(dir_ / "none.png"));
  EXPECT_FALSE(test::readBytes(dir_ / "none.png").size());
  EXPECT_TRUE(transcript().contains(TranscriptKind::Call, "writes no file"));
}

TEST_F(PlotTest, MembersByNameThroughInvokeAndThePreview) {
  setUpPlot("PublishToWeb PNG.pc3", "VGA_(640.00_x_480.00_Pixels)");
  IAcadPlot* p = plot();
  LPOLESTR names[] = {const_cast<char*>("plottofile")};
  DISPID id = 0;
  ASSERT_EQ(p->GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK);
  VARIANT args[2];
  VariantInit(&args[0]);
  VariantInit(&args[1]);
  args[1].vt = VT_BSTR;  // arguments arrive last first
  args[1].bstrVal = SysAllocString((dir_ / "byname.png").c_str());
  args[0].vt = VT_BSTR;
  args[0].bstrVal = SysAllocString("");
  DISPPARAMS params{args, nullptr, 2, 0};
  VARIANT result;
  VariantInit(&result);
  ASSERT_EQ(p->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, &result, nullptr, nullptr), S_OK);
  EXPECT_EQ(result.vt, VT_BOOL);
  EXPECT_EQ(result.boolVal, VARIANT_TRUE);
  VariantClear(&args[0]);
  VariantClear(&args[1]);
  EXPECT_EQ(p->DisplayPlotPreview(acFullPreview), S_OK);
  EXPECT_TRUE(transcript().contains(TranscriptKind::Call, "plot preview (full)"));
  LPOLESTR unknown[] = {const_cast<char*>("Print")};
  EXPECT_EQ(p->GetIDsOfNames(IID_NULL, unknown, 1, 0, &id), DISP_E_UNKNOWNNAME);
  p->Release();

  acDocManager->ovCloseAll();
  IDispatch* dispatch = acedGetIDispatch(false);
  IAcadApplication* application = nullptr;
  ASSERT_EQ(dispatch->QueryInterface(IID_IAcadApplication, reinterpret_cast<void**>(&application)), S_OK);
  IAcadDocument* document = nullptr;
  EXPECT_EQ(application->get_ActiveDocument(&document), E_FAIL) << "no document open";
  application->Release();
}

TEST(PlotMedia, SizesFromPaperNames) {
  using Unit = plot::MediaSize::Unit;
  struct Case {
    const char* name;
    double w, h;
    Unit unit;
  };
  for (const Case& c : {Case{"VGA (640.00 x 480.00 Pixels)", 640, 480, Unit::Pixels},
                        Case{"ISO_A4_(210.00_x_297.00_MM)", 210, 297, Unit::Millimetres},
                        Case{"Letter (8.50 x 11.00 Inches)", 8.5, 11, Unit::Inches}}) {
    const auto size = plot::parseMediaSize(c.name);
    ASSERT_TRUE(size) << c.name;
    EXPECT_EQ(size->width, c.w);
    EXPECT_EQ(size->height, c.h);
    EXPECT_EQ(size->unit, c.unit);
  }
  for (const char* bad : {"", "A4", "VGA (640 x Pixels)", "(0 x 480 Pixels)", "(640 x 480 Furlongs)"})
    EXPECT_FALSE(plot::parseMediaSize(bad)) << bad;
  EXPECT_EQ(plot::deviceOfConfiguration("DWG To PDF.pc3"), plot::Device::None);
  EXPECT_EQ(plot::deviceOfConfiguration("PublishToWeb JPG.pc3"), plot::Device::Jpeg);
}

}  // namespace
}  // namespace ov
