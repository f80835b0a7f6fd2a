// The framework's host reactors. The document-manager reactor activates the
// context of the document each activation notification names; the editor
// and database reactors are registered with the host and do nothing.
#pragma once

#include <memory>

#include "platform/cad/db/Database.h"
#include "platform/cad/ed/Documents.h"

class cDocCntxList;

class CDocReactor : public AcApDocManagerReactor {
 public:
  explicit CDocReactor(cDocCntxList& contexts) : contexts_(contexts) {}
  void documentCreated(AcApDocument* document) override;
  void documentBecameCurrent(AcApDocument* document) override;
  void documentToBeActivated(AcApDocument* document) override;
  void documentToBeDeactivated(AcApDocument* document) override;
  void documentActivated(AcApDocument* document) override;
  void documentToBeDestroyed(AcApDocument*) override {}

 private:
  cDocCntxList& contexts_;
};

class CEdiReactor : public AcEditorReactor {
 public:
  void commandWillStart(const char*) override {}
};

class cDbsReactor : public AcDbDatabaseReactor {
 public:
  void headerSysVarChanged(const AcDbDatabase*, const char*, bool) override {}
};

// The two reactors a module adds at its start and removes at its unload.
class cModuleReactors {
 public:
  cModuleReactors() = default;
  ~cModuleReactors() { Stop(); }
  cModuleReactors(const cModuleReactors&) = delete;
  cModuleReactors& operator=(const cModuleReactors&) = delete;

  // Creates both reactors and adds them to the document manager and the
  // editor; the current document's context is activated at once. False (and
  // nothing added) when a reactor cannot be created: the module then answers
  // its initialise message with an error.
  bool Start(cDocCntxList& contexts);
  // Removes and deletes both reactors.
  void Stop();

 private:
  std::unique_ptr<CDocReactor> docReactor_;
  std::unique_ptr<CEdiReactor> edReactor_;
};
