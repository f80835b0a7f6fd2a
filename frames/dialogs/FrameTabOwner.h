// What the main frame dialog's tabs ask of the dialog that holds them,
// beyond the frame dialogs' common base: the tabs include this, never the
// main dialog itself.
#pragma once

#include "frames/dialogs/FrameDlgBasis.h"
#include "frames/dialogs/FrameResources.h"

class COVFrameTabOwner : public COVDlgBasis {
 public:
  using COVDlgBasis::COVDlgBasis;

  // The caption again: the template's name and whether it is stored.
  virtual void UpdateCaption() = 0;
  virtual void RepaintPreview() = 0;
  // LUNITS as the dialog found it.
  virtual int Lunits() const = 0;
};
