/*
 * Pins down the bytes CArchive writes and accepts, by comparing stored files with literal hex and
 * by loading files put together byte by byte. The fixture keeps one scratch path: store() runs a
 * callback on a storing archive and returns the file's bytes, writeRaw() puts chosen bytes there,
 * and a test then opens that same path for loading. A load after store() therefore reads what the
 * latest store() call left. The last test compares ov::storeArchiveAtomically with store() and
 * requires the old file to survive a failed write.
 */
#include "platform/mfc/Archive.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/mfc/tests/MfcTestSupport.h"
#include "testing/TestSupport.h"

namespace {

class ArchiveTest : public MfcTest {
 protected:
  void SetUp() override {
    MfcTest::SetUp();
    path_ = scratch_ / "data.bin";
  }

  // The inner block destroys the archive and then the file before readBytes opens the path again.
  // Repeated calls need modeCreate to drop the old contents, since callers compare the whole
  // result.
  template <typename Fill>
  std::string store(Fill fill) {
    {
      CFile file(path_.c_str(), CFile::modeCreate | CFile::modeWrite);
      CArchive ar(&file, CArchive::store);
      fill(ar);
      ar.Close();
    }
    return ov::test::readBytes(path_);
  }

  void writeRaw(const std::string& bytes) { ov::test::writeBytes(path_, bytes); }

  ov::test::ScratchFolder scratch_;
  std::string path_;
};

std::string hex(const std::string& bytes, std::size_t max = 16) {
  std::string out;
  char b[4];
  for (std::size_t i = 0; i < bytes.size() && i < max; ++i) {
    // The cast keeps a byte such as 0xFE from being sign-extended and printed as FFFFFFFE. Two
    // digits, a space and the terminator fill b exactly.
    std::snprintf(b, sizeof b, "%02X ", static_cast<unsigned char>(bytes[i]));
    out += b;
  }
  if (!out.empty()) out.pop_back();
  return out;
}

TEST_F(ArchiveTest, WideStringsTakeTheDocumentedLengthForms) {
  struct Case {
    std::size_t units;
    const char* head;
  };
  // After the marker FF FE FF the length takes one byte up to 254, then FF and 16 bits up to
  // 65533, then FF FF FF and 32 bits. 65534 already needs the last form, and 65535 would otherwise
  // look like the 16-bit escape.
  const Case cases[] = {
      {0, "FF FE FF 00"},
      {254, "FF FE FF FE"},
      {255, "FF FE FF FF FF 00"},
      {65533, "FF FE FF FF FD FF"},
      {65534, "FF FE FF FF FF FF FE FF 00 00"},
      {65535, "FF FE FF FF FF FF FF FF 00 00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.units);
    const std::string bytes = store([&](CArchive& ar) { ar << CString(std::string(c.units, 'x')); });
    const std::string head = c.head;
    // Each byte is two digits plus a space, except the last: "FF FE FF 00" has 11 characters, so
    // (11 + 1) / 3 = 4 bytes.
    const std::size_t headBytes = (head.size() + 1) / 3;
    EXPECT_EQ(hex(bytes, headBytes), head);
    EXPECT_EQ(bytes.size(), headBytes + 2 * c.units);
    if (c.units > 0) {
      EXPECT_EQ(hex(bytes.substr(headBytes, 2)), "78 00");
    }

    CFile file(path_.c_str(), CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    CString back;
    ar >> back;
    EXPECT_EQ(back.GetLength(), static_cast<int>(c.units));
  }
  EXPECT_EQ(hex(store([](CArchive& ar) { ar << CString("A4"); })), "FF FE FF 02 41 00 34 00");
}

TEST_F(ArchiveTest, StringsRoundTripInUtf16Units) {
  const CString text("Straße – ½ ✓ 𝄞");
  const std::string bytes = store([&](CArchive& ar) { ar << text << "plain"; });
  // 14 characters, the last one a surrogate pair: 15 units.
  EXPECT_EQ(hex(bytes, 4), "FF FE FF 0F");
  CFile file(path_.c_str(), CFile::modeRead);
  CArchive ar(&file, CArchive::load);
  CString a, b;
  ar >> a >> b;
  EXPECT_EQ(a, text);
  EXPECT_EQ(b, "plain");
}

TEST_F(ArchiveTest, NarrowStringsAreReadInEveryLengthForm) {
  const std::string longText(300, 'n');
  // The literal is split after \x03 because a and b are hex digits and would otherwise be read as
  // part of the escape.
  std::string raw = std::string(
      "\x03"
      "ab\xE4",
      4);                                                        // byte length, Windows-1252
  // 2C 01 is 0x012C, the 300 characters of longText. The explicit counts here and below keep zero
  // bytes from ending the literals early.
  raw += std::string("\xFF\x2C\x01", 3) + longText;              // 0xFF + 16-bit length
  raw += std::string("\xFF\xFF\xFF\x02\x00\x00\x00", 7) + "zz";  // 0xFF 0xFFFF + 32-bit length
  writeRaw(raw);
  CFile file(path_.c_str(), CFile::modeRead);
  CArchive ar(&file, CArchive::load);
  CString a, b, c;
  ar >> a >> b >> c;
  EXPECT_EQ(a, "abä");
  EXPECT_EQ(b, longText.c_str());
  EXPECT_EQ(c, "zz");
}

TEST_F(ArchiveTest, NumbersAreLittleEndianWithThePlatformsWidths) {
  const std::string bytes = store([](CArchive& ar) {
    // A long is stored in four bytes, even where the compiler's long has eight, and a bool in one.
    // The values add up to 35 bytes, so the limit of 64 below compares the whole file.
    ar << -2 << static_cast<long>(-3) << static_cast<WORD>(0x1234) << static_cast<BYTE>(0xAB) << true << false
       << 1.5 << 0.5f << static_cast<LONGLONG>(-1) << static_cast<short>(-2);
  });
  EXPECT_EQ(hex(bytes, 64),
            "FE FF FF FF FD FF FF FF 34 12 AB 01 00 00 00 00 00 00 00 F8 3F 00 00 00 3F "
            "FF FF FF FF FF FF FF FF FE FF");

  CFile file(path_.c_str(), CFile::modeRead);
  CArchive ar(&file, CArchive::load);
  int i = 0;
  long l = 0;
  WORD w = 0;
  BYTE b = 0;
  // Both start as the opposite of the expected value, so a read that stored nothing would fail the
  // test.
  bool t = false, f = true;
  double d = 0;
  float fl = 0;
  LONGLONG ll = 0;
  short s = 0;
  ar >> i >> l >> w >> b >> t >> f >> d >> fl >> ll >> s;
  EXPECT_EQ(i, -2);
  EXPECT_EQ(l, -3);
  EXPECT_EQ(w, 0x1234);
  EXPECT_EQ(b, 0xAB);
  EXPECT_TRUE(t);
  EXPECT_FALSE(f);
  EXPECT_EQ(d, 1.5);
  EXPECT_EQ(fl, 0.5f);
  EXPECT_EQ(ll, -1);
  EXPECT_EQ(s, -2);
}

TEST_F(ArchiveTest, AnyNonZeroByteReadsAsTrue) {
  writeRaw(std::string("\x02\x00", 2));
  CFile file(path_.c_str(), CFile::modeRead);
  CArchive ar(&file, CArchive::load);
  bool a = false, b = true;
  ar >> a >> b;
  EXPECT_TRUE(a);
  EXPECT_FALSE(b);
}

TEST_F(ArchiveTest, TruncatedArchivesRaiseEndOfFile) {
  // The third case passes through both length escapes to a 32-bit count of 0x7FFFFFFF with no text
  // after it; it must end as end of file like the others.
  const std::string cases[] = {
      std::string("\x01\x02\x03", 3),                               // an int cut short
      std::string("\xFF\xFE\xFF\x05\x41\x00", 6),                   // a wide string promising 5 units
      std::string("\xFF\xFE\xFF\xFF\xFF\xFF\xFF\xFF\xFF\x7F", 10),  // a damaged huge length
      std::string("\xFF\xFE", 2),                                   // the marker cut short
  };
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    SCOPED_TRACE(k);
    writeRaw(cases[k]);
    CFile file(path_.c_str(), CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    try {
      // Only case 0 is read as an int; a new case added at the front would shift this index.
      if (k == 0) {
        int i;
        ar >> i;
      } else {
        CString s;
        ar >> s;
      }
      ADD_FAILURE() << "read past the end";
    } catch (const CArchiveException& e) {
      EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
      EXPECT_NE(e.errorMessage().find("data.bin past its end"), std::string::npos) << e.errorMessage();
    }
  }
}

TEST_F(ArchiveTest, TheArchivesDirectionIsChecked) {
  // The file is open for reading and writing, so the refusals below come from the archive's own
  // direction and not from the file's mode.
  CFile file(path_.c_str(), CFile::modeCreate | CFile::modeReadWrite);
  CArchive ar(&file, CArchive::store);
  EXPECT_TRUE(ar.IsStoring());
  int i = 0;
  try {
    ar >> i;
    ADD_FAILURE();
  } catch (const CArchiveException& e) {
    EXPECT_EQ(e.m_cause, CArchiveException::writeOnly);
  }
  // The refused read must leave the archive usable for storing.
  ar << 1;
  ar.Close();
  CArchive reader(&file, CArchive::load);
  EXPECT_THROW(reader << 1, CArchiveException);
}

TEST_F(ArchiveTest, CountsUseTheShortFormBelow0xFFFF) {
  EXPECT_EQ(hex(store([](CArchive& ar) {
              ar.WriteCount(3);
              // 0x12345 does not fit in 16 bits, so FF FF comes first, followed by the count in
              // four bytes: 45 23 01 00.
              ar.WriteCount(0x12345);
            })),
            "03 00 FF FF 45 23 01 00");
  CFile file(path_.c_str(), CFile::modeRead);
  CArchive ar(&file, CArchive::load);
  EXPECT_EQ(ar.ReadCount(), 3u);
  EXPECT_EQ(ar.ReadCount(), 0x12345u);
}

// An archive stored through the atomic write holds the bytes an archive on an
// open file would, and a write that fails on the way leaves the old file as
// it was, with the reason as a file operation reports it.
TEST_F(ArchiveTest, StoringAtomicallyKeepsTheOldFileWhenTheWriteFails) {
  const auto fill = [](CArchive& ar) { ar << CString("Vorlage") << 7 << 2.5; };
  const std::string direct = store(fill);
  const std::string path = scratch_ / "Vorlagen.bin";
  // Starts with a cause other than none, so the check after the successful store proves that the
  // call reset it.
  CFileException error(CFileException::genericException);
  ASSERT_TRUE(ov::storeArchiveAtomically(path.c_str(), fill, &error));
  EXPECT_EQ(error.m_cause, CFileException::none);
  EXPECT_EQ(ov::test::readBytes(path), direct);

  const auto large = [](CArchive& ar) {
    // One round takes 54 bytes (4 of length, 46 of text, 4 of int), so the limit of 200 is passed
    // within the first few of 1000 rounds.
    for (int i = 0; i < 1000; ++i) ar << CString("ein langer Vorlagentext") << i;
  };
  {
    const ov::test::FileSizeLimit limit(200);
    EXPECT_FALSE(ov::storeArchiveAtomically(path.c_str(), large, &error));
  }
  EXPECT_NE(error.m_cause, CFileException::none);
  EXPECT_EQ(ov::test::readBytes(path), direct);

  // A store that gives up midway writes nothing.
  EXPECT_FALSE(ov::storeArchiveAtomically(path.c_str(), [](CArchive& ar) {
    // An int is written before the throw, so the failure comes after output has begun. The
    // exception must turn into a FALSE result, here without an error object to fill.
    ar << 1;
    AfxThrowArchiveException(CArchiveException::genericException);
  }));
  EXPECT_EQ(ov::test::readBytes(path), direct);

  // A missing folder is a bad path, as opening the file there would say.
  const std::string nowhere = scratch_ / "fehlt/Vorlagen.bin";
  EXPECT_FALSE(ov::storeArchiveAtomically(nowhere.c_str(), fill, &error));
  EXPECT_EQ(error.m_cause, CFileException::badPath);
  EXPECT_FALSE(std::filesystem::exists(nowhere));
  // Nothing is left beside the file.
  int files = 0;
  // Counts direct entries, folders included, so a leftover temporary file or a newly created
  // "fehlt" would both raise the number.
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(scratch_.path())) ++files;
  EXPECT_EQ(files, 2);  // data.bin and Vorlagen.bin
}

}  // namespace
