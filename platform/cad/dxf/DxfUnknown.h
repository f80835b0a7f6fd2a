// Objects and entities of classes the database does not know, kept as the
// file gave them, so that a drawing read and written again loses nothing
// and references to them stay valid. An unknown entity takes the common
// entity groups (layer, colour ...) like any entity; what follows them and
// everything of an unknown object is kept as tags, references as ids.
#pragma once

#include <string>

#include "platform/cad/db/Entity.h"
#include "platform/cad/db/Object.h"

namespace ov {

// The CLASSES entry of a class the file defined.
struct DxfClassInfo {
  std::string dxfName;
  std::string cppName;
  std::string appName;
  int proxyFlags = 0;
  int wasProxy = 0;
  bool isEntity = false;
};

// What unknown objects and entities share: the type and class as read and
// the groups kept as they were.
struct DxfKeptData {
  DxfClassInfo cls;    // cls.dxfName is the object's type
  db::TagList groups;  // from the first subclass marker after the common part on
};

class DxfUnknownObject : public AcDbObject {
  OV_DB_DECLARE(DxfUnknownObject)

 public:
  DxfUnknownObject() = default;
  const DxfKeptData& kept() const { return kept_; }
  void setKept(DxfKeptData kept) { kept_ = std::move(kept); }
  void ovVisitReferences(const db::ReferenceVisitor& visit) override;

 private:
  DxfKeptData kept_;
};

class DxfUnknownEntity : public AcDbEntity {
  OV_DB_DECLARE(DxfUnknownEntity)

 public:
  DxfUnknownEntity() = default;
  const DxfKeptData& kept() const { return kept_; }
  void setKept(DxfKeptData kept) { kept_ = std::move(kept); }
  void ovVisitReferences(const db::ReferenceVisitor& visit) override;

 private:
  DxfKeptData kept_;
};

// The kept data of an unknown object or entity, or null for other objects.
const DxfKeptData* dxfKeptData(const AcDbObject& obj);

}  // namespace ov
