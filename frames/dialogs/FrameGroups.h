// Frames and maps in the drawing are groups: a plan frame an anonymous
// group of the host's group dictionary (or, from earlier versions, a group
// in OVAX_PLAN_DICT). The main dialog deletes them through these.
#pragma once

#include <string>

#include "platform/cad/db/ObjectId.h"

// The entry name of the first group in the named dictionary (of the
// named-object dictionary; "ACAD_GROUP" is the host's group dictionary)
// that holds the entity, made selectable and highlighted; empty when there
// is none.
std::string FindFrameGroup(const std::string& dictionary, AcDbObjectId entity);
// Erases the group's entities and the group, and removes its entry.
void EraseFrameGroup(const std::string& dictionary, const std::string& group);
// Takes the highlight off the group and makes it unselectable again.
void ReleaseFrameGroup(const std::string& dictionary, const std::string& group);
// Erases every group of the dictionary with its entities, then the
// dictionary itself; nothing when the drawing has none.
void EraseAllFrameGroups(const std::string& dictionary);
