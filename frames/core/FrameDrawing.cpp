/*
 * Looks up the drawing layer of a layer key, gives new entities their layer and colour, and holds
 * the one service object shared by its callers.
 */
#include "frames/core/FrameDrawing.h"

#include "frames/core/FrameGeometry.h"
#include "framework/LayerDesc.h"
#include "framework/OvInvoce.h"
#include "platform/cad/db/Color.h"
#include "platform/cad/db/Entity.h"

std::string resolveFrameLayer(const std::string& layerKey) {
  if (layerKey.empty()) return {};
  cLayerDesc layer;
  if (!layer.InitByKey(layerKey, "OVAX_VERODUDUVU", true)) return {};
  // A resolved layer without a name is known by its key.
  return layer.LayerName().empty() ? layer.LayerKey() : layer.LayerName();
}

void applyFrameLayerAndColor(AcDbEntity* entity, const std::string& layer, const CColorData& color) {
  if (!layer.empty()) entity->setLayer(layer.c_str());
  AcCmColor value;
  color.ToAcCmColor(value);
  entity->setColor(value);
}

cOvInvoce& frameInvoce() {
  static cOvInvoce invoce;
  return invoce;
}
