// Peer files: the marker line, and the version information only they carry.
#include "platform/win/FileVersion.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/win/PeerFile.h"
#include "testing/TestSupport.h"

namespace ov {
namespace {

// The file is written as peer.exe but opened as PEER.EXE, so the lookup has to match names without
// regard to case. Only the first line is parsed. The words after the version become flags, which
// has() also compares without case, and a version of three parts gets 0 as its fourth.
TEST(FileVersion, PeerFilesAnswerTheirMarkerVersion) {
  test::ScratchFolder dir;
  test::writeBytes(dir / "peer.exe", "OV-PEER Modeller 6.4.112 German busy\r\nrest\n");
  const auto peer = readPeerFile(dir / "PEER.EXE");
  ASSERT_TRUE(peer);
  EXPECT_EQ(peer->name, "Modeller");
  EXPECT_EQ(peer->version, (std::array<WORD, 4>{6, 4, 112, 0}));
  EXPECT_TRUE(peer->has("german"));
  EXPECT_FALSE(peer->has("quiet"));

  // Starts at a nonzero value so that the check below proves the call writes 0 into it.
  DWORD handle = 7;
  const DWORD size = GetFileVersionInfoSize((dir / "peer.exe").c_str(), &handle);
  ASSERT_GT(size, 0u);
  EXPECT_EQ(handle, 0u);
  std::vector<BYTE> block(size);
  ASSERT_TRUE(GetFileVersionInfo((dir / "peer.exe").c_str(), 0, size, block.data()));
  void* fixed = nullptr;
  UINT length = 0;
  // The block answers only the root query here; string tables are refused.
  EXPECT_FALSE(VerQueryValue(block.data(), "\\StringFileInfo", &fixed, &length));
  ASSERT_TRUE(VerQueryValue(block.data(), "\\", &fixed, &length));
  EXPECT_EQ(length, sizeof(VS_FIXEDFILEINFO));
  // Each half packs two parts, the first in the high word: 6 and 4 give 0x00060004, 112 (0x70) and
  // 0 give 0x00700000.
  EXPECT_EQ(static_cast<VS_FIXEDFILEINFO*>(fixed)->dwFileVersionMS, 0x00060004u);
  EXPECT_EQ(static_cast<VS_FIXEDFILEINFO*>(fixed)->dwFileVersionLS, 0x00700000u);
}

TEST(FileVersion, OtherFilesHaveNone) {
  test::ScratchFolder dir;
  test::writeBytes(dir / "plain.exe", "MZ\x90");
  test::writeBytes(dir / "bad.exe", "OV-PEER Modeller six\n");
  test::writeBytes(dir / "off.exe", "OV-PEER Modeller 5.0 noversion\n");
  // missing.exe is not written above, so it covers the absent file.
  for (const char* name : {"plain.exe", "bad.exe", "off.exe", "missing.exe"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(GetFileVersionInfoSize((dir / name).c_str(), nullptr), 0u);
  }
  EXPECT_FALSE(readPeerFile(dir / "bad.exe"));
  // The noversion flag withholds the version information only; the marker line still parses,
  // unlike "six" in bad.exe.
  EXPECT_TRUE(readPeerFile(dir / "off.exe"));
}

}  // namespace
}  // namespace ov
