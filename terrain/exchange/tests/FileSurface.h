// A small surface with everything the surface file carries: every number
// kind, point codes, on-line flags, a closed boundary (kind 5) over four
// corners, an interpolation line (kind 1) with vertex and option words and
// a vertex without a point, four triangles around a centre point with hull
// edges (neighbour none), and the hull. Written through memory streams.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>

#include "terrain/exchange/SurfaceFile.h"

namespace ov::terrain::test {

inline DtmLineVertex vertex_of(DtmPoint* point, std::uint16_t word = 0, std::uint32_t a = 0,
                               std::uint32_t b = 0) {
  DtmLineVertex vertex;
  vertex.point = point;
  vertex.vertex_word = word;
  if (a) vertex.option_a = DtmOptionValue{1, a, {0, 0}};
  if (b) vertex.option_b = DtmOptionValue{1, b, {0, 0}};
  return vertex;
}

inline std::unique_ptr<DtmSurface> make_file_surface() {
  auto surface = std::make_unique<DtmSurface>();
  surface->name = "Hang";
  surface->layer = "GELAENDE";
  surface->points = std::make_unique<DtmPointArray>();
  const double xyz[][3] = {{0, 0, 10.5}, {10, 0, 11.25}, {10, 10, 12}, {0, 10, 13}, {5, 5, 14.125}};
  DtmPoint* p[5];
  for (std::uint32_t i = 0; i < 5; ++i) {
    p[i] = &surface->points->add();
    p[i]->x = xyz[i][0];
    p[i]->y = xyz[i][1];
    p[i]->z = xyz[i][2];
    p[i]->element_id = 101 + i * 3;  // not their positions: the file must not renumber
    p[i]->set_point_code(i * 1000);
    p[i]->on_line = i < 4;
  }
  p[0]->set_integer_number(1001);
  p[1]->set_real_number(2.5);
  p[2]->set_text_number("A7");
  p[3]->set_text_number("Grenzstein 12");  // long: not kept by the file
  p[4]->set_integer_number(-5);

  surface->lines = std::make_unique<DtmLineSet>();
  auto boundary = std::make_unique<DtmLine>();
  boundary->kind = kBoundaryLine;
  boundary->closed = true;
  boundary->element_id = 201;
  for (int i : {0, 1, 2, 3}) boundary->vertices.push_back(vertex_of(p[i]));
  surface->lines->lines.push_back(std::move(boundary));
  auto interpolation = std::make_unique<DtmLine>();
  interpolation->kind = kInterpolationLine;
  interpolation->element_id = 202;
  interpolation->vertices.push_back(vertex_of(p[0], 7));
  interpolation->vertices.push_back(vertex_of(p[4], 0, 0x12345678u));
  interpolation->vertices.push_back(vertex_of(nullptr, 0, 0, 9));
  interpolation->vertices.push_back(vertex_of(p[2]));
  surface->lines->lines.push_back(std::move(interpolation));

  // Four triangles around the centre, counter-clockwise; triangle k has its
  // hull edge as edge 0 and neighbours k-1 and k+1 across edges 2 and 1.
  surface->triangles = std::make_unique<DtmTriangleArray>(4);
  for (std::size_t k = 0; k < 4; ++k) {
    DtmTriangle& t = *surface->triangles->slot(k + 1);
    t.element_id = 301 + static_cast<std::uint32_t>(k);
    t.corners = {p[k], p[(k + 1) % 4], p[4]};
    t.neighbours = {nullptr, surface->triangles->slot((k + 1) % 4 + 1),
                    surface->triangles->slot((k + 3) % 4 + 1)};
    t.codes = {kBoundaryEdge, kPlainEdge,
               static_cast<std::uint8_t>(k == 0 ? kInterpolationEdge : kPlainEdge)};
  }
  // Clockwise around the TIN: the hull edge of triangle k runs p[k+1] -> p[k].
  surface->hull.emplace();
  for (std::size_t k : {3u, 2u, 1u, 0u})
    surface->hull->push_back({p[(k + 1) % 4], surface->triangles->slot(k + 1)});
  return surface;
}

// The bytes of the surface's file, dated 12/15/26.
inline std::string file_bytes(const DtmSurface& surface, TinLog* log = nullptr) {
  char* data = nullptr;
  std::size_t size = 0;
  std::FILE* memory = open_memstream(&data, &size);
  TinLog ignored;
  write_surface_stream(surface, memory, "12/15/26", log ? *log : ignored);
  std::fclose(memory);
  std::string bytes(data, size);
  std::free(data);
  return bytes;
}

inline std::span<const std::uint8_t> span_of(const std::string& bytes) {
  return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
}

}  // namespace ov::terrain::test
