#include "platform/base/Transcript.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/TranscriptKeeping.h"

namespace ov {
namespace {

// Leaves the process-wide transcript as the other tests expect it.
class TranscriptTest : public ::testing::Test {
 protected:
  void TearDown() override {
    setTranscriptKeeping(true);
    transcript().setListener(nullptr);
    transcript().clear();
  }
};

TEST_F(TranscriptTest, ListenerHearsOnlyItsKindsAndKeepingDecidesWhatIsKept) {
  struct Case {
    bool keeping;
    bool graphicsRecorded;  // records(Graphics)
    std::size_t kept;
  };
  for (const Case& c : {Case{true, true, 3}, Case{false, false, 0}}) {
    SCOPED_TRACE(c.keeping ? "keeping" : "not keeping");
    transcript().clear();
    setTranscriptKeeping(c.keeping);
    std::vector<std::string> heard;
    transcript().setListener([&](const TranscriptEntry& e) { heard.push_back(e.text); },
                             {TranscriptKind::Output, TranscriptKind::Prompt});
    transcript().record(TranscriptKind::Prompt, "Command: ");
    transcript().record(TranscriptKind::Graphics, "grdraw");
    transcript().record(TranscriptKind::Output, "done");
    EXPECT_EQ(heard, (std::vector<std::string>{"Command: ", "done"}));
    EXPECT_EQ(transcript().entries().size(), c.kept);
    EXPECT_TRUE(transcript().records(TranscriptKind::Output));
    EXPECT_EQ(transcript().records(TranscriptKind::Graphics), c.graphicsRecorded);
  }
}

TEST_F(TranscriptTest, ListenerOfAllKindsOrNoneDecidesWhatIsRecordedWithoutKeeping) {
  setTranscriptKeeping(false);
  std::vector<std::string> heard;
  transcript().setListener([&](const TranscriptEntry& e) { heard.push_back(e.text); });
  transcript().record(TranscriptKind::Graphics, "grdraw");
  transcript().record(TranscriptKind::Call, "call");
  EXPECT_EQ(heard, (std::vector<std::string>{"grdraw", "call"}));
  EXPECT_TRUE(transcript().records(TranscriptKind::Graphics));

  transcript().setListener(nullptr);
  transcript().record(TranscriptKind::Output, "lost");  // nobody takes it, and nothing fails
  EXPECT_FALSE(transcript().records(TranscriptKind::Output));
  EXPECT_TRUE(transcript().entries().empty());
}

}  // namespace
}  // namespace ov
