#include "images/gimp/ScriptFuCall.h"

#include <gtest/gtest.h>

#include "platform/win/CommandLine.h"

namespace ov::images {
namespace {

TEST(ScriptFuCallTest, BuildsTheConversionCallCharacterForCharacter) {
  ScriptFuCall call;
  call.begin("Ovax-Imgconvert");
  ASSERT_TRUE(call.add(ScriptFuCall::kFilePath, "C:\\img\\site"));
  ASSERT_TRUE(call.add(ScriptFuCall::kQuotedText, "tif"));
  call.end();
  EXPECT_EQ(call.text(), "\"(Ovax-Imgconvert \\\"C:/img/site\\\" \\\"tif\\\" )\"");
  // On a command line it is one argument: the Scheme call GIMP runs.
  EXPECT_EQ(splitArguments(call.text()),
            std::vector<std::string>{"(Ovax-Imgconvert \"C:/img/site\" \"tif\" )"});
}

TEST(ScriptFuCallTest, EveryKindAndTheRefusals) {
  ScriptFuCall call;
  call.begin("p");
  EXPECT_TRUE(call.add(ScriptFuCall::kListStart));
  EXPECT_TRUE(call.add(ScriptFuCall::kPlainValue, "0.000000"));
  EXPECT_TRUE(call.add(ScriptFuCall::kListEnd));
  EXPECT_FALSE(call.add(206, "x"));
  // A quote would end the command-line argument and let the rest run as
  // Scheme of its own: refused, nothing appended.
  EXPECT_FALSE(call.add(ScriptFuCall::kFilePath, "C:\\a\" (gimp-quit 0) \""));
  EXPECT_FALSE(call.add(ScriptFuCall::kQuotedText, "t\"if"));
  call.end();
  EXPECT_EQ(call.text(), "\"(p '( 0.000000 ) )\"");
  call.begin("q");
  EXPECT_EQ(call.text(), "\"(q ");
}

TEST(ScriptFuCallTest, ListFileBytesAreSchemeStringsInUtf8) {
  EXPECT_EQ(gimpLayerListBytes({"Walls", "Trees"}), "(set! layers '(\"Walls\" \"Trees\" ))");
  EXPECT_EQ(gimpLayerListBytes({}), "(set! layers '())");
  EXPECT_EQ(gimpLayerListBytes({"a\\b", "say \"hi\"", "B\xC3\xA4ume"}),
            "(set! layers '(\"a\\\\b\" \"say \\\"hi\\\"\" \"B\xC3\xA4ume\" ))");
}

}  // namespace
}  // namespace ov::images
