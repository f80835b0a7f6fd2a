#include "platform/cad/db/HeaderVariables.h"

#include <algorithm>

#include "platform/cad/db/Database.h"
#include "platform/cad/db/SymbolTables.h"
#include "platform/win/CodePage.h"

namespace ov::db {

std::string HeaderVariables::canonical(std::string_view name) {
  std::string n = ov::utf8Upper(name);
  if (n.empty() || n[0] != '$') n.insert(n.begin(), '$');
  return n;
}

const Tag* HeaderVariables::find(std::string_view name) const {
  const std::string n = canonical(name);
  for (const HeaderVariable& v : vars_)
    if (v.name == n) return &v.value;
  return nullptr;
}

void HeaderVariables::set(std::string_view name, Tag value) {
  const std::string n = canonical(name);
  for (HeaderVariable& v : vars_) {
    if (v.name == n) {
      v.value = std::move(value);
      return;
    }
  }
  vars_.push_back(HeaderVariable{n, std::move(value)});
}

bool HeaderVariables::remove(std::string_view name) {
  const std::string n = canonical(name);
  auto it = std::find_if(vars_.begin(), vars_.end(), [&](const HeaderVariable& v) { return v.name == n; });
  if (it == vars_.end()) return false;
  vars_.erase(it);
  return true;
}

double HeaderVariables::real(std::string_view name, double fallback) const {
  const Tag* t = find(name);
  return t && t->isNumber() ? t->asReal() : fallback;
}

int HeaderVariables::integer(std::string_view name, int fallback) const {
  const Tag* t = find(name);
  if (!t) return fallback;
  if (t->isInteger()) return static_cast<int>(t->n);
  if (t->kind == TagKind::Real) return static_cast<int>(t->x);
  return fallback;
}

std::string HeaderVariables::text(std::string_view name) const {
  const Tag* t = find(name);
  return t && t->kind == TagKind::String ? t->text : std::string();
}

AcGePoint3d HeaderVariables::point(std::string_view name) const {
  const Tag* t = find(name);
  return t && t->isPoint() ? t->asPoint() : AcGePoint3d();
}

AcDbObjectId HeaderVariables::id(std::string_view name) const {
  const Tag* t = find(name);
  return t && t->kind == TagKind::Ref ? t->id : AcDbObjectId();
}

namespace {

// Which table a name-valued variable refers to.
AcDbObjectId tableOf(const AcDbDatabase& db, int code) {
  switch (code) {
    case 8:
      return db.layerTableId();
    case 6:
      return db.linetypeTableId();
    case 7:
      return db.textStyleTableId();
    case 2:
      return db.dimStyleTableId();
    default:
      return {};
  }
}

}  // namespace

std::vector<HeaderVariable> headerForFile(const AcDbDatabase& db) {
  std::vector<HeaderVariable> out;
  for (const HeaderVariable& v : db.header().all()) {
    if (v.name == "$CECOLOR_RGB") continue;  // written with $CECOLOR by the file writer if at all
    HeaderVariable w = v;
    if (v.value.kind == TagKind::Ref)
      w.value = Tag::string(v.value.code, AcDbDatabase::ovRecordName(v.value.id));
    if (v.name == "$HANDSEED") w.value = Tag::handle(5, db.handseed().value());
    out.push_back(std::move(w));
  }
  return out;
}

bool setHeaderFromFile(AcDbDatabase& db, std::string_view name, const TagList& values) {
  if (values.empty()) return false;
  const std::string n = HeaderVariables::canonical(name);
  const Tag& first = values.front();
  if (n == "$HANDSEED") return true;  // the database keeps its own seed
  const AcDbObjectId table = tableOf(db, first.code);
  const bool isReference = first.kind == TagKind::String && !table.isNull() &&
                           (n == "$CLAYER" || n == "$CELTYPE" || n == "$TEXTSTYLE" || n == "$DIMSTYLE");
  if (isReference) {
    AcDbObjectId rec = db.ovRecordId(table, first.text);
    if (rec.isNull()) return false;
    db.header().set(n, Tag::ref(first.code, rec));
    return true;
  }
  db.header().set(n, first);
  return true;
}

}  // namespace ov::db
