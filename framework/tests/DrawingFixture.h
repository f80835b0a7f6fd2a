// A test fixture with a scratch home folder, one new drawing made current
// by the document manager, and access to the settings kept in it.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "framework/tests/TestSupport.h"
#include "platform/base/Transcript.h"
#include "platform/cad/ads/ResBuf.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/Dictionary.h"
#include "platform/cad/ed/Documents.h"

namespace ov::test {

class DrawingFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    transcript().clear();
    document_ = acDocManager->ovNewDocument();
    ASSERT_NE(document_, nullptr);
  }
  void TearDown() override { acDocManager->ovCloseAll(); }

  AcDbDatabase* db() const { return document_->database(); }

  // The Xrecord chain of a section of an entry of the named-object
  // dictionary; nullptr when there is none.
  static ResBufPtr storedSection(AcDbDatabase* db, const std::string& entry, const std::string& section) {
    AcDbDictionary* nod = nullptr;
    if (db->getNamedObjectsDictionary(nod, AcDb::kForRead) != Acad::eOk) return nullptr;
    AcDbObjectId entryId;
    const Acad::ErrorStatus es = nod->getAt(entry.c_str(), entryId);
    nod->close();
    if (es != Acad::eOk) return nullptr;
    AcDbDictionary* dict = nullptr;
    if (acdbOpenObject(dict, entryId, AcDb::kForRead) != Acad::eOk) return nullptr;
    AcDbObjectId recordId;
    const Acad::ErrorStatus found = dict->getAt(section.c_str(), recordId);
    dict->close();
    if (found != Acad::eOk) return nullptr;
    AcDbXrecord* record = nullptr;
    if (acdbOpenObject(record, recordId, AcDb::kForRead) != Acad::eOk) return nullptr;
    resbuf* chain = nullptr;
    record->rbChain(&chain);
    record->close();
    return ResBufPtr(chain);
  }

  static bool hasEntry(AcDbDatabase* db, const std::string& entry) {
    AcDbDictionary* nod = nullptr;
    if (db->getNamedObjectsDictionary(nod, AcDb::kForRead) != Acad::eOk) return false;
    const bool has = nod->has(entry.c_str());
    nod->close();
    return has;
  }

  // Puts an Xrecord with the chain under entry/section (entry made when missing).
  static void storeSection(AcDbDatabase* db, const std::string& entry, const std::string& section,
                           const resbuf* chain) {
    AcDbDictionary* nod = nullptr;
    ASSERT_EQ(db->getNamedObjectsDictionary(nod, AcDb::kForWrite), Acad::eOk);
    AcDbDictionary* dict = nullptr;
    AcDbObject* obj = nullptr;
    if (nod->getAt(entry.c_str(), obj, AcDb::kForWrite) == Acad::eOk) {
      dict = AcDbDictionary::cast(obj);
    } else {
      dict = new AcDbDictionary;
      AcDbObjectId id;
      ASSERT_EQ(nod->setAt(entry.c_str(), dict, id), Acad::eOk);
    }
    nod->close();
    ASSERT_NE(dict, nullptr);
    auto* record = new AcDbXrecord;
    AcDbObjectId id;
    ASSERT_EQ(dict->setAt(section.c_str(), record, id), Acad::eOk);
    ASSERT_EQ(record->setFromRbChain(chain), Acad::eOk);
    record->close();
    dict->close();
  }

  ScratchFolder home_;
  AcApDocument* document_ = nullptr;
};

// A chain of (1 . text) elements, for comparing stored sections.
inline ResBufPtr textChain(std::initializer_list<const char*> texts) {
  ResBufPtr head;
  resbuf* tail = nullptr;
  for (const char* t : texts) {
    resbuf* rb = acutNewRb(1);
    rb->resval.rstring = acutNewString(t);
    if (tail)
      tail->rbnext = rb;
    else
      head.reset(rb);
    tail = rb;
  }
  return head;
}

}  // namespace ov::test
