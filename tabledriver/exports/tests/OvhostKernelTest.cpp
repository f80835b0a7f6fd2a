// The kernel stand-in and the driver in the console host, on a drawing that
// holds an alias and a linked line and its copy, saved and reopened by ovhost.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/cad/ads/EntityList.h"
#include "platform/cad/dxf/DxfFile.h"
#include "tabledriver/exports/tests/OvhostRun.h"
#include "tabledriver/store/Dictionaries.h"
#include "tabledriver/store/DrawingStore.h"
#include "tabledriver/store/EntityLinks.h"
#include "tabledriver/store/tests/StoreFixture.h"
#include "testing/TestSupport.h"

namespace {

namespace fs = std::filesystem;

using ov::test::ProgramRun;

class OvhostKernelTest : public kbx::test::StoreFixture {
 protected:
  ProgramRun run(const std::string& script, const fs::path& drawing, const std::string& kernel = "ovhv_kbx") {
    return kbx::test::runOvhost(dir, script, drawing, kernel);
  }
  std::string makeLine(double x, const char*) {
    const double from[3] = {x, 0, 0}, to[3] = {x, 1, 0};
    ov::ResBufPtr list(acutBuildList(RTDXF0, "LINE", 10, from, 11, to, 0));
    EXPECT_EQ(acdbEntMake(list.get()), RTNORM);
    ads_name last;
    acdbEntLast(last);
    ov::ResBufPtr made(acdbEntGet(last));
    for (const resbuf* rb = made.get(); rb; rb = rb->rbnext)
      if (rb->restype == 5) return rb->resval.rstring;
    return "";
  }
  void reopenDrawing(const fs::path& drawing) {
    auto reopened = std::make_unique<AcDbDatabase>(false);
    ov::DxfReadReport report;
    ASSERT_TRUE(ov::readDxf(drawing.string(), *reopened, report)) << report.error;
    use(std::move(reopened));
  }
  ov::test::ScratchFolder scratch;
  const fs::path dir = scratch.path();
};

TEST_F(OvhostKernelTest, TheKernelStartsTheDriverOnAFixtureDrawingAndRepairsItsLinks) {
  auto* alias = new DsmAlias;
  alias->dsmName = "DICT";
  alias->aliasName = "Kataster";
  alias->databaseName = "kataster.mdb";
  for (const char* t : {"A", "B", "C"}) alias->tables.AddTail(t);
  theKbxSystem.pAliases = alias;
  ASSERT_EQ(SaveAliasRegistry("OVAX$KBX$ALIASDICT"), 0);
  // A linked line, copied with the host's COPY (the copy carries the source's handle).
  std::string source = makeLine(0, nullptr);
  ov::ResBufPtr value(acutBuildList(RTSHORT, 7, 0));
  ASSERT_EQ(
      WriteEntityLinkValue("OVAX$KBX$LINXDEF$Baum", "OVAX$KBX$LINXDEF$Baum", source.c_str(), value.get()), 1);
  const fs::path drawing = dir / "fixture.dxf";
  ASSERT_TRUE(ov::writeDxf(*db, drawing.string()));

  ProgramRun r =
      run("COPY #" + source + "\n\n0,0 5,0\n\n" +
              "(kbx \"GetModuleData\" \"DICT\")\n(kbx \"ProofConsistency\" \"*\" 1)\n(kbx-calls)\n",
          drawing);
  ASSERT_EQ(r.status, 0) << r.output;
  for (const char* expected :
       {"TableVault: Tabellen in der Zeichnung bereit",
        "(0 ((\"DICT\" \"Kataster\" \"kataster.mdb\" \"\" 0 0 (\"A\" \"B\" \"C\"))))",
        "(0 0 1)",  // the copy's source exists: not repaired, one inconsistent
        "\"DSM$InitDll -> 1\" \"DSM$SetModuleData -> record\" \"DSM$GetModuleInfo -> 1 \\\"DICT\\\"\""})
    EXPECT_NE(r.output.find(expected), std::string::npos) << "missing: " << expected << "\n" << r.output;

  // The copy as ovhost saved it: a copy of the linked line, reporting its source.
  reopenDrawing(drawing);
  std::string copy;
  ads_name name;
  for (int found = acdbEntNext(nullptr, name); found == RTNORM; found = acdbEntNext(name, name)) {
    ov::ResBufPtr list(acdbEntGet(name));
    for (const resbuf* rb = list.get(); rb; rb = rb->rbnext)
      if (rb->restype == 5 && rb->resval.rstring != source) copy = rb->resval.rstring;
  }
  ASSERT_FALSE(copy.empty());
  std::string reported;
  EXPECT_EQ(CheckEntityLink(reported, copy.c_str(), LinkApplicationPattern("*").c_str(), 0), 0);
  EXPECT_EQ(reported, source);

  // The source erased: the check repairs the copy, which takes its own handle.
  r = run("ERASE #" + source + "\n\n(kbx \"ProofConsistency\" \"DICT\" 1)\n", drawing);
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("(0 1 0)"), std::string::npos) << r.output;
  reopenDrawing(drawing);
  ASSERT_EQ(acdbEntNext(nullptr, name), RTNORM);  // the copy is the one line left
  ov::ResBufPtr apps(acutBuildList(RTSTR, "OVAX$KBX$LINXDEF$*", 0));
  ov::ResBufPtr list(acdbEntGetX(name, apps.get()));
  std::string handle;
  for (const resbuf* rb = list.get(); rb; rb = rb->rbnext)
    if (rb->restype == 5) handle = rb->resval.rstring;
  EXPECT_EQ(handle, copy);
  EXPECT_EQ(StoredOwnHandle("", list.get()), copy);
}

TEST_F(OvhostKernelTest, TheRegistryKeepsItsItemsAndTableOrderOverTwoSavesByTheHost) {
  auto* alias = new DsmAlias;
  alias->dsmName = "DICT";
  alias->aliasName = "Kataster";
  alias->databaseName = "kataster.mdb";
  alias->description = "Flurstücke";
  alias->aliasFlags = 5;
  alias->aliasFlags2 = 1;
  for (const char* t : {"A", "B", "C"}) alias->tables.AddTail(t);
  theKbxSystem.pAliases = alias;
  ASSERT_EQ(SaveAliasRegistry("OVAX$KBX$ALIASDICT"), 0);
  const fs::path drawing = dir / "registry.dxf";
  ASSERT_TRUE(ov::writeDxf(*db, drawing.string()));
  // Each round: the driver reads the registry from the drawing, writes it
  // back, and the host saves the drawing over itself.
  for (int round = 0; round < 2; ++round) {
    const ProgramRun r = run("(kbx \"SaveDSM\")\n(kbx \"GetModuleData\" \"DICT\")\n", drawing);
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find(
                  "(0 ((\"DICT\" \"Kataster\" \"kataster.mdb\" \"Flurstücke\" 5 1 (\"A\" \"B\" \"C\"))))"),
              std::string::npos)
        << round << "\n"
        << r.output;
  }
  reopenDrawing(drawing);
  ads_name registry;
  ASSERT_EQ(OpenNamedDictionary(registry, "OVAX$KBX$ALIASDICT", 0), 1);
  ov::ResBufPtr entry(acdbDictSearch(registry, "Kataster", 0));
  const resbuf* rb = entry.get();
  while (rb && rb->restype != 1) rb = rb->rbnext;
  ov::ResBufPtr items(ov::rbDuplicate(rb));
  EXPECT_EQ(ov::rbToString(items.get()),
            "((1 . \"DICT\") (1 . \"Kataster\") (1 . \"kataster.mdb\") (1 . \"Flurstücke\") (170 . 5) "
            "(170 . 1) (1 . \"C\") (1 . \"B\") (1 . \"A\"))");
}

TEST_F(OvhostKernelTest, TheMonitorHearsOfUpdatesOnlyWhileShown) {
  const ProgramRun r =
      run("(kbx \"UpdateMonitor\")\n(kbx-monitor T)\n(kbx \"UpdateMonitor\")\n(kbx-monitor nil)\n"
          "(kbx \"UpdateMonitor\")\n(kbx-calls)\n",
          dir / "d.dxf");
  ASSERT_EQ(r.status, 0) << r.output;
  // Hidden, shown, hidden again: the one update the monitor hears names the driver's module.
  EXPECT_NE(
      r.output.find("\"DSM$UpdateMonitor DICT -> 0\" \"monitor shown\" \"monitor update 2 DICT\" "
                    "\"DSM$UpdateMonitor DICT -> 1\" \"monitor hidden\" \"DSM$UpdateMonitor DICT -> 0\")"),
      std::string::npos)
      << r.output;
}

TEST_F(OvhostKernelTest, WithoutTheMessageFileTheDriverIsNotUsed) {
  // A copy of the driver without its message file, found first.
  fs::create_directories(dir / "modules");
  fs::copy_file(OV_TABLEVAULT_MODULE, dir / "modules" / "tablevault.kbx");
  fs::copy_file(fs::path(OV_MODULE_DIR) / "ovhv_kbx.so", dir / "modules" / "ovhv_kbx.so");
  ProgramRun r = run("@box OK\n(kbx \"GetModuleData\" \"DICT\")\n", dir / "d.dxf",
                     (dir / "modules" / "ovhv_kbx.so").string());
  const std::string& out = r.output;
  EXPECT_NE(out.find("File not found / Datei nicht gefunden"), std::string::npos) << out;
  EXPECT_NE(out.find("(4 nil)"), std::string::npos) << out;  // no driver took the module name
}

// A call of an export no driver offers is a mistake of the script: the
// script fails there and the drawing is not saved.
TEST_F(OvhostKernelTest, AnExportNoDriverOffersFailsTheScript) {
  const fs::path drawing = dir / "d.dxf";
  ASSERT_TRUE(ov::writeDxf(*db, drawing.string()));
  const std::string before = ov::test::readBytes(drawing);
  for (const char* call : {"(kbx \"NoSuchExport\" \"DICT\")", "(kbx)"}) {
    SCOPED_TRACE(call);
    ProgramRun r = run(std::string("(kbx \"RegisterAlias\" \"DICT\" \"A\" \"a.mdb\" 0)\n") + call +
                           "\n(kbx \"RegisterAlias\" \"DICT\" \"B\" \"b.mdb\" 0)\n",
                       drawing);
    EXPECT_NE(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("kbx: "), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("error: function KBX failed"), std::string::npos) << r.output;
    EXPECT_EQ(ov::test::readBytes(drawing), before);
  }
}

TEST_F(OvhostKernelTest, TheKernelsSettingsAddDriversBesideTheTableDriver) {
  fs::create_directories(dir / "modules");
  for (const char* file : {"tablevault.msg", "tablevault.cfg", "ovhv_kbx.so"})
    fs::copy_file(fs::path(OV_MODULE_DIR) / file, dir / "modules" / file);
  fs::copy_file(OV_TABLEVAULT_MODULE, dir / "modules" / "tablevault.kbx");
  fs::copy_file(OV_TABLEVAULT_MODULE, dir / "modules" / "kopie.kbx");
  std::ofstream(dir / "modules" / "ovhv_kbx.ini")
      << "[Drivers]\nProbe=" << OV_PROBE_DRIVER << "\nFehlt=fehlt.kbx\nKopie=kopie.kbx\n";
  ProgramRun r = run("(kbx \"ReInit\")\n(kbx \"GetModuleData\" \"DICT\")\n(kbx-calls)\n", dir / "d.dxf",
                     (dir / "modules" / "ovhv_kbx.so").string());
  ASSERT_EQ(r.status, 0) << r.output;
  for (const char* expected :
       {"TableVault: Tabellen in der Zeichnung bereit", "Datenbank-Treiber fehlt.kbx nicht gefunden.",
        "Datenbank-Treiber kopie.kbx: das Modul DICT ist schon geladen.", "(0 nil)",
        "\"DSM$GetModuleInfo -> 1 \\\"PROBE\\\"\"", "\"DSM$ReInit PROBE -> 1\" \"DSM$ReInit DICT -> 1\""})
    EXPECT_NE(r.output.find(expected), std::string::npos) << "missing: " << expected << "\n" << r.output;
  // The copy is refused before it starts: the banner is the first driver's alone.
  const std::size_t banner = r.output.find("TableVault: Tabellen in der Zeichnung bereit");
  EXPECT_EQ(r.output.find("TableVault: Tabellen in der Zeichnung bereit", banner + 1), std::string::npos)
      << r.output;
  // When the host quits, the kernel quits its drivers: after everything the script printed.
  const std::size_t quit = r.output.find("PROBE beendet.");
  ASSERT_NE(quit, std::string::npos) << r.output;
  EXPECT_GT(quit, r.output.find("DSM$GetModuleData"));
  EXPECT_EQ(r.output.find("PROBE beendet.", quit + 1), std::string::npos);
}

}  // namespace
