/*
 * Makes network connections against scripted answers and checks the result and the transcript. The
 * answers are queued in advance and used in order: "1202" comes back as that error code, an empty
 * text means success, and a word that is no number ends in NoAnswerError.
 */
#include "platform/win/Network.h"

#include <gtest/gtest.h>

#include "platform/base/ScriptedDriver.h"
#include "platform/base/Transcript.h"
#include "platform/win/Error.h"

namespace ov {
namespace {

TEST(NetworkTest, ConnectionsAreRecordedAndAnsweredByTheScript) {
  ScopedScriptedDriver driver;
  transcript().clear();
  char remote[] = "\\\\srv\\share\\x";
  NETRESOURCE resource;
  resource.dwType = RESOURCETYPE_DISK;
  resource.lpRemoteName = remote;
  driver->outside("1202");
  driver->outside("");
  driver->outside("refused");
  EXPECT_EQ(WNetAddConnection2A(&resource, "secret", "anna", CONNECT_UPDATE_PROFILE),
            ERROR_DEVICE_ALREADY_REMEMBERED);
  EXPECT_EQ(WNetAddConnection2A(&resource, nullptr, nullptr, CONNECT_INTERACTIVE), NO_ERROR);
  EXPECT_THROW(WNetAddConnection2A(&resource, nullptr, nullptr, 0), NoAnswerError);
  EXPECT_TRUE(
      transcript().contains(TranscriptKind::Call, "WNetAddConnection2 \\\\srv\\share\\x user anna flags 1"));
  EXPECT_TRUE(transcript().contains(TranscriptKind::Call, "flags 8"));
  // The password must not reach the transcript, though user and flags do.
  EXPECT_FALSE(transcript().contains("secret"));
  // The queue is used up, so a null resource is rejected before the script is asked.
  EXPECT_EQ(WNetAddConnection2A(nullptr, nullptr, nullptr, 0), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

}  // namespace
}  // namespace ov
