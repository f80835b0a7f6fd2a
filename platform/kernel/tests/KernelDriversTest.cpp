// The kernel stand-in loaded as the host loads it, from a folder of its own
// with a settings file that names further drivers: the ones it can use are
// started and called, every other says why and keeps nothing from loading.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/base/Transcript.h"
#include "platform/cad/app/Lisp.h"
#include "platform/cad/app/ModuleManager.h"
#include "platform/cad/ed/Documents.h"
#include "platform/kernel/tests/KernelCalls.h"
#include "platform/win/Module.h"
#include "testing/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using kbxkernel::test::kernelCalls;
using ov::TranscriptKind;

std::string printed() {
  std::string out;
  for (const std::string& text : ov::transcript().texts(TranscriptKind::Output)) out += text;
  return out;
}

class KernelDriversTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ov::transcript().clear();
    fs::copy_file(OV_KERNEL_MODULE, scratch / "ovhv_kbx.so");
    ov::setModuleSearchPath({scratch.path()});
    ov::ModuleManager::instance().setSearchPath({scratch.path()});
    document = acDocManager->ovNewDocument();
    ASSERT_TRUE(document);
  }
  void TearDown() override {
    std::string error;
    ov::ModuleManager::instance().unload("ovhv_kbx", error, true);
    acDocManager->ovCloseAll();
  }
  void loadKernel() {
    std::string error;
    ASSERT_NE(ov::ModuleManager::instance().load("ovhv_kbx", error), nullptr) << error;
  }
  ov::test::ScratchFolder scratch;
  AcApDocument* document = nullptr;
};

TEST_F(KernelDriversTest, TheSettingsNameFurtherDriversAndEachThatCannotBeUsedSaysWhy) {
  fs::copy_file(OV_PROBE_DRIVER, scratch / "zweite.kbx");        // a second driver of one module
  fs::copy_file(OV_KERNEL_MODULE, scratch / "kernel.kbx");       // a library but no driver
  ov::test::writeBytes(scratch / "kaputt.kbx", "no library\n");  // no library at all
  const std::string probe = OV_PROBE_DRIVER;                     // elsewhere, named by its path
  const struct {
    const char* key;
    std::string file;
    std::string message;  // "" for the driver that loads
  } cases[] = {
      {"Erster", probe, ""},
      {"Fehlt", "fehlt.kbx", "Datenbank-Treiber fehlt.kbx nicht gefunden."},
      {"Kaputt", "kaputt.kbx", "Datenbank-Treiber kaputt.kbx ist keine ladbare Bibliothek."},
      {"Kern", "kernel.kbx", "Datenbank-Treiber kernel.kbx ist kein Datenbank-Treiber (DSM$InitDll fehlt)."},
      {"Zweite", "zweite.kbx", "Datenbank-Treiber zweite.kbx: das Modul PROBE ist schon geladen."},
      {"Nochmal", probe, "Datenbank-Treiber " + probe + " ist schon geladen."},
      // Found by the system's own search, a linker script and no library.
      {"System", "libc.so", "Datenbank-Treiber libc.so ist keine ladbare Bibliothek."},
  };
  std::string settings = "; further drivers\r\n[Drivers]\r\n";
  for (const auto& c : cases) settings += std::string(c.key) + "=" + c.file + "\r\n";
  ov::test::writeBytes(scratch / "ovhv_kbx.ini", settings);
  loadKernel();

  const std::string out = printed();
  // The table driver is not in this folder nor on the module path.
  EXPECT_NE(out.find("Datenbank-Treiber tablevault.kbx nicht gefunden."), std::string::npos) << out;
  for (const auto& c : cases) {
    if (c.message.empty()) continue;
    EXPECT_NE(out.find(c.message), std::string::npos) << c.key << "\n" << out;
  }

  // One PROBE driver is kept and called; the refused copy was never started.
  std::vector<std::string> calls = kernelCalls();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "DSM$InitDll -> 1"), 1) << printed();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "DSM$GetModuleInfo -> 1 \"PROBE\""), 1) << printed();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "DSM$GetModuleFeatures -> \"prb\" 0"), 1);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "DSM$QuitDSM PROBE -> 1"), 0);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "DSM$ReInit PROBE -> 1"), 1);
  EXPECT_EQ(calls.back(), "DSM$ReInit PROBE -> 1");

  std::string error;
  ASSERT_TRUE(ov::ModuleManager::instance().unload("ovhv_kbx", error, true)) << error;
  calls = kernelCalls();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "DSM$QuitDSM PROBE -> 1"), 1);
  EXPECT_EQ(calls.back(), "DSM$QuitDSM PROBE -> 1");
}

TEST_F(KernelDriversTest, ADriverBesideTheKernelIsTakenBeforeOneOnTheModulePath) {
  fs::create_directories(scratch / "path");
  fs::copy_file(OV_PROBE_DRIVER, scratch / "beside.kbx");
  fs::copy_file(OV_PROBE_DRIVER, scratch / "path/beside.kbx");
  ov::setModuleSearchPath({scratch / "path", scratch.path()});  // the kernel itself in the second
  ov::test::writeBytes(scratch / "ovhv_kbx.ini", "[Drivers]\nDriver=beside.kbx\nLeer=\n");
  loadKernel();
  char file[1024] = {};
  ASSERT_GT(GetModuleFileName(GetModuleHandle("beside.kbx"), file, sizeof file), 0u);
  EXPECT_EQ(fs::canonical(file), fs::canonical(scratch / "beside.kbx"));
  const std::vector<std::string> calls = kernelCalls();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "DSM$ReInit PROBE -> 1"), 1);
}

}  // namespace
