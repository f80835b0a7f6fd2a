// Entity links: extended data of the application "<APPID_LINX>$<link>" on
// drawing entities holding "LINX", the entity's own handle (so copies are
// detectable) and the key value of the record the entity belongs to.
#pragma once

#include <string>

#include "platform/cad/ads/ResBuf.h"
#include "platform/kernel/KbxInterface.h"
#include "platform/mfc/StringCollections.h"
#include "platform/win/OleVariant.h"

// The application name of a link, and the pattern that selects it (the
// link name's wildcard characters escaped) or every link ("*").
std::string LinkApplicationName(const char* linkName);
std::string LinkApplicationPattern(const char* linkName);
// Whether a link can be defined under the name: a key the link definitions'
// dictionary takes, and an application name the drawing registers (no
// control character, none of <>/\":;?,|=`*, at most 255 bytes with the
// prefix). "*" thus stays the pattern of every link and names none.
bool IsStorableLinkName(const char* linkName);

// 1 and the entity's name when the handle names a graphical entity of the
// drawing (not erased; a table record, dictionary or other object gives 0).
int HandleExists(ads_name out, const char* handle);
// The value item of the first matching application (a new LISP item), or null.
resbuf* ReadEntityLinkValue(const char* applicationPattern, const char* handle);
// Writes the link data of the application on the entity; 1 when the entity
// was modified, 0 otherwise.
int WriteEntityLinkValue(const char* applicationPattern, const char* applicationName, const char* handle,
                         const resbuf* valueItems);
// The own handle stored after the first application name, or the default.
std::string StoredOwnHandle(const std::string& fallback, const resbuf* entityList);
// Writes the handle into the own-handle item of every application on the
// entity and modifies it when anything changed; 1 when replaced.
int RewriteOwnHandles(const char* handle, resbuf* entityList);
int RefreshOwnHandle(const char* handle, const char* applicationPattern);
// 1 when the entity is consistent (its own handle stored, or no link data,
// or repaired); 0 for a copy (source handle out) or a missing entity.
int CheckEntityLink(std::string& sourceHandle, const char* handle, const char* applicationPattern,
                    int repair);
// 1 when the own handle stored in the entity list equals the handle (case
// ignored) or the list holds no link data.
int SameOwnHandle(const char* handle, const resbuf* entityList);
// Checks every entity of the drawing; the inconsistent handles go to out
// (newest first); the answer is the number repaired.
int CountLinkedEntities(CStringList& out, int repair);
// The candidates whose link value equals the value (matches at the list head). 1.
int FindEntitiesByLinkValue(CStringList& out, const char* applicationPattern, const VARIANT& value,
                            const CStringList& candidates);
// The first candidate whose link value equals the value: its handle, or an empty text.
std::string FindEntityByLinkValue(const char* applicationPattern, const VARIANT& value,
                                  const CStringList& candidates);
// Asks the user to pick an entity (prompt: the text of "msg1"), prints its
// handle and answers it; an empty text when nothing was picked.
std::string PickEntityHandle();
// The handles (newest first) of the entities carrying the link ("*": any
// link). Flags 0: all of them; else each is checked with repair and goes
// to out when consistent and bit 0 is set, to inconsistent when it is not
// and bit 1 is set. The number in out.
int CollectLinkedEntities(CStringList& out, CStringList& inconsistent, const char* linkName, int flags);
// The link names (of existing link definitions) on the entities, newest
// first, one per entity and link; their number.
int LinkNamesOfEntities(CStringList& out, const CStringList& handles);
// Writes each entity's handle as the row text of the first record whose
// key-column value equals the entity's link value; the number marked.
int ConnectEntities(const char* linkName, const char* keyColumn, KbxRecordLine* first,
                    const CStringList& handles);
int ConnectEntity(const char* linkName, const char* keyColumn, KbxRecordLine* first, const char* handle);
// Removes the application's data from each entity; RTNORM.
int RemoveApplicationData(const CStringList& handles, const char* applicationName);
