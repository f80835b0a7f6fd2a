// A drawing as the working database, the driver's record with its
// configuration texts, and a DXF round trip that reopens the drawing.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/cad/db/Database.h"
#include "platform/cad/dxf/DxfFile.h"
#include "tabledriver/store/KbxSystem.h"

namespace kbx::test {

inline KbxTextFile* configurationTexts() {
  auto* table = new KbxTextFile;
  const char* pairs[][2] = {
      {"APPID_DICT", "OVAX$KBX$ALIASDICT"},        {"APPID_LINXDICT", "OVAX$KBX$LINXDICT"},
      {"APPID_DICT_TABLES", "OVAX$KBX$TABLEDICT"}, {"APPIDNAME", "OVAX$KBX$DICT"},
      {"APPID_LINX", "OVAX$KBX$LINXDEF"},          {"FileExtension", "dwg"}};
  for (const auto& pair : pairs) {
    table->keys.AddHead(pair[0]);
    table->values.AddHead(pair[1]);
  }
  return table;
}

class StoreFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    pKbxSystem = &theKbxSystem;
    theKbxSystem.cfgTexts = configurationTexts();
    use(std::make_unique<AcDbDatabase>());
  }
  void TearDown() override {
    theKbxSystem.Release();
    theKbxSystem.exceptionShown = 0;
    pKbxSystem = &theKbxSystem;
    acdbHostApplicationServices()->setWorkingDatabase(nullptr);
  }
  void use(std::unique_ptr<AcDbDatabase> next) {
    db = std::move(next);
    acdbHostApplicationServices()->setWorkingDatabase(db.get());
  }
  // Writes the drawing as DXF and reads it into a fresh database.
  void reopen() {
    std::string text = ov::writeDxfText(*db);
    auto fresh = std::make_unique<AcDbDatabase>(false);
    ov::DxfReadReport report;
    ASSERT_TRUE(ov::readDxfText(text, *fresh, report)) << report.error;
    use(std::move(fresh));
  }
  std::unique_ptr<AcDbDatabase> db;
};

}  // namespace kbx::test
