// The host's layout manager: which layout is active (the model tab
// included), finding a layout by name, making one current and creating a
// new one. Making a layout current sets TILEMODE (1 for the model tab),
// CVPORT (1, the paper-space view, for a paper layout) and CTAB; the block
// of the active paper layout is always named *Paper_Space, as in the host.
#pragma once

#include <string>

#include "platform/cad/db/ErrorStatus.h"
#include "platform/cad/db/ObjectId.h"

class AcDbDatabase;

class AcApLayoutManager {
 public:
  // The active layout of the working drawing; with allowModel the model tab
  // counts (its own name) when TILEMODE is 1.
  Acad::ErrorStatus getActiveLayoutName(std::string& name, bool allowModel);
  // The layout of that name (letter case ignored); null when there is none.
  AcDbObjectId findLayoutNamed(const char* name);
  // The model tab, found by its model-space block (whatever its name).
  AcDbObjectId modelLayoutId();
  // eOk, eInvalidInput for an unknown name.
  Acad::ErrorStatus setCurrentLayout(const char* name);
  Acad::ErrorStatus setCurrentLayoutId(AcDbObjectId layoutId);
  // A paper layout with a paper-space block of its own; eDuplicateKey when
  // the name is taken.
  Acad::ErrorStatus createLayout(const char* name, AcDbObjectId& layoutId, AcDbObjectId& blockId);
  // The page-setup dialog of the layout whose block is given (the active
  // layout when none is): answered by the script (PageSetupDialog.h). 1
  // when it ended with OK, 0 otherwise.
  int pageSetup(AcDbObjectId layoutBlockId = AcDbObjectId(), void* parent = nullptr,
                bool isPageSetupDialog = true);
};

// The host's one layout manager.
AcApLayoutManager* acedLayoutManager();
