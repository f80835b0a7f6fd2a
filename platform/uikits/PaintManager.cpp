/*
 * Makes the plain and bold fonts together on the first request and keeps them, whatever font the
 * grid's window gets later.
 */
#include "platform/uikits/PaintManager.h"

#include "platform/uikits/PropertyGrid.h"

void CXTPPropertyGridPaintManager::makeFonts() {
  if (normalFont_.m_hObject) return;
  LOGFONT face{};
  CFont* gridFont = grid_ && grid_->m_hWnd ? grid_->GetFont() : nullptr;
  HGDIOBJ source = gridFont && gridFont->m_hObject ? gridFont->m_hObject : GetStockObject(DEFAULT_GUI_FONT);
  ::GetObject(source, sizeof face, &face);
  // The weight is set here too, because the source face may itself be bold.
  face.lfWeight = FW_NORMAL;
  normalFont_.CreateFontIndirect(&face);
  face.lfWeight = FW_BOLD;
  boldFont_.CreateFontIndirect(&face);
}

CFont* CXTPPropertyGridPaintManager::GetNormalFont() {
  makeFonts();
  return &normalFont_;
}

CFont* CXTPPropertyGridPaintManager::GetBoldFont() {
  makeFonts();
  return &boldFont_;
}
