/*
 * Puts a surface and its parts into the drawing and keeps the records in step with what was made.
 * The definition insert comes first, because it carries the id counter that surface_id reads and
 * stores and the file reference that set_surface_file edits. write_tin takes its triangle ids from
 * that counter and stores the corners' ids in each face, so the points need their ids before it
 * runs. Points and faces share one scheme: the first entity is made from a list, and the following
 * ones are appended next to it by an EntityWriter. The name of each entity made goes back into its
 * record.
 */
#include "terrain/store/SurfaceWriters.h"

#include <cstdint>
#include <cstring>
#include <span>
#include <utility>
#include <vector>

#include "platform/cad/ads/EntityList.h"
#include "platform/cad/db/SimpleEntities.h"
#include "terrain/host/EntityWriter.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/HostUtilities.h"
#include "terrain/host/LayerLock.h"
#include "terrain/store/DtmData.h"
#include "terrain/store/LinePolylines.h"
#include "terrain/store/StorageNames.h"
#include "terrain/store/SurfaceEntities.h"
#include "terrain/store/SurfaceList.h"

namespace ov::terrain {

// Returns 1 when the block was already there, 3 when it came from the drawing file and 2 when it
// had to be built here. The shared attribute templates are cleared and refilled on each call, in
// the order of the block's ATTDEFs, even when the block already exists.
int ensure_definition_block() {
  std::vector<DtmAttributeTemplate>& templates = attribute_templates();
  templates.clear();
  int result = 1;
  ResBufPtr block(ads_tblsearch("BLOCK", kDefinitionBlock, 0));
  if (!block) {
    std::string file;
    if (ads_findfile("DTM_BLK.DWG", file) == RTNORM) {
      // Stays 0, 0 in a drawing without entities, so the first entity made there still counts as
      // new in the comparison below.
      ads_name before = {0, 0};
      acdbEntLast(before);
      QuietCommands quiet;
      const double origin[3] = {0, 0, 0};
      ads_command(RTSTR, "_insert", RTSTR, kDefinitionBlock, RT3DPOINT, origin, RTREAL, 1.0, RTREAL, 1.0,
                  RTREAL, 0.0, 0);
      // INSERT may go on asking for attribute values after its own arguments. Each pass answers
      // one prompt with a blank until CMDNAMES no longer contains INSERT; the limit of 100 keeps a
      // command that never ends from hanging the loop.
      for (int guard = 0; guard < 100; ++guard) {
        resbuf names;
        if (ads_getvar("CMDNAMES", &names) != RTNORM) break;
        const bool inserting = names.resval.rstring && std::strstr(names.resval.rstring, "INSERT");
        std::free(names.resval.rstring);
        if (!inserting) break;
        ads_command(RTSTR, " ", 0);
      }
      ads_name last;
      // Only the block definition is wanted, so the insert that brought it in is erased. The
      // comparison with the entity noted before protects the user's last entity when the command
      // made nothing.
      if (acdbEntLast(last) == RTNORM && (last[0] != before[0] || last[1] != before[1])) acdbEntDel(last);
      result = 3;
    }
    block.reset(ads_tblsearch("BLOCK", kDefinitionBlock, 0));
    if (!block) {
      const double origin[3] = {0, 0, 0};
      // With no definition from a file, a block without entities is made so that an INSERT has
      // something to refer to. It has no ATTDEF, so the template list stays empty.
      ResBufPtr head(acutBuildList(RTDXF0, "BLOCK", 8, "0", 2, kDefinitionBlock, 70, 66, 10, origin, 0));
      ads_entmake(head.get());
      ResBufPtr end(acutBuildList(RTDXF0, "ENDBLK", 0));
      ads_entmake(end.get());
      result = 2;
      block.reset(ads_tblsearch("BLOCK", kDefinitionBlock, 0));
    }
  }
  // Group -2 of the block's table entry names its first entity. From there acdbEntNext walks the
  // definition and fails at its end, which is the normal way out of the loop.
  const resbuf* first = rb_find(-2, block.get());
  if (!first) return result;
  ads_name ent = {first->resval.rlname[0], first->resval.rlname[1]};
  for (;;) {
    ResBufPtr list(ads_entget(ent));
    if (!list) break;
    if (text_of(rb_find(0, list.get())) == "ATTDEF")
      templates.push_back({text_of(rb_find(2, list.get())), text_of(rb_find(3, list.get())),
                           text_of(rb_find(1, list.get()))});
    ads_name next;
    if (acdbEntNext(ent, next) != RTNORM) break;
    ent[0] = next[0];
    ent[1] = next[1];
  }
  return result;
}

// Returns 1 on success, 0 without a block definition, -1 when the INSERT is refused, -2 for an
// attribute and -3 for the SEQEND. The record gets its insert name only on success.
int write_definition_insert(DtmSurface& surface) {
  ads_regapp(kDtmApp);
  if (!ResBufPtr(ads_tblsearch("BLOCK", kDefinitionBlock, 0))) ensure_definition_block();
  ResBufPtr block(ads_tblsearch("BLOCK", kDefinitionBlock, 0));
  if (!block) return 0;
  LayerEditScope edit(surface.layer);
  const double origin[3] = {0, 0, 0};
  const double normal[3] = {0, 0, 1};
  // Group 66 set to 1 announces attributes, so the ATTRIBs and a SEQEND must follow through
  // ads_entmake, in that order, before the insert exists in the drawing. The extended data starts
  // with the counter (1071) and the name (1000), the places where surface_id and set_surface_file
  // look for them.
  ResBufPtr insert(acutBuildList(
      RTDXF0, "INSERT", 8, surface.layer.c_str(), 66, 1, 2, kDefinitionBlock, 10, origin, 41, 1.0, 42, 1.0,
      50, 0.0, 43, 1.0, 70, 0, 71, 0, 44, 0.0, 45, 0.0, 210, normal, -3, 1001, kDtmApp, 1071,
      static_cast<std::int32_t>(surface.element_id_counter), 1000, surface.name.c_str(), 0));
  // The file reference is a second 1000 directly behind the name. Its position alone tells the two
  // apart, so nothing may be put between them.
  if (surface.file_reference)
    rbLast(insert.get())->rbnext = acutBuildList(1000, surface.file_reference->c_str(), 0);
  if (ads_entmake(insert.get()) != RTNORM) return -1;
  // Counts ATTDEFs only, and so pairs the surface's values with them by position, not by tag. With
  // three ATTDEFs and two values, indexes 0 and 1 take the surface's values and index 2 keeps the
  // default text of its ATTDEF.
  std::size_t index = 0;
  const resbuf* first = rb_find(-2, block.get());
  ads_name ent = {first ? first->resval.rlname[0] : 0, first ? first->resval.rlname[1] : 0};
  while (first) {
    ResBufPtr list(ads_entget(ent));
    if (!list) break;
    if (text_of(rb_find(0, list.get())) == "ATTDEF") {
      // The ATTDEF's groups as an ATTRIB: no prompt, the surface's value.
      ResBufPtr attrib;
      resbuf* tail = nullptr;
      for (const resbuf* rb = list.get(); rb; rb = rb->rbnext) {
        // The entity name, owner and handle (-1, 330, 5) identify the ATTDEF itself and must not
        // go into a new entity. Group 3 is the prompt, and 100 holds the subclass markers of the
        // ATTDEF.
        if (rb->restype == -1 || rb->restype == 330 || rb->restype == 5 || rb->restype == 3 ||
            rb->restype == 100)
          continue;
        // Whatever the duplicate carries behind its first node is cut off and released, so each
        // pass adds exactly one group to the new list.
        resbuf* copy = rbDuplicate(rb);
        resbuf* rest = copy->rbnext;
        copy->rbnext = nullptr;
        acutRelRb(rest);
        if (copy->restype == 0) rbSetString(copy, "ATTRIB");
        if (copy->restype == 8) rbSetString(copy, surface.layer);
        if (copy->restype == 1) {
          const std::string value =
              index < surface.attributes.size() ? surface.attributes[index].value : text_of(rb);
          rbSetString(copy, value);
        }
        if (tail)
          tail->rbnext = copy;
        else
          attrib.reset(copy);
        tail = copy;
      }
      ++index;
      if (ads_entmake(attrib.get()) != RTNORM) return -2;
    }
    ads_name next;
    if (acdbEntNext(ent, next) != RTNORM) break;
    ent[0] = next[0];
    ent[1] = next[1];
  }
  ResBufPtr seqend(acutBuildList(RTDXF0, "SEQEND", 8, surface.layer.c_str(), 0));
  if (ads_entmake(seqend.get()) != RTNORM) return -3;
  // The last main entity is the insert just made.
  ads_name last;
  acdbEntLast(last);
  surface.definition_insert = from_name(last);
  lock_layer(surface.layer.c_str());
  return 1;
}

namespace {

// Finds the surface's definition insert when the record has none; surplus
// inserts on the layer are erased.
bool locate_definition_insert(DtmSurface& surface, const char* alert) {
  // A name already in the record is accepted without a look at the drawing. Whether the entity can
  // still be read shows only when the caller gets it.
  if (!surface.definition_insert.none()) return true;
  std::vector<DtmEntityName> inserts = select_definition_inserts(&surface.layer);
  if (inserts.empty()) return false;
  if (inserts.size() > 1) {
    ads_alert(alert);
    LayerEditScope edit(surface.layer);
    if (!erase_entities({inserts.begin() + 1, inserts.end()}))
      ads_printf("\nÜberzählige Flächendefinitionen auf Layer %s können nicht gelöscht werden.",
                 surface.layer.c_str());
  }
  surface.definition_insert = inserts.front();
  return true;
}

}  // namespace

// With new_counter 0 this reads the counter from the insert into the record; with another value it
// stores that value in the insert. A return of 0 means failure, but reading also gives 0 when the
// stored counter is 0.
std::uint32_t surface_id(DtmSurface& surface, std::uint32_t new_counter) {
  ensure_definition_block();
  ads_regapp(kDtmApp);
  locate_definition_insert(
      surface, "Mehrere Blöcke zur Flächendefinition vorgefunden.\nStelle Eindeutigkeit wieder her.");
  ads_name ent;
  to_name(surface.definition_insert, ent);
  ResBufPtr list = surface.definition_insert.none() ? nullptr : entget_dtm(ent);
  if (!list || !has_dtm_data(list.get())) {
    ads_alert("\nUngültiger Blockverweis in Fläche");
    return 0;
  }
  resbuf* counter = first_item_of(dtm_items(list.get()), 1071);
  if (new_counter == 0) {
    if (!counter) {
      ads_alert("\nBlockeintrag Fläche ohne ID-Kennung");
      return 0;
    }
    surface.element_id_counter = long_value(counter);
    return surface.element_id_counter;
  }
  if (!counter) return 0;
  LayerEditScope edit(surface.layer);
  // The counter points into the list, so changing it here changes what ads_entmod writes. The
  // record follows only after the drawing has accepted the value, so the two do not drift apart on
  // failure.
  counter->resval.rlong = static_cast<std::int32_t>(new_counter);
  const bool written = ads_entmod(list.get()) == RTNORM;
  lock_layer(surface.layer.c_str());
  if (!written) {
    ads_alert("\nFehler U112: Kann Flächenindex nicht ändern");
    return 0;
  }
  surface.element_id_counter = new_counter;
  return new_counter;
}

ResBufPtr definition_insert_entity(DtmSurface& surface) {
  locate_definition_insert(surface,
                           "Mehrere Blöcke zur Flächendefinition vorgefunden.\nBereinigung erfolgt..");
  if (surface.definition_insert.none()) return nullptr;
  ads_name ent;
  to_name(surface.definition_insert, ent);
  return entget_dtm(ent);
}

int set_surface_file(DtmSurface& surface, const char* path) {
  ResBufPtr list = definition_insert_entity(surface);
  resbuf* name = first_item_of(dtm_items(list.get()), 1000);
  if (!name) return 0;
  // The first 1000 is the surface's name, and only a 1000 right behind it counts as the file
  // reference.
  resbuf* file = name->rbnext && name->rbnext->restype == 1000 ? name->rbnext : nullptr;
  const bool has_path = path && *path;
  if (!file && !has_path) return 1;
  if (file && has_path && text_of(file) == path) return 0;
  if (!file) {
    // The new node is linked in directly behind the name, and whatever followed the name stays
    // behind it. From then on it belongs to the list and is released with it.
    resbuf* added = acutBuildList(1000, path, 0);
    added->rbnext = name->rbnext;
    name->rbnext = added;
  } else if (has_path) {
    rbSetString(file, path);
  } else {
    // The node is taken out of the list and cut from its successors first, because acutRelRb
    // releases a whole chain and would take the rest of the list with it.
    name->rbnext = file->rbnext;
    file->rbnext = nullptr;
    acutRelRb(file);
  }
  LayerEditScope edit(surface.layer);
  if (ads_entmod(list.get()) != RTNORM) return 0;
  lock_layer(surface.layer.c_str());
  if (has_path)
    surface.file_reference = path;
  else
    surface.file_reference.reset();
  return 1;
}

namespace {

// Makes a POINT from its list, with the point's DTM0001 data when asked:
// element id, the number group of its kind, the point code.
bool make_point_from_list(const DtmPoint& point, const std::string& layer, bool with_data, ads_name made) {
  const double at[3] = {point.x, point.y, point.z};
  ResBufPtr list(acutBuildList(RTDXF0, "POINT", 8, layer.c_str(), 10, at, 0));
  if (with_data) {
    resbuf* tail = rbLast(list.get());
    const int code = static_cast<int>(point.point_code());
    const auto id = static_cast<std::int32_t>(point.element_id);
    // The id comes first, then the number, then the code. An integer number has the same group as
    // the id, so only the order separates them: id 12, number 305 and code 2 give 1071 12, 1071
    // 305, 1070 2.
    switch (point.number_kind()) {
      case PointNumberKind::Integer:
        tail->rbnext =
            acutBuildList(-3, 1001, kDtmApp, 1071, id, 1071, point.integer_number(), 1070, code, 0);
        break;
      case PointNumberKind::Real:
        tail->rbnext = acutBuildList(-3, 1001, kDtmApp, 1071, id, 1040, point.real_number(), 1070, code, 0);
        break;
      default: {
        std::string text(point.text_number());
        if (text.empty() && point.number_kind() == PointNumberKind::LongText) text = "-";
        tail->rbnext = acutBuildList(-3, 1001, kDtmApp, 1071, id, 1000, text.c_str(), 1070, code, 0);
      }
    }
  }
  if (ads_entmake(list.get()) != RTNORM) return false;
  return acdbEntLast(made) == RTNORM;
}

}  // namespace

SurveyPointWriter::SurveyPointWriter(std::string layer, bool with_data)
    : layer_(std::move(layer)), with_data_(with_data) {
  ads_regapp(kDtmApp);
  if (!with_data) return;
  // One chain per kind of number, built once and refilled for each appended point. Their layout
  // must match the lists in make_point_from_list, or the first point would carry different data
  // from the others. Without data they stay empty and are not used.
  integer_ = host_xdata(ResBufPtr(acutBuildList(1001, kDtmApp, 1071, 0, 1071, 0, 1070, 0, 0)));
  real_ = host_xdata(ResBufPtr(acutBuildList(1001, kDtmApp, 1071, 0, 1040, 0.0, 1070, 0, 0)));
  text_ = host_xdata(ResBufPtr(acutBuildList(1001, kDtmApp, 1071, 0, 1000, "", 1070, 0, 0)));
}

bool SurveyPointWriter::write(DtmPoint& point) {
  ads_name made;
  if (!writer_.placed()) {
    // The first point is made from its list: where it lands, the others go.
    if (!make_point_from_list(point, layer_, with_data_, made)) return false;
    writer_.follow(made);
  } else {
    resbuf* xdata = nullptr;
    if (with_data_) {
      const PointNumberKind kind = point.number_kind();
      xdata = kind == PointNumberKind::Integer ? integer_.get()
              : kind == PointNumberKind::Real  ? real_.get()
                                               : text_.get();
      // The chain starts with the application name, so the id is the second node, the number the
      // third and the code the fourth.
      resbuf* id = xdata->rbnext;
      resbuf* number = id->rbnext;
      id->resval.rlong = static_cast<std::int32_t>(point.element_id);
      if (kind == PointNumberKind::Integer) {
        number->resval.rlong = point.integer_number();
      } else if (kind == PointNumberKind::Real) {
        number->resval.rreal = point.real_number();
      } else {
        std::string text(point.text_number());
        if (text.empty() && kind == PointNumberKind::LongText) text = "-";
        replace_chain_text(number, ansi_to_wide(text));
      }
      number->rbnext->resval.rint = static_cast<short>(point.point_code());
    }
    if (!writer_.append(new AcDbPoint(AcGePoint3d(point.x, point.y, point.z)), xdata, made)) return false;
  }
  point.point_entity = from_name(made);
  return true;
}

bool write_survey_point(DtmPoint& point, const std::string& layer) {
  return SurveyPointWriter(layer, true).write(point);
}

int write_points(DtmPointArray& points, const std::string& layer, bool with_data) {
  ads_regapp(kDtmApp);
  ads_printf("\nZeichne %zu Punkte", points.count());
  if (!layer_exists(layer.c_str())) make_layer_like_current(layer.c_str());
  SurveyPointWriter writer(layer, with_data);
  int written = 0;
  for (DtmPoint* point : points.points()) {
    // Points that already have an entity are skipped, so a second call draws only those still
    // missing. The count covers just the points made in this call.
    if (point->point_entity.none()) written += writer.write(*point);
  }
  return written;
}

bool write_line(DtmLine& line, const std::string& layer) {
  // The result replaces any earlier polyline name in the record, whether or not the write
  // succeeded.
  line.polyline_entity = write_line_polyline(line, layer, line.kind, line.element_id);
  return line.polyline_entity.has_value();
}

int write_tin(DtmTriangleArray& triangles, DtmSurface& surface) {
  ads_regapp(kDtmApp);
  if (triangles.count() == 0) return 0;
  // The ids are handed out only once the definition keeps the new counter;
  // otherwise the next TIN would get the same ids.
  std::uint32_t counter = surface_id(surface, 0);
  // With a counter of 40 and three triangles, first_id is 41 and the new counter 43, so the faces
  // get 41, 42 and 43. A sum that wraps is refused: 4294967290 plus ten triangles gives 4, which
  // is below first_id 4294967291. If the first read failed and gave 0, storing the new counter has
  // to succeed before anything is drawn.
  const std::uint32_t first_id = counter + 1;
  counter += static_cast<std::uint32_t>(triangles.count());
  if (counter < first_id || surface_id(surface, counter) != counter) {
    ads_printf("\nKeine Dreiecke gezeichnet.");
    return 0;
  }
  std::uint32_t id = first_id;
  // All ids are set before the first face is written, because a face stores its neighbours' ids
  // and a neighbour may come later in the array.
  for (DtmTriangle& t : triangles.triangles()) t.element_id = id++;
  if (!layer_exists(surface.layer.c_str())) new_layer_like_current(surface.layer.c_str());
  LayerEditScope edit(surface.layer);
  // Each face: its id, its edge codes, its neighbours' and its corners' ids.
  EntityWriter writer;
  ResBufPtr xdata = host_xdata(ResBufPtr(acutBuildList(1001, kDtmApp, 1071, 0, 1070, 0, 1071, 0, 1071, 0,
                                                       1071, 0, 1071, 0, 1071, 0, 1071, 0, 0)));
  int written = 0;
  const std::span<DtmTriangle> records = triangles.triangles();
  // A face takes its corners' positions and ids and its neighbours' ids,
  // records spread over the points and the triangles: asked for some
  // triangles ahead, they are not waited for one at a time.
  constexpr std::size_t kAhead = 8;
  for (std::size_t at = 0; at < records.size(); ++at) {
    // With 20 records, the pass at 0 asks for the data of record 8 and the pass at 11 for that of
    // record 19; the last eight passes ask for nothing.
    if (at + kAhead < records.size()) {
      const DtmTriangle& ahead = records[at + kAhead];
      for (const DtmPoint* corner : ahead.corners) {
        if (!corner) continue;
        __builtin_prefetch(&corner->x);
        __builtin_prefetch(&corner->element_id);
      }
      for (const DtmTriangle* neighbour : ahead.neighbours)
        if (neighbour) __builtin_prefetch(&neighbour->element_id);
    }
    DtmTriangle& t = records[at];
    AcGePoint3d corners[3];
    for (std::size_t i = 0; i < 3; ++i)
      if (const DtmPoint* p = t.corners[i]) corners[i].set(p->x, p->y, p->z);
    auto id_of = [](const auto* record) {
      return static_cast<std::int32_t>(record ? record->element_id : 0);
    };
    // The order here must match both the xdata chain above and the list of the first face below:
    // id, edge codes, three neighbours, three corners. A missing neighbour or corner is stored as
    // id 0.
    const std::int32_t values[8] = {static_cast<std::int32_t>(t.element_id),
                                    static_cast<std::int32_t>(pack_edge_codes(t)),
                                    id_of(t.neighbours[0]),
                                    id_of(t.neighbours[1]),
                                    id_of(t.neighbours[2]),
                                    id_of(t.corners[0]),
                                    id_of(t.corners[1]),
                                    id_of(t.corners[2])};
    ads_name made;
    if (writer.placed()) {
      resbuf* item = xdata->rbnext;
      for (const std::int32_t value : values) {
        // Only the edge codes sit in a 1070 group, which holds 16 bits; the ids are 1071 and hold
        // 32.
        if (item->restype == 1070)
          item->resval.rint = static_cast<short>(value);
        else
          item->resval.rlong = value;
        item = item->rbnext;
      }
      // A 3DFACE has four corners, so a triangle repeats its third. A refused face is left out of
      // the count and keeps its id, which its neighbours may still name. If it was to be the
      // first, the writer has no place yet and the next triangle is made from a list instead.
      if (!writer.append(new AcDbFace(corners[0], corners[1], corners[2], corners[2]), xdata.get(), made))
        continue;
    } else {
      // The first face is made from its list: where it lands, the others go.
      const double c0[3] = {corners[0].x, corners[0].y, corners[0].z};
      const double c1[3] = {corners[1].x, corners[1].y, corners[1].z};
      const double c2[3] = {corners[2].x, corners[2].y, corners[2].z};
      ResBufPtr face(acutBuildList(RTDXF0, "3DFACE", 8, surface.layer.c_str(), 10, c0, 11, c1, 12, c2, 13, c2,
                                   70, 0, -3, 1001, kDtmApp, 1071, values[0], 1070,
                                   static_cast<int>(values[1]), 1071, values[2], 1071, values[3], 1071,
                                   values[4], 1071, values[5], 1071, values[6], 1071, values[7], 0));
      if (ads_entmake(face.get()) != RTNORM) continue;
      acdbEntLast(made);
      writer.follow(made);
    }
    t.face_entity = from_name(made);
    ++written;
  }
  lock_layer(surface.layer.c_str());
  return written;
}

}  // namespace ov::terrain
