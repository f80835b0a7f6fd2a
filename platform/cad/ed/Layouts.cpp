/*
 * Finds, creates and switches the drawing's layouts and opens their page setup. A layout is an
 * entry in the layout dictionary tied to a block record that holds its contents, and most of the
 * work is keeping the two in step. Lookups by name or by block share one walk over the dictionary,
 * and a null id means that nothing was found. Switching also brings the TILEMODE, CVPORT and CTAB
 * variables in line with the chosen layout. Objects are opened briefly and closed before the next
 * step needs them.
 */
#include "platform/cad/ed/Layouts.h"

#include <memory>

#include "platform/cad/ads/SysVars.h"
#include "platform/cad/db/BlockTableRecord.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/Dictionary.h"
#include "platform/cad/db/SymbolTables.h"
#include "platform/cad/db/Viewport.h"
#include "platform/cad/ed/HostVars.h"
#include "platform/cad/ed/PageSetupDialog.h"
#include "platform/win/CodePage.h"

namespace {

// Calls visit(id, layout) for each layout of the drawing until it answers true.
template <class Visit>
AcDbObjectId findLayout(Visit visit) {
  AcDbDatabase* db = ov::db::workingDatabase();
  AcDbDictionary* layouts = nullptr;
  if (!db || db->getLayoutDictionary(layouts, AcDb::kForRead) != Acad::eOk) return AcDbObjectId();
  std::unique_ptr<AcDbDictionaryIterator> it(layouts->newIterator());
  layouts->close();
  for (; !it->done(); it->next()) {
    AcDbObject* object = nullptr;
    if (it->getObject(object, AcDb::kForRead) != Acad::eOk) continue;
    AcDbLayout* layout = AcDbLayout::cast(object);
    const bool found = layout && visit(*layout);
    // Closed whether or not it matched, so a visitor must copy what it needs and not keep the
    // layout reference.
    object->close();
    if (found) return it->objectId();
  }
  return AcDbObjectId();
}

std::string layoutName(AcDbObjectId id) {
  AcDbLayout* layout = nullptr;
  // Stays empty when the layout cannot be opened; getActiveLayoutName takes an empty name as not
  // found.
  std::string name;
  if (acdbOpenObject(layout, id, AcDb::kForRead) != Acad::eOk) return name;
  layout->getLayoutName(name);
  layout->close();
  return name;
}

void setShort(const char* name, int value) {
  resbuf rb{};
  rb.restype = RTSHORT;
  rb.resval.rint = static_cast<short>(value);
  ov::currentSysVars().assign(name, &rb);
}

// Renames a block record (the table's index follows the record's name).
void renameBlock(AcDbObjectId id, const std::string& name) {
  AcDbBlockTableRecord* record = nullptr;
  if (acdbOpenObject(record, id, AcDb::kForWrite) != Acad::eOk) return;
  record->setName(name.c_str());
  record->close();
}

// The first free "*Paper_Space<n>" name.
std::string freePaperSpaceName(AcDbDatabase* db) {
  AcDbBlockTable* table = nullptr;
  if (db->getBlockTable(table, AcDb::kForRead) != Acad::eOk) return "*Paper_Space0";
  std::string name;
  for (int n = 0;; ++n) {
    name = "*Paper_Space" + std::to_string(n);
    AcDbObjectId id;
    // Counts up from 0 until a lookup fails: with *Paper_Space0 and *Paper_Space1 taken, the
    // answer is *Paper_Space2.
    if (table->getAt(name.c_str(), id) != Acad::eOk) break;
  }
  table->close();
  return name;
}

// A layout's sheet has the paper-space view as its first viewport (number
// 1); a sheet without any gets one over the drawing's limits.
void ensureSheetViewport(AcDbObjectId blockId) {
  AcDbBlockTableRecord* block = nullptr;
  if (acdbOpenObject(block, blockId, AcDb::kForWrite) != Acad::eOk) return;
  for (AcDbObjectId id : block->ovEntities()) {
    AcDbViewport* vp = nullptr;
    // Opening through a viewport pointer fails for other kinds of entity, which skips them. The
    // first viewport that opens ends the search with the sheet unchanged, so repeated switches do
    // not add more.
    if (acdbOpenObject(vp, id, AcDb::kForRead) != Acad::eOk) continue;
    vp->close();
    block->close();
    return;
  }
  auto* sheet = new AcDbViewport();
  // The centre is half of the 420 by 297 size, so the sheet spans (0,0) to (420,297). A view
  // height equal to the viewport's height shows it at full scale.
  sheet->setCenterPoint(AcGePoint3d(210, 148.5, 0));
  sheet->setWidth(420);
  sheet->setHeight(297);
  sheet->setViewCenter(AcGePoint2d(210, 148.5));
  sheet->setViewHeight(297);
  AcDbObjectId id;
  // Once appended, the viewport belongs to the drawing and is only closed; if the append fails it
  // is still owned here and has to be deleted.
  if (block->appendAcDbEntity(id, sheet) == Acad::eOk)
    sheet->close();
  else
    delete sheet;
  block->close();
}

}  // namespace

Acad::ErrorStatus AcApLayoutManager::getActiveLayoutName(std::string& name, bool allowModel) {
  AcDbDatabase* db = ov::db::workingDatabase();
  if (!db) return Acad::eNoDatabase;
  // With allowModel false this is skipped, and the caller gets the current paper layout even while
  // model space is active.
  if (allowModel && ov::hostvars::integer("TILEMODE", 1) == 1) {
    name = layoutName(modelLayoutId());
    return Acad::eOk;
  }
  name = layoutName(db->ovCurrentLayoutId());
  return name.empty() ? Acad::eKeyNotFound : Acad::eOk;
}

AcDbObjectId AcApLayoutManager::findLayoutNamed(const char* name) {
  const std::string wanted = name ? name : "";
  return findLayout([&](const AcDbLayout& layout) {
    std::string own;
    layout.getLayoutName(own);
    // Letter case is ignored, so "LAYOUT1" finds "Layout1". createLayout relies on this to refuse
    // names that differ only in case.
    return ov::utf8EqualNoCase(own, wanted);
  });
}

AcDbObjectId AcApLayoutManager::modelLayoutId() {
  AcDbDatabase* db = ov::db::workingDatabase();
  if (!db) return AcDbObjectId();
  const AcDbObjectId model = db->modelSpaceId();
  // The model layout is recognised by the block it points to, not by its name.
  return findLayout([&](const AcDbLayout& layout) { return layout.getBlockTableRecordId() == model; });
}

Acad::ErrorStatus AcApLayoutManager::setCurrentLayout(const char* name) {
  // An unknown name gives a null id, which the call below answers with eInvalidInput.
  return setCurrentLayoutId(findLayoutNamed(name));
}

Acad::ErrorStatus AcApLayoutManager::setCurrentLayoutId(AcDbObjectId layoutId) {
  AcDbDatabase* db = ov::db::workingDatabase();
  if (!db || layoutId.isNull()) return Acad::eInvalidInput;
  AcDbLayout* layout = nullptr;
  if (acdbOpenObject(layout, layoutId, AcDb::kForRead) != Acad::eOk) return Acad::eInvalidInput;
  // Block and name are copied out and the layout closed before any record is renamed or variable
  // set.
  const AcDbObjectId block = layout->getBlockTableRecordId();
  std::string name;
  layout->getLayoutName(name);
  layout->close();
  if (block == db->modelSpaceId()) {
    setShort("TILEMODE", 1);
    setShort("CVPORT", 2);
  } else {
    // The active paper layout's block carries the name *Paper_Space.
    const AcDbObjectId paper = db->paperSpaceId();
    // The old block has to give up the name before the new one can take it. If Layout1 holds
    // *Paper_Space and Layout2 holds *Paper_Space0, switching to Layout2 renames the first to
    // *Paper_Space1 and the second to *Paper_Space, which leaves *Paper_Space0 free. Choosing the
    // layout that is already active renames nothing.
    if (paper != block) {
      const std::string spare = freePaperSpaceName(db);
      renameBlock(paper, spare);
      renameBlock(block, "*Paper_Space");
    }
    ensureSheetViewport(block);
    // Set for paper layouts only, so a switch to model space keeps the last paper layout on record
    // for getActiveLayoutName.
    db->ovSetCurrentLayout(layoutId);
    setShort("TILEMODE", 0);
    setShort("CVPORT", 1);
  }
  // Takes the name stored in the layout, so CTAB has its spelling and not the one the caller
  // typed.
  ov::hostvars::setText("CTAB", name);
  return Acad::eOk;
}

Acad::ErrorStatus AcApLayoutManager::createLayout(const char* name, AcDbObjectId& layoutId,
                                                  AcDbObjectId& blockId) {
  AcDbDatabase* db = ov::db::workingDatabase();
  if (!db || !name || !*name) return Acad::eInvalidInput;
  if (!findLayoutNamed(name).isNull()) return Acad::eDuplicateKey;
  AcDbBlockTable* table = nullptr;
  if (db->getBlockTable(table, AcDb::kForWrite) != Acad::eOk) return Acad::eNotOpenForWrite;
  auto* block = new AcDbBlockTableRecord();
  block->setName(freePaperSpaceName(db).c_str());
  const Acad::ErrorStatus added = table->add(blockId, block);
  table->close();
  // A record the table refused is still owned here, so it is deleted; after a successful add it is
  // only closed.
  if (added != Acad::eOk) {
    delete block;
    return added;
  }
  block->close();

  AcDbDictionary* layouts = nullptr;
  if (db->getLayoutDictionary(layouts, AcDb::kForWrite) != Acad::eOk) return Acad::eNotOpenForWrite;
  // The new tab goes last: with three layouts stored, numbered from 0, it gets order 3.
  int tab = 0;
  {
    std::unique_ptr<AcDbDictionaryIterator> it(layouts->newIterator());
    for (; !it->done(); it->next()) ++tab;
  }
  auto* layout = new AcDbLayout();
  layout->setLayoutName(name);
  layout->setTabOrder(tab);
  layout->setBlockTableRecordId(blockId);
  // On success the dictionary owns the layout and layoutId is filled in; on failure the layout is
  // deleted here.
  const Acad::ErrorStatus stored = layouts->setAt(name, layout, layoutId);
  layouts->close();
  if (stored != Acad::eOk) {
    delete layout;
    return stored;
  }
  layout->close();
  AcDbBlockTableRecord* record = nullptr;
  if (acdbOpenObject(record, blockId, AcDb::kForWrite) == Acad::eOk) {
    // The link back from block to layout can only be made now, as the layout has no id until it is
    // stored. pageSetup follows this link when it is given a block.
    record->setLayoutId(layoutId);
    record->close();
  }
  return Acad::eOk;
}

AcApLayoutManager* acedLayoutManager() {
  // One manager shared by all callers, built on the first call; they must not delete it.
  static AcApLayoutManager manager;
  return &manager;
}

// A null block id means the active layout, model space included. The answer is 1 only when the
// dialog's run() reports success; a layout that cannot be found gives 0, the same as a dialog that
// does not.
int AcApLayoutManager::pageSetup(AcDbObjectId layoutBlockId, void*, bool) {
  AcDbObjectId layoutId;
  if (!layoutBlockId.isNull()) {
    AcDbBlockTableRecord* block = nullptr;
    if (acdbOpenObject(block, layoutBlockId, AcDb::kForRead) != Acad::eOk) return 0;
    layoutId = block->getLayoutId();
    block->close();
  } else {
    std::string name;
    if (getActiveLayoutName(name, true) != Acad::eOk) return 0;
    layoutId = findLayoutNamed(name.c_str());
  }
  if (layoutId.isNull()) return 0;
  ov::PageSetupDialog dialog(layoutId, layoutName(layoutId));
  return dialog.run() ? 1 : 0;
}
