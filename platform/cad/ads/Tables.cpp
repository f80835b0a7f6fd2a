// Symbol tables through entity lists: acdbTblSearch, acdbTblNext,
// acdbTblObjName and acdbRegApp. Table lists have the classic table form
// the host gives: (0 . type) (2 . name) (70 . flags) and the record's own
// groups below 100, without handles, subclass markers or references; a
// BLOCK list ends with (-2 . first entity of the definition).
#include <map>

#include "platform/cad/ads/EntityList.h"
#include "platform/cad/db/BlockTableRecord.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/EntityName.h"
#include "platform/cad/db/FieldTable.h"
#include "platform/cad/db/ObjectPeek.h"
#include "platform/cad/db/SymbolTables.h"
#include "platform/win/CodePage.h"

using ov::db::Tag;
using ov::db::TagKind;
using ov::db::TagList;

namespace {

AcDbObjectId tableId(AcDbDatabase* db, const char* name) {
  if (!db || !name) return {};
  const std::string n = ov::utf8Upper(name);
  if (n == "LAYER") return db->layerTableId();
  if (n == "LTYPE") return db->linetypeTableId();
  if (n == "STYLE") return db->textStyleTableId();
  if (n == "BLOCK") return db->blockTableId();
  if (n == "APPID") return db->regAppTableId();
  if (n == "UCS") return db->UCSTableId();
  if (n == "VIEW") return db->viewTableId();
  if (n == "VPORT") return db->viewportTableId();
  if (n == "DIMSTYLE") return db->dimStyleTableId();
  return {};
}

// The record in the table form.
resbuf* tableList(const std::string& tableName, AcDbObjectId recordId) {
  auto* record = ov::db::peek<AcDbSymbolTableRecord>(recordId);
  if (!record) return nullptr;
  ov::db::FieldContext ctx;
  ctx.database = recordId.database();
  ctx.target = ov::db::TagTarget::List;
  TagList body;
  const AcDbObject* source = record;
  auto* btr = AcDbBlockTableRecord::cast(record);
  if (btr) source = ov::db::peek<AcDbObject>(btr->ovBlockBeginId());
  if (source) ov::db::tableFor(*source)->write(*source, ctx, body);
  TagList out{Tag::string(0, ov::utf8Upper(tableName))};
  bool inOwnPart = btr == nullptr;
  for (const Tag& t : body) {
    if (t.code == 100) {
      // A block's list starts at the BLOCK marker's own groups.
      if (btr) inOwnPart = t.text == "AcDbBlockBegin";
      continue;
    }
    // The table form keeps the classic groups only.
    if (!inOwnPart || t.kind == TagKind::Ref || (t.code == 3 && btr) || t.code >= 100) continue;
    out.push_back(t);
  }
  if (btr) {
    for (AcDbObjectId id : btr->ovEntities()) {
      if (id.isErased()) continue;
      out.push_back(Tag::ref(-2, id));
      break;
    }
  }
  return ov::db::tagsToResbuf(out);
}

// Where acdbTblNext continues, per database and table.
std::map<std::pair<std::int64_t, std::string>, long>& tableCursors() {
  static std::map<std::pair<std::int64_t, std::string>, long> c;
  return c;
}

long& cursorOf(AcDbDatabase* db, const char* table) {
  return tableCursors()[{db->ovSerial(), ov::utf8Upper(table)}];
}

}  // namespace

resbuf* acdbTblSearch(const char* tblname, const char* sym, int setnext) {
  AcDbDatabase* db = ov::db::workingDatabase();
  const AcDbObjectId table = tableId(db, tblname);
  auto* t = ov::db::peek<AcDbSymbolTable>(table);
  if (!t || !sym) return nullptr;
  AcDbObjectId id;
  if (t->getAt(sym, id) != Acad::eOk) return nullptr;
  if (setnext) {
    const auto& records = t->ovRecords();
    for (std::size_t i = 0; i < records.size(); ++i)
      if (records[i] == id) cursorOf(db, tblname) = static_cast<long>(i) + 1;
  }
  return tableList(tblname, id);
}

resbuf* acdbTblNext(const char* tblname, int rewind) {
  AcDbDatabase* db = ov::db::workingDatabase();
  const AcDbObjectId table = tableId(db, tblname);
  auto* t = ov::db::peek<AcDbSymbolTable>(table);
  if (!t) return nullptr;
  long& cursor = cursorOf(db, tblname);
  if (rewind) cursor = 0;
  const auto& records = t->ovRecords();
  while (cursor >= 0 && cursor < static_cast<long>(records.size())) {
    const AcDbObjectId id = records[static_cast<std::size_t>(cursor++)];
    if (id.isErased()) continue;
    auto* rec = ov::db::peek<AcDbBlockTableRecord>(id);
    // Model and paper space are not blocks to walk.
    if (rec && rec->ovIsSpace()) continue;
    return tableList(tblname, id);
  }
  return nullptr;
}

int acdbTblObjName(const char* tblname, const char* sym, ads_name result) {
  if (result) result[0] = result[1] = 0;
  auto* t = ov::db::peek<AcDbSymbolTable>(tableId(ov::db::workingDatabase(), tblname));
  if (!t || !sym) return RTERROR;
  AcDbObjectId id;
  if (t->getAt(sym, id) != Acad::eOk) return RTERROR;
  if (result) ov::db::idToName(id, result);
  return RTNORM;
}

int acdbSNValid(const char* tbstr, int pipetest) {
  if (!tbstr) return RTERROR;
  std::string name = tbstr;
  if (!pipetest)
    for (char& c : name)
      if (c == '|') c = '_';
  return AcDbSymbolTableRecord::ovIsValidName(name, false) ? RTNORM : RTERROR;
}

int acdbRegApp(const char* appname) {
  AcDbDatabase* db = ov::db::workingDatabase();
  if (!db || !appname) return RTERROR;
  if (!AcDbSymbolTableRecord::ovIsValidName(appname, false)) return RTERROR;
  if (!db->ovRecordId(db->regAppTableId(), appname).isNull()) return RTERROR;
  AcDbRegAppTable* table = nullptr;
  if (db->getRegAppTable(table, AcDb::kForWrite) != Acad::eOk) return RTERROR;
  auto* record = new AcDbRegAppTableRecord();
  record->setName(appname);
  AcDbObjectId id;
  const Acad::ErrorStatus es = table->add(id, record);
  if (id.isNull())
    delete record;
  else
    record->close();
  table->close();
  return es == Acad::eOk ? RTNORM : RTERROR;
}
