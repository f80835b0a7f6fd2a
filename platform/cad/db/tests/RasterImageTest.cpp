// Image definitions that read their file's pixel size, the image dictionary
// with host-suggested names, and the drawing's raster variables.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/cad/db/Database.h"
#include "platform/cad/db/Dictionary.h"
#include "platform/cad/db/ImageFileSize.h"
#include "testing/TestSupport.h"

namespace {

using ov::test::writeBytes;

// Low byte first. The braces make a string of exactly two characters, so a zero byte is kept where
// a C string would end. Negative values come out in two's complement: -480 through le32 gives 20
// FE FF FF.
std::string le16(int v) { return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)}; }
std::string le32(int v) { return le16(v & 0xFFFF) + le16((v >> 16) & 0xFFFF); }
std::string be16(int v) { return {static_cast<char>((v >> 8) & 0xFF), static_cast<char>(v & 0xFF)}; }
std::string be32(int v) { return be16((v >> 16) & 0xFFFF) + be16(v & 0xFFFF); }

// Headers as the writers of each format lay them out; pixels do not matter.
std::string pngHeader(int w, int h) {
  // The explicit lengths keep the zero bytes inside the literals. The chunk length 13 is the width
  // and height, four bytes each, plus the five bytes that follow them.
  return std::string("\x89PNG\r\n\x1A\n", 8) + be32(13) + "IHDR" + be32(w) + be32(h) +
         std::string("\x08\x02\0\0\0", 5);
}
// The first 14 bytes and the 40 byte header after them make up the 54 that is written both as the
// file's size and as the offset of its pixels.
std::string bmpHeader(int w, int h) {
  return "BM" + le32(54) + le32(0) + le32(54) + le32(40) + le32(w) + le32(h) + le16(1) + le16(24) +
         std::string(24, '\0');
}
// The first segment's length of 16 counts its own two bytes and the 14 after them. A reader has to
// step over it to reach the frame header, where the height stands before the width.
std::string jpegHeader(int w, int h) {
  return std::string("\xFF\xD8\xFF\xE0", 4) + be16(16) + std::string("JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 14) +
         std::string("\xFF\xC0", 2) + be16(17) + "\x08" + be16(h) + be16(w) + "\x03";
}
// This format starts without a signature; the width stands at offset 12, after 3 + 9 bytes, and
// the height at 14.
std::string targaHeader(int w, int h) {
  return std::string("\0\0\x02", 3) + std::string(9, '\0') + le16(w) + le16(h) + "\x18\x20";
}
// The two byte orders also differ in layout. The little-endian directory starts at offset 16,
// after eight bytes of padding, with a two-byte width and a four-byte height. The big-endian one
// starts at 8 and swaps those field types. A two-byte value is followed by two zero bytes to fill
// its four-byte slot.
std::string tiffHeader(int w, int h, bool little) {
  if (little) {
    return std::string("II\x2A\0", 4) + le32(16) + std::string(8, '\0') + le16(2) + le16(256) + le16(3) +
           le32(1) + le16(w) + le16(0) + le16(257) + le16(4) + le32(1) + le32(h) + le32(0);
  }
  return std::string("MM\0\x2A", 4) + be32(8) + be16(2) + be16(256) + be16(4) + be32(1) + be32(w) +
         be16(257) + be16(3) + be32(1) + be16(h) + be16(0) + be32(0);
}

// The bitmap's height of -480 must be read as 480, since a negative height only marks rows stored
// from the top down. The width of 90000 does not fit 16 bits, so it proves that four-byte TIFF
// values are read whole.
TEST(RasterImage, PixelSizesFromTheFiveHeaders) {
  ov::test::ScratchFolder home;
  const struct {
    const char* name;
    std::string bytes;
    int w, h;
  } cases[] = {
      {"a.png", pngHeader(2000, 1000), 2000, 1000},
      {"a.bmp", bmpHeader(640, -480), 640, 480},
      {"a.jpg", jpegHeader(1024, 768), 1024, 768},
      {"a.tga", targaHeader(300, 200), 300, 200},
      {"a.tif", tiffHeader(700, 500, true), 700, 500},
      {"b.tif", tiffHeader(90000, 2, false), 90000, 2},
      {"png.bmp", pngHeader(5, 6), 5, 6},  // the content decides, not the name
  };
  for (const auto& c : cases) {
    writeBytes(home / c.name, c.bytes);
    ov::db::ImagePixelSize size;
    ASSERT_TRUE(ov::db::readImagePixelSize(home / c.name, size)) << c.name;
    EXPECT_EQ(size.width, c.w) << c.name;
    EXPECT_EQ(size.height, c.h) << c.name;
  }
  // Damaged or cut headers are refused, not read out of bounds.
  for (const std::string& bad : {std::string("BM"), pngHeader(0, 5), pngHeader(3, 4).substr(0, 20),
                                 std::string("\xFF\xD8\xFF\xE0\0\x01", 6),
                                 std::string("II\x2A\0\xFF\xFF\0\0", 8), std::string("plain text")}) {
    // Among these, the PNG cut to 20 bytes ends right after its width (8 + 4 + 4 + 4), the JPEG
    // segment claims a length of 1, less than its own length field, and the TIFF directory offset
    // of 65535 points far past the file's eight bytes.
    writeBytes(home / "bad", bad);
    ov::db::ImagePixelSize size;
    EXPECT_FALSE(ov::db::readImagePixelSize(home / "bad", size));
  }
}

TEST(RasterImage, DefinitionLoadsItsFileAndGetsASuggestedName) {
  ov::test::ScratchFolder home;
  writeBytes(home / "site.png", pngHeader(2000, 800));
  AcDbDatabase db;
  EXPECT_TRUE(AcDbRasterImageDef::imageDictionary(&db).isNull());
  AcDbObjectId dictId;
  ASSERT_EQ(AcDbRasterImageDef::createImageDictionary(&db, dictId), Acad::eOk);
  EXPECT_EQ(AcDbRasterImageDef::imageDictionary(&db), dictId);

  AcDbDictionary* dict = nullptr;
  ASSERT_EQ(acdbOpenObject(dict, dictId, AcDb::kForWrite), Acad::eOk);
  // Both rounds add a definition of the same file. The second finds "site" taken by the first, so
  // the suggestion moves on to "site(2)".
  for (const char* expected : {"site", "site(2)"}) {
    auto* def = new AcDbRasterImageDef;
    ASSERT_EQ(def->setSourceFileName((home / "site.png").c_str()), Acad::eOk);
    char name[64];
    ASSERT_GT(AcDbRasterImageDef::suggestName(dict, def->sourceFileName(), name, sizeof name), 0);
    EXPECT_STREQ(name, expected);
    AcDbObjectId id;
    ASSERT_EQ(dict->setAt(name, def, id), Acad::eOk);
    ASSERT_EQ(def->load(), Acad::eOk);
    EXPECT_TRUE(def->isLoaded());
    EXPECT_EQ(def->size().x, 2000);
    EXPECT_EQ(def->size().y, 800);
    EXPECT_EQ(def->unload(), Acad::eOk);
    EXPECT_FALSE(def->isLoaded());
    // Loading goes by the active file name once one is set, so it fails here although the source
    // file exists. The source name itself must stay untouched.
    def->setActiveFileName((home / "missing.png").c_str());
    EXPECT_EQ(def->load(), Acad::eFileNotFound);
    EXPECT_STREQ(def->sourceFileName(), (home / "site.png").c_str());
    def->close();
  }
  // Even "site" alone needs five bytes with its terminator, so no name fits and the answer is 0.
  char small[4];
  EXPECT_EQ(AcDbRasterImageDef::suggestName(dict, "C:\\x\\site.png", small, sizeof small), 0);
  dict->close();

  // The switch is static and outlives this test, so it is turned on again at the end.
  AcDbRasterImageDefReactor::setEnable(false);
  EXPECT_FALSE(AcDbRasterImageDefReactor::isEnabled());
  AcDbRasterImageDefReactor::setEnable(true);
}

// Opening the variables in a fresh drawing creates them, even when opened for reading. The later
// opens must find that same object, shown by its id, with the changed frame setting kept.
TEST(RasterImage, RasterVariablesAreCreatedOnceWithFramesShown) {
  AcDbDatabase db;
  AcDbRasterVariables* vars = AcDbRasterVariables::openRasterVariables(AcDb::kForRead, &db);
  ASSERT_NE(vars, nullptr);
  EXPECT_EQ(vars->imageFrame(), AcDbRasterVariables::kImageFrameAbove);
  // An object opened for reading refuses changes, which is why it is closed and opened again for
  // writing below.
  EXPECT_EQ(vars->setImageFrame(AcDbRasterVariables::kImageFrameOff), Acad::eNotOpenForWrite);
  vars->close();
  vars = AcDbRasterVariables::openRasterVariables(AcDb::kForWrite, &db);
  ASSERT_NE(vars, nullptr);
  EXPECT_EQ(vars->setImageFrame(AcDbRasterVariables::kImageFrameOff), Acad::eOk);
  const AcDbObjectId id = vars->objectId();
  vars->close();
  vars = AcDbRasterVariables::openRasterVariables(AcDb::kForRead, &db);
  ASSERT_NE(vars, nullptr);
  EXPECT_EQ(vars->objectId(), id);
  EXPECT_EQ(vars->imageFrame(), AcDbRasterVariables::kImageFrameOff);
  vars->close();
}

}  // namespace
