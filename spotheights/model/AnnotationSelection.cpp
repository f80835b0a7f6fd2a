/*
 * Turns a user's pick into object ids and tests a point name against the current model. The pick
 * goes through an ADS selection set, which is copied entry by entry into the caller's vector and
 * then freed.
 */
#include "spotheights/model/AnnotationSelection.h"

#include "platform/cad/ads/EntityList.h"
#include "platform/cad/ads/SelectionSet.h"
#include "platform/cad/ed/Output.h"
#include "platform/cad/ed/Selection.h"
#include "spotheights/model/SlopeModel.h"
#include "spotheights/model/SlopePoint.h"
#include "spotheights/model/Texts.h"

bool selectPointAnnotations(std::vector<AcDbObjectId>& ids) {
  const std::string select = "\n" + moduleText("EDIT", "PickPtAnntSelect_objects ", "Select objects:");
  const std::string remove = "\n" + moduleText("EDIT", "PickPtAnntRemove_objects ", "Remove objects:");
  const std::string invalid =
      "\n" + moduleText("EDIT", "PickPtAnntInvalid_selection  ", "Invalid selection set.");
  // The ":$" option makes acedSSGet take this pair as its prompts, the first for selecting and the
  // second for removing.
  const char* prompts[2] = {select.c_str(), remove.c_str()};
  ads_name set = {0, 0};
  if (acedSSGet("_:$", prompts, nullptr, nullptr, set) != RTNORM) {
    acutPrintf("%s", invalid.c_str());
    return false;
  }
  std::int32_t length = 0;
  bool ok = acedSSLength(set, &length) == RTNORM;
  // The first entry that fails ends the loop; ids gathered before it stay in the vector, so use
  // them only on true.
  for (std::int32_t i = 0; ok && i < length; ++i) {
    ads_name entity = {0, 0};
    AcDbObjectId id;
    ok = acedSSName(set, i, entity) == RTNORM && acdbGetObjectId(id, entity) == Acad::eOk;
    if (ok) ids.push_back(id);
  }
  if (!ok) acutPrintf("%s", invalid.c_str());
  acedSSFree(set);
  return ok;
}

bool isPointNameUnique(std::string name, const CSlopePoint* except) {
  // With no current model there is nothing to clash with, so any name is free.
  const CSlopeModel* model = currentModel();
  if (!model) return true;
  for (const CSlopePoint* point : model->m_points)
    if (point != except && point->annotationText(1, false) == name) return false;
  return true;
}
