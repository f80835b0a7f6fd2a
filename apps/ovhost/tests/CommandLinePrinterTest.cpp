#include "apps/ovhost/CommandLinePrinter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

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

TEST(CommandLinePrinter, TheMarksOfAHighlightAreShownWithTheirHandles) {
  const std::vector<ov::TranscriptEntry> entries = {
      {TranscriptKind::Call, "ovax_Highlight Ovax_3Dfall 3Dfall_Hi.ini [Highlighting]"},
      {TranscriptKind::Call, "Highlight 3Dfall_Hi.ini [Highlighting] 2A 3F"}};
  EXPECT_EQ(printed(entries), "[Highlight] 3Dfall_Hi.ini [Highlighting] 2A 3F\n");
}

// The listener of the console host hears only what the printer shows; a
// kind it shows but does not hear would vanish from the command line.
TEST(CommandLinePrinter, HearsExactlyTheKindsItPrints) {
  for (const bool showCalls : {false, true}) {
    const std::vector<TranscriptKind> kinds = ovhost::CommandLinePrinter(std::cout, showCalls).printedKinds();
    for (int k = 0; k <= static_cast<int>(TranscriptKind::Call); ++k) {
      const auto kind = static_cast<TranscriptKind>(k);
      SCOPED_TRACE(std::string(ov::toString(kind)) + (showCalls ? " with calls" : ""));
      const bool heard = std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
      // Of the calls, the highlight records are shown without being asked for.
      const char* text = kind == TranscriptKind::Call ? "Highlight f.ini [S] 2A" : "text";
      EXPECT_EQ(!printed({{kind, text}}, showCalls).empty(), heard);
    }
  }
}

}  // namespace
