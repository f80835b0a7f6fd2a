#include "platform/cad/db/HeaderVariables.h"

#include <algorithm>
#include <atomic>

#include "platform/cad/db/Database.h"
#include "platform/cad/db/SymbolTables.h"
#include "platform/win/CodePage.h"

namespace ov::db {

std::string HeaderVariables::canonical(std::string_view name) {
  std::string n = ov::utf8Upper(name);
  if (n.empty() || n[0] != '$') n.insert(n.begin(), '$');
  return n;
}

namespace {

// Calls use with the canonical form of name; short plain ASCII names (all
// the host's) are formed on the stack.
template <class Use>
auto withCanonical(std::string_view name, Use&& use) {
  char buffer[64];
  if (name.size() + 1 < sizeof buffer) {
    std::size_t n = 0;
    if (name.empty() || name[0] != '$') buffer[n++] = '$';
    bool ascii = true;
    for (const char c : name) {
      const auto b = static_cast<unsigned char>(c);
      ascii = ascii && b < 0x80;
      buffer[n++] = static_cast<char>(b >= 'a' && b <= 'z' ? b - 32 : b);
    }
    if (ascii) return use(std::string_view(buffer, n));
  }
  return use(std::string_view(HeaderVariables::canonical(name)));
}

}  // namespace

std::size_t* HeaderVariables::position(std::string_view name) {
  return withCanonical(name, [&](std::string_view n) -> std::size_t* {
    const auto it = positions_.find(n);
    return it == positions_.end() ? nullptr : &it->second;
  });
}

const std::size_t* HeaderVariables::position(std::string_view name) const {
  return const_cast<HeaderVariables*>(this)->position(name);
}

const Tag* HeaderVariables::find(std::string_view name) const {
  const std::size_t* at = position(name);
  return at ? &vars_[*at].value : nullptr;
}

std::uint64_t HeaderVariables::nextVersion() {
  static std::atomic<std::uint64_t> last{0};
  return ++last;
}

void HeaderVariables::set(std::string_view name, Tag value) {
  version_ = nextVersion();
  if (const std::size_t* at = position(name)) {
    vars_[*at].value = std::move(value);
    return;
  }
  std::string n = canonical(name);
  positions_.emplace(n, vars_.size());
  vars_.push_back(HeaderVariable{std::move(n), std::move(value)});
}

bool HeaderVariables::remove(std::string_view name) {
  const std::size_t* at = position(name);
  if (!at) return false;
  version_ = nextVersion();
  vars_.erase(vars_.begin() + static_cast<std::ptrdiff_t>(*at));
  positions_.clear();
  for (std::size_t i = 0; i < vars_.size(); ++i) positions_.emplace(vars_[i].name, i);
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
