#include "apps/ovhost/CommandLinePrinter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace {

using ov::TranscriptKind;

std::string printed(const std::vector<ov::TranscriptEntry>& entries) {
  std::ostringstream out;
  ovhost::CommandLinePrinter printer(out);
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

// The listener of the console host hears only what the printer shows; a
// kind it shows but does not hear would vanish from the command line.
TEST(CommandLinePrinter, HearsExactlyTheKindsItPrints) {
  const auto& kinds = ovhost::CommandLinePrinter::kPrintedKinds;
  for (int k = 0; k <= static_cast<int>(TranscriptKind::Call); ++k) {
    const auto kind = static_cast<TranscriptKind>(k);
    SCOPED_TRACE(ov::toString(kind));
    const bool heard = std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
    EXPECT_EQ(!printed({{kind, "text"}}).empty(), heard);
  }
}

}  // namespace
