// Shared set-up of the class-library tests: a scripted driver, and a clean
// window system and transcript for every test.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/ScriptedDriver.h"
#include "platform/base/Transcript.h"
#include "platform/win/Window.h"

class MfcTest : public ::testing::Test {
 protected:
  void SetUp() override { ov::transcript().clear(); }
  void TearDown() override {
    ov::destroyAllWindows();
    ov::transcript().clear();
  }

  ov::ScopedScriptedDriver driver_;
};
