// What the surface tests share: the shell's fixture with drawings read and
// written as DXF, the host's own commands (the module inserts its definition
// block through INSERT and sets undo marks through UNDO), and the drawings'
// surface contexts forgotten before and after each test.
#pragma once

#include "platform/cad/dxf/DxfFile.h"
#include "platform/cad/ed/HostCommands.h"
#include "terrain/host/DrawingContext.h"
#include "terrain/host/tests/ShellFixture.h"

namespace ov::terrain::test {

class SurfaceFixture : public ShellFixture {
 protected:
  void SetUp() override {
    installDxfDrawingFiles();
    registerStandardHostCommands();
    ShellFixture::SetUp();
    DrawingContexts::instance().reset();
  }
  void TearDown() override {
    DrawingContexts::instance().reset();
    ShellFixture::TearDown();
  }
};

}  // namespace ov::terrain::test
