// Operations on whole drawings and block definitions that the export and
// the import share: scaling about the origin, the named blocks, free names.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/cad/db/ErrorStatus.h"
#include "platform/cad/db/ObjectId.h"

class AcDbDatabase;
class AcDbBlockTableRecord;

namespace skl {

// Scales every entity of every block record about the origin; each record
// once, references by their insertion point only (their blocks are scaled).
void scaleDatabase(AcDbDatabase& db, double factor);
// The names of the block definitions not beginning with "*", in table order.
std::vector<std::string> listNamedBlocks(AcDbDatabase& db);
// The name, or "%s$%d" with the first free number from 1.
std::string uniqueBlockName(AcDbDatabase& db, const std::string& name);
// eOk and whether model space holds an entity.
Acad::ErrorStatus modelSpaceHasEntities(AcDbDatabase& db, bool& has);
// The host's conversion factor between two drawing-units codes; nullopt
// when the host refuses the pair of names.
std::optional<double> unitConversion(int fromUnits, int toUnits);
// The same, 1.0 when the host refuses the pair.
double unitFactor(int fromUnits, int toUnits);
// The block table records in table order (model space, paper spaces, blocks).
std::vector<AcDbObjectId> blockRecordIds(AcDbDatabase& db);
// The entity ids of a block record.
std::vector<AcDbObjectId> entityIdsOf(AcDbObjectId recordId);

}  // namespace skl
