// A drawing with the product core's LISP functions installed and a core
// settings file in the scratch home folder: the shipped settings plus the
// framework test module's key, layers and help folder.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "framework/tests/DrawingFixture.h"
#include "platform/cad/app/Lisp.h"
#include "platform/cad/app/LispRuntime.h"
#include "platform/core/CoreConfig.h"
#include "platform/core/CoreFunctions.h"

namespace ov::test {

class CoreFixture : public DrawingFixture {
 protected:
  void SetUp() override {
    DrawingFixture::SetUp();
    writeCoreSettings(true);
    core::install();
  }
  void TearDown() override {
    for (const std::string& name : fakes_) unregisterLispBuiltin(name);
    core::uninstall();
    DrawingFixture::TearDown();
  }

  // The core's settings in the home folder; withZibo makes the block
  // chooser available.
  void writeCoreSettings(bool withZibo) {
    const std::string shipped = readBytes(core::shippedDataFolder() + "/ovcore.ini");
    const std::string library = core::shippedDataFolder() + "/library";
    std::string text = shipped;
    // Folders of the shipped library, and a help folder of the tests first.
    const auto replace = [&](const std::string& from, const std::string& to) {
      const std::size_t at = text.find(from);
      if (at != std::string::npos) text.replace(at, from.size(), to);
    };
    replace("Library=library", "Library=" + library);
    replace("Blocks=library/blocks", "Blocks=" + library + "/blocks");
    replace("Help=library/help", "Help=" + library + "/help");
    replace("Texts=library/ovtexts.ini", "Texts=" + library + "/ovtexts.ini");
    replace("1=library/help\r\n2=library\r\n3=library/blocks",
            "1=" + home_.path() + "/help\r\n2=" + library + "/help\r\n3=" + library + "/blocks");
    replace("1=library/help\n2=library\n3=library/blocks",
            "1=" + home_.path() + "/help\n2=" + library + "/help\n3=" + library + "/blocks");
    replace("[Modules]", "[Modules]\nOVAX_FWTEST=ov_fwtest_module");
    replace("[Layers]",
            "[Layers]\nFW_FRAME=FW-Rahmen|0x02FF8000|DASHED|Rahmen|35|1|0\nFW_TREE=FW-Baum|3|Continuous|Baum|"
            "25|1|0");
    replace("[ObjectLayers]", "[ObjectLayers]\nOVAX_FWTEST/Frame=FW_FRAME\nOVAX_FWTEST/Baum.dwg=FW_TREE");
    if (!withZibo) replace("OVAX_Zibo=1", "OVAX_Zibo=0");
    writeBytes(home_ / "ovcore.ini", text);
  }

  // Replaces a LISP function by a fake for the rest of the test.
  void fake(const std::string& name, std::function<int()> fn) {
    registerLispBuiltin(name, std::move(fn));
    fakes_.push_back(name);
  }

  // Calls a LISP function with text arguments; the answer as printed LISP.
  static int invoke(const std::vector<std::string>& call, ResBufPtr& answer) {
    ResBufPtr args;
    resbuf* tail = nullptr;
    for (const std::string& text : call) {
      resbuf* rb = acutNewRb(RTSTR);
      rb->resval.rstring = acutNewString(text.c_str());
      if (tail)
        tail->rbnext = rb;
      else
        args.reset(rb);
      tail = rb;
    }
    resbuf* result = nullptr;
    const int rc = acedInvoke(args.get(), &result);
    answer.reset(result);
    return rc;
  }

  std::vector<std::string> fakes_;
};

}  // namespace ov::test
