// The surface list of the current drawing: the records read from the
// definition inserts, creating, appending and finding surfaces.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "terrain/tin/DtmSurface.h"

namespace ov::terrain {

// A new record whose attributes are copied from the template list.
std::unique_ptr<DtmSurface> alloc_surface();
// Appends the surface to the list; refuses (0, the surface is dropped) an
// invalid layer name or a name or layer any surface has, ignoring case.
int add_surface(std::unique_ptr<DtmSurface> surface);
// What add_surface checks: false for an invalid layer name, and, with an
// alert, for a name or layer that a listed surface has (case ignored).
bool surface_can_join(const std::string& name, const std::string& layer);
// Makes a surface at the head of the list and writes its definition insert;
// refuses a name or layer already used (exactly), or a layer name the host
// does not take, with an alert. Null, and no surface listed, also when the
// definition insert or its layer could not be made.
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

// Rebuilds the list from the definition inserts of the drawing.
void read_surfaces();
// Reads the list when it is empty (an empty list has not been read yet).
void ensure_surfaces_read();

}  // namespace ov::terrain
