// The roundabout command: its settings and five layers, the picks the
// dialog loop runs between rounds, and the construction of the concentric
// circles with their solid ring fills.
#pragma once

namespace trf {

class cTrafficDocCntx;

void readRoundAboutSettings(cTrafficDocCntx& context);
void writeRoundAboutSettings(cTrafficDocCntx& context);
void initRoundAboutLayers(cTrafficDocCntx& context);
// The dialog loop (the dialog is RoundAboutDialog's).
void runRoundAboutDialog(cTrafficDocCntx& context);

bool pickRoundAboutCenter(double& x, double& y);
bool pickRoundAboutRadius(double& radius, double x, double y);
// kind 1 main lane, 2 second lane, 3 cycle track.
bool pickRoundAboutWidth(double& width, int kind);
// A circle through three points by the host's CIRCLE command; only a circle
// that command created is read and erased.
bool defineRoundAboutBy3Points(double& x, double& y, double& radius);
// The construction with its keep question; true when kept.
bool drawRoundAbout(cTrafficDocCntx& context);

}  // namespace trf
