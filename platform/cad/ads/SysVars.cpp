#include "platform/cad/ads/SysVars.h"

#include "platform/base/Services.h"
#include "platform/cad/ads/WildcardMatch.h"
#include "platform/win/CodePage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace ov {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
using Scope = SysVarScope;

SysVarDef shortVar(const char* name, Scope scope, bool readOnly, int value, int minimum, int maximum) {
  SysVarDef d{name, SysVarType::Short, scope, readOnly, {}, double(minimum), double(maximum)};
  d.defaultValue.integer = value;
  return d;
}

SysVarDef realVar(const char* name, Scope scope, bool readOnly, double value, double minimum = -kInf,
                  bool minimumExclusive = false) {
  SysVarDef d{name, SysVarType::Real, scope, readOnly, {}, minimum, kInf, minimumExclusive};
  d.defaultValue.real = value;
  return d;
}

SysVarDef textVar(const char* name, Scope scope, bool readOnly, const char* value) {
  SysVarDef d{name, SysVarType::String, scope, readOnly, {}, 0, 0};
  d.defaultValue.text = value;
  return d;
}

SysVarDef pointVar(const char* name, SysVarType type, Scope scope, bool readOnly, double x, double y,
                   double z = 0) {
  SysVarDef d{name, type, scope, readOnly, {}, 0, 0};
  d.defaultValue.point = {x, y, type == SysVarType::Point2d ? 0 : z};
  return d;
}

constexpr bool RO = true;
constexpr bool RW = false;
constexpr auto P2 = SysVarType::Point2d;
constexpr auto P3 = SysVarType::Point3d;

// The host's defaults, metric where the host has a metric default.
std::vector<SysVarDef> makeDefs() {
  std::vector<SysVarDef> d = {
      realVar("ANGBASE", Scope::Drawing, RW, 0),
      shortVar("ANGDIR", Scope::Drawing, RW, 0, 0, 1),
      shortVar("ATTREQ", Scope::User, RW, 1, 0, 1),
      shortVar("AUNITS", Scope::Drawing, RW, 0, 0, 4),
      shortVar("AUPREC", Scope::Drawing, RW, 0, 0, 8),
      shortVar("BACKGROUNDPLOT", Scope::User, RW, 2, 0, 3),
      realVar("BACKZ", Scope::Drawing, RO, 0),
      shortVar("BLIPMODE", Scope::User, RW, 0, 0, 1),
      textVar("CECOLOR", Scope::Drawing, RW, "BYLAYER"),
      realVar("CELTSCALE", Scope::Drawing, RW, 1.0, 0, true),
      textVar("CELTYPE", Scope::Drawing, RW, "BYLAYER"),
      textVar("CLAYER", Scope::Drawing, RW, "0"),
      shortVar("CMDECHO", Scope::Session, RW, 1, 0, 1),
      textVar("CMDNAMES", Scope::Session, RO, ""),
      shortVar("COORDS", Scope::User, RW, 1, 0, 3),
      textVar("CPROFILE", Scope::User, RO, "<<Unnamed Profile>>"),
      textVar("CTAB", Scope::Session, RO, "Model"),
      shortVar("CVPORT", Scope::Drawing, RW, 2, 1, 32767),
      shortVar("DBMOD", Scope::Session, RO, 0, 0, 31),
      textVar("DIMDSEP", Scope::Drawing, RW, ","),
      shortVar("DIMZIN", Scope::Drawing, RW, 8, 0, 15),
      textVar("DWGNAME", Scope::Session, RO, "Drawing1.dwg"),
      textVar("DWGPREFIX", Scope::Session, RO, ""),
      realVar("ELEVATION", Scope::Drawing, RW, 0),
      shortVar("EXPERT", Scope::Session, RW, 0, 0, 5),
      pointVar("EXTMAX", P3, Scope::Drawing, RO, -1e20, -1e20, -1e20),
      pointVar("EXTMIN", P3, Scope::Drawing, RO, 1e20, 1e20, 1e20),
      shortVar("FILEDIA", Scope::User, RW, 1, 0, 1),
      realVar("FRONTZ", Scope::Drawing, RO, 0),
      shortVar("HANDLES", Scope::Drawing, RO, 1, 0, 1),
      shortVar("HIGHLIGHT", Scope::Session, RW, 1, 0, 1),
      shortVar("HPBOUND", Scope::Drawing, RW, 1, 0, 1),
      textVar("HPNAME", Scope::Session, RW, "ANSI31"),
      shortVar("INSUNITS", Scope::Drawing, RW, 6, 0, 20),
      pointVar("LASTPOINT", P3, Scope::Session, RW, 0, 0, 0),
      realVar("LENSLENGTH", Scope::Drawing, RO, 50.0),
      shortVar("LUNITS", Scope::Drawing, RW, 2, 1, 5),
      shortVar("LUPREC", Scope::Drawing, RW, 4, 0, 8),
      shortVar("ORTHOMODE", Scope::Drawing, RW, 0, 0, 1),
      shortVar("OSMODE", Scope::User, RW, 4133, 0, 32767),
      shortVar("PDMODE", Scope::Drawing, RW, 0, 0, 100),
      realVar("PDSIZE", Scope::Drawing, RW, 0),
      shortVar("PLINEGEN", Scope::Drawing, RW, 0, 0, 1),
      shortVar("PLINETYPE", Scope::User, RW, 2, 0, 2),
      realVar("PLINEWID", Scope::Drawing, RW, 0, 0),
      textVar("PROGRAM", Scope::Session, RO, "ovhost"),
      pointVar("SCREENSIZE", P2, Scope::Session, RO, 1600, 900),
      realVar("SNAPANG", Scope::Drawing, RW, 0),
      shortVar("SNAPMODE", Scope::Drawing, RW, 0, 0, 1),
      shortVar("SNAPSTYL", Scope::Drawing, RW, 0, 0, 1),
      shortVar("SPLINESEGS", Scope::Drawing, RW, 8, -32768, 32767),
      shortVar("SPLINETYPE", Scope::Drawing, RW, 6, 5, 6),
      pointVar("TARGET", P3, Scope::Drawing, RO, 0, 0, 0),
      textVar("TEMPPREFIX", Scope::Session, RO, ""),
      realVar("TEXTSIZE", Scope::Drawing, RW, 2.5, 0, true),
      textVar("TEXTSTYLE", Scope::Drawing, RW, "Standard"),
      realVar("THICKNESS", Scope::Drawing, RW, 0),
      shortVar("TILEMODE", Scope::Drawing, RW, 1, 0, 1),
      shortVar("UCSICON", Scope::Drawing, RW, 3, 0, 3),
      pointVar("UCSORG", P3, Scope::Drawing, RO, 0, 0, 0),
      pointVar("UCSXDIR", P3, Scope::Drawing, RO, 1, 0, 0),
      pointVar("UCSYDIR", P3, Scope::Drawing, RO, 0, 1, 0),
      shortVar("UNDOCTL", Scope::Session, RO, 21, 0, 63),
      pointVar("VIEWCTR", P3, Scope::Drawing, RO, 210, 148.5, 0),
      pointVar("VIEWDIR", P3, Scope::Drawing, RO, 0, 0, 1),
      realVar("VIEWSIZE", Scope::Drawing, RO, 297),
      realVar("VIEWTWIST", Scope::Drawing, RO, 0),
      shortVar("WORLDUCS", Scope::Session, RO, 1, 0, 1),
  };
  std::sort(d.begin(), d.end(),
            [](const SysVarDef& a, const SysVarDef& b) { return std::string_view(a.name) < b.name; });
  return d;
}

std::string upperAscii(std::string_view name) {
  std::string out(name);
  for (auto& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

std::string trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return std::string(s);
}

bool parseWhole(std::string_view s, int& out) {
  if (s.empty() || s.size() > 9) return false;
  int v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  out = v;
  return true;
}

// The current colour as the host keeps it: BYLAYER, BYBLOCK, an index 1-255
// or RGB:r,g,b. Colour names and the index forms of BYLAYER/BYBLOCK are
// accepted on the way in.
bool normalizeColor(std::string& text) {
  const std::string t = upperAscii(trimmed(text));
  static const char* const kNames[] = {"RED", "YELLOW", "GREEN", "CYAN", "BLUE", "MAGENTA", "WHITE"};
  int index = 0;
  if (t == "BYLAYER" || t == "256") {
    text = "BYLAYER";
    return true;
  }
  if (t == "BYBLOCK" || t == "0") {
    text = "BYBLOCK";
    return true;
  }
  for (int i = 0; i < 7; ++i)
    if (t == kNames[i]) {
      text = std::to_string(i + 1);
      return true;
    }
  if (parseWhole(t, index)) {
    if (index < 1 || index > 255) return false;
    text = std::to_string(index);
    return true;
  }
  if (t.rfind("RGB:", 0) == 0) {
    int rgb[3];
    std::size_t start = 4;
    for (int i = 0; i < 3; ++i) {
      const std::size_t comma = t.find(',', start);
      if ((i < 2) == (comma == std::string::npos)) return false;
      if (!parseWhole(t.substr(start, comma == std::string::npos ? std::string::npos : comma - start),
                      rgb[i]) ||
          rgb[i] > 255)
        return false;
      start = comma + 1;
    }
    text = "RGB:" + std::to_string(rgb[0]) + "," + std::to_string(rgb[1]) + "," + std::to_string(rgb[2]);
    return true;
  }
  return false;
}

std::size_t codePointCount(std::string_view s) {
  std::size_t n = 0;
  for (std::size_t pos = 0; pos < s.size(); ++n) decodeUtf8(s, pos);
  return n;
}

// Checks beyond type and range that the host applies to a few variables.
bool acceptable(const SysVarDef& def, SysVarValue& v) {
  const std::string_view name = def.name;
  if (name == "CECOLOR") return normalizeColor(v.text);
  if (name == "CLAYER" || name == "TEXTSTYLE" || name == "CELTYPE" || name == "HPNAME")
    return !trimmed(v.text).empty();
  if (name == "DIMDSEP") return codePointCount(v.text) == 1;
  if (name == "PDMODE") return (v.integer & ~0x60) <= 4;  // a shape 0-4, plus circle 32 and square 64
  return true;
}

bool isWhole(double d) { return std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 2147483648.0; }

// Converts a result buffer into a value of the variable's type.
int convert(const SysVarDef& def, const resbuf* rb, SysVarValue& v) {
  const auto& r = rb->resval;
  switch (def.type) {
    case SysVarType::Short:
    case SysVarType::Int32:
      if (rb->restype == RTSHORT)
        v.integer = r.rint;
      else if (rb->restype == RTLONG)
        v.integer = r.rlong;
      else if ((rb->restype == RTREAL || rb->restype == RTANG) && isWhole(r.rreal))
        v.integer = static_cast<std::int32_t>(r.rreal);
      else
        return RTERROR;
      return RTNORM;
    case SysVarType::Real:
      if (rb->restype == RTREAL || rb->restype == RTANG)
        v.real = r.rreal;
      else if (rb->restype == RTSHORT)
        v.real = r.rint;
      else if (rb->restype == RTLONG)
        v.real = r.rlong;
      else
        return RTERROR;
      return std::isfinite(v.real) ? RTNORM : RTREJ;
    case SysVarType::String:
      if (rb->restype != RTSTR || !r.rstring) return RTERROR;
      v.text = r.rstring;
      return RTNORM;
    case SysVarType::Point2d:
    case SysVarType::Point3d:
      if (rb->restype != RTPOINT && rb->restype != RT3DPOINT) return RTERROR;
      v.point = {r.rpoint[0], r.rpoint[1], r.rpoint[2]};
      if (rb->restype == RTPOINT || def.type == SysVarType::Point2d) v.point[2] = 0;
      for (double c : v.point)
        if (!std::isfinite(c)) return RTREJ;
      return RTNORM;
  }
  return RTERROR;
}

bool withinLimits(const SysVarDef& def, const SysVarValue& v) {
  double x;
  switch (def.type) {
    case SysVarType::Short:
    case SysVarType::Int32:
      x = v.integer;
      break;
    case SysVarType::Real:
      x = v.real;
      break;
    default:
      return true;
  }
  if (x < def.minimum || x > def.maximum) return false;
  return !(def.minimumExclusive && x == def.minimum);
}

std::vector<SysVarValue> defaultValues() {
  std::vector<SysVarValue> out;
  for (const auto& d : sysVarDefs()) out.push_back(d.defaultValue);
  return out;
}

// Values of the user-scope variables, shared by every table as the user's
// profile is shared by every open drawing.
std::vector<SysVarValue>& userValues() {
  static std::vector<SysVarValue> values = defaultValues();
  return values;
}

SysVarTable*& currentTablePointer() {
  static SysVarTable* table = nullptr;
  return table;
}

}  // namespace

const std::vector<SysVarDef>& sysVarDefs() {
  static const std::vector<SysVarDef> defs = makeDefs();
  return defs;
}

const SysVarDef* findSysVarDef(std::string_view name) {
  const std::string key = upperAscii(name);
  const auto& defs = sysVarDefs();
  const auto it =
      std::lower_bound(defs.begin(), defs.end(), key,
                       [](const SysVarDef& d, const std::string& k) { return d.name < std::string_view(k); });
  return (it != defs.end() && key == it->name) ? &*it : nullptr;
}

int sysVarResultType(SysVarType type) {
  switch (type) {
    case SysVarType::Short:
      return RTSHORT;
    case SysVarType::Int32:
      return RTLONG;
    case SysVarType::Real:
      return RTREAL;
    case SysVarType::String:
      return RTSTR;
    case SysVarType::Point2d:
      return RTPOINT;
    case SysVarType::Point3d:
      return RT3DPOINT;
  }
  return RTNONE;
}

SysVarTable::SysVarTable()
    : values_(defaultValues()), validators_(sysVarDefs().size()), providers_(sysVarDefs().size()) {
  setProvider("TEMPPREFIX", [] {
    SysVarValue v;
    v.text = services().tempDir();
    return v;
  });
  applyRuntimeDefaults();
}

// Defaults that come from the machine: a new drawing lives in the home folder.
void SysVarTable::applyRuntimeDefaults() {
  values_[indexOf(*findSysVarDef("DWGPREFIX"))].text = services().homeDir() + "/";
}

std::size_t SysVarTable::indexOf(const SysVarDef& def) const {
  return static_cast<std::size_t>(&def - sysVarDefs().data());
}

std::optional<SysVarValue> SysVarTable::value(std::string_view name) const {
  const SysVarDef* def = findSysVarDef(name);
  if (!def) return std::nullopt;
  const std::size_t i = indexOf(*def);
  if (providers_[i]) return providers_[i]();
  return def->scope == SysVarScope::User ? userValues()[i] : values_[i];
}

double SysVarTable::number(std::string_view name, double fallback) const {
  const SysVarDef* def = findSysVarDef(name);
  const auto v = value(name);
  if (!def || !v) return fallback;
  if (def->type == SysVarType::Short || def->type == SysVarType::Int32) return v->integer;
  if (def->type == SysVarType::Real) return v->real;
  return fallback;
}

int SysVarTable::get(std::string_view name, resbuf* result) const {
  const SysVarDef* def = findSysVarDef(name);
  if (!def || !result) return RTERROR;
  const SysVarValue v = *value(name);
  result->restype = static_cast<short>(sysVarResultType(def->type));
  auto& r = result->resval;
  switch (def->type) {
    case SysVarType::Short:
      r.rint = static_cast<short>(v.integer);
      break;
    case SysVarType::Int32:
      r.rlong = v.integer;
      break;
    case SysVarType::Real:
      r.rreal = v.real;
      break;
    case SysVarType::String:
      r.rstring = acutNewString(v.text.c_str());
      break;
    case SysVarType::Point2d:
    case SysVarType::Point3d:
      for (int k = 0; k < 3; ++k) r.rpoint[k] = v.point[k];
      break;
  }
  return RTNORM;
}

int SysVarTable::store(const SysVarDef& def, const resbuf* value, bool checkReadOnly) {
  if (!value) return RTERROR;
  if (checkReadOnly && def.readOnly) return RTERROR;
  SysVarValue v;
  if (const int rc = convert(def, value, v); rc != RTNORM) return rc;
  if (!withinLimits(def, v) || !acceptable(def, v)) return RTREJ;
  const std::size_t i = indexOf(def);
  if (validators_[i])
    if (const int rc = validators_[i](v); rc != RTNORM) return rc;
  (def.scope == SysVarScope::User ? userValues()[i] : values_[i]) = v;
  const auto listeners = listeners_;  // a listener may remove itself
  for (const auto& [id, listener] : listeners) listener(def, v);
  return RTNORM;
}

int SysVarTable::set(std::string_view name, const resbuf* value) {
  const SysVarDef* def = findSysVarDef(name);
  return def ? store(*def, value, true) : RTERROR;
}

int SysVarTable::assign(std::string_view name, const resbuf* value) {
  const SysVarDef* def = findSysVarDef(name);
  return def ? store(*def, value, false) : RTERROR;
}

int SysVarTable::assign(std::string_view name, const SysVarValue& value) {
  const SysVarDef* def = findSysVarDef(name);
  if (!def) return RTERROR;
  resbuf rb{};
  rb.restype = static_cast<short>(sysVarResultType(def->type));
  switch (def->type) {
    case SysVarType::Short:
      rb.resval.rint = static_cast<short>(value.integer);
      break;
    case SysVarType::Int32:
      rb.resval.rlong = value.integer;
      break;
    case SysVarType::Real:
      rb.resval.rreal = value.real;
      break;
    case SysVarType::String:
      rb.resval.rstring = const_cast<char*>(value.text.c_str());
      break;
    case SysVarType::Point2d:
    case SysVarType::Point3d:
      for (int k = 0; k < 3; ++k) rb.resval.rpoint[k] = value.point[k];
      break;
  }
  return store(*def, &rb, false);
}

int SysVarTable::addListener(Listener listener) {
  listeners_.emplace_back(nextListenerId_, std::move(listener));
  return nextListenerId_++;
}

void SysVarTable::removeListener(int id) {
  std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

void SysVarTable::setValidator(std::string_view name, Validator validator) {
  if (const SysVarDef* def = findSysVarDef(name)) validators_[indexOf(*def)] = std::move(validator);
}

void SysVarTable::setProvider(std::string_view name, Provider provider) {
  if (const SysVarDef* def = findSysVarDef(name)) providers_[indexOf(*def)] = std::move(provider);
}

void SysVarTable::resetToDefaults() {
  values_ = defaultValues();
  applyRuntimeDefaults();
}

SysVarTable& currentSysVars() {
  static SysVarTable global;
  SysVarTable* current = currentTablePointer();
  return current ? *current : global;
}

void setCurrentSysVars(SysVarTable* table) { currentTablePointer() = table; }

void resetUserSysVars() { userValues() = defaultValues(); }

}  // namespace ov

int acedGetVar(const char* name, resbuf* result) {
  if (!name) return RTERROR;
  return ov::currentSysVars().get(name, result);
}

int acedSetVar(const char* name, const resbuf* value) {
  if (!name) return RTERROR;
  return ov::currentSysVars().set(name, value);
}

resbuf* acedGetSysvarList(const char* pattern) {
  if (!pattern) return nullptr;
  resbuf* head = nullptr;
  resbuf* tail = nullptr;
  for (const ov::SysVarDef& def : ov::sysVarDefs()) {
    if (acutWcMatchEx(def.name, pattern, true) != RTNORM) continue;
    resbuf* name = acutNewRb(RTSTR);
    name->resval.rstring = static_cast<char*>(std::malloc(std::strlen(def.name) + 1));
    std::strcpy(name->resval.rstring, def.name);
    (tail ? tail->rbnext : head) = name;
    tail = name;
  }
  return head;
}

int acdbSetDbmod(AcDbDatabase*, int newValue) {
  const int old = static_cast<int>(ov::currentSysVars().number("DBMOD"));
  resbuf value{};
  value.restype = RTSHORT;
  value.resval.rint = static_cast<short>(newValue);
  ov::currentSysVars().assign("DBMOD", &value);
  return old;
}
