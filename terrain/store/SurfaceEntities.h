// Finding, erasing and moving the entities of a stored surface. Every change
// is all or none: what was done before a refusal is undone.
#pragma once

#include <string>
#include <vector>

#include "platform/cad/ads/ResBuf.h"
#include "terrain/store/StorageNames.h"
#include "terrain/tin/DtmSurface.h"

namespace ov::terrain {

// The entity names a filtered selection of the whole drawing ("_X") holds;
// STATUS, when given, gets the host's answer to the selection.
std::vector<DtmEntityName> select_all(ResBufPtr filter, int* status = nullptr);
// The filter for the entities of the types (a comma list; any type for
// null) on exactly the layer (taken literally) that carry the application's
// extended data. Every selection of the module's entities by layer builds
// its filter here.
ResBufPtr entity_filter(const char* types, const std::string& layer, const char* app);
// The entities of the type (any type for null) on exactly the layer that
// carry DTM0001 data.
std::vector<DtmEntityName> select_surface_entities(const char* type, const std::string& layer);
// The same entities as a selection set of the whole drawing, for a host
// command that takes one: RTNORM when the host made it (the caller frees
// it). Every selection of a surface's entities builds its filter here, the
// layer name taken literally.
int select_surface_set(const char* type, const std::string& layer, ads_name ss);
// The definition inserts on exactly the layer, or on any layer for null.
std::vector<DtmEntityName> select_definition_inserts(const std::string* layer);
// Escapes the wildcard characters of a name for a selection filter.
std::string literal_pattern(const std::string& name);

// Erases the entities, all or none: when the host refuses one, those
// already erased come back and the answer is false.
bool erase_entities(const std::vector<DtmEntityName>& names);
// Moves the entities from one layer to the other, all or none: when one
// cannot be moved, those already moved go back.
bool move_entities(const std::vector<DtmEntityName>& names, const std::string& from, const std::string& to);

// Erases every DTM0001 entity of the surface's layer (the record stays),
// all or none: false, with a message and the drawing as it was, when one
// cannot be erased.
bool delete_surface_entities(DtmSurface& surface);
bool move_surface_layer(const std::string& old_layer, const std::string& new_layer);
void delete_point_numbers(DtmPointArray& points, const std::string& layer, bool link_first);
// Erases the faces of the surface's TIN, and the damaged faces it was read
// without, all or none; the triangles stay, without faces. False, with a
// message and the faces kept, when the host refuses one.
bool erase_tin_faces(DtmSurface& surface);
// Erases the faces as erase_tin_faces does and frees the triangles with the hull whose nodes
// name them. False, with a message and the TIN and its faces kept, when the
// host refuses a face.
bool free_triangles(DtmSurface& surface);

}  // namespace ov::terrain
