// Small helpers every frame builder uses: the drawing layer of a layer key
// (resolved under the module key OVAX_VERODUDUVU, created when missing) and
// layer and colour of a new entity.
#pragma once

#include <string>

class AcDbEntity;
class CColorData;
class cOvInvoce;

// Empty when the key does not resolve: the entity stays on the current layer.
std::string resolveFrameLayer(const std::string& layerKey);
// The layer when not empty, and the colour of the record.
void applyFrameLayerAndColor(AcDbEntity* entity, const std::string& layer, const CColorData& color);

// The module's framework service object: its current group collects what
// the builders append while a map is made.
cOvInvoce& frameInvoce();
