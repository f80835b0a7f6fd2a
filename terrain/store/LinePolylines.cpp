/*
 * Writes terrain lines as POLYLINE entities with DTM0001 data, and changes stored ones by making
 * new polylines and erasing the old. Both edits follow one path: read_polyline takes the entity
 * apart into lists, a selection of the vertex lists goes through make_polyline, and only then is
 * the original erased. If a step fails, the polylines already completed are erased again and the
 * caller's names stay as they were. After success the old entity names are stale, so the new ones
 * go back through the reference parameters.
 */
#include "terrain/store/LinePolylines.h"

#include <cstring>
#include <vector>

#include "platform/cad/ads/EntityList.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/HostUtilities.h"
#include "terrain/host/LayerLock.h"
#include "terrain/store/DtmData.h"
#include "terrain/store/SurfaceStorage.h"

namespace ov::terrain {
namespace {

constexpr int kClosedBit = 1;

// A stored polyline as entity lists: the header, its VERTEX entities with
// their names, and the SEQEND.
struct PolylineLists {
  ResBufPtr header;
  std::vector<ResBufPtr> vertices;
  // Runs parallel to vertices: the index found here by name also selects the vertex list.
  std::vector<DtmEntityName> vertex_names;
  ResBufPtr seqend;

  bool closed() const {
    const resbuf* flags = rb_find(70, header.get());
    return flags && (flags->resval.rint & kClosedBit) != 0;
  }
  // Index of the vertex of that name, or -1.
  int index_of(const DtmEntityName& name) const {
    for (std::size_t i = 0; i < vertex_names.size(); ++i)
      if (vertex_names[i] == name) return static_cast<int>(i);
    return -1;
  }
};

bool is_type(const resbuf* list, const char* type) {
  const resbuf* rb = rb_find(0, list);
  return rb && rb->resval.rstring && std::strcmp(rb->resval.rstring, type) == 0;
}

// The polyline's lists with the extended data of the application ("*" for
// all); none when the entity is no POLYLINE or its sequence does not end in
// a SEQEND.
std::optional<PolylineLists> read_polyline(const DtmEntityName& polyline, const char* application) {
  ads_name at;
  to_name(polyline, at);
  // The chain holds the header, the vertices and the SEQEND, so the shortest one accepted has two
  // lists and no vertex.
  std::vector<ResBufPtr> chain = entity_chain(at, application, "SEQEND");
  if (chain.size() < 2 || !is_type(chain.front().get(), "POLYLINE") || !is_type(chain.back().get(), "SEQEND"))
    return std::nullopt;
  PolylineLists lists;
  lists.header = std::move(chain.front());
  lists.seqend = std::move(chain.back());
  for (std::size_t i = 1; i + 1 < chain.size(); ++i) {
    const resbuf* self = rb_find(-1, chain[i].get());
    if (!is_type(chain[i].get(), "VERTEX") || !self) return std::nullopt;
    // Copied out before the move below, since self points into the list being handed over.
    lists.vertex_names.push_back(from_name(self->resval.rlname));
    lists.vertices.push_back(std::move(chain[i]));
  }
  return lists;
}

// The VERTEX entities of a polyline in order.
std::vector<DtmEntityName> vertex_names_of(const DtmEntityName& polyline) {
  // Only the names are wanted here, so no application's extended data is requested.
  std::optional<PolylineLists> lists = read_polyline(polyline, nullptr);
  return lists ? lists->vertex_names : std::vector<DtmEntityName>{};
}

// Makes a polyline of the header, the vertices and the SEQEND; its name, or
// none when the host refuses one of them.
std::optional<DtmEntityName> make_polyline(const resbuf* header, const std::vector<const resbuf*>& vertices,
                                           const resbuf* seqend) {
  // The order is fixed: the host collects a complex entity from header, vertices and SEQEND, and
  // adds it to the drawing only with the SEQEND.
  if (ads_entmake(header) != RTNORM) return std::nullopt;
  for (const resbuf* vertex : vertices)
    if (ads_entmake(vertex) != RTNORM) return std::nullopt;
  if (ads_entmake(seqend) != RTNORM) return std::nullopt;
  // acdbEntLast answers the last main entity, not a vertex or the SEQEND, so this is the new
  // polyline's header.
  ads_name last;
  if (acdbEntLast(last) != RTNORM) return std::nullopt;
  return from_name(last);
}

bool erase(const DtmEntityName& name) {
  ads_name ent;
  to_name(name, ent);
  return acdbEntDel(ent) == RTNORM;
}

// The layer of an entity list, for unlocking it before an edit.
std::string layer_of(const resbuf* list) {
  const resbuf* rb = rb_find(8, list);
  return rb && rb->resval.rstring ? rb->resval.rstring : "";
}

}  // namespace

std::optional<DtmEntityName> write_line_polyline(DtmLine& line, const std::string& layer, int kind,
                                                 std::uint32_t element_id) {
  unlock_layer(layer.c_str());
  ads_regapp(kDtmApp);
  const double origin[3] = {0, 0, 0};
  const double normal[3] = {0, 0, 1};
  // Group 70 is 8 for a 3D polyline plus the closed bit: 9 for a closed line, 8 for an open one.
  // In the extended data the element id is the first 1071, with the kind behind it as a 1070.
  ResBufPtr head(acutBuildList(RTDXF0, "POLYLINE", 8, layer.c_str(), 62, line_kind_colour(kind), 66, 1, 10,
                               origin, 70, 8 | (line.closed ? kClosedBit : 0), 40, 0.0, 41, 0.0, 210, normal,
                               71, 0, 72, 0, 73, 0, 74, 0, 75, 0, -3, 1001, kDtmApp, 1071,
                               static_cast<std::int32_t>(element_id), 1070, kind, 0));
  std::vector<ResBufPtr> vertices;
  std::vector<const resbuf*> vertex_lists;
  for (const DtmLineVertex& vertex : line.vertices) {
    // A vertex without a point is still written, at the origin and with element id 0, so the
    // stored vertices keep the same indices as line.vertices.
    const DtmPoint* p = vertex.point;
    const double at[3] = {p ? p->x : 0, p ? p->y : 0, p ? p->z : 0};
    vertices.emplace_back(acutBuildList(RTDXF0, "VERTEX", 8, layer.c_str(), 10, at, 70, 32, -3, 1001, kDtmApp,
                                        1071, static_cast<std::int32_t>(p ? p->element_id : 0), 0));
    vertex_lists.push_back(vertices.back().get());
  }
  ResBufPtr end(acutBuildList(RTDXF0, "SEQEND", 8, layer.c_str(), 0));
  std::optional<DtmEntityName> polyline = make_polyline(head.get(), vertex_lists, end.get());
  if (!polyline) return std::nullopt;
  // The host names the vertices while making them, so the names are read back from the finished
  // polyline and matched by position.
  const std::vector<DtmEntityName> names = vertex_names_of(*polyline);
  for (std::size_t k = 0; k < line.vertices.size() && k < names.size(); ++k)
    line.vertices[k].vertex_entity = names[k];
  return polyline;
}

// Takes out the stretch between vertices a and b, and any vertices strictly between them; a and b
// themselves stay as ends of what is left. When only the part after the stretch is made, it is
// named in second alone and polyline still holds the erased entity's name, so callers have to go
// by the result bits.
int rebuild_polyline_without_segment(DtmEntityName& polyline, const DtmEntityName& a, const DtmEntityName& b,
                                     DtmEntityName& second) {
  std::optional<PolylineLists> lists = read_polyline(polyline, kDtmApp);
  if (!lists) return kRebuildNothing;
  const int ia = lists->index_of(a);
  const int ib = lists->index_of(b);
  if (ia < 0 || ib < 0) return kRebuildNothing;
  const bool closed = lists->closed();
  // Both parts are made from this one header, so clearing the bit here keeps either from being
  // closed again. The group is sure to exist, as closed() has just read it.
  if (closed) rb_find(70, lists->header.get())->resval.rint &= ~kClosedBit;

  const int n = static_cast<int>(lists->vertices.size());
  // Collects borrowed pointers to the vertices from..to, both included; lists has to live until
  // the parts are made. with_first adds vertex 0 at the end, which stands in for the closing
  // segment.
  auto run = [&](int from, int to, bool with_first) {
    std::vector<const resbuf*> out;
    for (int i = from; i <= to; ++i) out.push_back(lists->vertices[static_cast<std::size_t>(i)].get());
    if (with_first) out.push_back(lists->vertices.front().get());
    return out;
  };
  // The parts to make: what is left before the run and after it, or, for a
  // run through the closing segment, the one stretch from b on to a.
  std::vector<const resbuf*> before;
  std::vector<const resbuf*> after;
  // On a closed line the direction from a to b counts. With five vertices, a = 4 and b = 0 remove
  // the closing segment and leave 0 to 4 as one open polyline.
  if (closed && ia > ib) {
    before = run(ib, ia, false);
  } else {
    // The same five vertices with a = 1 and b = 2 give 0, 1 before and 2, 3, 4, 0 after; an open
    // line gives 2, 3, 4 after.
    const int lo = std::min(ia, ib);
    const int hi = std::max(ia, ib);
    before = run(0, lo, false);
    after = run(hi, n - 1, closed);
  }

  const std::string layer = layer_of(lists->header.get());
  LayerEditScope edit(layer);
  std::optional<DtmEntityName> made_before;
  std::optional<DtmEntityName> made_after;
  bool failed = false;
  // A part of one vertex has no segment and is dropped: on an open line, a = 0 and b = 1 leave
  // only the part after.
  if (before.size() > 1) {
    made_before = make_polyline(lists->header.get(), before, lists->seqend.get());
    failed = !made_before;
  }
  if (!failed && after.size() > 1) {
    made_after = make_polyline(lists->header.get(), after, lists->seqend.get());
    failed = !made_after;
  }
  // The original goes last, so a refused part or a refused erase leaves it in place and only the
  // new parts are taken back.
  if (failed || !erase(polyline)) {
    if (made_before) erase(*made_before);
    if (made_after) erase(*made_after);
    return kRebuildNothing;
  }
  int result = 0;
  if (made_before) {
    polyline = *made_before;
    result |= kRebuiltBefore;
  }
  if (made_after) {
    second = *made_after;
    result |= kRebuiltAfter;
  }
  // No bits set means neither part had a segment left: the original is erased and nothing replaces
  // it.
  return result ? result : kPolylineErased;
}

// Rebuilds the polyline with one vertex standing twice in a row. On success polyline names the new
// entity and vertex one of the two copies: the first for which_copy of 0 or less, otherwise the
// second.
int duplicate_polyline_vertex(DtmEntityName& polyline, DtmEntityName& vertex, int which_copy) {
  // All applications' data is read, since the original is erased and only what these lists carry
  // reaches the new polyline.
  std::optional<PolylineLists> lists = read_polyline(polyline, "*");
  if (!lists) return 0;
  const int at = lists->index_of(vertex);
  if (at < 0) return 0;
  std::vector<const resbuf*> doubled;
  for (std::size_t i = 0; i < lists->vertices.size(); ++i) {
    // The same list is entered twice, so both copies get the same position and extended data,
    // element id included.
    doubled.push_back(lists->vertices[i].get());
    if (static_cast<int>(i) == at) doubled.push_back(lists->vertices[i].get());
  }
  LayerEditScope edit(layer_of(lists->header.get()));
  std::optional<DtmEntityName> made = make_polyline(lists->header.get(), doubled, lists->seqend.get());
  if (!made) return 0;
  if (!erase(polyline)) {
    erase(*made);
    return 0;
  }
  const std::vector<DtmEntityName> names = vertex_names_of(*made);
  polyline = *made;
  // For a vertex at index 3 the copies are 3 and 4 in the new polyline. The old vertex name cannot
  // be looked up there, because every vertex was made anew.
  const std::size_t copy = static_cast<std::size_t>(at) + (which_copy <= 0 ? 0 : 1);
  if (copy < names.size()) vertex = names[copy];
  return 1;
}

}  // namespace ov::terrain
