/*
 * Turns host notifications into a message posted to the control window or a hidden monitor window.
 * The handlers work through helpers that do nothing while pKbxSystem or the window is null. Once
 * quitWillStart clears reactorsActive, documentBecameCurrent stays silent and
 * documentToBeDestroyed drops its last-drawing test; the other editor handlers do not consult the
 * flag.
 */
#include "tabledriver/store/Reactors.h"

#include "platform/cad/db/RxDictionary.h"
#include "platform/mfc/Window.h"
#include "platform/win/Window.h"
#include "tabledriver/store/KbxSystem.h"

int reactorsActive = 1;

namespace {

constexpr WPARAM kDrawingEvent = 1;
constexpr WPARAM kDrawingOpening = 2;

// Notifications must never throw back into the host.
template <typename Body>
void swallowing(Body&& body) {
  try {
    body();
  } catch (...) {
  }
}

AcApDocManager* documentManager() { return acDocManager; }

void hideMonitor() {
  if (pKbxSystem && pKbxSystem->pMonitor) pKbxSystem->pMonitor->ShowWindow(SW_HIDE);
}

void postToControl(UINT KbxSystemHead::*message, WPARAM wParam) {
  // Posted rather than sent, so the handler returns to the host without waiting for the control
  // window.
  if (pKbxSystem && pKbxSystem->controlWnd)
    PostMessage(pKbxSystem->controlWnd, pKbxSystem->*message, wParam, 0);
}

AcEditor* registeredEditor() { return AcEditor::cast(acrxSysRegistry()->at("AcEditor")); }

}  // namespace

void DbDocReactor::documentToBeDestroyed(AcApDocument* document) {
  swallowing([&] {
    if (!document) return;
    AcApDocManager* manager = documentManager();
    // A count of 1 is taken to be the closing drawing itself; with two open, the monitor stays.
    if (!manager || (reactorsActive && manager->documentCount() <= 1)) hideMonitor();
  });
}

void DbDocReactor::documentBecameCurrent(AcApDocument* document) {
  swallowing([&] {
    AcApDocManager* manager = documentManager();
    if (!document || !manager || !reactorsActive) return;
    // A document with an empty file name is not announced.
    if (manager->documentCount() >= 1 && *document->fileName())
      postToControl(&KbxSystemHead::docReactorMessage, kDrawingEvent);
  });
}

void DbEdReactor::saveComplete(AcDbDatabase* database, const char* actualName) {
  swallowing([&] {
    if (!database || !documentManager()) return;
    CString name = actualName ? actualName : "";
    name.MakeUpper();
    if (name.Find(".SV$") >= 0) return;  // an automatic save
    // Saving under the recorded path, case ignored, posts nothing; only a save under another name
    // reaches the control window.
    if (pKbxSystem && name.CompareNoCase(pKbxSystem->drawingPath) == 0) return;
    postToControl(&KbxSystemHead::edReactorMessage, kDrawingEvent);
  });
}

void DbEdReactor::beginClose(AcDbDatabase* database) {
  swallowing([&] {
    AcApDocManager* manager = documentManager();
    if (database && manager && manager->documentCount() <= 1) hideMonitor();
  });
}

void DbEdReactor::quitWillStart() {
  swallowing([&] {
    if (documentManager()) reactorsActive = 0;
  });
}

void DbEdReactor::beginDwgOpen(const char*) {
  swallowing([&] {
    if (documentManager()) postToControl(&KbxSystemHead::edReactorMessage, kDrawingOpening);
  });
}

void KbxSystem::AttachReactors() {
  swallowing([&] {
    AcApDocManager* manager = documentManager();
    AcEditor* editor = registeredEditor();
    if (!manager || !editor) return;
    // The null tests make a repeated call harmless: a reactor already held is not registered
    // twice.
    if (!pDocReactor) {
      pDocReactor = new DbDocReactor;
      manager->addReactor(pDocReactor);
    }
    if (!pEdReactor) {
      pEdReactor = new DbEdReactor;
      editor->addReactor(pEdReactor);
    }
  });
}

void KbxSystem::DetachReactors() {
  swallowing([&] {
    if (pEdReactor) {
      // Removal comes before the delete, so the host holds no pointer to a freed reactor; nulling
      // the pointer lets AttachReactors start again.
      if (AcEditor* editor = registeredEditor()) editor->removeReactor(pEdReactor);
      delete pEdReactor;
      pEdReactor = nullptr;
    }
    if (pDocReactor) {
      if (AcApDocManager* manager = documentManager()) manager->removeReactor(pDocReactor);
      delete pDocReactor;
      pDocReactor = nullptr;
    }
  });
}
