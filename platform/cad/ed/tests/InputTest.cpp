/*
 * Feeds typed and picked answers to the acedGet functions and checks the result code, the value
 * and the messages printed before an answer was accepted. An acedInitGet call sets limits and
 * keywords for the request after it, and acedGetInput fetches the text when the result is a
 * keyword or other string. Refused answers make the same call ask again, so one call may use up
 * several queued answers. The last point, elevation and angle settings are shared variables that
 * change how an answer is read, and the fixture therefore resets them.
 */
#include "platform/cad/ed/Input.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/base/ScriptedDriver.h"
#include "platform/base/Transcript.h"
#include "platform/cad/ads/EntityList.h"
#include "platform/cad/ed/CommandLineInput.h"
#include "platform/cad/ed/Documents.h"
#include "platform/cad/ed/HostVars.h"
#include "platform/cad/ed/Output.h"

namespace ov {
namespace {

constexpr double kPi = 3.14159265358979323846;

class InputTest : public ::testing::Test {
 protected:
  // Also called inside the integer test, once for each table row, so it must bring back the same
  // start state however often it runs. The last point is the origin for "@" input, the elevation
  // fills in a missing z, and the other two set how typed angles are read.
  void SetUp() override {
    transcript().clear();
    CommandLineInput::instance().clearPending();
    hostvars::setPoint("LASTPOINT", {0, 0, 0});
    hostvars::setReal("ELEVATION", 0);
    hostvars::setReal("ANGBASE", 0);
    hostvars::setInteger("ANGDIR", 0);
  }
  void TearDown() override { CommandLineInput::instance().clearPending(); }
  // The host messages printed, in order.
  static std::vector<std::string> messages() { return transcript().texts(TranscriptKind::Output); }
  ScopedScriptedDriver d;
};

// One request and all the answers given to it. Answers before the last are meant to be refused,
// each leaving its message in printed, unless the refusal is silent, as with an Enter under
// RSG_NONULL.
struct NumberCase {
  int flags;
  const char* keywords;
  std::vector<const char*> answers;
  int rc;
  double value;                      // RTNORM
  const char* input;                 // RTKWORD/RTSTR: acedGetInput
  std::vector<std::string> printed;  // host messages before the answer
};

TEST_F(InputTest, IntegerInputFollowsTheRestrictionBits) {
  // Some rows show how the rules combine. RSG_NONEG still lets 0 through. RSG_OTHER accepts "abc"
  // as text, but a number is still tested, so "0" fails RSG_NOZERO. In "Ja Nein _Yes No" the words
  // after the underscore are what the program receives: "n" matches Nein and returns No.
  const NumberCase cases[] = {
      {0, "", {"12"}, RTNORM, 12, "", {}},
      {0,
       "",
       {"abc", "1.5", "-3"},
       RTNORM,
       -3,
       "",
       {"Requires an integer value.\n", "Requires an integer value.\n"}},
      {0, "", {"40000", "7"}, RTNORM, 7, "", {"Requires an integer between -32768 and 32767.\n"}},
      {RSG_NOZERO, "", {"0", "2"}, RTNORM, 2, "", {"Value must be nonzero.\n"}},
      {RSG_NONEG, "", {"-1", "0"}, RTNORM, 0, "", {"Value must be positive.\n"}},
      {RSG_NOZERO | RSG_NONEG,
       "",
       {"0", "-4", "1"},
       RTNORM,
       1,
       "",
       {"Value must be positive and nonzero.\n", "Value must be positive and nonzero.\n"}},
      {0, "", {""}, RTNONE, 0, "", {}},
      {RSG_NONULL, "", {"", "9"}, RTNORM, 9, "", {}},
      {RSG_NONULL | RSG_OTHER, "", {""}, RTSTR, 0, "", {}},
      {RSG_OTHER, "", {"abc"}, RTKWORD, 0, "abc", {}},
      {RSG_OTHER | RSG_NOZERO, "", {"0", "3"}, RTNORM, 3, "", {"Value must be nonzero.\n"}},
      {0, "Yes No", {"y"}, RTKWORD, 0, "Yes", {}},
      {0, "Ja Nein _Yes No", {"n"}, RTKWORD, 0, "No", {}},
      {0, "", {"^C"}, RTCAN, 0, "", {"*Cancel*\n"}},
  };
  for (const NumberCase& c : cases) {
    // Clears the transcript for each row, so that messages() holds only what this row printed.
    SetUp();
    for (const char* a : c.answers) d->type(a);
    acedInitGet(c.flags, c.keywords);
    // A value that no row expects, so a call that returns RTNORM without storing a number is
    // noticed.
    int value = -999;
    const int rc = acedGetInt("\nCount: ", &value);
    const std::string where =
        std::string("answers ") + c.answers.front() + " flags " + std::to_string(c.flags);
    EXPECT_EQ(rc, c.rc) << where;
    EXPECT_EQ(messages(), c.printed) << where;
    // Shows that the function asked again after every refusal and did not stop early.
    EXPECT_EQ(d->pending(), 0u) << where;
    if (rc == RTNORM) {
      EXPECT_EQ(value, c.value) << where;
    }
    if (rc == RTKWORD || rc == RTSTR) {
      char text[kAdsMaxInput + 1];
      ASSERT_EQ(acedGetInput(text), RTNORM);
      EXPECT_STREQ(text, c.input) << where;
    }
  }
}

TEST_F(InputTest, RealAndDistanceInput) {
  d->type("x").type("1e3");
  double v = 0;
  EXPECT_EQ(acedGetReal("Factor: ", &v), RTNORM);
  EXPECT_EQ(v, 1000);
  EXPECT_EQ(messages(), std::vector<std::string>{"Requires numeric value.\n"});

  // A distance typed, or given by a point from the base point.
  const ads_point base = {1, 1, 0};
  // These four answers serve the next three calls. From (1,1) to (4,5) is 3 across and 4 up, hence
  // 5. The last call refuses "abc" and takes 2.
  d->type("4,5").type("7.5").type("abc").type("2");
  EXPECT_EQ(acedGetDist(base, "Distance: ", &v), RTNORM);
  EXPECT_DOUBLE_EQ(v, 5);
  EXPECT_EQ(acedGetDist(base, "Distance: ", &v), RTNORM);
  EXPECT_EQ(v, 7.5);
  acedInitGet(RSG_NONEG, nullptr);
  EXPECT_EQ(acedGetDist(base, "Distance: ", &v), RTNORM);
  EXPECT_EQ(v, 2);
  EXPECT_TRUE(transcript().contains(TranscriptKind::Output, "Requires numeric distance or two points."));

  // Without a base point a picked point asks for the second one.
  d->type("0,0").type("3,4");
  EXPECT_EQ(acedGetDist(nullptr, "Distance: ", &v), RTNORM);
  EXPECT_DOUBLE_EQ(v, 5);
  EXPECT_TRUE(transcript().contains(TranscriptKind::Prompt, "Specify second point: "));

  // RSG_2D measures in plan.
  d->type("4,5,100");
  acedInitGet(RSG_2D, nullptr);
  EXPECT_EQ(acedGetDist(base, "Distance: ", &v), RTNORM);
  // With z included, the distance from (1,1,0) to (4,5,100) would be about 100.1.
  EXPECT_DOUBLE_EQ(v, 5);
}

TEST_F(InputTest, PointForms) {
  hostvars::setReal("ELEVATION", 2);
  // The rows depend on their order, because each accepted point becomes the last point for the
  // next row. "@1,1" adds to (1,2,3) and keeps its z, giving (2,3,3). "@2<180" starts from (0,5,2)
  // and goes 2 to the left.
  struct Case {
    const char* typed;
    double x, y, z;
  } cases[] = {
      {"1,2", 1, 2, 2},                         // two coordinates take the elevation
      {"1,2,3", 1, 2, 3},   {"@1,1", 2, 3, 3},  // relative to the last point (1,2,3)
      {"5<90", 0, 5, 2},                        // polar from the origin
      {"@2<180", -2, 5, 2},                     // polar from the last point
  };
  for (const Case& c : cases) {
    d->type(c.typed);
    ads_point p;
    ASSERT_EQ(acedGetPoint(nullptr, "Point: ", p), RTNORM) << c.typed;
    // Polar input goes through sine and cosine, so the results are compared with a tolerance.
    EXPECT_NEAR(p[0], c.x, 1e-12) << c.typed;
    EXPECT_NEAR(p[1], c.y, 1e-12) << c.typed;
    EXPECT_NEAR(p[2], c.z, 1e-12) << c.typed;
  }
  // A picked point is taken as it is and becomes the last point.
  d->pick(7, 8, 9);
  ads_point p;
  ASSERT_EQ(acedGetPoint(nullptr, "Point: ", p), RTNORM);
  EXPECT_EQ(hostvars::point("LASTPOINT").y, 8);

  // Invalid points are asked again; the message names keywords when there are some.
  d->type("abc").type("1,2");
  ASSERT_EQ(acedGetPoint(nullptr, "Point: ", p), RTNORM);
  d->type("abc").type("U");
  acedInitGet(0, "Undo");
  ASSERT_EQ(acedGetPoint(nullptr, "Point: ", p), RTKWORD);
  EXPECT_EQ(messages(),
            (std::vector<std::string>{"Invalid point.\n", "Point or option keyword required.\n"}));
}

TEST_F(InputTest, AnglesFollowBaseAndDirection) {
  double a = 0;
  d->type("90");
  ASSERT_EQ(acedGetAngle(nullptr, "Angle: ", &a), RTNORM);
  EXPECT_NEAR(a, kPi / 2, 1e-12);

  // Base angle north, clockwise: typed 90 points west of north = east.
  hostvars::setReal("ANGBASE", kPi / 2);
  hostvars::setInteger("ANGDIR", 1);
  d->type("90").type("90");
  ASSERT_EQ(acedGetOrient(nullptr, "Orientation: ", &a), RTNORM);
  // North is 90 degrees, and 90 clockwise from there is 0, which is east. acedGetOrient returns
  // this absolute direction.
  EXPECT_NEAR(a, 0, 1e-12);
  ASSERT_EQ(acedGetAngle(nullptr, "Angle: ", &a), RTNORM);
  // acedGetAngle returns the same direction measured from the base angle: 0 minus a quarter turn
  // is -90 degrees, which comes back as 270.
  EXPECT_NEAR(a, 3 * kPi / 2, 1e-12);  // counter-clockwise from the base angle

  // Two points: the direction between them.
  const ads_point base = {0, 0, 0};
  d->type("0,5");
  // The base angle is still north and the direction clockwise, yet the result is the plain world
  // direction: angles given by points do not use these settings.
  ASSERT_EQ(acedGetOrient(base, "Orientation: ", &a), RTNORM);
  EXPECT_NEAR(a, kPi / 2, 1e-12);
  d->type("1,1").type("1,2");
  ASSERT_EQ(acedGetOrient(nullptr, "Orientation: ", &a), RTNORM);
  EXPECT_NEAR(a, kPi / 2, 1e-12);
}

TEST_F(InputTest, StringsKeywordsAndLinesWithSeveralInputs) {
  char text[kAdsMaxInput + 1];
  d->type("two words");
  ASSERT_EQ(acedGetString(1, "Text: ", text), RTNORM);
  EXPECT_STREQ(text, "two words");

  // Without blanks allowed a blank ends the input; the rest answers the next prompt.
  d->type("two words");
  ASSERT_EQ(acedGetString(0, "Name: ", text), RTNORM);
  EXPECT_STREQ(text, "two");
  // Nothing new is typed here: "words" is still waiting from the line before.
  ASSERT_EQ(acedGetString(0, "Name: ", text), RTNORM);
  EXPECT_STREQ(text, "words");

  d->type("5  7");  // two blanks: an Enter between
  int n = 0;
  EXPECT_EQ(acedGetInt("N: ", &n), RTNORM);
  EXPECT_EQ(acedGetInt("N: ", &n), RTNONE);
  EXPECT_EQ(acedGetInt("N: ", &n), RTNORM);
  EXPECT_EQ(n, 7);

  d->type("maybe").type("n");
  acedInitGet(0, "Yes No");
  ASSERT_EQ(acedGetKword("Sure? ", text), RTNORM);
  EXPECT_STREQ(text, "No");
  EXPECT_TRUE(transcript().contains(TranscriptKind::Output, "Invalid option keyword."));

  d->type("whatever");
  // RSG_OTHER lets through a word that is on no keyword list, instead of refusing it as "maybe"
  // was above.
  acedInitGet(RSG_OTHER, "Yes No");
  ASSERT_EQ(acedGetKword("Sure? ", text), RTNORM);
  EXPECT_STREQ(text, "whatever");

  // A too long answer is cut to the buffer.
  d->type("abcdefgh");
  char small[4];
  // The size counts the closing zero, so a buffer of 4 holds three characters. The return code
  // reports the cut.
  EXPECT_EQ(acedGetString(0, "S: ", small, sizeof small), RTINPUTTRUNCATED);
  EXPECT_STREQ(small, "abc");
}

TEST_F(InputTest, InitGetAppliesToOneCallOnly) {
  acedInitGet(RSG_NONULL, "Yes");
  // The first call uses two answers, the refused Enter and "y". The second Enter is then accepted,
  // because RSG_NONULL ended with that call.
  d->type("").type("y").type("");
  char text[kAdsMaxInput + 1];
  EXPECT_EQ(acedGetKword("K: ", text), RTNORM);  // the Enter was refused
  EXPECT_EQ(acedGetKword("K: ", text), RTNONE);  // no restriction left
}

TEST_F(InputTest, RunningOutOfAnswersNamesThePrompt) {
  int n = 0;
  try {
    // With an empty script the call throws instead of waiting. The prompt in the message tells the
    // writer of a script which answer is missing.
    acedGetInt("\nNumber of rows: ", &n);
    FAIL() << "expected NoAnswerError";
  } catch (const NoAnswerError& e) {
    EXPECT_NE(std::string(e.what()).find("Number of rows"), std::string::npos) << e.what();
  }
}

TEST_F(InputTest, ThePostedCommandPromptFollowsTheLastAnswerAndOutput) {
  d->type("7");
  int n = 0;
  ASSERT_EQ(acedGetInt("\nRows: ", &n), RTNORM);
  acutPrintf(" %d\n\n", n);
  acedPostCommandPrompt();
  const auto& e = transcript().entries();
  // Guards the index arithmetic below, which reaches back to the third entry from the end.
  ASSERT_GE(e.size(), 3u);
  EXPECT_EQ(e[e.size() - 3].text, "7");
  EXPECT_EQ(e[e.size() - 2].text, " 7\n\n");
  EXPECT_EQ(e.back().kind, TranscriptKind::Prompt);
  EXPECT_EQ(e.back().text, "Command: ");  // the prompt a command is typed at
}

TEST_F(InputTest, UserBreakTakesAnEscapeWaitingInTheScript) {
  EXPECT_EQ(acedUsrBrk(), 0);
  d->type("5");
  // A waiting answer that is not an Escape is only looked at, so the 5 is still there for
  // acedGetInt.
  EXPECT_EQ(acedUsrBrk(), 0);
  EXPECT_EQ(d->pending(), 1u);
  int n;
  // Takes the 5 out of the queue, so that the Escape typed next is the first answer waiting.
  acedGetInt("N: ", &n);
  d->type("^C");
  EXPECT_EQ(acedUsrBrk(), 1);
  EXPECT_EQ(d->pending(), 0u);
}

TEST_F(InputTest, ACompletedAnonymousBlockIsTheKeywordInput) {
  acDocManager->ovCloseAll();
  // acdbEntMake needs a drawing to add to, and the fixture of this file does not open one.
  acDocManager->ovNewDocument("Blocks.dwg");
  d->type("y");
  acedInitGet(0, "Yes");
  char text[kAdsMaxInput + 1];
  // Leaves "Yes" as the current keyword input, so the check below can tell that the block name has
  // replaced it.
  ASSERT_EQ(acedGetKword("K: ", text), RTNORM);
  // Group 0 cannot be given to acutBuildList (0 ends its list).
  auto typed = [](const char* type, resbuf* rest) {
    // Makes the type group by hand and hangs the rest of the list behind it. The returned pointer
    // then owns the whole chain.
    resbuf* rb = acutNewRb(0);
    rb->resval.rstring = acutNewString(type);
    rb->rbnext = rest;
    return ResBufPtr(rb);
  };
  const double origin[3] = {0, 0, 0}, end[3] = {1, 1, 0};
  ResBufPtr block = typed("BLOCK", acutBuildList(2, "*U", 70, 1, 10, origin, 0));
  ResBufPtr line = typed("LINE", acutBuildList(10, origin, 11, end, 0));
  ResBufPtr endblk = typed("ENDBLK", nullptr);
  // The definition is spread over three calls: BLOCK opens it, LINE adds to it, and ENDBLK
  // completes it. Only the last returns RTKWORD, the sign that a name can be fetched with
  // acedGetInput.
  ASSERT_EQ(acdbEntMake(block.get()), RTNORM);
  ASSERT_EQ(acdbEntMake(line.get()), RTNORM);
  ASSERT_EQ(acdbEntMake(endblk.get()), RTKWORD);
  ASSERT_EQ(acedGetInput(text), RTNORM);
  EXPECT_EQ(text, lastMadeBlockName());
  // The name was given only as "*U", and the finished one still begins with it.
  EXPECT_EQ(std::string(text).substr(0, 2), "*U");
  // TearDown clears only pending input, so the document opened here has to be closed here.
  acDocManager->ovCloseAll();
}

}  // namespace
}  // namespace ov
