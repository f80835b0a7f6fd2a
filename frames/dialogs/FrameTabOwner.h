// What the main frame dialog's tabs ask of the dialog that holds them,
// beyond the frame dialogs' common base: the tabs include this, never the
// main dialog itself.
#pragma once

#include "frames/dialogs/FrameDlgBasis.h"

class COVFrameTabOwner : public COVDlgBasis {
 public:
  using COVDlgBasis::COVDlgBasis;

  // The commands of the main dialog's menu and tool bars; a tab passes on
  // the ones it handles itself.
  enum {
    kCmdEnd = 32820,
    kCmdPlanInsert = 32790,
    kCmdPlanDelete = 32791,
    kCmdButtonRow = 32777,
    kCmdHelp = 32772,
    kCmdPlanTemplatesOpen = 32798,
    kCmdPlanTemplatesSave = 32822,
    kCmdPlanTemplatesSaveAs = 32796,
    kCmdPlanTemplateNew = 32793,
    kCmdPlanTemplateDelete = 32794,
    kCmdMapTemplatesExport = 32779,
    kCmdMapTemplatesImport = 32797,
    kCmdMapInsert = 32787,
    kCmdMapDelete = 32788,
    kCmdMapDeleteAll = 32789,
    kCmdMapAreaPick = 32800,
    kCmdMapAreaSelect = 32815,
    kCmdMapAreaAppend = 32805,
    kCmdMapAreaPosition = 32802,
    kCmdMapAreaCopy = 32811,
    kCmdMapAreaRotate = 32804,
    kCmdMapTemplateSave = 32769,
    kCmdMapTemplateDelete = 32784,
    kCmdMapTemplateDeleteAll = 32785,
    kCmdScaleBar = 32823,
    kCmdZoom = 32818,
  };

  // The caption again: the template's name and whether it is stored.
  virtual void UpdateCaption() = 0;
  virtual void RepaintPreview() = 0;
  // LUNITS as the dialog found it.
  virtual int Lunits() const = 0;
};
