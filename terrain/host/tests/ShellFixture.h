// What the shell's tests share: a scratch home folder (registry, user INI
// folder), one new drawing, a scripted driver, and the product core's LISP
// functions. Test sources compile with the module's character set, so plain
// literals are Windows-1252; u8 literals give the host's UTF-8.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/base/ScriptedDriver.h"
#include "platform/base/Services.h"
#include "platform/base/Transcript.h"
#include "platform/cad/ed/Documents.h"
#include "platform/core/CoreFunctions.h"
#include "testing/TestSupport.h"

namespace ov::terrain::test {

// UTF-8 text from a u8 literal.
inline std::string u8s(const char8_t* text) { return reinterpret_cast<const char*>(text); }

using ov::test::ProgramRun;
using ov::test::readBytes;
using ov::test::runProgram;
using ov::test::sampleFile;
using ov::test::ScratchFolder;
using ov::test::writeBytes;

class ShellFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    core::install();
    transcript().clear();
    document_ = acDocManager->ovNewDocument(home_ / "Plan.dwg");
    ASSERT_NE(document_, nullptr);
  }
  void TearDown() override { acDocManager->ovCloseAll(); }

  ScratchFolder home_;
  ScopedScriptedDriver driver_;
  AcApDocument* document_ = nullptr;
};

}  // namespace ov::terrain::test
