// The document and editor reactors of the system record: they tell the
// kernel's control window about drawing events and hide the monitor window
// when the last drawing goes away. KbxSystem::AttachReactors adds them;
// only the kernel's side calls it.
#pragma once

#include "platform/cad/ed/Documents.h"

class DbDocReactor : public AcApDocManagerReactor {
 public:
  void documentToBeDestroyed(AcApDocument* document) override;
  void documentBecameCurrent(AcApDocument* document) override;
};

class DbEdReactor : public AcEditorReactor {
 public:
  void saveComplete(AcDbDatabase* database, const char* actualName) override;
  void beginClose(AcDbDatabase* database) override;
  void quitWillStart() override;
  // The editor interface's last notification: a drawing is about to open.
  void beginDwgOpen(const char* fileName) override;
};

// 1 while the host runs; the quit notification sets it to 0 for good.
extern int reactorsActive;
