// A k x k grid surface (k^2 points numbered 1.., 2 (k-1)^2 triangles in
// neighbour pairs) written by the REB export as one combined file: the
// input of the REB import benchmarks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "terrain/exchange/reb/RebExport.h"
#include "terrain/tin/TinLog.h"

namespace ov::terrain::bench {

inline std::string reb_grid_file(std::size_t k) {
  DtmSurface surface;
  surface.name = "Bench";
  surface.points = std::make_unique<DtmPointArray>();
  for (std::size_t y = 0; y < k; ++y)
    for (std::size_t x = 0; x < k; ++x) {
      DtmPoint& p = surface.points->add();
      p.x = 1000.0 + static_cast<double>(x);
      p.y = 2000.0 + static_cast<double>(y);
      p.z = static_cast<double>((x * 7 + y * 3) % 50);
      p.set_integer_number(static_cast<std::int32_t>(y * k + x + 1));
    }
  const auto at = [&](std::size_t x, std::size_t y) { return surface.points->slot(y * k + x + 1); };
  surface.triangles = std::make_unique<DtmTriangleArray>(2 * (k - 1) * (k - 1));
  std::size_t t = 1;
  for (std::size_t y = 0; y + 1 < k; ++y)
    for (std::size_t x = 0; x + 1 < k; ++x, t += 2) {
      DtmTriangle& a = *surface.triangles->slot(t);
      DtmTriangle& b = *surface.triangles->slot(t + 1);
      a.corners = {at(x, y), at(x + 1, y), at(x + 1, y + 1)};
      b.corners = {at(x, y), at(x + 1, y + 1), at(x, y + 1)};
      a.neighbours[2] = &b;
      b.neighbours[0] = &a;
      a.element_id = static_cast<std::uint32_t>(t);
      b.element_id = static_cast<std::uint32_t>(t + 1);
    }
  std::string text;
  TinLog log;
  write_reb_export(surface, {}, {&text, &text, &text}, log);
  return text;
}

}  // namespace ov::terrain::bench
