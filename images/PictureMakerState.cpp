/*
 * Picks the resource handle for host dialogs, the kept one going first.
 */
#include "images/PictureMakerState.h"

#include "platform/mfc/Resources.h"

namespace ov::images {

HINSTANCE PictureMakerState::hostResources() const {
  return keptHostResources ? keptHostResources : AfxGetResourceHandle();
}

}  // namespace ov::images
