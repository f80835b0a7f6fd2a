// What the conversion module's tests share: a scratch home folder with the
// product core's settings, a product root with ovhv_sys.cfg and a library
// holding the mapping and legend-text files, one new drawing made current,
// a scripted driver, and small makers of entities with extended data.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/tests/TestSupport.h"
#include "platform/base/Transcript.h"
#include "platform/cad/ads/EntityList.h"
#include "platform/cad/ads/ResBuf.h"
#include "platform/cad/app/CommandLine.h"
#include "platform/cad/app/LispRuntime.h"
#include "platform/cad/dxf/DxfFile.h"
#include "platform/cad/ed/Documents.h"
#include "platform/core/CoreConfig.h"
#include "platform/core/CoreFunctions.h"

namespace ov::cityplan::test {

using ov::test::readBytes;
using ov::test::writeBytes;

class CityPlanFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    initHost();
    installDxfDrawingFiles();
    transcript().clear();
    writeCoreSettings();
    core::install();
    document_ = acDocManager->ovNewDocument(home_ / "Plan.dwg");
    ASSERT_NE(document_, nullptr);
  }
  void TearDown() override {
    acDocManager->ovCloseAll();
    core::uninstall();
  }

  // The shipped core settings with the product root in the scratch folder.
  void writeCoreSettings() {
    std::string text = readBytes(core::shippedDataFolder() + "/ovcore.ini");
    const std::string from = "OVHV_ROOT=.";
    const std::size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), "OVHV_ROOT=" + root());
    const std::string texts = "Texts=library/ovtexts.ini";
    const std::size_t t = text.find(texts);
    if (t != std::string::npos) text.replace(t, texts.size(), "Texts=" + home_ / "texts.ini");
    // The shipped library's folders (help, blocks) by their full paths.
    for (std::size_t at = 0; (at = text.find("=library", at)) != std::string::npos;)
      text.replace(at, 1, "=" + core::shippedDataFolder() + "/");
    writeBytes(home_ / "ovcore.ini", text);
    writeBytes(home_ / "texts.ini", "[COMMON]\r\n[OVAX_PZV]\r\n");
  }
  std::string root() const { return home_ / "root"; }
  std::string library() const { return home_ / "root/bibliothek"; }
  // A product root whose configuration names the library folder (made too).
  void writeProductRoot(const std::string& libraryValue) {
    writeBytes(root() + "/ovhv_sys.cfg", "[BIBLIOTHEK]\r\nPATH=" + libraryValue + "\r\n");
  }
  void writeLibraryFiles(const std::string& mapping, const std::string& legends) {
    writeProductRoot(library());
    writeBytes(library() + "/pzv/StadtBau/autolgnd.alw", mapping);
    writeBytes(library() + "/pzv/Legenden/planzv.ltx", legends);
  }

  // Alerts and command-line output since the last clear.
  static std::vector<std::string> alerts() { return transcript().texts(TranscriptKind::Alert); }
  static std::string output() {
    std::string all;
    for (const std::string& text : transcript().texts(TranscriptKind::Output)) all += text;
    return all;
  }

  ov::test::ScratchFolder home_;
  ScopedScriptedDriver driver_;
  AcApDocument* document_ = nullptr;
};

// Makes an entity from a list and gives its name.
inline void makeEntity(resbuf* list, ads_name name) {
  ResBufPtr owned(list);
  ASSERT_EQ(acdbEntMake(owned.get()), RTNORM) << rbToString(owned.get());
  ASSERT_EQ(acdbEntLast(name), RTNORM);
}

// A chain of (1000 . line) items of one application, as extended data.
inline ResBufPtr xdataLines(const char* application, const std::vector<std::string>& lines) {
  acdbRegApp(application);
  ResBufPtr head(acutBuildList(-3, 1001, application, 1002, "{", 0));
  resbuf* tail = rbLast(head.get());
  for (const std::string& line : lines) {
    tail->rbnext = acutBuildList(1000, line.c_str(), 0);
    tail = tail->rbnext;
  }
  tail->rbnext = acutBuildList(1002, "}", 0);
  return head;
}

// The strings of an entity's extended data of one application, "{" and "}"
// included; empty when it has none.
inline std::vector<std::string> xdataStrings(const ads_name entity, const char* application) {
  ResBufPtr apps(acutBuildList(RTSTR, application, 0));
  ResBufPtr list(acdbEntGetX(entity, apps.get()));
  std::vector<std::string> out;
  bool in = false;
  for (const resbuf* rb = list.get(); rb; rb = rb->rbnext) {
    if (rb->restype == -3) in = true;
    if (in && (rb->restype == 1000 || rb->restype == 1002))
      out.emplace_back(rb->resval.rstring ? rb->resval.rstring : "");
  }
  return out;
}

}  // namespace ov::cityplan::test
