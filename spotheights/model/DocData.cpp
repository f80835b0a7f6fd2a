/*
 * Keeps one record per document in a singly linked list that owns its records. getDocData looks a
 * document up, makes and appends a record on first sight, and points g_currentDocData at it.
 * Making a record loads the model from the drawing and deleting it writes the model back, so
 * removing a record or clearing the list also changes drawings.
 */
#include "spotheights/model/DocData.h"

#include <string>

#include "platform/cad/ed/Documents.h"
#include "platform/cad/ed/InputPoint.h"
#include "spotheights/model/HeightSnapFilter.h"
#include "spotheights/model/Reactors.h"
#include "spotheights/model/SlopeSettings.h"

CDocDataList g_docDataList;
CDocData* g_currentDocData = nullptr;

CDocData::CDocData() {
  AcApDocument* doc = acDocManager->curDocument();
  if (doc) acDocManager->lockDocument(doc, AcAp::kWrite, nullptr, nullptr, true);
  model.rebuildModel();
  // The drawing's start number, read into the range the settings file's is
  // read into: a drawing edited elsewhere may hold any 32-bit number, and one
  // near its end would name the run's later points with negative numbers.
  const auto fresh = static_cast<std::int32_t>(model.m_points.size()) + 1;
  std::int32_t number = fresh;
  double low = 0, high = 0;
  // A missing number and one out of range both fall back to one past the point count, so 4 points
  // give 5; only the second case is reported.
  if (!g_settings.readDictInt("STARTPOINTNUMBER", number, 1)) {
    number = fresh;
  } else if (!settingInRange("StartingNumber", number, low, high)) {
    reportOutOfRange("STARTPOINTNUMBER", std::to_string(number), fresh);
    number = fresh;
  }
  startPointNumber = number;
  if (doc && doc->inputPointManager()) doc->inputPointManager()->registerPointFilter(&g_heightSnapFilter);
  if (doc) acDocManager->unlockDocument(doc);
}

CDocData::~CDocData() {
  if (document) acDocManager->lockDocument(document, AcAp::kWrite, nullptr, nullptr, true);
  // Reactors are off while the model is written back and cleared, and are attached again
  // afterwards.
  detachReactors(nullptr, false);
  model.writeModelXData();
  // Points are forgotten while the model still lists them, hence before clear().
  for (CSlopePoint* point : model.m_points) forgetPoint(point);
  model.clear();
  // Revoked only when the document's current filter is this module's, so another filter stays in
  // place.
  if (document && document->inputPointManager() &&
      document->inputPointManager()->currentPointFilter() == &g_heightSnapFilter)
    document->inputPointManager()->revokePointFilter();
  attachReactors(nullptr);
  if (document) acDocManager->unlockDocument(document);
}

CDocData* CDocDataList::find(const AcApDocument* document) const {
  for (CDocData* d = head_; d; d = d->next)
    if (d->document == document) return d;
  return nullptr;
}

void CDocDataList::append(CDocData* data) {
  if (tail_)
    tail_->next = data;
  else
    head_ = data;
  tail_ = data;
}

void CDocDataList::remove(AcApDocument* document) {
  if (!document) return;
  CDocData* previous = nullptr;
  for (CDocData* d = head_; d; previous = d, d = d->next) {
    if (d->document != document) continue;
    if (previous)
      previous->next = d->next;
    else
      head_ = d->next;
    // Removing the last record moves the tail back; for a sole record previous is null, which
    // leaves both ends null.
    if (tail_ == d) tail_ = previous;
    if (g_currentDocData == d) g_currentDocData = nullptr;
    delete d;
    return;
  }
}

void CDocDataList::clear() {
  CDocData* d = head_;
  // The list is already empty while the destructors run, so find cannot return a record being
  // deleted.
  head_ = tail_ = nullptr;
  while (d) {
    CDocData* next = d->next;
    delete d;
    d = next;
  }
  g_currentDocData = nullptr;
}

void getDocData(AcApDocument* document) {
  if (!document) return;
  CDocData* data = g_docDataList.find(document);
  if (!data) {
    // The constructor loads the application's current document, so a document met for the first
    // time must be the current one here.
    data = new CDocData;
    data->document = document;
    g_docDataList.append(data);
  }
  g_currentDocData = data;
}
