#include "platform/mfc/File.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/mfc/MessageBox.h"
#include "platform/mfc/tests/MfcTestSupport.h"
#include "testing/TestSupport.h"

namespace {

namespace fs = std::filesystem;

class FileTest : public MfcTest {
 protected:
  void SetUp() override { MfcTest::SetUp(); }
  std::string at(const char* name) const { return scratch_ / name; }
  std::string content(const char* name) const { return ov::test::readBytes(at(name)); }
  ov::test::ScratchFolder scratch_;
  const std::string& dir_ = scratch_.path();
};

TEST_F(FileTest, OpenFailuresNameTheirCause) {
  struct Case {
    std::string path;
    UINT flags;
    int cause;
    const char* message;
  };
  const Case cases[] = {
      {at("missing.txt"), CFile::modeRead, CFileException::fileNotFound, "missing.txt was not found."},
      {at("nofolder/x.txt"), CFile::modeCreate | CFile::modeWrite, CFileException::badPath,
       "x.txt contains an invalid path."},
      {dir_, CFile::modeRead, CFileException::accessDenied, "was denied."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    CFile file;
    CFileException error;
    EXPECT_FALSE(file.Open(c.path.c_str(), c.flags, &error));
    EXPECT_EQ(error.m_cause, c.cause);
    EXPECT_EQ(error.m_strFileName, c.path.c_str());
    EXPECT_NE(error.errorMessage().find(c.message), std::string::npos) << error.errorMessage();
    EXPECT_THROW(CFile(c.path.c_str(), c.flags), CFileException);
  }
}

TEST_F(FileTest, ReportErrorShowsTheMessageInABox) {
  driver_->box(IDOK);
  CFileException error;
  CFile().Open(at("gone.pvd").c_str(), CFile::modeRead, &error);
  EXPECT_EQ(error.ReportError(), IDOK);
  EXPECT_TRUE(ov::transcript().contains(ov::TranscriptKind::MessageBox, "gone.pvd was not found."));
}

TEST_F(FileTest, ReadWriteSeekAndLength) {
  CFile file(at("Data.BIN").c_str(), CFile::modeCreate | CFile::modeReadWrite);
  file.Write("0123456789", 10);
  EXPECT_EQ(file.GetLength(), 10u);
  EXPECT_EQ(file.Seek(-4, CFile::end), 6u);
  char buffer[8] = {};
  EXPECT_EQ(file.Read(buffer, 8), 4u);  // fewer at the end
  EXPECT_STREQ(buffer, "6789");
  file.SeekToBegin();
  EXPECT_EQ(file.GetPosition(), 0u);
  file.SetLength(3);
  EXPECT_EQ(file.GetLength(), 3u);
  file.Close();
  EXPECT_EQ(file.GetFileName(), "Data.BIN");
  EXPECT_EQ(file.GetFileTitle(), "Data");
  // Names match ignoring case; modeNoTruncate keeps the content.
  CFile again(at("data.bin").c_str(), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeRead);
  EXPECT_EQ(again.GetLength(), 3u);
  EXPECT_THROW(again.Write("x", 1), CFileException);
}

TEST_F(FileTest, TextFilesUseCrLfAndWindows1252) {
  {
    CStdioFile out(at("t.txt").c_str(), CFile::modeCreate | CFile::modeWrite);
    out.WriteString("Höhe\nzweite Zeile\n");
    out.WriteString("letzte");
  }
  EXPECT_EQ(content("t.txt"), "H\xF6he\r\nzweite Zeile\r\nletzte");

  {
    std::ofstream raw(at("mixed.txt"), std::ios::binary);
    raw << "unix\ndos\r\n\r\nend";
  }
  CStdioFile in(at("mixed.txt").c_str(), CFile::modeRead);
  CString line;
  std::vector<std::string> lines;
  while (in.ReadString(line)) lines.push_back(line.GetString());
  EXPECT_EQ(lines, (std::vector<std::string>{"unix", "dos", "", "end"}));
  EXPECT_FALSE(in.ReadString(line));

  CStdioFile binary(at("b.txt").c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
  binary.WriteString("a\nb");
  binary.Close();
  EXPECT_EQ(content("b.txt"), "a\nb");
}

TEST_F(FileTest, RemoveAndRename) {
  { CFile f(at("a.txt").c_str(), CFile::modeCreate | CFile::modeWrite); }
  CFile::Rename(at("A.TXT").c_str(), at("b.txt").c_str());
  EXPECT_TRUE(fs::exists(at("b.txt")));
  CFile::Remove(at("B.txt").c_str());
  EXPECT_FALSE(fs::exists(at("b.txt")));
  try {
    CFile::Remove(at("b.txt").c_str());
    ADD_FAILURE();
  } catch (const CFileException& e) {
    EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
  }
}

}  // namespace
