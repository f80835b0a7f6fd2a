// The image module loaded into a host program as the host loads it: its
// start with and without the companion library, its commands, and
// OVAX_IMGEDIT on a drawing with a raster image, edited with a stand-in GIMP.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "platform/base/ScriptedDriver.h"
#include "platform/base/Transcript.h"
#include "platform/cad/app/CommandStack.h"
#include "platform/cad/app/Lisp.h"
#include "platform/cad/app/LispRuntime.h"
#include "platform/cad/app/ModuleManager.h"
#include "platform/cad/db/BlockTableRecord.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/Dictionary.h"
#include "platform/cad/db/HostRelease.h"
#include "platform/cad/db/Line.h"
#include "platform/cad/db/RasterImage.h"
#include "platform/cad/ed/Documents.h"
#include "testing/TestSupport.h"

namespace ov {
namespace {

// A PNG header of the size; the module reads no pixels.
std::string pngHeader(int w, int h) {
  // Most significant byte first, as PNG stores its numbers: 300 is 0x12C and gives the bytes 00 00
  // 01 2C.
  const auto be32 = [](int v) {
    return std::string{static_cast<char>((v >> 24) & 0xFF), static_cast<char>((v >> 16) & 0xFF),
                       static_cast<char>((v >> 8) & 0xFF), static_cast<char>(v & 0xFF)};
  };
  // The 13 is the length of the IHDR data: 4 bytes of width, 4 of height and the 5 at the end.
  // Those 5 need their explicit length, since a string built from the bare literal would stop at
  // its first zero and keep only 2. No checksum follows, so the whole header is 29 bytes.
  return std::string("\x89PNG\r\n\x1A\n", 8) + be32(13) + "IHDR" + be32(w) + be32(h) +
         std::string("\x08\x02\0\0\0", 5);
}

// Stands in for GIMP: an interactive start (a file argument) ends at once,
// as when the user closes GIMP; a batch run copies FAKE_GIMP_SOURCE to
// FAKE_GIMP_WRITE, as the conversion writes the raster.
constexpr const char* kFakeGimp = R"(#!/bin/sh
printf '%s\n' "$@" >> "$FAKE_GIMP_RECORD"
case "$1" in --*) [ -n "$FAKE_GIMP_SOURCE" ] && cp "$FAKE_GIMP_SOURCE" "$FAKE_GIMP_WRITE" ;; esac
exit ${FAKE_GIMP_EXIT:-0}
)";

// Gives each test a new document and answers the module's questions about the user's settings
// folder with `home_`. A test writes its files and the ini there first, then loads the module,
// inserts the image, queues the user's answers on a driver and runs the command with `invokeEdit`.
class PictureMakerModuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    transcript().clear();
    document_ = acDocManager->ovNewDocument();
    ASSERT_NE(document_, nullptr);
    // Both built-ins capture `this`, so they must be gone before the fixture is destroyed;
    // TearDown unregisters them. The path is built at each call, and the ini itself may be written
    // later, as long as it is there when the module reads it.
    registerLispBuiltin("ovax_getUserIniFile",
                        [this] { return acedRetStr((home_ / "Picturemaker.ini").c_str()); });
    registerLispBuiltin("ovax_getUserIniPath", [this] { return acedRetStr((home_.path() + "/").c_str()); });
    ModuleManager::instance().setSearchPath({OV_MODULE_DIR});
  }
  void TearDown() override {
    std::string error;
    // The module goes first, while the document and the built-ins it may call still exist. The
    // result is ignored because a test may have left nothing loaded, as when the load itself was
    // meant to fail.
    ModuleManager::instance().unload("PictureMaker", error, true);
    unregisterLispBuiltin("ovax_getUserIniFile");
    unregisterLispBuiltin("ovax_getUserIniPath");
    acDocManager->ovCloseAll();
    // The release is set for the whole process, so a test that changed it would otherwise pass it
    // on to the next one.
    setHostRelease({});
  }

  // The settings name the fake GIMP program as the module's image editor.
  void useFakeGimp() {
    // Must run before the first command after a load, because the module reads its settings then
    // and keeps them until it is unloaded.
    std::filesystem::create_directories(home_ / "bin");
    const std::string gimp = home_ / "bin/gimp-2.10.exe";
    // A shell script despite its `.exe` name: the `#!` line and the execute permission set next
    // are what let it start.
    test::writeBytes(gimp, kFakeGimp);
    ::chmod(gimp.c_str(), 0755);
    test::writeBytes(home_ / "Picturemaker.ini",
                     "[SETTINGS_GROUP_GRAPHIC]\r\nProgram=Gimp\r\nGimpFilePath=" + gimp + "\r\n");
  }
  Module* load() {
    std::string error;
    Module* module = ModuleManager::instance().load("PictureMaker", error);
    // EXPECT, not ASSERT, because gtest's ASSERT macros return without a value and do not compile
    // in a function that returns one. Callers assert on the pointer themselves.
    EXPECT_NE(module, nullptr) << error;
    return module;
  }
  AcDbDatabase* db() const { return document_->database(); }
  // The handle as text, which is how the scripted driver names the entity to pick; empty when the
  // object cannot be opened.
  static std::string handleOf(AcDbObjectId id) {
    AcDbObject* obj = nullptr;
    if (acdbOpenObject(obj, id, AcDb::kForRead) != Acad::eOk) return {};
    // Room to spare: a handle has 64 bits, so at most 16 hex digits and the terminator.
    char text[32];
    obj->handle().getIntoAsciiBuffer(text);
    obj->close();
    return text;
  }
  // Hands the entity over to the database, so it is closed here and not deleted. Both objects are
  // closed before returning, since the command could not open them while they are still open for
  // write.
  AcDbObjectId append(AcDbEntity* entity) {
    AcDbBlockTableRecord* space = nullptr;
    EXPECT_EQ(acdbOpenObject(space, db()->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    AcDbObjectId id;
    space->appendAcDbEntity(id, entity);
    entity->close();
    space->close();
    return id;
  }
  // An image definition on the file and an image of it in model space.
  AcDbObjectId insertImage(const std::string& file, AcDbObjectId& defId) {
    AcDbObjectId dictId;
    AcDbRasterImageDef::createImageDictionary(db(), dictId);
    AcDbDictionary* dict = nullptr;
    acdbOpenObject(dict, dictId, AcDb::kForWrite);
    auto* def = new AcDbRasterImageDef;
    def->setSourceFileName(file.c_str());
    // Fills `defId`, which the image below needs to refer to its definition.
    dict->setAt("site", def, defId);
    // Reads the file, so the raster has to be written before `insertImage` is called.
    EXPECT_EQ(def->load(), Acad::eOk);
    def->close();
    dict->close();
    auto* image = new AcDbRasterImage;
    image->setImageDefId(defId);
    return append(image);
  }
  static bool framesShown() {
    AcDbRasterVariables* vars = AcDbRasterVariables::openRasterVariables(AcDb::kForRead);
    // Every setting but "off" counts as shown, so a comparison with `setFrames` tells shown from
    // hidden, not one kind of frame from another.
    const bool shown = vars->imageFrame() != AcDbRasterVariables::kImageFrameOff;
    vars->close();
    return shown;
  }
  static void setFrames(bool shown) {
    AcDbRasterVariables* vars = AcDbRasterVariables::openRasterVariables(AcDb::kForWrite);
    vars->setImageFrame(shown ? AcDbRasterVariables::kImageFrameAbove : AcDbRasterVariables::kImageFrameOff);
    vars->close();
  }
  // Runs the command through its Lisp function. The code returned tells only that the call went
  // through: it is RTNORM even when the pick is cancelled or the editor fails, so tests read the
  // outcome from the transcript and the drawing.
  static int invokeEdit() {
    ResBufPtr args(acutBuildList(RTSTR, "C:OVAX_IMGEDIT", 0));
    resbuf* result = nullptr;
    const int rc = acedInvoke(args.get(), &result);
    // The result list belongs to the caller, unlike the arguments, which `ResBufPtr` frees.
    acutRelRb(result);
    return rc;
  }

  test::ScratchFolder home_;
  AcApDocument* document_ = nullptr;
};

TEST_F(PictureMakerModuleTest, LoadsWithItsCompanionRegistersAndRemovesItsCommand) {
  ASSERT_NE(load(), nullptr);
  EXPECT_NE(acedRegCmds->lookupGlobalCmd("OVAX_IMGEDIT"), nullptr);
  EXPECT_TRUE(lispFunctionExists("C:OVAX_IMGEDIT"));
  std::string error;
  ASSERT_TRUE(ModuleManager::instance().unload("PictureMaker", error)) << error;
  EXPECT_EQ(acedRegCmds->lookupGlobalCmd("OVAX_IMGEDIT"), nullptr);
  EXPECT_FALSE(lispFunctionExists("C:OVAX_IMGEDIT"));

  // Another host release: no enabler is needed, the module loads all the same.
  setHostRelease({18, 0});
  EXPECT_NE(load(), nullptr);
}

TEST_F(PictureMakerModuleTest, WithoutTheCompanionLibraryTheModuleDoesNotLoad) {
  std::filesystem::create_directories(home_ / "alone");
  // Only the module is copied, so the folder it is loaded from holds no companion.
  std::filesystem::copy_file(std::string(OV_MODULE_DIR) + "/PictureMaker.so",
                             home_ / "alone/PictureMaker.so");
  ScopedScriptedDriver driver;
  // Queued before the load, because the message box comes up during it.
  driver->box(kIdOk);
  std::string error;
  EXPECT_EQ(ModuleManager::instance().load(home_ / "alone/PictureMaker.so", error), nullptr);
  EXPECT_TRUE(transcript().contains(TranscriptKind::MessageBox,
                                    "Picturesmith: Unable to load dynamic library PictureMakerDlg.dll [OK]"));
}

TEST_F(PictureMakerModuleTest, PickingANonImageSaysSoAndKeepsTheFrameSetting) {
  ASSERT_NE(load(), nullptr);
  const std::string line = handleOf(append(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0))));
  // Both settings are tried: a command that left the frames in one fixed state would pass with one
  // of them.
  for (const bool shown : {false, true}) {
    setFrames(shown);
    transcript().clear();
    ScopedScriptedDriver driver;
    // The point 5,0 lies on the line, halfway from 0,0 to 10,0.
    driver->entity(line, 5, 0);
    EXPECT_EQ(invokeEdit(), RTNORM);
    EXPECT_EQ(transcript().texts(TranscriptKind::Output).back(), "Selected entity is not a raster image");
    EXPECT_EQ(framesShown(), shown);
  }
  // Escape at the pick prints nothing.
  transcript().clear();
  ScopedScriptedDriver driver;
  driver->cancel();
  EXPECT_EQ(invokeEdit(), RTNORM);
  // The empty check comes first because `back()` on an empty list is undefined.
  EXPECT_TRUE(transcript().texts(TranscriptKind::Output).empty() ||
              transcript().texts(TranscriptKind::Output).back() != "Selected entity is not a raster image");
}

TEST_F(PictureMakerModuleTest, EditingWithGimpRewritesTheRasterAndReloadsTheImage) {
  useFakeGimp();
  test::writeBytes(home_ / "site.tif", pngHeader(100, 50));
  test::writeBytes(home_ / "site.psd", "layered");
  // The fake's batch run copies this file over `site.tif`. The widths differ, 100 before and 300
  // after, so the size read at the end tells whether the image was really reloaded.
  test::writeBytes(home_ / "edited.png", pngHeader(300, 200));
  ::setenv("FAKE_GIMP_RECORD", (home_ / "gimp.txt").c_str(), 1);
  ::setenv("FAKE_GIMP_SOURCE", (home_ / "edited.png").c_str(), 1);
  ::setenv("FAKE_GIMP_WRITE", (home_ / "site.tif").c_str(), 1);
  ASSERT_NE(load(), nullptr);
  AcDbObjectId defId;
  const std::string image = handleOf(insertImage(home_ / "site.tif", defId));
  setFrames(false);

  ScopedScriptedDriver driver;
  driver->entity(image).click("12053");
  EXPECT_EQ(invokeEdit(), RTNORM);

  // GIMP opened the layered image, then converted it into the raster.
  EXPECT_EQ(test::readBytes(home_ / "gimp.txt"),
            home_ / "site.psd\n--no-splash\n--batch\n(Ovax-Imgconvert \"" +
                home_ / "site\" \"tif\" )\n--batch\n" + "(gimp-quit 0 )\n");
  AcDbRasterImageDef* def = nullptr;
  ASSERT_EQ(acdbOpenObject(def, defId, AcDb::kForRead), Acad::eOk);
  EXPECT_TRUE(def->isLoaded());
  EXPECT_STREQ(def->sourceFileName(), (home_ / "site.tif").c_str());
  EXPECT_EQ(def->size().x, 300);  // read from the rewritten raster
  def->close();
  EXPECT_FALSE(framesShown());
  ::unsetenv("FAKE_GIMP_RECORD");
  ::unsetenv("FAKE_GIMP_SOURCE");
  ::unsetenv("FAKE_GIMP_WRITE");
}

// Another folder's layered image chosen, whose raster an earlier run left:
// a conversion that fails leaves the image on the file it had, not on the
// earlier run's raster.
TEST_F(PictureMakerModuleTest, AFailingConversionKeepsTheImageOnItsFile) {
  std::filesystem::create_directories(home_ / "bin");
  std::filesystem::create_directories(home_ / "other");
  const std::string gimp = home_ / "bin/gimp-2.10.exe";
  test::writeBytes(gimp, kFakeGimp);
  ::chmod(gimp.c_str(), 0755);
  test::writeBytes(home_ / "Picturemaker.ini",
                   "[SETTINGS_GROUP_GRAPHIC]\r\nProgram=Gimp\r\nGimpFilePath=" + gimp + "\r\n");
  test::writeBytes(home_ / "site.tif", pngHeader(100, 50));
  test::writeBytes(home_ / "other/site.psd", "layered");
  // 400 wide against the 100 of the image's own file, so the definition's size shows which raster
  // it was loaded from.
  test::writeBytes(home_ / "other/site.tif", pngHeader(400, 300));
  ::setenv("FAKE_GIMP_RECORD", (home_ / "gimp.txt").c_str(), 1);
  ::setenv("FAKE_GIMP_EXIT", "1", 1);
  ASSERT_NE(load(), nullptr);
  AcDbObjectId defId;
  const std::string image = handleOf(insertImage(home_ / "site.tif", defId));

  ScopedScriptedDriver driver;
  // The new path is set before the click that starts the edit; the last answer closes the error
  // message.
  driver->entity(image).set("12056", home_ / "other/site.tif").click("12053").box(kIdOk);
  EXPECT_EQ(invokeEdit(), RTNORM);
  ::unsetenv("FAKE_GIMP_RECORD");
  ::unsetenv("FAKE_GIMP_EXIT");
  // The exit code 1 applies to the interactive start as well, so this also shows that the
  // conversion is still tried after it. With no FAKE_GIMP_SOURCE set here, the batch run copies
  // nothing.
  EXPECT_NE(test::readBytes(home_ / "gimp.txt").find("Ovax-Imgconvert"), std::string::npos);
  EXPECT_TRUE(transcript().contains(
      TranscriptKind::MessageBox,
      "Picturesmith: Gimp ended with an error; its result is not used:\n" + home_ / "other/site.tif [OK]"));
  AcDbRasterImageDef* def = nullptr;
  ASSERT_EQ(acdbOpenObject(def, defId, AcDb::kForRead), Acad::eOk);
  EXPECT_TRUE(def->isLoaded());
  EXPECT_STREQ(def->sourceFileName(), (home_ / "site.tif").c_str());
  EXPECT_EQ(def->size().x, 100);
  def->close();
  EXPECT_EQ(test::readBytes(home_ / "other/site.tif"), pngHeader(400, 300));
}

TEST_F(PictureMakerModuleTest, AFailingEditorLeavesTheImageLoadedFromItsFile) {
  test::writeBytes(home_ / "Picturemaker.ini", "[SETTINGS_GROUP_GRAPHIC]\r\nProgram=Photoshop\r\n");
  test::writeBytes(home_ / "site.tif", pngHeader(100, 50));
  ASSERT_NE(load(), nullptr);
  AcDbObjectId defId;
  const std::string image = handleOf(insertImage(home_ / "site.tif", defId));
  ScopedScriptedDriver driver;
  driver->entity(image).click("12053").box(kIdOk);
  EXPECT_EQ(invokeEdit(), RTNORM);
  EXPECT_TRUE(
      transcript().contains(TranscriptKind::MessageBox, "Picturesmith: Photoshop is not available [OK]"));
  AcDbRasterImageDef* def = nullptr;
  ASSERT_EQ(acdbOpenObject(def, defId, AcDb::kForRead), Acad::eOk);
  EXPECT_TRUE(def->isLoaded());
  def->close();
}

// The module's state lives from load to unload: a module loaded again reads
// the user's settings afresh on its first command, instead of running with
// what the last load had read.
TEST_F(PictureMakerModuleTest, ALoadAgainStartsWithTheSettingsReadAfresh) {
  test::writeBytes(home_ / "Picturemaker.ini", "[SETTINGS_GROUP_GRAPHIC]\r\nProgram=Photoshop\r\n");
  test::writeBytes(home_ / "site.tif", pngHeader(100, 50));
  ASSERT_NE(load(), nullptr);
  AcDbObjectId defId;
  const std::string image = handleOf(insertImage(home_ / "site.tif", defId));
  {
    // The block ends this driver before the second run sets up its own answers.
    ScopedScriptedDriver driver;
    driver->entity(image).click("12053").box(kIdOk);
    EXPECT_EQ(invokeEdit(), RTNORM);
  }
  EXPECT_TRUE(
      transcript().contains(TranscriptKind::MessageBox, "Picturesmith: Photoshop is not available [OK]"));

  std::string error;
  ASSERT_TRUE(ModuleManager::instance().unload("PictureMaker", error)) << error;
  // The ini changes while the module is unloaded, so GIMP can start below only if the settings are
  // read again.
  useFakeGimp();
  ::setenv("FAKE_GIMP_RECORD", (home_ / "gimp.txt").c_str(), 1);
  ASSERT_NE(load(), nullptr);
  // Drops the Photoshop message of the first run, which would fail the check for no message boxes
  // at the end.
  transcript().clear();
  {
    ScopedScriptedDriver driver;
    driver->entity(image).click("12053");
    EXPECT_EQ(invokeEdit(), RTNORM);
  }
  ::unsetenv("FAKE_GIMP_RECORD");
  // A single line: with no `site.psd` beside it the raster itself is opened, and no conversion run
  // follows.
  EXPECT_EQ(test::readBytes(home_ / "gimp.txt"), home_ / "site.tif\n") << "GIMP opened the raster";
  EXPECT_TRUE(transcript().texts(TranscriptKind::MessageBox).empty());
}

}  // namespace
}  // namespace ov
