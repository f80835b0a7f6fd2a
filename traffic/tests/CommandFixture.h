// A drawing with the product core and the host's commands, the traffic
// module's texts and the settings path of one command: where a command's
// construction and picks are tested without loading the module.
#pragma once

#include "framework/tests/CoreFixture.h"
#include "platform/cad/ed/HostCommands.h"
#include "traffic/TrafficContext.h"
#include "traffic/TrafficTexts.h"

namespace trf::test {

template <Command command>
class CommandFixture : public ov::test::CoreFixture {
 protected:
  void SetUp() override {
    ov::registerStandardHostCommands();
    CoreFixture::SetUp();
    installTextDefaults();
    trafficContext().InitModulePath();
    trafficContext().BuildCommandIniPath(command);
  }
};

}  // namespace trf::test
