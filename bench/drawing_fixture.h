// A working drawing filled with survey points, shared by the drawing benchmarks.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/cad/ads/EntityList.h"
#include "platform/cad/ads/ResBuf.h"
#include "platform/cad/db/Database.h"

namespace ov::bench {

// A fresh working database for one benchmark run.
struct WorkingDrawing {
  std::unique_ptr<AcDbDatabase> db = std::make_unique<AcDbDatabase>();
  AcDbDatabase* previous = acdbHostApplicationServices()->workingDatabase();
  WorkingDrawing() { acdbHostApplicationServices()->setWorkingDatabase(db.get()); }
  ~WorkingDrawing() { acdbHostApplicationServices()->setWorkingDatabase(previous); }
};

// Makes n survey points on layer "PUNKTE" and returns their handles. With
// data, each point carries extended data of the application "VERMESSUNG"
// shaped as the terrain module's: a point id, a point number and a code.
inline std::vector<std::string> makePoints(std::int64_t n, bool withData = false) {
  std::vector<std::string> handles;
  handles.reserve(static_cast<std::size_t>(n));
  if (withData) acdbRegApp("VERMESSUNG");
  for (std::int64_t i = 0; i < n; ++i) {
    const double p[3] = {static_cast<double>(i % 1000), static_cast<double>(i / 1000), 100.0 + (i % 7)};
    ov::ResBufPtr list(acutBuildList(RTDXF0, "POINT", 8, "PUNKTE", 10, p, 0));
    if (withData) {
      const auto id = static_cast<std::int32_t>(i + 1);
      const auto number = static_cast<std::int32_t>(100000 + i);
      list->rbnext->rbnext->rbnext =
          acutBuildList(-3, 1001, "VERMESSUNG", 1071, id, 1071, number, 1070, static_cast<int>(i % 40), 0);
    }
    if (acdbEntMake(list.get()) != RTNORM) return {};
    ads_name last;
    acdbEntLast(last);
    ov::ResBufPtr got(acdbEntGet(last));
    for (const resbuf* rb = got.get(); rb; rb = rb->rbnext)
      if (rb->restype == 5) handles.emplace_back(rb->resval.rstring);
  }
  return handles;
}

}  // namespace ov::bench
