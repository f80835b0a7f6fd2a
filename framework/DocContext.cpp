#include "framework/DocContext.h"

#include <new>

#include "framework/MsgBox.h"
#include "framework/MsgTexts.h"
#include "framework/PathHelpers.h"
#include "framework/Reactors.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/ed/Documents.h"
#include "platform/cad/ed/Output.h"

cDocCntx::cDocCntx() = default;

void cDocCntx::attachDatabaseReactor(AcDbDatabase* db) {
  if (!db || dbReactor_) return;
  dbReactor_ = std::make_unique<cDbsReactor>();
  db->addReactor(dbReactor_.get());
  reactorDatabase_ = db->ovSerial();
}

cDocCntx::~cDocCntx() {
  // The drawing may have been closed long before the module unloads.
  if (AcDbDatabase* db = ov::db::databaseBySerial(reactorDatabase_); db && dbReactor_) {
    db->removeReactor(dbReactor_.get());
  }
}

void cDocCntx::refreshPaths() {
  const char* name = document_ ? document_->fileName() : nullptr;
  if (!name || !*name) return;
  drawingPath_ = name;
  drawingPathNoExt_ = pathWithoutExt(drawingPath_);
  drawingFileName_ = fileNameExt(drawingPath_);
  if (driveDir(drawingPath_).empty()) drawingPathNoExt_ = cwdPath(drawingPathNoExt_);
  drawingTitle_ = pathWithoutExt(drawingFileName_);
}

cDocCntxList::cDocCntxList(Factory factory) : factory_(std::move(factory)) {}

cDocCntxList::~cDocCntxList() { Clear(); }

cDocCntx* cDocCntxList::Find(const AcApDocument* document) const {
  // A drawing opened after another closed may get its address: the drawing's
  // serial tells them apart, so a new drawing never takes a closed one's context.
  const AcDbDatabase* db = document ? document->database() : nullptr;
  const std::int64_t serial = db ? db->ovSerial() : 0;
  for (const auto& context : contexts_) {
    if (context->document_ == document && context->reactorDatabase_ == serial) return context.get();
  }
  return nullptr;
}

cDocCntx* cDocCntxList::Activate(AcApDocument* document) {
  if (!document) {
    const std::string& text = msgTexts().Text(msgkey::TxNoDrawingDocument);
    acutPrintf("%s\n", text.c_str());
    msgBoxInfo(text);
    return current_;
  }
  cDocCntx* context = Find(document);
  if (!context) {
    std::unique_ptr<cDocCntx> made;
    try {
      made = factory_ ? factory_() : std::make_unique<cDocCntx>();
    } catch (const std::bad_alloc&) {
      made.reset();
    }
    if (!made) {
      const std::string& text = msgTexts().Text(msgkey::EtMemoryShortage);
      acutPrintf("%s\n", text.c_str());
      msgBoxError(text);
      return current_;
    }
    made->document_ = document;
    made->attachDatabaseReactor(document->database());
    made->id_ = count_ * 10 + 1;
    ++count_;
    context = made.get();
    contexts_.push_back(std::move(made));
  }
  current_ = context;
  context->refreshPaths();
  return current_;
}

void cDocCntxList::Clear() {
  current_ = nullptr;
  contexts_.clear();
}

// ---- reactors -----------------------------------------------------------------

void CDocReactor::documentCreated(AcApDocument* document) { contexts_.Activate(document); }
void CDocReactor::documentBecameCurrent(AcApDocument* document) { contexts_.Activate(document); }
void CDocReactor::documentToBeActivated(AcApDocument* document) { contexts_.Activate(document); }
void CDocReactor::documentToBeDeactivated(AcApDocument* document) { contexts_.Activate(document); }
void CDocReactor::documentActivated(AcApDocument* document) { contexts_.Activate(document); }

bool cModuleReactors::Start(cDocCntxList& contexts) {
  Stop();
  try {
    docReactor_ = std::make_unique<CDocReactor>(contexts);
    edReactor_ = std::make_unique<CEdiReactor>();
  } catch (const std::bad_alloc&) {
    docReactor_.reset();
    edReactor_.reset();
    return false;
  }
  acDocManager->addReactor(docReactor_.get());
  acedEditor->addReactor(edReactor_.get());
  if (AcApDocument* current = acDocManager->curDocument()) docReactor_->documentBecameCurrent(current);
  return true;
}

void cModuleReactors::Stop() {
  if (docReactor_) acDocManager->removeReactor(docReactor_.get());
  if (edReactor_) acedEditor->removeReactor(edReactor_.get());
  docReactor_.reset();
  edReactor_.reset();
}
