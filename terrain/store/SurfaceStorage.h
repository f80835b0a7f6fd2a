// Surfaces kept in the drawing. A surface is a definition insert of the
// block DTM_BLK and one entity per point, point number, line and triangle,
// all on the surface's layer and marked with extended data of DTM0001. The
// readers turn those entities into the records on demand, the writers make
// them, and the entity operations erase and move them; the surface list
// holds the drawing's surfaces. This header brings in all of them for the
// commands that use the storage as a whole.
#pragma once

#include "terrain/store/LineReaders.h"
#include "terrain/store/LogReplay.h"
#include "terrain/store/PointReaders.h"
#include "terrain/store/StorageNames.h"
#include "terrain/store/SurfaceEntities.h"
#include "terrain/store/SurfaceList.h"
#include "terrain/store/SurfaceReaders.h"
#include "terrain/store/SurfaceWriters.h"
#include "terrain/store/TriangleReaders.h"
