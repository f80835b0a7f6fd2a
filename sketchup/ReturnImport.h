// The inbound half: the drawing the provider wrote is read into a side
// database, cleaned of lines that repeat visible mesh edges, scaled to the
// current drawing's units, inserted as one block (names that clash renamed)
// and put where the exported source was.
#pragma once

#include <vector>

#include "platform/cad/db/ErrorStatus.h"
#include "platform/cad/db/ObjectId.h"
#include "sketchup/ExchangeSession.h"

class AcDbDatabase;
class AcDbLine;

namespace skl {

// Reads UnitsFormat from the hand-off key (low 16 bits); false when missing.
bool readUnitsFormat(ExchangeSession& session);
// Whether a message 0x700 comes from our exchange: the hand-off key still
// holds our file names and window, and the return file exists.
bool handOffIsOurs(const ExchangeSession& session);

// 0 success, 1 failure already shown in a box, -5001 other failure.
int importFromSketchUp(ExchangeSession& session, AcDbDatabase& db);
// 0 or the failing host status.
int placeImportedBlock(ExchangeSession& session, AcDbDatabase& db);

// Erases the lines of the list that lie on a visible edge of a polyface
// mesh of the list (in either direction, within the host's tolerance).
void filterCoincidentLines(const std::vector<AcDbObjectId>& ids);
bool sameLine(const AcDbLine& a, const AcDbLine& b);

Acad::ErrorStatus restoreBlockExtras(AcDbObjectId existingId, AcDbObjectId importedId);
Acad::ErrorStatus copyAttributeDefinitions(AcDbObjectId sourceId, AcDbObjectId targetId);
Acad::ErrorStatus replaceEntities(AcDbObjectId targetId, const std::vector<AcDbObjectId>& ids,
                                  AcDbObjectId importedId);
Acad::ErrorStatus replaceBlockDefinition(AcDbObjectId definitionId, AcDbObjectId importedId);
Acad::ErrorStatus redirectBlockReferences(const std::vector<BlockRename>& renames);
Acad::ErrorStatus applyBlockRenames(const std::vector<BlockRename>& renames);
Acad::ErrorStatus eraseBlockDefinition(AcDbObjectId blockId, bool withReferences);

}  // namespace skl
