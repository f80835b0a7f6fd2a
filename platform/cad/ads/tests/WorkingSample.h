// The sample drawing as the working database of an entity-list test, with
// no unfinished entity-make sequence left over from another test.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "platform/cad/ads/EntityList.h"
#include "platform/cad/ads/ResBufSearch.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/tests/SampleDrawing.h"

namespace ov::test {

struct WorkingSample {
  db::test::SampleDrawing s = db::test::buildSampleDrawing();
  WorkingSample() {
    use(s.db.get());
    discardEntityMakeSequence();
  }
  ~WorkingSample() { use(nullptr); }
  static void use(AcDbDatabase* db) { acdbHostApplicationServices()->setWorkingDatabase(db); }
  // The entity name of a sample object ("line", "circle" ...).
  void name(const char* what, ads_name out) const { ASSERT_EQ(acdbGetAdsName(out, s[what]), Acad::eOk); }
};

// The text of a list's first item of the code; empty when there is none or
// it holds no text.
inline std::string groupText(const resbuf* list, int code) {
  const resbuf* r = rbFind(list, code);
  return r && r->resval.rstring ? r->resval.rstring : "";
}

// The objects a drawing holds: refused input must leave the count as it was.
inline std::size_t objectCount(const AcDbDatabase& db) {
  std::size_t n = 0;
  for (const auto& stub : db.ovStubs()) n += stub->object ? 1 : 0;
  return n;
}

}  // namespace ov::test
