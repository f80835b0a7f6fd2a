// Flipping the common edge of two triangles by hand (relief-tinedit): the
// triangles in memory and their faces in the drawing change together.
#pragma once

namespace ov::terrain {

struct DtmTriangle;

// relief-tinedit: the user picks a face near an edge; when the two
// triangles on that edge form a convex quadrilateral the edge becomes its
// other diagonal.
int cmd_flip_tin_edge();

// Rewrites the triangle's face from the record: corners 0, 1, 2, 2, the
// element id, packed edge codes, neighbour and corner ids. 1 when the face
// was rewritten, 0 when the triangle has none or the host refuses.
int update_face_entity(const DtmTriangle& triangle);

}  // namespace ov::terrain
