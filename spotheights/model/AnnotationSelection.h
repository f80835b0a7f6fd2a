// Selections for the dialog pages that work on existing points: objects
// picked with the module's own prompts, and whether a point name is free.
#pragma once

#include <string>
#include <vector>

#include "platform/cad/db/ObjectId.h"

bool selectPointAnnotations(std::vector<AcDbObjectId>& ids);
class CSlopePoint;

// Whether no point of the current model but `except` shows the name text
// (compare the name a point will show: pointNameFor).
bool isPointNameUnique(std::string name, const CSlopePoint* except = nullptr);
