// Ties a document's system-variable table to its drawing: variables of
// drawing scope that the drawing header holds are read from and written to
// the header, and CLAYER, CELTYPE and TEXTSTYLE name the header's current
// records (a name that no record has is refused).
#pragma once

class AcDbDatabase;

namespace ov {

class SysVarTable;

void bindDrawingVars(SysVarTable& vars, AcDbDatabase& db);

}  // namespace ov
