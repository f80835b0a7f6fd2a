#include "terrain/profiles/SegmentPolylineCommand.h"

#include <memory>

#include "platform/cad/ads/EntityList.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/HostUtilities.h"
#include "terrain/host/ReliefIni.h"
#include "terrain/profiles/PolylineIo.h"
#include "terrain/profiles/ProfileParams.h"
#include "terrain/profiles/core/VertexListTools.h"

namespace ov::terrain {
namespace {

constexpr double kDefaultSegmentLength = 5.0;

// The length the INI file names ("maxseglength" of "RELIEF Profile") when
// it is one in the key's range, else the default.
double segment_length_setting() {
  double length = kDefaultSegmentLength;
  std::unique_ptr<IniSectionList> ini = ini_read(nullptr, {kProfileSection});
  if (IniSection* section = ini_find_section(ini.get(), kProfileSection))
    profile_key_read(section, "maxseglength", length);
  return length;
}

}  // namespace

int cmd_segment_polyline() {
  ads_name source;
  if (select_entity_of_type("\nWählen Sie eine Polylinie:", "POLYLINE;LWPOLYLINE", nullptr, source) != RTNORM)
    return 0;
  int closed = 0;
  VertexList line = read_polyline_vertices(source, nullptr, nullptr, nullptr, &closed);
  if (!line) return 0;
  double length = segment_length_setting();
  ads_printf("\nSegmentlänge:%lf", length);
  double answer = length;
  const int status = ads_getdist(nullptr, "", &answer);
  if (status == RTNORM) length = answer;
  if (status != RTNORM && status != RTNONE) return 0;
  // Said before anything is made: a tiny length would take all memory.
  if (const double count = split_vertex_count(length, line.get()); count > kMaxSplitVertices) {
    ads_printf("\nSegmentlänge %lg ergibt %.0lf Stützpunkte, höchstens %.0lf. Abbruch.", length, count,
               kMaxSplitVertices);
    return 0;
  }

  VertexList split = split_long_segments(length, line.get());
  line.reset();
  if (!split) return 0;
  // The closing copy of a closed source's first vertex links back to it;
  // the writer leaves that copy out.
  if (closed) last_vertex(split.get())->next = split.get();
  ads_name made = {0, 0};
  if (!write_3d_polyline(split.get(), made, nullptr)) return 0;
  ads_initget(0, "J N");
  std::string keep;
  const int asked = ads_getkword("\nUrsprungslinie löschen <J>/Nein:", keep);
  // Enter erases too; Esc keeps the source.
  if (asked == RTNONE || (asked == RTNORM && keep != "N")) acdbEntDel(source);
  acdbEntUpd(made);
  return 0;
}

}  // namespace ov::terrain
