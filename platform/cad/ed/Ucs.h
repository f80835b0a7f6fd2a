// The current user coordinate system as the host hands it to programs: a
// matrix whose columns are the x, y and z axes and the origin (in world
// coordinates). Setting it updates UCSORG, UCSXDIR and UCSYDIR and keeps
// the one before, which acedRestorePreviousUCS brings back (one step per
// setting, per document's variable table).
#pragma once

#include "platform/cad/db/ErrorStatus.h"
#include "platform/cad/ge/Matrix3d.h"

Acad::ErrorStatus acedGetCurrentUCS(AcGeMatrix3d& ucs);
// eInvalidInput for axes that are not perpendicular unit-length directions.
Acad::ErrorStatus acedSetCurrentUCS(const AcGeMatrix3d& ucs);
// eNotApplicable when no earlier system is kept.
Acad::ErrorStatus acedRestorePreviousUCS();
