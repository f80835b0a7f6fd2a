// Stationed vertex lists: the shape every section, profile, axis and body
// edge of the terrain module shares. A list is a chain of vertices linked by
// `next`; a linear list ends with null, a ring points back to its first
// vertex. Every vertex carries its distance along the line (the station),
// the bulge of the segment it starts and what made it (the kind).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace ov::terrain {

struct DtmTriangle;

// What made a vertex. The values overlap (8 is both a hull exit and an arc
// midpoint of densify_arcs); the profile plot tests the bits 4 and 8.
enum VertexKind : std::uint8_t {
  kSourceVertex = 1,  // a vertex of the source polyline (and its closing copy)
  kEdgeCrossing = 2,  // the line crosses a triangle edge
  kHullEntry = 4,     // the line crosses a hull edge into the surface
  kHullExit = 8,      // ... out of the surface; also an arc midpoint
  kHullTouch = 12,    // ... and stays on the same side
  kGapMarker = 0x77,  // "w": copy of a stretch's end next to a gap
};

struct StationVertex {
  StationVertex* next = nullptr;
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
  double station = 0.0;  // distance along the line, arcs by their length
  double bulge = 0.0;    // of the segment to the next vertex
  double tangent = 0.0;  // direction of the line here, radians
  std::uint8_t kind = 0;
  DtmTriangle* triangle = nullptr;  // the triangle under the vertex, or null
};

// A new vertex, or a copy of one that is linked nowhere.
StationVertex* new_vertex();
StationVertex* copy_vertex(const StationVertex& vertex);
// Links a new copy of `vertex` after `after`; the copy.
StationVertex* insert_copy_after(StationVertex* after, const StationVertex& vertex);

// Frees a linear list or a ring.
void free_vertex_list(StationVertex* first);

struct VertexListDeleter {
  void operator()(StationVertex* first) const { free_vertex_list(first); }
};
// A list owned as a whole.
using VertexList = std::unique_ptr<StationVertex, VertexListDeleter>;

// Builds a linear list from its end: links the vertex behind `tail` (or
// makes it the list's first when tail is null) and makes it the new tail.
void append_vertex(VertexList& list, StationVertex*& tail, StationVertex* vertex);

// The vertex after v, or null at the end of a linear list and when a ring
// comes back to its first vertex.
inline StationVertex* successor(const StationVertex* v, const StationVertex* first) {
  return v->next == first ? nullptr : v->next;
}
// The last vertex: the one without successor in that sense.
StationVertex* last_vertex(StationVertex* first);
// Number of vertices (a ring counted once round).
std::size_t vertex_count(const StationVertex* first);
// A linear copy of the list (a ring's vertices once round).
VertexList copy_vertex_list(const StationVertex* first);

// Length of a segment of plan chord c and bulge b: the chord, or the arc.
double segment_length(double chord, double bulge);

// The station text, kilometres and metres: "1+234.500", "0+012.500",
// "-1+500.000"; a station between -1000 and 0 keeps its sign ("-0+500.000").
std::string format_station(double station);
// The station of such a text, or of a plain number; 0.0 for a null text
// and for a text that does not scan.
double parse_station(const char* text);
// The whole text as a station, blanks around it allowed: "km+m" (a whole
// kilometre, metres without a sign) or a plain number of metres. False
// for anything else ("5abc", "1+2x", "nan") and for a station beyond
// kLargestAxisStation, which no axis reaches.
bool read_station(const char* text, double& station);
inline constexpr double kLargestAxisStation = 1e7;

}  // namespace ov::terrain
