/*
 * Thin forwarding to the hosted control: Create binds the window to the slide class id, and each
 * setter writes one numbered property through the generic SetProperty.
 */
#include "platform/cad/ui/Slide.h"

#include "platform/cad/ui/HostFrame.h"
#include "platform/mfc/OleControls.h"

BOOL CSlide::Create(LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CreateControl(ov::cad::kSlideControlClassId, windowName, style, rect, parent, id);
}

void CSlide::SetSlideFile(const std::string& path) { SetProperty(1, path.c_str()); }
void CSlide::SetBackColor(LONG colour) { SetProperty(2, colour); }
void CSlide::SetProperty8(bool value) { SetProperty(8, value); }
