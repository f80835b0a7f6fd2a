// Per-document data: one record (CDocData) per document the module has
// met, holding the document's model and its start point number, in one
// module-wide list that remembers the current record.
#pragma once

#include <cstdint>

#include "spotheights/model/SlopeModel.h"

class AcApDocument;

class CDocData {
 public:
  // Rebuilds the model of the current document from its drawing.
  CDocData();
  // Writes the model back into the drawing and clears it.
  virtual ~CDocData();
  CDocData(const CDocData&) = delete;
  CDocData& operator=(const CDocData&) = delete;

  AcApDocument* document = nullptr;
  CDocData* next = nullptr;
  std::int32_t startPointNumber = 0;
  CSlopeModel model;
};

class CDocDataList {
 public:
  CDocDataList() = default;
  ~CDocDataList() { clear(); }
  CDocDataList(const CDocDataList&) = delete;
  CDocDataList& operator=(const CDocDataList&) = delete;

  CDocData* find(const AcApDocument* document) const;
  void append(CDocData* data);
  void remove(AcApDocument* document);
  void clear();

 private:
  CDocData* head_ = nullptr;
  CDocData* tail_ = nullptr;
};

extern CDocDataList g_docDataList;
extern CDocData* g_currentDocData;

// Finds or makes the record of a document and makes it current.
void getDocData(AcApDocument* document);
