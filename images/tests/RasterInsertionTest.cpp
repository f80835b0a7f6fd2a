// The end of a creation run on a drawing: a raster made by (a stand-in) GIMP
// inserted over the plot window, sent behind, with its reactor and world
// file, as the saved drawing shows it.
#include "images/run/RasterInsertion.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "images/PictureMakerState.h"
#include "platform/base/ScriptedDriver.h"
#include "platform/base/Transcript.h"
#include "platform/cad/db/BlockTableRecord.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/Dictionary.h"
#include "platform/cad/db/Line.h"
#include "platform/cad/db/RasterImage.h"
#include "platform/cad/db/SymbolTables.h"
#include "platform/cad/db/UndoLog.h"
#include "platform/cad/dxf/DxfFile.h"
#include "platform/cad/ed/Documents.h"
#include "platform/cad/ed/HostCommands.h"
#include "platform/mfc/WinApp.h"
#include "testing/TestSupport.h"

namespace ov::images {
namespace {

// Converts by copying the prepared raster to the file GIMP was asked for.
constexpr const char* kConvertingGimp = R"(#!/bin/sh
case "$2" in --batch) cp "$FAKE_GIMP_SOURCE" "$FAKE_GIMP_WRITE" ;; esac
exit 0
)";

// The most significant byte goes first, the order PNG uses for its numbers: 2000 is 0x7D0 and
// becomes 00 00 07 D0.
std::string be32(int v) {
  return {static_cast<char>((v >> 24) & 0xFF), static_cast<char>((v >> 16) & 0xFF),
          static_cast<char>((v >> 8) & 0xFF), static_cast<char>(v & 0xFF)};
}
// Builds only the start of a PNG, up to the end of the IHDR fields: no checksum and no pixel data
// follow. That is enough to tell the size of the raster but not to show it. The length 13 counts
// four bytes of width, four of height and the five that close the header.
std::string pngHeader(int w, int h) {
  // The lengths are given because the last piece holds zero bytes, and a string built from a plain
  // C literal would end at the first of them.
  return std::string("\x89PNG\r\n\x1A\n", 8) + be32(13) + "IHDR" + be32(w) + be32(h) +
         std::string("\x08\x02\0\0\0", 5);
}

// Gives each test its own scratch folder and a new drawing holding one layer and one line. The
// converter is a shell script that takes its source and target from two environment variables, so
// a test changes the outcome of a conversion by changing a variable.
class RasterInsertionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registerStandardHostCommands();
    // Closing what an earlier test may have left open makes the new drawing the only one.
    acDocManager->ovCloseAll();
    document_ = acDocManager->ovNewDocument("site.dwg");
    // A failure here leaves SetUp at once and skips the test body; the steps below would go
    // through a null document.
    ASSERT_NE(document_, nullptr);
    const std::string exe = home_ / "gimp-console-2.10.exe";
    // Despite its name the file holds a shell script, and it needs the execute permission set next
    // before it can be started.
    test::writeBytes(exe, kConvertingGimp);
    ::chmod(exe.c_str(), 0755);
    // The placement figures in the tests rest on this size of 2000 by 1000 pixels, twice as wide
    // as high.
    test::writeBytes(home_ / "made.png", pngHeader(2000, 1000));
    ::setenv("FAKE_GIMP_SOURCE", (home_ / "made.png").c_str(), 1);
    ::setenv("FAKE_GIMP_WRITE", (home_ / "site.png").c_str(), 1);
    state_.settings.gimpExecutable = exe;
    // The tests search the transcript for messages, so those of an earlier test must not be left
    // in it.
    transcript().clear();
    addLayer("Bild");
    // Something already drawn, which the image goes behind.
    AcDbBlockTableRecord* space = nullptr;
    ASSERT_EQ(acdbOpenObject(space, db()->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    auto* line = new AcDbLine(AcGePoint3d(100, 200, 0), AcGePoint3d(200, 250, 0));
    // The id is kept in line_ because the pointer is of no use after close(); the draw-order check
    // names the line by it.
    space->appendAcDbEntity(line_, line);
    line->close();
    space->close();
  }
  // The environment belongs to the whole process, so variables left set would reach the tests that
  // run later.
  void TearDown() override {
    ::unsetenv("FAKE_GIMP_SOURCE");
    ::unsetenv("FAKE_GIMP_WRITE");
    acDocManager->ovCloseAll();
  }
  // Valid only while the document is open, that is from SetUp to the closing of all documents in
  // TearDown.
  AcDbDatabase* db() const { return document_->database(); }
  // A failed ASSERT returns from this helper alone, not from SetUp, which goes on without the
  // layer.
  void addLayer(const char* name) {
    AcDbLayerTable* layers = nullptr;
    ASSERT_EQ(db()->getLayerTable(layers, AcDb::kForWrite), Acad::eOk);
    auto* layer = new AcDbLayerTableRecord;
    layer->setName(name);
    layers->add(layer);
    layer->close();
    layers->close();
  }
  // Writes the drawing to memory as DXF text, so a test can search it, compare it or read it into
  // a second database.
  std::string savedDrawing() const {
    std::ostringstream out;
    writeDxf(*db(), out);
    return out.str();
  }

  test::ScratchFolder home_;
  AcApDocument* document_ = nullptr;
  AcDbObjectId line_;
  CWinApp app_;
  // Built from app_, so it must stay declared after it: members are constructed in the order of
  // their declaration.
  PictureMakerState state_{app_};
};

TEST_F(RasterInsertionTest, InsertsBehindOverTheWindowWithReactorAndWorldFile) {
  // The path has no extension. The raster is base + ".png", the world file base + ".pgw", and the
  // last part, "site", becomes the name of the definition. It must match the file the converter
  // script is told to write.
  const std::string base = home_ / "site";
  // Both corners are variables because the call writes back the window the image really covers;
  // here it comes back unchanged.
  AcGePoint2d lowerLeft(100, 200), upperRight(200, 250);
  ASSERT_TRUE(insertRasterImage(state_, Program::Gimp, base, "png", "pgw", lowerLeft, upperRight, "Bild",
                                true, false, true));
  // 100 by 50 units over 2000 by 1000 pixels: 0.05 a pixel, the window exactly.
  EXPECT_DOUBLE_EQ(lowerLeft.x, 100);
  EXPECT_DOUBLE_EQ(upperRight.y, 250);
  // The fourth value is negative because pixel rows run down while y grows upwards. The last two
  // are the upper left corner of the window, 100 and 250, and lines end in CR LF.
  EXPECT_EQ(test::readBytes(base + ".pgw"),
            "0.05000000000000\r\n0.00000000000000\r\n0.00000000000000\r\n-0.05000000000000\r\n"
            "100.00000000000000\r\n250.00000000000000\r\n");

  // The line was appended in SetUp and the image after it, so entities[1] is the image.
  const AcDbObjectIdArray entities = db()->ovEntitiesOf(db()->modelSpaceId());
  ASSERT_EQ(entities.size(), 2u);
  AcDbRasterImage* image = nullptr;
  ASSERT_EQ(acdbOpenObject(image, entities[1], AcDb::kForRead), Acad::eOk);
  EXPECT_STREQ(image->layer().c_str(), "Bild");
  EXPECT_TRUE(image->isSetDisplayOpt(AcDbRasterImage::kTransparent));
  EXPECT_TRUE(image->isSetDisplayOpt(AcDbRasterImage::kShow));
  AcGePoint3d origin;
  AcGeVector3d u, v;
  // The two vectors are the full edges of the image in drawing units, not the size of one pixel:
  // 2000 pixels of 0.05 give 100, and 1000 give 50.
  image->getOrientation(origin, u, v);
  EXPECT_NEAR(u.x, 100, 1e-9);
  EXPECT_NEAR(v.y, 50, 1e-9);
  // Both ids are taken while the image is open, since the checks below go on after it is closed.
  const AcDbObjectId defId = image->imageDefId(), reactorId = image->reactorId();
  image->close();
  AcDbRasterImageDef* def = nullptr;
  ASSERT_EQ(acdbOpenObject(def, defId, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(std::string(def->sourceFileName()), base + ".png");
  EXPECT_TRUE(def->isLoaded());
  // The list is a copy, so it can still be searched once the definition is closed. Image and
  // definition must agree: the reactor the image names has to be on this list.
  const auto reactors = def->getPersistentReactors();
  def->close();
  EXPECT_NE(std::find(reactors.begin(), reactors.end(), reactorId), reactors.end());
  EXPECT_TRUE(AcDbRasterImageDefReactor::isEnabled());

  AcDbSortentsTable* order = nullptr;
  ASSERT_EQ(ovGetSortentsTable(db()->modelSpaceId(), order, AcDb::kForRead), Acad::eOk);
  // The order runs from back to front. By time of creation the line would come first, so finding
  // the image ahead of it shows that it was sent behind.
  AcDbObjectIdArray drawn;
  order->getFullDrawOrder(drawn);
  order->close();
  EXPECT_EQ(drawn, (AcDbObjectIdArray{entities[1], line_})) << "the image is drawn first, behind the line";

  const std::string dxf = savedDrawing();
  EXPECT_NE(dxf.find("ACAD_IMAGE_DICT"), std::string::npos);
  EXPECT_NE(dxf.find("SORTENTSTABLE"), std::string::npos);
  {
    // The saved drawing reads back whole: the reactor is saved, owned by its image.
    AcDbDatabase reread(false);
    DxfReadReport report;
    ASSERT_TRUE(readDxfText(dxf, reread, report)) << report.error;
    EXPECT_EQ(report.notes.repairs(), 0u) << report.notes.list().front().text;
    AcDbObjectId reactorAgain;
    // An object id belongs to its own database, while the handle is saved with the drawing, so the
    // reactor is looked up by handle, and its owner is compared by handle too.
    ASSERT_EQ(reread.getAcDbObjectId(reactorAgain, false, reactorId.handle()), Acad::eOk);
    AcDbObject* reactor = nullptr;
    ASSERT_EQ(acdbOpenObject(reactor, reactorAgain, AcDb::kForRead), Acad::eOk);
    EXPECT_STREQ(reactor->isA()->dxfName(), "IMAGEDEF_REACTOR");
    EXPECT_EQ(reactor->ownerId().handle(), entities[1].handle());
    reactor->close();
  }

  // The same raster again: a second, suggested definition name; no draw-order
  // change without the background flag; frames shown.
  lowerLeft = AcGePoint2d(0, 0);
  // This window is 100 by 40, flatter than the raster. The width asks for 100 / 2000 = 0.05 a
  // pixel and the height for 40 / 1000 = 0.04; the larger one is taken, so the height becomes 1000
  // * 0.05 = 50.
  upperRight = AcGePoint2d(100, 40);
  ASSERT_TRUE(insertRasterImage(state_, Program::Gimp, base, "png", "pgw", lowerLeft, upperRight, "Bild",
                                false, true, false));
  EXPECT_DOUBLE_EQ(upperRight.x, 100);
  EXPECT_DOUBLE_EQ(upperRight.y, 50) << "the width decides: the image covers the window";
  AcDbDictionary* images = nullptr;
  ASSERT_EQ(acdbOpenObject(images, AcDbRasterImageDef::imageDictionary(db()), AcDb::kForRead), Acad::eOk);
  EXPECT_TRUE(images->has("site"));
  EXPECT_TRUE(images->has("site(2)"));
  images->close();
  // The frame setting is read from the raster variables of the drawing, not from the image.
  AcDbRasterVariables* vars = AcDbRasterVariables::openRasterVariables(AcDb::kForRead, db());
  EXPECT_NE(vars->imageFrame(), AcDbRasterVariables::kImageFrameOff);
  vars->close();
}

// Erasing an image takes its reactor off its definition's list: a saved
// drawing then names no object that is not in it. Undo brings both back.
TEST_F(RasterInsertionTest, AnErasedImageTakesItsReactorAlongUntilUndo) {
  AcGePoint2d lowerLeft(100, 200), upperRight(200, 250);
  ASSERT_TRUE(insertRasterImage(state_, Program::Gimp, home_ / "site", "png", "pgw", lowerLeft, upperRight,
                                "Bild", false, false, false));
  // The image is the entity appended last.
  const AcDbObjectId imageId = db()->ovEntitiesOf(db()->modelSpaceId()).back();
  AcDbRasterImage* image = nullptr;
  ASSERT_EQ(acdbOpenObject(image, imageId, AcDb::kForRead), Acad::eOk);
  const AcDbObjectId defId = image->imageDefId(), reactorId = image->reactorId();
  image->close();
  // Opens the definition anew at each call, so the answer holds for the moment of asking: after
  // the erasure and again after the undo. A failed open is reported by EXPECT, since ASSERT cannot
  // be used where a value is returned.
  const auto listed = [&] {
    AcDbObject* def = nullptr;
    EXPECT_EQ(acdbOpenObject(def, defId, AcDb::kForRead), Acad::eOk);
    const auto reactors = def->getPersistentReactors();
    const bool found = std::find(reactors.begin(), reactors.end(), reactorId) != reactors.end();
    def->close();
    return found;
  };
  // Read back by the host's own reader: nothing to repair, and how often the
  // text names the reactor's handle.
  const auto readBack = [&](std::size_t& mentions) {
    const std::string dxf = savedDrawing();
    AcDbDatabase reread(false);
    DxfReadReport report;
    EXPECT_TRUE(readDxfText(dxf, reread, report)) << report.error;
    EXPECT_EQ(report.notes.repairs(), 0u)
        << (report.notes.list().empty() ? "" : report.notes.list().front().text);
    mentions = 0;
    // Each value stands on its own line in DXF, so the line breaks on both sides keep a handle
    // such as 2A from being found inside 12A or 2AF.
    const std::string handle = "\n" + reactorId.handle().text() + "\n";
    // The search moves on by one character, not by the whole match, because two neighbouring lines
    // share a line break: "\n2A\n2A\n" holds two mentions.
    for (std::size_t at = dxf.find(handle); at != std::string::npos; at = dxf.find(handle, at + 1))
      ++mentions;
    return dxf;
  };
  std::size_t mentions = 0;
  const std::string before = readBack(mentions);
  // The reactor's own record, the definition's list and the image's link;
  // the reactor names its image twice, as owner and as the image it serves.
  EXPECT_EQ(mentions, 3u);
  // DXF alternates a line with the group code and a line with its value. Matching the whole run as
  // one string checks the order of the groups as well as their values.
  const std::string owner = "\n330\n" + imageId.handle().text() +
                            "\n100\nAcDbRasterImageDefReactor\n 90\n2\n330\n" + imageId.handle().text() +
                            "\n";
  EXPECT_NE(before.find(owner), std::string::npos) << before.substr(before.find("IMAGEDEF_REACTOR"), 120);

  ov::db::UndoLog& log = ov::db::UndoLog::of(db());
  // The group makes one undo step of the erasure and of everything it brings about, so undo(1)
  // below has to restore image, reactor and list together.
  log.beginGroup();
  ASSERT_EQ(acdbOpenObject(image, imageId, AcDb::kForWrite), Acad::eOk);
  ASSERT_EQ(image->erase(), Acad::eOk);
  image->close();
  log.endGroup();
  // Only the image was erased by the test; the reactor must have gone with it.
  EXPECT_TRUE(reactorId.isErased());
  EXPECT_FALSE(listed());
  readBack(mentions);
  EXPECT_EQ(mentions, 0u);

  ASSERT_EQ(log.undo(1), 1);
  EXPECT_FALSE(imageId.isErased());
  EXPECT_FALSE(reactorId.isErased());
  EXPECT_TRUE(listed());
  // Comparing the whole text shows that undo gives back the same handles in the same places, not
  // just objects of the same kind.
  EXPECT_EQ(readBack(mentions), before);
}

TEST_F(RasterInsertionTest, FailuresStopTheInsertionOrAreReported) {
  const std::string base = home_ / "site";
  // The window is 0 wide and 50 high, so it has no area and no scale can be found for it.
  AcGePoint2d lowerLeft(0, 0), upperRight(0, 50);
  ScopedScriptedDriver driver;
  // Two answers are queued in advance for the two messages checked below: the world file that
  // cannot be written and the raster that was not made.
  driver->box(kIdOk).box(kIdOk);
  // An empty window places nothing (the definition and image stay).
  EXPECT_FALSE(insertRasterImage(state_, Program::Gimp, base, "png", "pgw", lowerLeft, upperRight, "Bild",
                                 false, false, false));
  // A world file that cannot be written: a warning, and the image is in.
  std::filesystem::create_directories(base + ".pgw");
  // The window now has a width, so the folder standing at the path of the world file is the only
  // obstacle left.
  upperRight = AcGePoint2d(100, 50);
  EXPECT_TRUE(insertRasterImage(state_, Program::Gimp, base, "png", "pgw", lowerLeft, upperRight, "Bild",
                                false, false, false));
  EXPECT_TRUE(transcript().contains(TranscriptKind::MessageBox, "The world file could not be written:"));
  // Without a raster nothing is added.
  ::setenv("FAKE_GIMP_SOURCE", (home_ / "none.png").c_str(), 1);
  // Counted here because the calls above have already added to the drawing.
  const std::size_t before = db()->ovEntitiesOf(db()->modelSpaceId()).size();
  // A new base name is needed, as site.png still exists from the earlier calls. The script ends
  // with exit code 0 even when its copy fails, so the failure has to be noticed by the file that
  // is not there.
  EXPECT_FALSE(insertRasterImage(state_, Program::Gimp, home_ / "other", "png", "pgw", lowerLeft, upperRight,
                                 "Bild", false, false, false));
  EXPECT_EQ(db()->ovEntitiesOf(db()->modelSpaceId()).size(), before);
  EXPECT_TRUE(transcript().contains(TranscriptKind::MessageBox, "Gimp did not write the file:"));
}

}  // namespace
}  // namespace ov::images
