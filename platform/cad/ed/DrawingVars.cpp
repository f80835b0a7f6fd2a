#include "platform/cad/ed/DrawingVars.h"

#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/cad/ads/SysVars.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/HeaderVariables.h"

namespace ov {

namespace {

struct RecordVar {
  const char* name;
  AcDbObjectId (AcDbDatabase::*table)() const;
  AcDbObjectId (AcDbDatabase::*current)() const;
  Acad::ErrorStatus (AcDbDatabase::*setCurrent)(AcDbObjectId);
};

const RecordVar kRecordVars[] = {
    {"CLAYER", &AcDbDatabase::layerTableId, &AcDbDatabase::clayer, &AcDbDatabase::setClayer},
    {"CELTYPE", &AcDbDatabase::linetypeTableId, &AcDbDatabase::celtype, &AcDbDatabase::setCeltype},
    {"TEXTSTYLE", &AcDbDatabase::textStyleTableId, &AcDbDatabase::textstyle, &AcDbDatabase::setTextstyle},
};

void bindRecordVar(SysVarTable& vars, AcDbDatabase& db, const RecordVar& rv) {
  AcDbDatabase* pdb = &db;
  vars.setProvider(rv.name, [pdb, rv]() {
    SysVarValue v;
    v.text = AcDbDatabase::ovRecordName((pdb->*rv.current)());
    return v;
  });
  vars.setValidator(rv.name, [pdb, rv](const SysVarValue& v) {
    const AcDbObjectId id = pdb->ovRecordId((pdb->*rv.table)(), v.text);
    if (id.isNull()) return RTREJ;
    return (pdb->*rv.setCurrent)(id) == Acad::eOk ? RTNORM : RTREJ;
  });
}

void bindHeaderVar(SysVarTable& vars, AcDbDatabase& db, const SysVarDef& def) {
  const std::string key = db::HeaderVariables::canonical(def.name);
  AcDbDatabase* pdb = &db;
  const SysVarType type = def.type;
  vars.setProvider(def.name, [pdb, key, type]() {
    SysVarValue v;
    const db::Tag* tag = pdb->header().find(key);
    if (!tag) return v;
    if (tag->isPoint()) {
      const AcGePoint3d p = tag->asPoint();
      v.point = {p.x, p.y, type == SysVarType::Point2d ? 0.0 : p.z};
    } else if (tag->isNumber() && type == SysVarType::String) {
      // A one-character text kept as its character code (DIMDSEP).
      const auto code = static_cast<std::int64_t>(tag->asReal());
      if (code > 0 && code < 128) v.text = std::string(1, static_cast<char>(code));
    } else if (tag->isNumber()) {
      v.real = tag->asReal();
      v.integer = static_cast<std::int32_t>(tag->asReal());
    } else {
      v.text = tag->text;
    }
    return v;
  });
}

// CECOLOR is a text ("BYLAYER", "BYBLOCK" or an index) over the header's
// colour index.
void bindColorVar(SysVarTable& vars, AcDbDatabase& db) {
  AcDbDatabase* pdb = &db;
  vars.setProvider("CECOLOR", [pdb]() {
    SysVarValue v;
    const int index = pdb->cecolor().colorIndex();
    v.text = index == 256 ? "BYLAYER" : index == 0 ? "BYBLOCK" : std::to_string(index);
    return v;
  });
  vars.setValidator("CECOLOR", [pdb](const SysVarValue& v) {
    int index = 0;
    if (v.text == "BYLAYER")
      index = 256;
    else if (v.text != "BYBLOCK")
      index = std::atoi(v.text.c_str());
    AcCmColor colour;
    if (!colour.setColorIndex(index)) return RTREJ;
    return pdb->setCecolor(colour) == Acad::eOk ? RTNORM : RTREJ;
  });
}

}  // namespace

void bindDrawingVars(SysVarTable& vars, AcDbDatabase& db) {
  for (const RecordVar& rv : kRecordVars) bindRecordVar(vars, db, rv);
  bindColorVar(vars, db);
  for (const SysVarDef& def : sysVarDefs()) {
    if (def.scope != SysVarScope::Drawing) continue;
    bool isRecord = false;
    for (const RecordVar& rv : kRecordVars) isRecord = isRecord || std::string(rv.name) == def.name;
    isRecord = isRecord || std::string("CECOLOR") == def.name;
    if (isRecord || !db.header().find(def.name)) continue;
    bindHeaderVar(vars, db, def);
  }
  // Values set through the table go into the header.
  AcDbDatabase* pdb = &db;
  vars.addListener([pdb](const SysVarDef& def, const SysVarValue& value) {
    if (def.scope != SysVarScope::Drawing || std::string("CECOLOR") == def.name) return;
    const db::Tag* existing = pdb->header().find(def.name);
    if (!existing) return;
    db::Tag tag = *existing;
    if (tag.isPoint()) {
      tag.x = value.point[0];
      tag.y = value.point[1];
      tag.z = value.point[2];
    } else if (tag.kind == db::TagKind::Real) {
      tag.x = def.type == SysVarType::Real ? value.real : value.integer;
    } else if (tag.isInteger() && def.type == SysVarType::String) {
      if (value.text.size() != 1) return;
      tag.n = static_cast<unsigned char>(value.text[0]);
    } else if (tag.isInteger()) {
      tag.n = def.type == SysVarType::Real ? static_cast<std::int64_t>(value.real) : value.integer;
    } else if (tag.kind == db::TagKind::String) {
      tag.text = value.text;
    } else {
      return;
    }
    pdb->ovSetHeaderVar(def.name, tag);
  });
}

}  // namespace ov
