/*
 * Keeps the chosen block's name and path in step with the path edit, the slide and the standard
 * check box. A click on the slide, or clearing the check box, leads to chooseBlock, which reads
 * the library drawing into a side database, takes its attribute offsets and inserts it if the
 * drawing lacks that name. Checking the box only resets the fields and controls. init must run
 * first, as it creates the slide and stores the control ids used later.
 */
#include "spotheights/dialogs/PointBlockGroup.h"

#include <memory>
#include <string>

#include "platform/cad/db/Database.h"
#include "platform/cad/db/SymbolTables.h"
#include "platform/mfc/ControlEvents.h"
#include "platform/mfc/ControlMessages.h"
#include "platform/mfc/OleControls.h"
#include "spotheights/model/DrawingHelpers.h"
#include "spotheights/model/PathHelpers.h"
#include "spotheights/model/SlopeSettings.h"

namespace {

constexpr int kSlideEvent = 2;

// The offsets of the block's "height" and "name" attribute definitions,
// taken for the block the group serves.
void takeAttributeOffsets(AcDbDatabase* side, int standardCheckId) {
  AttDefLayout height, name;
  // A block without a readable layout leaves the stored offsets as they were.
  if (!readBlockAttDefLayout(side, height, name)) return;
  const bool variable = standardCheckId == CPointBlockGroup::kVariableStandardCheck;
  Offset2d& heightOffset = variable ? g_settings.pointBlockHeightOffset : g_settings.fixedBlockHeightOffset;
  Offset2d& nameOffset = variable ? g_settings.pointBlockNameOffset : g_settings.fixedBlockNameOffset;
  heightOffset = {height.position.x, height.position.y};
  nameOffset = {name.position.x, name.position.y};
}

bool drawingHasBlock(AcDbDatabase* db, const std::string& name) {
  AcDbBlockTable* table = nullptr;
  if (db->getBlockTable(table, AcDb::kForRead) != Acad::eOk || !table) return false;
  const bool has = table->has(name.c_str());
  // Closed before returning, since an insert that follows must be able to open the block table for
  // writing.
  table->close();
  return has;
}

}  // namespace

void CPointBlockGroup::showSlide(const std::string& file) {
  try {
    slide.SetSlideFile(file);
  } catch (const COleDispatchException&) {
    // The preview shows what it can; the choice stands.
  }
}

void CPointBlockGroup::init(const std::string& path, const std::string& name, int editId, int checkId) {
  slide.Create("", WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(8, 15, 80, 80), this, kSlideId);
  // Without a block file there is no slide to show: the preview stays blank
  // as for the standard block, rather than looking for a file named ".SLD".
  showSlide(path.empty() ? std::string() : path + ".SLD");
  pathEditId = editId;
  if (CWnd* d = dialog()) d->SetDlgItemText(pathEditId, (path.empty() ? name : path).c_str());
  blockPath = path;
  blockName = name;
  chooserName = name;
  standardCheckId = checkId;
  if (blockName == kStandardPointBlock)
    if (CWnd* d = dialog()) d->CheckDlgButton(standardCheckId, BST_CHECKED);
  try {
    slide.SetProperty8(false);
  } catch (const COleDispatchException&) {
  }
}

void CPointBlockGroup::chooseBlock() {
  const std::string settingsFile = g_settings.userIniFolder + "FM_3Dfall.ini";
  // The chooser gets a copy, so a cancelled choice cannot alter chooserName.
  std::string file, second = chooserName;
  if (!lispRunZibo(settingsFile.c_str(), "", "OVAX_3Dfall", file, second)) return;
  // The chooser's result is used as a path without extension: "lib\P1" gives the block name "P1"
  // and is read from "lib\P1.dwg".
  std::string name = file;
  stripPath(name);
  removeExtension(name);
  AcDbDatabase* db = workingDatabase();
  if (!db) return;
  // Built without the default drawing contents, as readDwgFile needs an empty database to fill.
  auto side = std::make_unique<AcDbDatabase>(false, true);
  if (side->readDwgFile((file + ".dwg").c_str(), 0, false, nullptr) != Acad::eOk) return;
  takeAttributeOffsets(side.get(), standardCheckId);
  // The drawing's own definition of that name wins.
  if (!drawingHasBlock(db, name)) {
    AcDbObjectId inserted;
    if (db->insert(inserted, name.c_str(), side.get(), true) != Acad::eOk) return;
  }
  side.reset();
  // The group's own fields change only from here on, once the drawing holds a block of that name.
  blockPath = file;
  blockName = name;
  chooserName = name;
  CWnd* d = dialog();
  if (!d) return;
  d->SetDlgItemText(pathEditId, blockPath.c_str());
  showSlide(file + ".sld");
  if (d->IsDlgButtonChecked(standardCheckId) == BST_CHECKED)
    d->CheckDlgButton(standardCheckId, BST_UNCHECKED);
}

void CPointBlockGroup::onStandardSwitch() {
  CWnd* d = dialog();
  if (!d) return;
  if (d->IsDlgButtonChecked(standardCheckId) == BST_CHECKED) {
    // chooserName is left alone, so clearing the box later opens the chooser with the last library
    // name.
    blockName = kStandardPointBlock;
    blockPath.clear();
    d->SetDlgItemText(pathEditId, blockName.c_str());
    showSlide("");
    return;
  }
  chooseBlock();
  // A cancelled choice from the standard block checks the box again.
  d->CheckDlgButton(standardCheckId, blockName == kStandardPointBlock ? BST_CHECKED : BST_UNCHECKED);
}

BOOL CPointBlockGroup::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) {
  // The slide is a child of this group, so its events arrive here. The code is tested before the
  // cast because extra points to an AFX_EVENT only for CN_EVENT.
  if (code == CN_EVENT && id == kSlideId && extra &&
      static_cast<AFX_EVENT*>(extra)->m_dispid == kSlideEvent) {
    chooseBlock();
    return TRUE;
  }
  return CStatic::OnCmdMsg(id, code, extra, handlerInfo);
}
