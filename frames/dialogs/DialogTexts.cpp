/*
 * Turns frameText results into the CString that dialog controls take.
 */
#include "frames/dialogs/DialogTexts.h"

#include "frames/core/FrameTexts.h"

CString dialogText(const char* key) { return CString(frameText(key)); }
