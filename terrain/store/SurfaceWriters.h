// Writing a surface into the drawing: the definition block and insert with
// the element-id counter and file reference, points, lines and the TIN's
// faces.
#pragma once

#include <cstdint>
#include <string>

#include "platform/cad/ads/ResBuf.h"
#include "terrain/host/EntityWriter.h"
#include "terrain/tin/DtmSurface.h"

namespace ov::terrain {

// 1 block there, 2 made empty, 3 inserted from DTM_BLK.DWG on the search path.
int ensure_definition_block();
// 1, or -1/-2/-3 when the INSERT, an ATTRIB or the SEQEND cannot be made.
int write_definition_insert(DtmSurface& surface);
// New counter 0 reads the counter from the insert; otherwise writes it (the
// record changes only when the insert does). 0 on failure.
std::uint32_t surface_id(DtmSurface& surface, std::uint32_t new_counter);
// The insert's entity list with its DTM0001 data, or null.
ResBufPtr definition_insert_entity(DtmSurface& surface);
int set_surface_file(DtmSurface& surface, const char* path);
// Writes the points that have no POINT entity yet; the number written.
int write_points(DtmPointArray& points, const std::string& layer, bool with_data);
// Writes survey points one after another as write_survey_point does (with
// their data when asked), the layer and the data's form found once: a grid
// or a point file writes them by the hundred thousand. The point keeps the
// new entity's name; false when the host refuses it.
class SurveyPointWriter {
 public:
  SurveyPointWriter(std::string layer, bool with_data);
  bool write(DtmPoint& point);

 private:
  std::string layer_;
  bool with_data_;
  EntityWriter writer_;
  // The data of each number kind, in the host's form.
  ResBufPtr integer_, real_, text_;
};

// Writes one POINT with the point's DTM0001 data (1071 element id, the
// number group of its kind, 1070 code; a missing long text as "-") and
// keeps the new entity's name in the point. The point joins no array.
bool write_survey_point(DtmPoint& point, const std::string& layer);
// Writes a line as a 3D polyline with its vertices (the points must have
// ids) under its own kind and id: write_line_polyline, the name kept in the
// line.
bool write_line(DtmLine& line, const std::string& layer);
// Numbers the triangles from the surface's counter and writes them as faces;
// the number of faces written. Nothing is written (0, with a message) when
// the definition cannot keep the advanced counter.
int write_tin(DtmTriangleArray& triangles, DtmSurface& surface);

}  // namespace ov::terrain
