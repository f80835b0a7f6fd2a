#include "terrain/tin/NeighbourLists.h"

#include <algorithm>
#include <new>

#include "terrain/tin/TinLog.h"
#include "terrain/tin/TinNavigation.h"
#include "terrain/tin/TinValidity.h"

namespace ov::terrain {

NeighbourLists::NeighbourLists(std::size_t point_count) : lists_(point_count) {
  // A planar triangulation has fewer than three edges per point.
  nodes_.reserve(3 * point_count);
}

NeighbourLists::Index NeighbourLists::hand_over_tail(Index from, Index cut, Index to) {
  check_point(from);
  check_point(to);
  check_node(cut);
  List& source = lists_[from];
  List& target = lists_[to];
  const Index first = nodes_[cut].next;
  const Index tail = source.tail;
  OV_TIN_CHECK(first != kNone, "a tail to hand over");
  OV_TIN_CHECK(target.head != kNone && nodes_[target.head].point == from,
               "the taker's list begins at the giver");
  const Index joint = nodes_[target.head].next;
  OV_TIN_CHECK(joint != kNone && nodes_[joint].point == nodes_[tail].point,
               "the taker's second entry is the giver's last");
  nodes_[cut].next = kNone;
  source.tail = cut;

  // The taker's own edge to the giver's last entry now leads to the entry at
  // the cut; the handed nodes keep their points and follow it.
  const Index after = nodes_[joint].next;
  nodes_[joint].point = nodes_[cut].point;
  nodes_[joint].next = first;
  nodes_[first].prev = joint;
  nodes_[tail].next = after;
  if (after != kNone)
    nodes_[after].prev = tail;
  else
    target.tail = tail;
  return tail;
}

std::optional<DtmTriangleArray> lists_to_triangles(NeighbourLists&& lists, std::span<DtmPoint* const> corners,
                                                   const std::vector<bool>& left_out, TinLog& log,
                                                   DtmTriangleArray storage, ListedFigures* figures) {
  using Index = NeighbourLists::Index;
  constexpr Index kNone = NeighbourLists::kNone;
  const Index n = static_cast<Index>(lists.point_count());
  // Each point's fan has one triangle less than its list has entries, and
  // every node is an entry of one list (the lists only ever pass nodes
  // among themselves): counted so, no list is walked before it is read.
  std::size_t with_list = 0;
  for (Index k = 0; k < n; ++k) with_list += lists.has_list(k) ? 1 : 0;
  const std::size_t triangle_count = lists.edge_count() - with_list;

  DtmTriangleArray array = std::move(storage);
  if (array.count() < triangle_count)
    array = DtmTriangleArray::for_overwrite(triangle_count);
  else
    array.set_count(triangle_count);
  if (triangle_count == 0) return array;
  std::span<DtmTriangle> triangles = array.triangles();
  // First and last triangle of each point's fan, kept in the links before
  // its first and after its last entry once its own triangles are made: a
  // later point reads only a lower point's first and last entry, never its
  // links. (Both are kNone until set.) A point whose list has one entry has
  // no fan of its own; its two slots then keep the triangles on either side
  // of its one edge, so the second of them finds the first.
  auto fan_first = [&lists](Index k) -> Index& { return lists.before_first(k); };
  auto fan_last = [&lists](Index k) -> Index& { return lists.after_last(k); };

  // The area of every triangle, from the first point kept; the edges
  // linked, two half-edges each, the rest lie on the hull.
  const DtmPoint& origin = *corners[std::find(left_out.begin(), left_out.end(), false) - left_out.begin()];
  double area = 0.0;
  std::size_t links = 0;
  Index made = 0;
  for (Index k = 1; k < n; ++k) {
    if (!lists.has_list(k)) {
      if (left_out[k]) continue;
      log.alert(format_text("L[%d]=0!", k + 1));
      return std::nullopt;
    }
    const Index fan_begins = made;
    Index previous = kNone;
    for (Index node = lists.first_node(k); lists.next_node(node) != kNone; node = lists.next_node(node)) {
      const Index a = lists.point_at(node);
      const Index b = lists.point_at(lists.next_node(node));
      OV_TIN_CHECK(static_cast<std::size_t>(made) < triangle_count, "no more triangles than counted");
      // Made anew: the storage may have held other data before.
      DtmTriangle& triangle = *::new (&triangles[made]) DtmTriangle{};
      triangle.corners = {corners[k], corners[a], corners[b]};
      area += doubled_area_from(origin, *corners[k], *corners[a], *corners[b]);

      // Across k->a: the previous triangle of k's fan.
      if (previous != kNone) {
        triangle.neighbours[0] = &triangles[previous];
        triangles[previous].neighbours[2] = &triangle;
        ++links;
      }

      // Across a->b: a triangle of the fan of whichever of a and b owns the
      // edge (has the other in its list).
      Index other = kNone;
      int edge = -1;  // the edge b->a of `other`, when known from the fans
      if (lists.first(b) == a) {
        other = fan_first(b);
        if (lists.first_node(b) == lists.last_node(b))
          fan_last(b) = made;
        else
          edge = 0;  // b's first triangle is (b, a, ...)
      } else if (lists.has_list(a)) {
        if (lists.last(a) != b) {
          log.alert(lists.first_node(a) == lists.last_node(a) ? "Fehler 1377" : "Fehler 1378");
          return std::nullopt;
        }
        other = fan_last(a);
        if (lists.first_node(a) == lists.last_node(a))
          fan_first(a) = made;
        else
          edge = 2;  // a's last triangle is (a, ..., b)
      }
      if (other != kNone) {
        DtmTriangle& beyond = triangles[other];
        if (edge < 0 || beyond.corners[edge] != corners[b] || beyond.corners[edge_end(edge)] != corners[a])
          edge = edge_index(corners[b], corners[a], &beyond) - 1;
        if (edge < 0) {
          log.alert("Fehler 1379");
          return std::nullopt;
        }
        beyond.neighbours[edge] = &triangle;
        triangle.neighbours[1] = &beyond;
        ++links;
      }
      previous = made;
      ++made;
    }
    // k's list is walked: its links at either end keep its fan.
    if (made > fan_begins) {
      fan_first(k) = fan_begins;
      fan_last(k) = made - 1;
    }
  }
  OV_TIN_CHECK(static_cast<std::size_t>(made) == triangle_count,
               "every fan made as many triangles as counted");
  if (figures) *figures = {area, 3 * static_cast<std::size_t>(made) - 2 * links};
  return array;
}

}  // namespace ov::terrain
