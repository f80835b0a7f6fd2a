#include "apps/ovhost/CommandLinePrinter.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using ov::TranscriptKind;

std::string printed(const std::vector<ov::TranscriptEntry>& entries, bool showCalls = false) {
  std::ostringstream out;
  ovhost::CommandLinePrinter printer(out, showCalls);
  for (const auto& e : entries) printer.print(e);
  printer.finishLine();
  return out.str();
}

TEST(CommandLinePrinter, PromptsAnswersAndOutputReadAsOnTheCommandLine) {
  EXPECT_EQ(printed({{TranscriptKind::Prompt, "Command: "},
                     {TranscriptKind::Input, "CIRCLE"},
                     {TranscriptKind::Prompt, "\nSpecify center: "},  // no empty line before it
                     {TranscriptKind::Input, "1,1"},
                     {TranscriptKind::Output, "\nDone.\n"},  // the input ended the line
                     {TranscriptKind::Prompt, "Radius: "},
                     {TranscriptKind::Input, ""},               // Enter
                     {TranscriptKind::Output, "No line feed"},  // starts a line of its own
                     {TranscriptKind::Alert, "Careful"},
                     {TranscriptKind::Output, "\nAfter the alert\n"},  // no empty line between
                     {TranscriptKind::Graphics, "grdraw ..."},         // not shown
                     {TranscriptKind::Prompt, "Left open: "}}),
            "Command: CIRCLE\nSpecify center: 1,1\nDone.\nRadius: \nNo line feed\n[Alert] Careful\n"
            "After the alert\nLeft open: \n");
}

TEST(CommandLinePrinter, RecordedCallsOnlyWhenAskedFor) {
  const std::vector<ov::TranscriptEntry> entries = {{TranscriptKind::Prompt, "Command: "},
                                                    {TranscriptKind::Call, "icon set 206: 32793"},
                                                    {TranscriptKind::Output, "Done.\n"}};
  EXPECT_EQ(printed(entries), "Command: Done.\n");
  EXPECT_EQ(printed(entries, true), "Command: \n[Call] icon set 206: 32793\nDone.\n");
}

}  // namespace
