// Sight triangles at a junction: the command's settings and five layers,
// the temporary red road-edge line, the picks of the cars and the road
// edge, and the construction of the approach and arrival areas with their
// hatches, fills and car symbols.
#pragma once

namespace trf {

class cTrafficDocCntx;

void readViewAreaSettings(cTrafficDocCntx& context);
void writeViewAreaSettings(cTrafficDocCntx& context);
void initViewAreaLayers(cTrafficDocCntx& context);

// The road edge from two points; true when both were given.
bool pickRoadEdge(cTrafficDocCntx& context, const char* prompt1, const char* prompt2);
// The left, right and side-street car, then the road edge; the first step
// that fails ends it.
bool pickCarsAndEdge(cTrafficDocCntx& context, const char* leftPrompt, const char* rightPrompt,
                     const char* sidePrompt, const char* edgeTitle, const char* edgePrompt1,
                     const char* edgePrompt2);
void createRoadEdgeLine(cTrafficDocCntx& context);
void showRoadEdge(cTrafficDocCntx& context, bool show);
void eraseRoadEdge(cTrafficDocCntx& context);
// The construction with its keep question; true when kept.
bool constructSightAreas(cTrafficDocCntx& context, bool preview);
// The dialog loop (the dialog is ViewAreaDialog's).
void runViewAreaDialog(cTrafficDocCntx& context);

}  // namespace trf
