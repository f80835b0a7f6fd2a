// The standard cross-section command: its settings, its eight layers, the
// widths exchanged with the catalogue, the strip construction along the
// picked axis and the insertion of the road type's section block.
#pragma once

#include <vector>

#include "platform/cad/db/ObjectId.h"

namespace trf {

class cTrafficDocCntx;

void readCrossSectionSettings(cTrafficDocCntx& context);
void writeCrossSectionSettings(cTrafficDocCntx& context);
void initCrossSectionLayers(cTrafficDocCntx& context);
// The dialog loop (the dialog is CrossSectionDialog's).
void runCrossSectionDialog(cTrafficDocCntx& context);

// The selected road type's slide, or the module's no-preview slide.
void resolveCrossSectionSlide(cTrafficDocCntx& context);
// The nine widths and the outer counts from the catalogue.
void loadCrossSectionWidths(cTrafficDocCntx& context);
// The nine widths into the catalogue's strips.
void storeCrossSectionWidths(cTrafficDocCntx& context);
// Offsets of the kept axis for every strip, cross lines, hatches, the keep
// question. False when nothing was drawn or the user answered No.
bool drawCrossSectionStrips(cTrafficDocCntx& context);
// The road type's section block at a picked point with the widths as
// attribute answers.
void insertCrossSectionBlock(cTrafficDocCntx& context);

// Makes the layer of a strip kind (1 to 6) current; its id, or the null id
// for another kind.
AcDbObjectId setStripLayer(cTrafficDocCntx& context, int kind);

}  // namespace trf
