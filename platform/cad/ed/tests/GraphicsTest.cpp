/*
 * Tests low-level input and drawing calls against a scripted driver and the transcript. The first
 * test feeds drags and typed lines and reads them back one event per call; the second checks the
 * text recorded for each drawing call.
 */
#include "platform/cad/ed/Graphics.h"

#include <gtest/gtest.h>

#include "platform/base/ScriptedDriver.h"
#include "platform/base/Transcript.h"
#include "platform/cad/ed/CommandLineInput.h"

namespace {

TEST(Graphics, GrReadEventsFromTheScript) {
  ov::ScopedScriptedDriver d;
  // Input left over from an earlier test would otherwise arrive before the scripted events.
  ov::CommandLineInput::instance().clearPending();
  d->drag(1, 2).drag(3, 4).type("5,6").type("n").type("").type("ok").type("^C");
  struct Expected {
    int track, type;
    double x;  // point events: x; key events: the code
  } events[] = {
      {1, 5, 1},   {1, 5, 3},    // cursor moves while tracking
      {1, 3, 5},                 // a typed point is a pick
      {0, 2, 'n'},               // a key
      {0, 2, 13},                // Enter
      {0, 2, 'o'}, {0, 2, 'k'},  // a line of keys, one per call
  };
  for (const Expected& e : events) {
    int type = 0;
    resbuf rb{};
    ASSERT_EQ(acedGrRead(e.track, &type, &rb), RTNORM);
    EXPECT_EQ(type, e.type);
    if (type == 2)
      EXPECT_EQ(rb.resval.rint, e.x);
    else
      EXPECT_EQ(rb.resval.rpoint[0], e.x);
  }
  int type = 0;
  resbuf rb{};
  // After the k of "ok" the next event is the cancel, so the end of a typed line yields no event
  // of its own.
  EXPECT_EQ(acedGrRead(0, &type, &rb), RTCAN);
}

TEST(Graphics, TransientGraphicsAreRecorded) {
  // The whole list is compared below, so entries from earlier tests must go first.
  ov::transcript().clear();
  const ads_point a = {0, 0, 0}, b = {1, 2, 0};
  EXPECT_EQ(acedGrDraw(a, b, 1, 0), RTNORM);
  EXPECT_EQ(acedGrText(-2, "P12", 0), RTNORM);
  EXPECT_EQ(acedRedraw(nullptr, 0), RTNORM);
  acedUpdateDisplay();
  EXPECT_EQ(ov::transcript().texts(ov::TranscriptKind::Graphics),
            (std::vector<std::string>{"grdraw 0,0,0 to 1,2,0 colour 1", "grtext -2 \"P12\"", "redraw",
                                      "update display"}));
}

}  // namespace
