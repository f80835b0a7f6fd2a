// The traffic module's per-document context: what the eight commands keep
// for one drawing between two invocations. Each command's state is a group
// of its own; the command code works on the group through the context the
// framework has made current.
#pragma once

#include <vector>

#include "framework/DocContext.h"
#include "platform/cad/db/ObjectId.h"
#include "traffic/CommandStates.h"
#include "traffic/TrafficContext.h"

namespace trf {

class cTrafficDocCntx : public cDocCntx {
 public:
  cTrafficDocCntx();

  // Opens the settings store on the command's settings file (section
  // "Settings", mirrored in the drawing under "Ovax_" + the file's title).
  // Without a settings path neither a file nor the drawing is read or
  // written: the command runs on its defaults.
  void OpenCommandSettings(Command command);

  // The one list of object ids the bus-bay, connection, stationing and
  // compound-curve dialog loops set up and empty.
  std::vector<AcDbObjectId> sharedIds;

  ViewAreaState viewArea;
  BusBayState busBay;
  ElCurveState elCurve;
  RoundAboutState roundAbout;
  CircleConState circleCon;
  DeployState deploy;
  CrossSectionState crossSection;
};

// The context of the current drawing; nullptr before a document event.
cTrafficDocCntx* currentContext();
// The module's list of document contexts.
cDocCntxList& documentContexts();

}  // namespace trf
