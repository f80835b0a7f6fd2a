#include "platform/cad/dxf/DxfFile.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/base/Transcript.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/ObjectTags.h"
#include "platform/cad/db/tests/SampleDrawing.h"
#include "platform/cad/dxf/DxfObjectTags.h"

namespace {

// An object in file form with references as handles, for comparing
// objects of two databases.
std::vector<ov::DxfTag> fileForm(const AcDbObject& obj) {
  std::vector<ov::DxfTag> out;
  ov::DxfTag t;
  for (const ov::db::Tag& tag : ov::db::objectTags(obj, ov::db::TagTarget::File))
    if (ov::dbToDxfTag(tag, t)) out.push_back(t);
  return out;
}

std::string describe(const std::vector<ov::DxfTag>& tags) {
  std::string s;
  for (const ov::DxfTag& t : tags) s += t.toString() + " ";
  return s;
}

TEST(DxfDrawing, SampleDrawingRoundTrip) {
  auto sample = ov::db::test::buildSampleDrawing();
  const std::string first = ov::writeDxf(*sample.db);
  AcDbDatabase back(false, true);
  ov::DxfReadReport report;
  ASSERT_TRUE(ov::readDxf(first, back, report)) << report.error;
  for (const auto& n : report.notes.list()) ADD_FAILURE() << ov::DxfNotes::format(n);
  std::size_t compared = 0;
  for (const auto& stub : sample.db->ovStubs()) {
    if (!stub->object || stub->erased) continue;
    AcDbObjectId id;
    ASSERT_EQ(back.getAcDbObjectId(id, false, AcDbHandle(stub->handle)), Acad::eOk)
        << AcDbHandle(stub->handle).text() << " " << stub->object->isA()->name();
    ASSERT_TRUE(id.stub()->object) << AcDbHandle(stub->handle).text();
    const auto a = fileForm(*stub->object);
    const auto b = fileForm(*id.stub()->object);
    bool same = a.size() == b.size();
    for (std::size_t i = 0; same && i < a.size(); ++i) same = a[i].sameValue(b[i]);
    EXPECT_TRUE(same) << describe(a) << "\n" << describe(b);
    ++compared;
  }
  EXPECT_GT(compared, 50u);
  const std::string second = ov::writeDxf(back);
  EXPECT_EQ(first, second);
  std::ofstream(std::string(OV_BINARY_DIR) + "/dxf_sample.dxf", std::ios::binary) << first;
}

}  // namespace
