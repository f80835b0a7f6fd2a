// Surfaces kept in the drawing. A surface is a definition insert of the
// block DTM_BLK and one entity per point, point number, line and triangle,
// all on the surface's layer and marked with extended data of DTM0001. The
// readers here turn those entities into the records on demand, the writers
// make them, and the small operations change the stored surface (element-id
// counter, file reference, erasing, moving to another layer). Also the
// drawing's surface list: creating, appending and finding surfaces.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/cad/ads/ResBuf.h"
#include "terrain/tin/DtmSurface.h"

namespace ov::terrain {

class TinLog;

inline constexpr const char* kDtmApp = "DTM0001";
inline constexpr const char* kDefinitionBlock = "DTM_BLK";
// The first 1070 item of a TEXT that is a point number.
inline constexpr int kPointNumberMark = 177;
inline constexpr double kErrorMarkerRadius = 10.0;

// ---- the surface list of the current drawing ------------------------------------

// A new record whose attributes are copied from the template list.
std::unique_ptr<DtmSurface> alloc_surface();
// Appends the surface to the list; refuses (0, the surface is dropped) an
// invalid layer name or a name or layer any surface has, ignoring case.
int add_surface(std::unique_ptr<DtmSurface> surface);
// What add_surface checks: false for an invalid layer name, and, with an
// alert, for a name or layer that a listed surface has (case ignored).
bool surface_can_join(const std::string& name, const std::string& layer);
// Makes a surface at the head of the list and writes its definition insert;
// refuses a name or layer already used (exactly) with an alert.
DtmSurface* new_surface(const char* layer, const char* name);
// First surface of the list on exactly this layer, or null.
DtmSurface* find_surface_by_layer(const std::string& layer);
DtmSurface* find_surface_by_name(const std::string& name);
// Forgets the current surface and frees every surface of the list.
void free_surface_list();
// Takes the surface out of the list and frees it (the current one becomes none
// when it was this one).
void remove_surface(DtmSurface* surface);
// Handler of relief-regen: the list is read again on next use.
int cmd_regen();

// The attribute definitions of DTM_BLK, rebuilt by ensure_definition_block.
std::vector<DtmAttributeTemplate>& attribute_templates();
// A new attribute list from the templates (tag, default value).
std::vector<DtmAttribute> attribute_list_from_template();

// ---- readers ---------------------------------------------------------------------------

// Rebuilds the list from the definition inserts of the drawing.
void read_surfaces();
// Reads the list when it is empty (an empty list has not been read yet).
void ensure_surfaces_read();
// Makes the requested parts (DtmLoadFlag bits) available and answers the
// requested parts that are present. Null surface: the surface dialog runs
// first and the current surface is used.
std::uint32_t load_surface_data(DtmSurface* surface, std::uint32_t flags);
bool read_points(DtmSurface& surface);
// Links each point to its number TEXT; the number of linked texts.
int read_point_numbers(DtmPointArray& points, const std::string& layer);
bool read_lines(DtmSurface& surface);
// Options behind the point id of a VERTEX's DTM0001 data; 0 or -5001.
int read_vertex_options(DtmLineVertex& vertex, const resbuf* entity);
bool read_triangles(DtmSurface& surface);
// The hull of the TIN, clockwise from its head; null without triangles.
const DtmHull* build_hull(DtmSurface& surface);

// ---- writers and operations ----------------------------------------------------------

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
// Erases every DTM0001 entity of the surface's layer (the record stays),
// all or none: false, with a message and the drawing as it was, when one
// cannot be erased.
bool delete_surface_entities(DtmSurface& surface);
// Erases the entities, all or none: when the host refuses one, those
// already erased come back and the answer is false.
bool erase_entities(const std::vector<DtmEntityName>& names);
bool move_surface_layer(const std::string& old_layer, const std::string& new_layer);
void delete_point_numbers(DtmPointArray& points, const std::string& layer, bool link_first);
// Writes the points that have no POINT entity yet; the number written.
int write_points(DtmPointArray& points, const std::string& layer, bool with_data);
// Writes one POINT with the point's DTM0001 data (1071 element id, the
// number group of its kind, 1070 code; a missing long text as "-") and
// keeps the new entity's name in the point. The point joins no array.
bool write_survey_point(DtmPoint& point, const std::string& layer);
// Writes a line as a 3D polyline with its vertices (the points must have
// ids) under its own kind and id: write_line_polyline, the name kept in the
// line.
bool write_line(DtmLine& line, const std::string& layer);
// Erases the faces of the surface's TIN, and the damaged faces it was read
// without, all or none; the triangles stay, without faces. False, with a
// message and the faces kept, when the host refuses one.
bool erase_tin_faces(DtmSurface& surface);
// Erases the faces as erase_tin_faces does and frees the triangles with the hull whose nodes
// name them. False, with a message and the TIN and its faces kept, when the
// host refuses a face.
bool free_triangles(DtmSurface& surface);
// Numbers the triangles from the surface's counter and writes them as faces;
// the number of faces written. Nothing is written (0, with a message) when
// the definition cannot keep the advanced counter.
int write_tin(DtmTriangleArray& triangles, DtmSurface& surface);
// The user picks an entity; the surface whose layer it lies on.
int pick_surface(DtmSurface*& surface);
// Shows the text as a prompt and waits for an input, which is discarded.
void pause_message(const char* text);
// Shows what a computation logged, every kind in order: messages, alerts,
// error circles, zooms to a window, transient vectors, and text appended to
// the TIN dump file.
void replay_log(const TinLog& log);
// The TIN dump file, in the current folder.
inline constexpr const char* kTinDumpFile = "DTM.ERR";
// Appends text to the TIN dump file in text mode; nothing when it cannot be
// opened (the command line has shown the message already).
void append_tin_dump(const std::string& text);

// The entity names a filtered selection of the whole drawing ("_X") holds.
std::vector<DtmEntityName> select_all(ResBufPtr filter);
// The entities of the type (any type for null) on exactly the layer that
// carry DTM0001 data.
std::vector<DtmEntityName> select_surface_entities(const char* type, const std::string& layer);

// A copy of the points sorted by element id for lookups by id; the
// surface's array keeps its y/x order.
std::vector<DtmPoint*> points_by_id(const DtmPointArray& points);

// Escapes the wildcard characters of a name for a selection filter.
std::string literal_pattern(const std::string& name);

}  // namespace ov::terrain
